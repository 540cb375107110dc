// What the browser tests share: the desktop build run headless beside the page,
// Chromium with a fresh profile per context, the page's own URL with its test
// hooks, and the picture and save comparisons. The environment comes from
// scripts/web-test.sh, which builds both, serves the page and runs every
// tests/web/*_test.mjs with node's test runner.
import { after, before } from 'node:test';
import { createRequire } from 'node:module';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (run scripts/web-test.sh)`);
  return process.env[name];
};
export const game = env('KORVANE_GAME');          // the desktop build's korvane
const data = env('KORVANE_DATA');                 // its data folder
export const src = env('KORVANE_SRC');            // the source tree (its key scripts)
export const pageUrl = new URL(env('KORVANE_PAGE_URL'));  // .../index.html
const pageDir = env('KORVANE_PAGE_DIR');          // the served folder of that page
export const { chromium } = createRequire(path.join(env('KORVANE_WEB_MODULES'), 'package.json'))('playwright-core');

// Files the page fetches (key scripts, demos) sit inside its own folder.
const served = path.join(pageDir, 'test-files');
let scratch = '';
let browser = null;

export const CHROMIUM = {
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    '--disable-dev-shm-usage'],
};

// One Chromium and one scratch folder for the test file that calls this; both go
// when its tests are done.
export function useBrowser() {
  before(async () => {
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-'));
    fs.mkdirSync(served, { recursive: true });
    browser = await chromium.launch(CHROMIUM);
  });
  after(async () => {
    await browser?.close();
    if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  });
}

// A folder of the scratch folder, made fresh.
let folders = 0;
export function scratchFolder(name) {
  const dir = path.join(scratch, `${name}-${++folders}`);
  fs.mkdirSync(dir);
  return dir;
}

// ---- the desktop side ----------------------------------------------------------

// One headless run in a fresh folder with the data linked and a scratch home;
// `save` is the save file it starts from.
export function desktop({ seed, keys, maxFrames, record, save, lang }) {
  const dir = scratchFolder('desktop');
  fs.symlinkSync(data, path.join(dir, 'data'));
  if (save) fs.writeFileSync(path.join(dir, 'KORVANE_SCORE.dat'), save);
  const args = ['-C', dir, '--headless'];
  if (lang) args.push('--lang', lang);
  if (seed !== undefined) args.push('--seed', String(seed));
  if (keys) args.push('--keys', path.join(src, keys));
  if (maxFrames) args.push('--max-frames', String(maxFrames));
  if (record) args.push('--record', path.join(dir, 'demo.kvd'));
  const r = spawnSync(game, args, { env: { ...process.env, HOME: dir, XDG_CONFIG_HOME: path.join(dir, '.config') } });
  const file = (name) => (fs.existsSync(path.join(dir, name)) ? fs.readFileSync(path.join(dir, name)) : null);
  return { status: r.status, stderr: String(r.stderr), file };
}

// A 24-bit bottom-up BMP as RGB rows, top first.
export function bmpPixels(bytes) {
  const w = bytes.readInt32LE(18);
  const h = bytes.readInt32LE(22);
  const at = bytes.readUInt32LE(10);
  const stride = (w * 3 + 3) & ~3;
  const rgb = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const s = at + (h - 1 - y) * stride + x * 3;
      const d = (y * w + x) * 3;
      rgb[d] = bytes[s + 2];
      rgb[d + 1] = bytes[s + 1];
      rgb[d + 2] = bytes[s];
    }
  }
  return { w, h, rgb };
}

// The save file: 7 statistics and 35 title flags, then the play state (credit
// first), 256 bytes in all, then the settings line (bgm_level, se_volume,
// bgm_volume, lottery_number, screenshot_count).
export const gamesOf = (save) => (save && save.length >= 4 ? save.readInt32LE(0) : -1);
export const creditOf = (save) => (save && save.length >= 172 ? save.readInt32LE(168) : -1);
export const settingsOf = (save) => save.subarray(256).toString('latin1').split(',').map(Number);

export function saveDiff(web, desk) {
  if (!desk) return 'the desktop saved nothing';
  if (web.equals(desk)) return '';
  let i = 0;
  while (i < web.length && i < desk.length && web[i] === desk[i]) i++;
  return `${web.length} bytes against the desktop's ${desk.length}, first different byte at ${i}`;
}

// ---- the page ------------------------------------------------------------------

// A fresh browser profile (its own storage): every request must stay inside the
// page's folder on its own server, and nothing may be reported as a console error.
export async function openContext(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...options });
  await watchContext(context);
  const page = await context.newPage();
  return { context, page };
}

// The requests and console of a context, and of every page opened in it, checked
// as openContext describes.
export async function watchContext(context) {
  context.problems = [];
  context.on('page', (page) => {
    page.on('console', (m) => { if (m.type() === 'error') context.problems.push(`console error: ${m.text()}`); });
    page.on('pageerror', (e) => context.problems.push(`page error: ${e.message}`));
    page.on('response', (r) => { if (r.status() >= 400) context.problems.push(`${r.status()} for ${r.url()}`); });
  });
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    const inside = url.origin === pageUrl.origin && url.pathname.startsWith(path.posix.dirname(pageUrl.pathname) + '/');
    if (inside) return route.continue();
    context.problems.push(`a request outside the page's folder: ${url}`);
    return route.abort();
  });
}

// `step(page, context)` in a fresh context, closed after; a step that throws says
// what the context saw go wrong.
export async function inContext(step, options) {
  const { context, page } = await openContext(options);
  try {
    return await step(page, context);
  } catch (e) {
    if (context.problems.length) e.message += `; ${context.problems.join('; ')}`;
    throw e;
  } finally {
    await context.close();
  }
}

// A Chromium of its own on the profile folder `profile`, which outlives it, driven
// over CDP: it can be killed as a crash kills it, and started again on the same
// profile. Its one context is checked as openContext's are.
export async function ownChromium(profile) {
  const child = spawn(CHROMIUM.executablePath, [...CHROMIUM.args, '--headless', '--remote-debugging-port=0',
    `--user-data-dir=${profile}`, 'about:blank'], { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  let said = '';
  const endpoint = await new Promise((resolve, reject) => {
    child.stderr.on('data', (d) => {
      said += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(said);
      if (m) resolve(m[1]);
    });
    exited.then((code) => reject(new Error(`chromium ended with ${code}: ${said}`)));
  });
  const own = await chromium.connectOverCDP(endpoint);
  const context = own.contexts()[0];
  await watchContext(context);
  // The whole process group, so that no renderer stays behind.
  const end = async (signal) => {
    try { process.kill(-child.pid, signal); } catch (e) { /* gone already */ }
    await exited;
  };
  return { context, kill: () => end('SIGKILL'), close: () => end('SIGTERM') };
}

// A file of the source tree served beside the page; its URL relative to the page.
export function serveSource(file) {
  return serve(path.basename(file), fs.readFileSync(path.join(src, file)));
}

export function serve(name, bytes) {
  fs.writeFileSync(path.join(served, name), bytes);
  return `test-files/${name}`;
}

export function url(params) {
  const u = new URL(pageUrl);
  for (const [k, v] of Object.entries(params)) u.searchParams.set(k, String(v));
  return u.toString();
}

// What the page shows once the game has ended (title "KORVANE done").
export async function ended(page, timeout) {
  await page.waitForFunction(() => document.title === 'KORVANE done', null, { timeout, polling: 100 });
  return page.evaluate(() => ({
    status: document.getElementById('status').textContent.trim(),
    save: document.getElementById('save').textContent.trim(),
    log: document.getElementById('log').textContent,
    message: document.getElementById('message').textContent.trim(),
  }));
}

// The canvas's own 800x600 pixels as RGB (not its scaled picture on the page).
export async function canvasPixels(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const t = document.createElement('canvas');
    t.width = c.width;
    t.height = c.height;
    const x = t.getContext('2d');
    x.drawImage(c, 0, 0);
    const d = x.getImageData(0, 0, t.width, t.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { w: t.width, h: t.height, rgb: btoa(s) };
  });
  return { w: b64.w, h: b64.h, rgb: Buffer.from(b64.rgb, 'base64') };
}

// Started once the game draws: the canvas is no longer all black.
export async function drawing(page) {
  for (const end = Date.now() + 60000; Date.now() < end; await page.waitForTimeout(250))
    if ((await canvasPixels(page)).rgb.some((v) => v !== 0)) return;
  throw new Error('the canvas stayed black for 60 s');
}

// A run with the test hooks (fast, seed, keys, ...) to its end, in a fresh profile.
export async function webRun(params, { frames = 6000, pixels = false } = {}) {
  return inContext(async (page, context) => {
    await page.goto(url({ fast: 1, ...params }));
    const out = await ended(page, 30000 + frames * 15);
    if (pixels) out.pixels = await canvasPixels(page);
    out.problems = context.problems;
    return out;
  });
}

// Playing with keys held in the browser as a player would.
export async function hold(page, key, ms = 120) {
  await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  await page.keyboard.up(key);
}

// Equal, or within ±1 per channel where the wasm FreeType's glyph edges differ: a
// few scattered bytes of the text, never a whole area.
const MAX_NEAR_BYTES = 500;
export function comparePictures(web, desk) {
  if (web.w !== desk.w || web.h !== desk.h) return { ok: false, why: `${web.w}x${web.h} against ${desk.w}x${desk.h}` };
  let near = 0;
  let far = 0;
  let first = -1;
  for (let i = 0; i < web.rgb.length; i++) {
    const d = Math.abs(web.rgb[i] - desk.rgb[i]);
    if (d === 1) near++;
    else if (d > 1) {
      far++;
      if (first < 0) first = i;
    }
  }
  const at = (i) => `(${Math.floor(i / 3) % web.w},${Math.floor(i / 3 / web.w)})`;
  if (far > 0) {
    return { ok: false, near, why: `${far} bytes differ by more than 1, the first at ${at(first)}: ` +
      `${web.rgb.subarray(first - (first % 3), first - (first % 3) + 3).join(',')} in the page, ` +
      `${desk.rgb.subarray(first - (first % 3), first - (first % 3) + 3).join(',')} on the desktop` };
  }
  if (near > MAX_NEAR_BYTES) return { ok: false, near, why: `${near} bytes differ by 1 (at most ${MAX_NEAR_BYTES})` };
  return { ok: true, near };
}

// The page's picture beside the desktop's, for a look when they differ.
export function keepPictures(name, web, bmp) {
  const dir = process.env.KORVANE_WEB_FAILURES;
  if (!dir || !bmp) return;
  fs.mkdirSync(dir, { recursive: true });
  const page = Buffer.from(bmp);
  const at = page.readUInt32LE(10);
  const stride = (web.w * 3 + 3) & ~3;
  for (let y = 0; y < web.h; y++) {
    for (let x = 0; x < web.w; x++) {
      const s = (y * web.w + x) * 3;
      const d = at + (web.h - 1 - y) * stride + x * 3;
      page[d] = web.rgb[s + 2];
      page[d + 1] = web.rgb[s + 1];
      page[d + 2] = web.rgb[s];
    }
  }
  fs.writeFileSync(path.join(dir, `${name}-page.bmp`), page);
  fs.writeFileSync(path.join(dir, `${name}-desktop.bmp`), bmp);
}
