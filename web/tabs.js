// One tab of the page owns the save: it holds a Web Lock for as long as it plays,
// and only the holder writes. Another tab waits in the lock's queue (the owner
// closed, it plays) or until the player asks to play there; the owner is then asked
// (a BroadcastChannel message) to save, stop and let go. An owner that does not
// answer (a hung tab) has the lock taken from it; a tab that loses the lock either
// way never writes again. Where the browser has no locks
// (or refuses them, as it does with site data blocked), the tab simply plays: it
// has no stored save to share.
'use strict';
window.KorvaneTabs = (function () {
  const LOCK = 'korvane-save', CHANNEL = 'korvane-save';
  const ANSWER_MS = 5000;  // how long an owner has to save and let go before the lock is taken

  function channel() {
    try {
      return new BroadcastChannel(CHANNEL);
    } catch (error) {
      return null;
    }
  }

  // `handOver()` is called when another tab asks for the game: it resolves once
  // this tab has saved and stopped. `lost()` is called once this tab no longer owns
  // the save.
  function Tabs({ handOver, lost }) {
    this.handOver = handOver;
    this.lost = lost;
    this.owning = false;
    this.release = null;
    this.queued = null;   // the request waiting in the lock's queue, and its abort
    this.waiting = null;
    this.channel = channel();
  }

  Tabs.prototype.owns = function () { return this.owning; };

  // The browser's locks, or none (an old browser).
  function locks() {
    try {
      return navigator.locks || null;
    } catch (error) {
      return null;
    }
  }

  // Requests the lock; resolves true once held, false if another tab holds it
  // (ifAvailable), and true where the browser has no locks to give.
  Tabs.prototype.request = function (options) {
    return new Promise((resolve, reject) => {
      const playAlone = () => {
        this.owning = true;
        resolve(true);
      };
      if (!locks()) return playAlone();
      let held = false;
      const granted = (lock) => {
        if (!lock) return resolve(false);
        held = this.owning = true;
        this.listen();
        resolve(true);
        return new Promise((letGo) => { this.release = letGo; });
      };
      let asked;
      try {
        asked = locks().request(LOCK, options, granted);
      } catch (error) {
        asked = Promise.reject(error);
      }
      asked.then(() => this.letGo(), (error) => {
        if (held) this.letGo();  // taken by a tab the player moved to
        else if (error.name === 'AbortError') reject(error);
        else playAlone();        // refused (site data blocked): nothing stored to share
      });
    });
  };

  Tabs.prototype.letGo = function () {
    if (!this.owning) return;
    this.owning = false;
    if (this.release) this.release();
    this.release = null;
    this.lost();
  };

  Tabs.prototype.listen = function () {
    if (!this.channel) return;
    this.channel.onmessage = async (event) => {
      if (event.data !== 'play-here' || !this.owning) return;
      this.channel.onmessage = null;
      await this.handOver();
      this.letGo();
    };
  };

  // Owns the save if no other tab does.
  Tabs.prototype.tryToOwn = function () { return this.request({ ifAvailable: true }); };

  // Resolves once the lock comes to this tab in its turn (the owner let go).
  Tabs.prototype.waitToOwn = function () {
    if (!this.queued) {
      this.waiting = new AbortController();
      // Given up for the lock taken by force (playHere): that request answers instead.
      this.queued = this.request({ signal: this.waiting.signal }).catch(() => new Promise(() => {}));
    }
    return this.queued;
  };

  // The player wants to play in this tab: the owner is asked to hand over, and the
  // lock is taken if it has not let go in time. Resolves once this tab owns the save.
  Tabs.prototype.playHere = async function () {
    const queued = this.waitToOwn();
    if (this.channel) this.channel.postMessage('play-here');
    let timer;
    const late = new Promise((resolve) => { timer = setTimeout(resolve, ANSWER_MS, 'late'); });
    const first = await Promise.race([queued, late]);
    clearTimeout(timer);
    if (first !== 'late') return;
    this.waiting.abort();
    await this.request({ steal: true });
  };

  return { Tabs };
})();
