// The page on phones and as an installed game, in Chromium with playwright-core's
// phone descriptors: taps alone play, the cabinet fills the screen and nothing
// scrolls or zooms, the page installs and starts offline, a new build replaces the
// cached one, and the keys the page lists (P, Alt+Enter, a pad, a language) work.
// A demo recorded from taps replays in step in the desktop build.
// Run by scripts/web-test.sh, which builds both, serves the page and sets the
// environment read below.
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { canvasDrawn } from './canvas_drawn.mjs';

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (run scripts/web-test.sh)`);
  return process.env[name];
};
const game = env('KORVANE_GAME');
const data = env('KORVANE_DATA');
const pageUrl = new URL(env('KORVANE_PAGE_URL'));
const pageDir = env('KORVANE_PAGE_DIR');
const shots = process.env.KORVANE_WEB_SHOTS;  // where the phone screenshots go, for a look
const { chromium, devices } = createRequire(path.join(env('KORVANE_WEB_MODULES'), 'package.json'))('playwright-core');

let browser;
let scratch;
before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-phone-'));
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      '--disable-dev-shm-usage'],
  });
});
after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

function url(params, base = pageUrl) {
  const u = new URL(base);
  for (const [k, v] of Object.entries(params)) u.searchParams.set(k, String(v));
  return u.toString();
}

// A fresh profile; console errors and failed requests are kept as its problems.
async function open(options, address) {
  const context = await browser.newContext(options);
  const problems = [];
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()} for ${r.url()}`); });
  if (address) await page.goto(address);
  return { context, page, problems };
}

const sceneOf = (page) => page.evaluate(() => window.korvaneScene.now());
async function scene(page, want, timeout = 30000) {
  await page.waitForFunction((w) => window.korvaneScene.now().scene === w, want, { timeout, polling: 100 });
}
async function autoPlay(page, on) {
  await page.waitForFunction((w) => window.korvaneScene.now().auto === w, on, { timeout: 10000, polling: 100 });
}

async function ended(page, timeout = 60000) {
  await page.waitForFunction(() => document.title === 'KORVANE done', null, { timeout, polling: 100 });
  return page.evaluate(() => ({
    status: document.getElementById('status').textContent.trim(),
    saveB64: document.getElementById('save').textContent.trim(),
    demoB64: document.getElementById('demo').textContent.trim(),
    log: document.getElementById('log').textContent,
  }));
}

async function drawing(page, timeout = 30000) {
  await page.waitForFunction(canvasDrawn, null, { timeout, polling: 200 });
}

// The desktop build replays `demo` from no save: its status and what it printed.
function desktopReplay(demo) {
  const dir = fs.mkdtempSync(path.join(scratch, 'desktop-'));
  fs.symlinkSync(data, path.join(dir, 'data'));
  fs.writeFileSync(path.join(dir, 'demo.kvd'), demo);
  const r = spawnSync(game, ['-C', dir, '--headless', '--play', path.join(dir, 'demo.kvd')],
    { env: { ...process.env, HOME: dir, XDG_CONFIG_HOME: path.join(dir, '.config') } });
  return { status: r.status, out: String(r.stdout) + String(r.stderr) };
}

// Taps come at no set frame, so a game's outcome differs from run to run: a long
// payout or chance time may keep the reels going this long.
const GAME_MS = 180000;

async function tap(page, button, settle = 400) {
  await page.tap(`#pad-${button}`);
  await page.waitForTimeout(settle);
}
const label = (page, button) => page.textContent(`#pad-${button}`);

// The visible buttons' boxes and the cabinet's, in CSS pixels.
async function layout(page) {
  return page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    return {
      screen: box(document.getElementById('screen')),
      buttons: [...document.querySelectorAll('.pad-button')].filter((b) => !b.hidden).map((b) => ({ id: b.id, ...box(b) })),
      view: { w: innerWidth, h: innerHeight },
      scroll: document.scrollingElement.scrollHeight - innerHeight,
    };
  });
}

describe('taps alone play the game', () => {
  for (const [name, device, placed] of [
    ['portrait', devices['Pixel 7'], (l) => {
      assert.ok(Math.abs(l.screen.w - l.view.w) < 1 && l.screen.y < 1, `the cabinet is full width at the top: ${JSON.stringify(l.screen)}`);
      for (const b of l.buttons) assert.ok(b.y >= l.screen.y + l.screen.h - 1, `${b.id} lies below the cabinet`);
    }],
    ['landscape', devices['Pixel 7 landscape'], (l) => {
      assert.ok(Math.abs(l.screen.h - l.view.h) < 1 && l.screen.x < 1, `the cabinet is full height at the left: ${JSON.stringify(l.screen)}`);
      for (const b of l.buttons) assert.ok(b.x >= l.screen.x + l.screen.w - 1, `${b.id} lies beside the cabinet`);
    }],
  ]) {
    test(`${name}: bet and start, the menu and its pages, auto play on and off, quit; the demo replays on the desktop`, async () => {
      const { context, page, problems } = await open({ ...device }, url({ seed: 7, lang: 'en', record: 1 }));
      try {
        await scene(page, 'bet');
        await drawing(page);
        const l = await layout(page);
        placed(l);
        assert.ok(l.scroll <= 0, `the page does not scroll (${l.scroll} px more than the screen)`);
        for (const b of l.buttons) assert.ok(b.w >= 48 && b.h >= 48, `${b.id} is ${b.w}x${b.h} CSS px`);
        if (shots) {
          fs.mkdirSync(shots, { recursive: true });
          await page.screenshot({ path: path.join(shots, `pixel7-${name}.png`) });
        }

        assert.equal(await label(page, 'space'), 'Start');
        await tap(page, 'up');
        await tap(page, 'up');
        await tap(page, 'space');
        await scene(page, 'spin', 5000);
        assert.equal(await page.evaluate(() => window.korvaneWake.held()), true, 'the screen is kept on while spinning');
        await scene(page, 'bet', GAME_MS);

        await tap(page, 'z', 1500);
        await scene(page, 'menu', 5000);
        assert.equal(await label(page, 'space'), 'Choose');
        assert.equal(await label(page, 'z'), 'Back');
        assert.ok(await page.isVisible('#pad-right'), 'the menu has a next-page button');
        if (shots) await page.screenshot({ path: path.join(shots, `pixel7-${name}-menu.png`) });
        for (const b of ['space', 'right', 'left', 'z', 'down', 'space', 'z', 'z']) await tap(page, b, 1500);
        await scene(page, 'bet');
        assert.equal(await page.isVisible('#pad-right'), false, 'the bet screen has no next-page button');

        assert.equal(await label(page, 'auto'), 'Auto play on');
        await tap(page, 'auto');
        await autoPlay(page, true);
        assert.equal(await label(page, 'auto'), 'Auto play off');
        await scene(page, 'spin');
        await tap(page, 'auto');
        await autoPlay(page, false);
        await scene(page, 'bet', GAME_MS);
        await tap(page, 'quit');
        const out = await ended(page);
        assert.equal(out.status, '0', out.log);
        const save = Buffer.from(out.saveB64, 'base64');
        assert.ok(save.readInt32LE(0) >= 2, `the save holds the games played (${save.readInt32LE(0)})`);
        assert.deepEqual(problems, []);

        const desk = desktopReplay(Buffer.from(out.demoB64, 'base64'));
        assert.equal(desk.status, 0, desk.out);
        assert.ok(!desk.out.includes('out of step'), desk.out);
      } finally {
        await context.close();
      }
    });
  }

  test('a screen reader finds the game area, the buttons by name and a live region', async () => {
    const { context, page } = await open({ ...devices['Pixel 7'] }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      assert.ok(await page.getByRole('region', { name: 'KORVANE, the slot machine' }).isVisible());
      assert.ok(await page.getByRole('img', { name: 'The slot machine’s screen' }).isVisible());
      assert.ok(await page.getByRole('navigation', { name: 'Game controls' }).isVisible());
      for (const name of ['Bet 1 coin', 'Start', 'Menu', 'Auto play on', 'Key table']) {
        assert.equal(await page.getByRole('button', { name, exact: true }).count(), 1, name);
      }
      assert.equal(await page.getByRole('status').count(), 1);
      // A press without a pointer (a screen reader's) counts once.
      await page.getByRole('button', { name: 'Menu', exact: true }).dispatchEvent('click', { detail: 0 });
      await scene(page, 'menu', 5000);
    } finally {
      await context.close();
    }
  });
});

test('the screen\'s wake lock is let go when the page is hidden', async () => {
  const { context, page } = await open({ ...devices['Pixel 7'] }, url({ lang: 'en' }));
  try {
    await scene(page, 'bet');
    await page.waitForFunction(() => window.korvaneWake.held(), null, { timeout: 5000 });
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => !window.korvaneWake.held(), null, { timeout: 5000 });
  } finally {
    await context.close();
  }
});

describe('the page holds still under fingers', () => {
  test('swipes, a double tap and a pinch on the game neither scroll nor zoom', async () => {
    const { context, page } = await open({ ...devices['Pixel 7'] }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const swipe = async (x, y0, y1) => {
        await touch('touchStart', [{ x, y: y0 }]);
        for (let i = 1; i <= 8; i++) await touch('touchMove', [{ x, y: y0 + ((y1 - y0) * i) / 8 }]);
        await touch('touchEnd', []);
      };
      await swipe(200, 280, 20);     // up on the cabinet
      await swipe(200, 20, 300);     // down on it
      await swipe(200, 800, 350);    // up from the buttons
      for (let i = 0; i < 2; i++) {  // a double tap
        await touch('touchStart', [{ x: 200, y: 150 }]);
        await touch('touchEnd', []);
        await page.waitForTimeout(60);
      }
      await touch('touchStart', [{ x: 180, y: 150, id: 1 }, { x: 220, y: 150, id: 2 }]);
      for (let i = 1; i <= 8; i++) await touch('touchMove', [{ x: 180 - 10 * i, y: 150, id: 1 }, { x: 220 + 10 * i, y: 150, id: 2 }]);
      await touch('touchEnd', []);
      await page.waitForTimeout(500);
      const view = await page.evaluate(() => ({ y: scrollY, x: scrollX, scale: visualViewport.scale, top: visualViewport.offsetTop }));
      assert.deepEqual(view, { y: 0, x: 0, scale: 1, top: 0 });
    } finally {
      await context.close();
    }
  });
});

// The page's own service-worker cache: the names of its entries, once all are in.
async function cached(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = (await caches.keys()).filter((n) => n.startsWith('korvane-'));
    const entries = [];
    for (const n of names) for (const r of await (await caches.open(n)).keys()) entries.push(new URL(r.url).pathname);
    return { names, entries };
  });
}

// Polls `probe` in the page until it gives true (waitForFunction takes an async
// function's promise for a true answer).
async function until(page, probe, arg, what, timeout = 30000) {
  for (const end = Date.now() + timeout; Date.now() < end; await page.waitForTimeout(250)) {
    if (await page.evaluate(probe, arg)) return;
  }
  throw new Error(`waited ${timeout / 1000} s for ${what}`);
}

async function fullyCached(page, count) {
  await until(page, async (n) => {
    const names = (await caches.keys()).filter((k) => k.startsWith('korvane-'));
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length === n;
  }, count, `one cache with all ${count} files`);
}

const pageFiles = (dir) => fs.readdirSync(dir, { recursive: true }).filter((f) => fs.statSync(path.join(dir, f)).isFile())
  .filter((f) => f !== 'sw.js' && !f.startsWith('test-files'));

describe('an installed page that starts offline', () => {
  test('the manifest loads with both icons and Chromium sees nothing that stops the install', async () => {
    const { context, page, problems } = await open({ viewport: { width: 1024, height: 768 } }, url({ lang: 'en' }));
    try {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await scene(page, 'bet');
      const manifest = await page.evaluate(async () => {
        const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const icons = [];
        for (const i of m.icons) {
          const b = new DataView(await (await fetch(i.src)).arrayBuffer());
          icons.push({ sizes: i.sizes, png: b.getUint32(0) === 0x89504e47, w: b.getUint32(16), h: b.getUint32(20) });
        }
        return { ...m, icons };
      });
      assert.equal(manifest.name, 'KORVANE');
      assert.equal(manifest.short_name, 'KORVANE');
      assert.equal(manifest.display, 'standalone');
      assert.ok(manifest.start_url && manifest.lang && manifest.theme_color && manifest.background_color);
      assert.deepEqual(manifest.icons, [
        { sizes: '192x192', png: true, w: 192, h: 192 }, { sizes: '512x512', png: true, w: 512, h: 512 }]);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      // The harness's own: every Playwright context is a private one.
      assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('after one visit, a reload with no network starts the game', async () => {
    const { context, page } = await open({ ...devices['Pixel 7'] }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      await fullyCached(page, pageFiles(pageDir).length);
      await context.setOffline(true);
      await page.reload();
      await drawing(page);
      await scene(page, 'bet');
      assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
    } finally {
      await context.close();
    }
  });

  test('a new build\'s files replace the cached ones, all of them', async () => {
    // A page folder of its own, so that its new build leaves the others' alone.
    const dir = path.join(path.dirname(pageDir), 'korvane-update');
    fs.cpSync(pageDir, dir, { recursive: true, filter: (f) => !f.includes('test-files') });
    const address = new URL('../korvane-update/index.html', pageUrl);
    const { context, page } = await open({ viewport: { width: 1024, height: 768 } }, address.toString());
    try {
      await scene(page, 'bet');
      const count = pageFiles(dir).length;
      await fullyCached(page, count);
      const first = await cached(page);

      // The next build: other bytes in the page and the game's script, a new worker.
      const edit = (f, change) => fs.writeFileSync(path.join(dir, f), change(fs.readFileSync(path.join(dir, f), 'utf8')));
      edit('index.html', (s) => s.replace('</body>', '<!-- the next build --></body>'));
      edit('korvane.js', (s) => `${s}\n// the next build\n`);
      edit('sw.js', (s) => s.replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
      await page.reload();
      // A visit checks for a new worker; asked here too, so that a check the browser
      // put off does not leave the test waiting.
      await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
      await until(page, async (old) => {
        const names = (await caches.keys()).filter((k) => k.startsWith('korvane-'));
        return names.length === 1 && names[0] !== old;
      }, first.names[0], 'the new build\'s cache in place of the old');
      await fullyCached(page, count);
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys()).find((k) => k.startsWith('korvane-')));
        return { page: await (await cache.match('index.html')).text(), game: await (await cache.match('korvane.js')).text() };
      });
      assert.ok(kept.page.includes('the next build') && kept.game.includes('the next build'),
        `the cache holds the new files: ${kept.page.slice(-80)} ${kept.game.slice(-40)}`);
      await context.setOffline(true);
      await page.reload();
      await scene(page, 'bet');
      assert.ok(await page.evaluate(() => document.body.innerHTML.includes('the next build')), 'offline, the new page starts');
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('the desktop page', () => {
  test('without touch it shows no touch buttons', async () => {
    const { context, page } = await open({ viewport: { width: 1024, height: 768 } }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      assert.equal(await page.isVisible('#pad'), false);
      assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), false);
    } finally {
      await context.close();
    }
  });

  test('a key hides the buttons on a touch screen, the next touch shows them again', async () => {
    const { context, page } = await open({ ...devices['Pixel 7'] }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      assert.equal(await page.isVisible('#pad'), true);
      await page.keyboard.press('ShiftLeft');
      assert.equal(await page.isVisible('#pad'), false);
      await page.tap('#screen');
      assert.equal(await page.isVisible('#pad'), true);
    } finally {
      await context.close();
    }
  });

  test('a pad presses the desktop pad\'s keys (B opens the menu, B again closes it) and hides the buttons', async () => {
    const { context, page } = await open({ ...devices['Pixel 7'] });
    try {
      await page.addInitScript(() => {
        const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
        const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons };
        navigator.getGamepads = () => [pad];
        window.testPad = (b, down) => { buttons[b].pressed = down; buttons[b].value = down ? 1 : 0; };
      });
      await page.goto(url({ lang: 'en' }));
      await scene(page, 'bet');
      // The browser tells of a pad once a button is pressed, to a page that listens:
      // a page at rest listens again after a key.
      await page.keyboard.press('ShiftLeft');
      await page.waitForTimeout(200);
      await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
      await page.tap('#screen');
      assert.equal(await page.isVisible('#pad'), true);
      const press = async (b) => {
        await page.evaluate((x) => window.testPad(x, true), b);
        await page.waitForTimeout(300);
        await page.evaluate((x) => window.testPad(x, false), b);
      };
      await press(1);
      await scene(page, 'menu', 5000);
      assert.equal(await page.isVisible('#pad'), false);
      await page.waitForTimeout(1500);
      await press(1);
      await scene(page, 'bet', 5000);
    } finally {
      await context.close();
    }
  });

  test('P offers the screenshot as a PNG; Alt+Enter switches full screen', async () => {
    const { context, page, problems } = await open({ viewport: { width: 1024, height: 768 } }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      await page.keyboard.press('KeyP');
      const link = page.locator('#screenshot-link');
      await link.waitFor({ timeout: 5000 });
      assert.match(await link.getAttribute('download'), /^korvane\d+\.png$/);
      const png = await page.evaluate(async (href) => {
        const b = new DataView(await (await fetch(href)).arrayBuffer());
        return { magic: b.getUint32(0) === 0x89504e47, w: b.getUint32(16), h: b.getUint32(20) };
      }, await link.getAttribute('href'));
      assert.deepEqual(png, { magic: true, w: 800, h: 600 });
      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
      await page.keyboard.press('Alt+Enter');
      await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test('after Escape ends the game the page offers to play again', async () => {
    const { context, page } = await open({ viewport: { width: 1024, height: 768 } }, url({ lang: 'en' }));
    try {
      await scene(page, 'bet');
      await page.keyboard.press('Escape');
      await ended(page);
      await page.getByRole('button', { name: 'Play again' }).click();
      await scene(page, 'bet');
      assert.equal(await page.isVisible('#play-again'), false);
    } finally {
      await context.close();
    }
  });

  test('a language the game does not speak gives the browser\'s, with a note in the log', async () => {
    const { context, page, problems } = await open({ viewport: { width: 1024, height: 768 }, locale: 'en-US' }, url({ lang: 'fr' }));
    try {
      await scene(page, 'bet');
      assert.match(await page.textContent('#log'), /not lang=fr/);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
