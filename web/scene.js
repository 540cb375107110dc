// The game's scene as the page's own parts need it (the touch buttons' labels, the
// screen's wake lock): asked of the game a few times a second while it runs, and
// told as a "korvane-scene" event with { scene, auto } whenever it changes.
// Scenes: "" (not running), "loading", "bet", "spin", "menu", "help", "ended".
'use strict';
(function () {
  const ASK_MS = 250;
  const now = { scene: '', auto: false };
  let ended = false;

  function ask() {
    const M = window.Module;
    let scene = '', auto = false;
    if (ended) scene = 'ended';
    else if (M && M._korvane_scene) {
      try {
        scene = M.UTF8ToString(M._korvane_scene());
        auto = M._korvane_auto_play() === 1;
      } catch (e) {
        scene = '';  // the runtime is not up yet, or no longer
      }
    }
    if (scene === now.scene && auto === now.auto) return;
    now.scene = scene;
    now.auto = auto;
    window.dispatchEvent(new CustomEvent('korvane-scene', { detail: { scene, auto } }));
  }

  // Asked after a frame of the game's (kit/backend/web/platform_web.cpp), at most
  // every ASK_MS: a still page then wakes only for the game itself.
  let asked = 0;
  window.Module.korvaneAfterFrame = () => {
    const t = performance.now();
    if (t - asked < ASK_MS) return;
    asked = t;
    ask();
  };

  window.korvaneScene = {
    now: () => now,
    // The page's own news: the game has ended (its main returned).
    ended: () => { ended = true; ask(); },
    ask,
  };
})();
