// Keys of the game's key table that mean something only the page can do: P's
// screenshot (the game writes it as a bitmap among the player's files) is offered
// as a PNG download, and Alt+Enter switches full screen as on the desktop.
'use strict';
(function () {
  const SHOT_WAIT_MS = 150;  // a few frames: the game takes the picture on the frame P goes down

  function fullScreen() {
    const whole = document.body.classList.contains('touch') ? document.documentElement : document.getElementById('stage');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else whole.requestFullscreen().catch(() => {});
  }

  // The newest korvaneN.bmp beside the save file, written since `since` (ms).
  function newestShot(since) {
    const M = window.Module;
    if (!M || !M._korvane_save_path) return null;
    const dir = M.UTF8ToString(M._korvane_save_path()).replace(/\/[^/]*$/, '');
    let best = null;
    for (const name of M.FS.readdir(dir)) {
      const m = /^korvane(\d+)\.bmp$/.exec(name);
      if (!m) continue;
      const stat = M.FS.stat(dir + '/' + name);
      if (stat.mtime.getTime() < since) continue;
      if (!best || Number(m[1]) > best.n) best = { n: Number(m[1]), path: dir + '/' + name };
    }
    return best;
  }

  // A 24-bit bottom-up bitmap onto a canvas.
  function bmpCanvas(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const at = view.getUint32(10, true), w = view.getInt32(18, true), h = view.getInt32(22, true);
    const stride = (w * 3 + 3) & ~3;
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext('2d');
    const image = context.createImageData(w, h);
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const s = at + (h - 1 - y) * stride + x * 3, d = (y * w + x) * 4;
        image.data[d] = bytes[s + 2];
        image.data[d + 1] = bytes[s + 1];
        image.data[d + 2] = bytes[s];
        image.data[d + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
    return canvas;
  }

  let lastLink = null;
  function offerShot(since) {
    const shot = newestShot(since);
    if (!shot) return;
    bmpCanvas(window.Module.FS.readFile(shot.path)).toBlob((blob) => {
      if (!blob) return;
      if (lastLink) URL.revokeObjectURL(lastLink.href);
      const link = lastLink = document.createElement('a');
      link.id = 'screenshot-link';
      link.href = URL.createObjectURL(blob);
      link.download = 'korvane' + shot.n + '.png';
      link.textContent = (document.documentElement.lang === 'en' ? 'Download the screenshot ' : 'スクリーンショットを保存 ') +
        link.download;
      const message = document.getElementById('message');
      message.textContent = '';
      message.appendChild(link);
    }, 'image/png');
  }

  window.addEventListener('keydown', (e) => {
    if (e.altKey && e.code === 'Enter' && !e.repeat) {
      e.preventDefault();
      fullScreen();
    } else if (e.code === 'KeyP' && !e.repeat && !e.altKey && !e.ctrlKey && !e.metaKey) {
      const since = Date.now() - 1000;
      setTimeout(() => offerShot(since), SHOT_WAIT_MS);
    }
  });
})();
