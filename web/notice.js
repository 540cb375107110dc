// What the page has to tell the player, above the game where it is seen, in a live
// region that screen readers announce: the page's own message line (#message) and
// the lasting notices (the game open in another tab, progress that will not be
// kept), in the page's language (the lang of <html>, which follows the game's).
'use strict';
window.KorvaneNotice = (function () {
  const WORDS = {
    en: {
      'other-tab': 'KORVANE is open in another tab. One tab plays at a time, so that the save stays whole.',
      moved: 'The game has moved to another tab; it was saved here before it went.',
      lost: 'Progress will not be kept: this browser does not let the page store data (site data may be ' +
        'blocked). You can still play, and keep the save with "Download the save".',
      copy: 'The browser\'s storage for this page (IndexedDB) cannot be used or is full: progress is kept ' +
        'only in a small copy in this browser\'s local storage.',
      playHere: 'Play here',
      close: 'OK',
    },
    ja: {
      'other-tab': 'KORVANE は別のタブで開いています。セーブを守るため、遊べるのは一度に1つのタブだけです。',
      moved: 'ゲームは別のタブに移りました。移る前にここで保存しました。',
      lost: '進行状況は保存されません。このブラウザーはこのページにデータの保存を許可していません' +
        '（サイトデータがブロックされている可能性があります）。遊ぶことはでき、「セーブをダウンロード」で保存できます。',
      copy: 'このページのブラウザーストレージ（IndexedDB）が使えないか、いっぱいです。' +
        '進行状況はこのブラウザーの localStorage にある小さな写しにだけ保存されます。',
      playHere: 'ここで遊ぶ',
      close: '閉じる',
    },
  };
  const words = () => WORDS[document.documentElement.lang] || WORDS.ja;

  const style = document.createElement('style');
  style.textContent = `
    #notices { position: fixed; z-index: 10; top: 3em; left: 50%; transform: translateX(-50%);
      width: max-content; max-width: min(40em, calc(100vw - 2em)); display: flex; flex-direction: column; gap: 0.5em; }
    #notices > * { margin: 0; padding: 0.6em 0.9em; border-radius: 6px; background: rgba(20, 20, 20, 0.92);
      border: 1px solid #777; color: #ffd24a; font: 15px/1.4 sans-serif; }
    #notices > :empty { display: none; }
    #notices button { font: inherit; margin: 0.5em 0 0; display: block; background: #333; color: #fff;
      border: 1px solid #aaa; border-radius: 4px; padding: 0.2em 1em; cursor: pointer; }`;
  document.head.appendChild(style);

  const panel = document.createElement('div');
  panel.id = 'notices';
  panel.setAttribute('role', 'status');
  panel.setAttribute('aria-live', 'polite');
  document.body.appendChild(panel);
  // The page's message line moves into the panel, above the canvas.
  const line = document.getElementById('message');
  if (line) panel.appendChild(line);

  const shown = new Map();  // kind -> {element, action}
  const hide = (kind) => {
    if (!shown.has(kind)) return;
    shown.get(kind).element.remove();
    shown.delete(kind);
  };
  // The notice's words and its button: the action's, or one that puts it away once read.
  function render(kind) {
    const { element, action } = shown.get(kind);
    element.textContent = words()[kind];
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action ? words().playHere : words().close;
    button.addEventListener('click', () => {
      button.disabled = true;
      if (action) action();
      else hide(kind);
    });
    element.appendChild(button);
  }
  new MutationObserver(() => shown.forEach((_, kind) => render(kind)))
    .observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });

  return {
    // A lasting notice of `kind`; `action`, if given, is its "Play here" button's.
    show(kind, action) {
      if (!shown.has(kind)) {
        const element = document.createElement('p');
        element.className = 'notice';
        element.dataset.kind = kind;
        panel.appendChild(element);
        shown.set(kind, { element, action });
      } else {
        shown.get(kind).action = action;
      }
      render(kind);
    },
    hide,
  };
})();
