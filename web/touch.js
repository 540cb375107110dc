// Buttons on the page for a touch screen: each presses keys of the game's key table
// (by their KeyboardEvent codes, which the game maps as it maps the keyboard), so
// the game, its demos and its save see only keys. A button held holds its keys; a
// tap shorter than a frame still counts once (the game latches presses until its
// next frame reads them). Labels follow the scene: what a tap does now.
// The buttons show on a touch screen, hide once a key or a pad is used and come
// back at the next touch; the page then fills the screen and neither scrolls nor
// zooms (web/phone.css, under body.touch).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);

  // id, keys held together, and per language the label in each scene ('*' for the
  // rest). Scenes: bet, spin, menu, help (the key table over the game).
  const BUTTONS = [
    { id: 'up', keys: ['ArrowUp'],
      en: { bet: 'Bet 1 coin', menu: 'Up', '*': 'Bet 1 coin' },
      ja: { bet: '1枚ベット', menu: '上へ', '*': '1枚ベット' } },
    { id: 'left', keys: ['ArrowLeft'],
      en: { bet: 'Bet 9 and start', menu: 'Previous page', '*': 'Bet 9 and start' },
      ja: { bet: '9枚ベットして開始', menu: '前のページ', '*': '9枚ベットして開始' } },
    { id: 'down', keys: ['ArrowDown'],
      en: { bet: 'Last bet and start', menu: 'Down', '*': 'Last bet and start' },
      ja: { bet: '前回のベットで開始', menu: '下へ', '*': '前回のベットで開始' } },
    { id: 'right', keys: ['ArrowRight'], scenes: ['menu'],
      en: { '*': 'Next page' }, ja: { '*': '次のページ' } },
    { id: 'space', keys: ['Space'],
      en: { bet: 'Start', menu: 'Choose', '*': 'Start' },
      ja: { bet: 'スタート', menu: '決定', '*': 'スタート' } },
    { id: 'z', keys: ['KeyZ'],
      en: { menu: 'Back', '*': 'Menu' }, ja: { menu: '戻る', '*': 'メニュー' } },
    { id: 'payout', keys: ['KeyF'], hold: true,
      en: { '*': 'Payout table (hold)' }, ja: { '*': '配当表（押している間）' } },
    { id: 'auto', keys: ['ControlLeft', 'KeyA'],
      en: { on: 'Auto play off', '*': 'Auto play on' }, ja: { on: 'オートプレイ停止', '*': 'オートプレイ開始' } },
    { id: 'help', keys: ['F1'],
      en: { help: 'Close the key table', '*': 'Key table' }, ja: { help: 'キー一覧を閉じる', '*': 'キー一覧' } },
    { id: 'quieter', keys: ['ControlLeft', 'KeyJ'], hold: true,
      en: { '*': 'Volume down' }, ja: { '*': '音量を下げる' } },
    { id: 'louder', keys: ['ControlLeft', 'KeyK'], hold: true,
      en: { '*': 'Volume up' }, ja: { '*': '音量を上げる' } },
    { id: 'quit', keys: ['Escape'],
      en: { '*': 'Quit (at the game’s end)' }, ja: { '*': '終了（ゲームの区切りで）' } },
  ];
  const PAD_NAME = { en: 'Game controls', ja: 'ゲームの操作' };
  // Scenes in which the bet buttons do nothing: shown, but marked so.
  const IDLE_IN = { spin: ['up', 'left', 'down', 'space'] };

  const pad = document.createElement('nav');
  pad.id = 'pad';
  const byId = {};
  for (const b of BUTTONS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'pad-' + b.id;
    button.className = 'pad-button';
    button.tabIndex = -1;  // the keyboard has the keys themselves
    byId[b.id] = button;
    hook(button, b);
    pad.appendChild(button);
  }

  function scans(b) {
    const k = window.Module && Module.korvaneKeys;
    if (!k || !k.press) return null;
    return { k, codes: b.keys.map((code) => k.scan[code]).filter(Boolean) };
  }

  // Pointer down presses, up (or the pointer lost) lets go. A click with no pointer
  // (a screen reader, a switch) presses and lets go, which counts once.
  function hook(button, b) {
    let down = null;
    const release = () => {
      if (!down) return;
      down.codes.forEach((s) => down.k.release(s));
      down = null;
      button.classList.remove('held');
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (down) return;
      down = scans(b);
      if (!down) return;
      down.codes.forEach((s) => down.k.press(s));
      button.classList.add('held');
      button.setPointerCapture(e.pointerId);
    });
    for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(name, release);
    button.addEventListener('click', (e) => {
      if (e.detail !== 0) return;
      const s = scans(b);
      if (!s) return;
      s.codes.forEach((c) => { s.k.press(c); s.k.release(c); });
    });
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  let scene = { scene: '', auto: false };
  function label() {
    const lang = document.documentElement.lang === 'en' ? 'en' : 'ja';
    pad.setAttribute('aria-label', PAD_NAME[lang]);
    const idle = IDLE_IN[scene.scene] || [];
    for (const b of BUTTONS) {
      const words = b[lang];
      const which = b.id === 'auto' ? (scene.auto ? 'on' : '*') : scene.scene in words ? scene.scene : '*';
      const button = byId[b.id];
      if (button.textContent !== words[which]) button.textContent = words[which];
      button.hidden = !!b.scenes && !b.scenes.includes(scene.scene);
      button.classList.toggle('idle', idle.includes(b.id));
      button.disabled = scene.scene === 'ended' || scene.scene === '';
    }
  }
  window.addEventListener('korvane-scene', (e) => { scene = e.detail; label(); });
  new MutationObserver(label).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });

  // Shown on a touch screen until a key or a pad is used; back at the next touch.
  const body = document.body;
  const show = (on) => body.classList.toggle('touch', on);
  const touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  window.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') show(true); }, true);
  window.addEventListener('keydown', () => show(false), true);
  window.addEventListener('korvane-pad', () => show(false));
  // A double tap's dblclick and a long press's menu would zoom or pop up over the game.
  document.addEventListener('dblclick', (e) => { if (body.classList.contains('touch')) e.preventDefault(); });

  $('stage').after(pad);
  label();
  show(touchScreen);
})();
