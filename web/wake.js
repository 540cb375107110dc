// The screen stays on while a game is seen and played: a Screen Wake Lock is held
// while the page is visible and the game is spinning, in the menu or on auto play,
// or the player did something in the last IDLE_MS; it is let go when the page is
// hidden (the browser drops it then anyway), when the game ends, and when the bet
// screen waits untouched.
'use strict';
(function () {
  if (!('wakeLock' in navigator)) return;
  const IDLE_MS = 120000;
  let lock = null, asking = false, lastInput = Date.now();
  let scene = { scene: '', auto: false };

  function wanted() {
    if (document.visibilityState !== 'visible') return false;
    const s = scene.scene;
    if (s === '' || s === 'ended' || s === 'loading') return false;
    if (s !== 'bet' || scene.auto) return true;
    return Date.now() - lastInput < IDLE_MS;
  }

  async function update() {
    const want = wanted();
    if (want && !lock && !asking) {
      asking = true;
      try {
        lock = await navigator.wakeLock.request('screen');
        lock.addEventListener('release', () => { lock = null; });
      } catch (e) {
        lock = null;  // refused (no permission, battery saver): the screen may dim
      }
      asking = false;
    } else if (!want && lock) {
      const l = lock;
      lock = null;
      l.release().catch(() => {});
    }
  }

  const input = () => { lastInput = Date.now(); update(); };
  for (const name of ['keydown', 'pointerdown', 'korvane-pad']) window.addEventListener(name, input, true);
  window.addEventListener('korvane-scene', (e) => { scene = e.detail; update(); });
  document.addEventListener('visibilitychange', update);
  setInterval(update, IDLE_MS / 4);  // the bet screen's idle time running out
  window.korvaneWake = { held: () => lock !== null };
})();
