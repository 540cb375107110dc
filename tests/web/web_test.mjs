// The browser build in Chromium against the desktop build: the page loads clean,
// draws the desktop's pictures, saves the desktop's bytes, replays its demos, keeps
// the credit across a reload and refuses damaged saves with the desktop's words.
// Run by scripts/web-test.sh, which builds both, serves the page and sets the
// environment read below.
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (run scripts/web-test.sh)`);
  return process.env[name];
};
const game = env('KORVANE_GAME');          // the desktop build's korvane
const data = env('KORVANE_DATA');          // its data folder
const src = env('KORVANE_SRC');            // the source tree (its key scripts)
const pageUrl = new URL(env('KORVANE_PAGE_URL'));  // .../index.html
const pageDir = env('KORVANE_PAGE_DIR');   // the served folder of that page
const { chromium } = createRequire(path.join(env('KORVANE_WEB_MODULES'), 'package.json'))('playwright-core');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-web-'));
// Files the page fetches (key scripts, demos) sit inside its own folder.
const served = path.join(pageDir, 'test-files');
fs.mkdirSync(served, { recursive: true });

let failures = 0;
const fail = (what) => { failures += 1; console.log(`FAILED: ${what}`); };
const pass = (what) => console.log(`ok: ${what}`);
const check = (good, what, why) => (good ? pass(what) : fail(`${what}: ${why}`));

// ---- the desktop side ----------------------------------------------------------

let runs = 0;
// One headless run in a fresh folder with the data linked and a scratch home;
// `save` is the save file it starts from.
function desktop({ seed, keys, maxFrames, record, save, lang }) {
  const dir = path.join(scratch, `desktop-${++runs}`);
  fs.mkdirSync(dir);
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

// The frames on which P goes down (frame 1 loads the game), in order: the Nth of
// them writes korvaneN.bmp in a fresh folder.
function screenshotFrames(keys) {
  const frames = [];
  let frame = 1;
  let held = false;
  for (const raw of fs.readFileSync(path.join(src, keys), 'utf8').split('\n')) {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) continue;
    const p = words.slice(1).includes('P');
    if (p && !held) frames.push(frame);
    held = p;
    frame += Number(words[0]);
  }
  return frames;
}

// A 24-bit bottom-up BMP as RGB rows, top first.
function bmpPixels(bytes) {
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

// ---- the page ------------------------------------------------------------------

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    '--disable-dev-shm-usage'],
});

// A fresh browser profile (its own storage): every request must stay inside the
// page's folder on its own server, and nothing may be reported as a console error.
async function openContext() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  context.problems = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    const inside = url.origin === pageUrl.origin && url.pathname.startsWith(path.posix.dirname(pageUrl.pathname) + '/');
    if (inside) return route.continue();
    context.problems.push(`a request outside the page's folder: ${url}`);
    return route.abort();
  });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') context.problems.push(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => context.problems.push(`page error: ${e.message}`));
  page.on('response', (r) => { if (r.status() >= 400) context.problems.push(`${r.status()} for ${r.url()}`); });
  return { context, page };
}

function serve(name, bytes) {
  fs.writeFileSync(path.join(served, name), bytes);
  return `test-files/${name}`;
}

function url(params) {
  const u = new URL(pageUrl);
  for (const [k, v] of Object.entries(params)) u.searchParams.set(k, String(v));
  return u.toString();
}

// What the page shows once the game has ended (title "KORVANE done").
async function ended(page, timeout) {
  await page.waitForFunction(() => document.title === 'KORVANE done', null, { timeout, polling: 100 });
  return page.evaluate(() => ({
    status: document.getElementById('status').textContent.trim(),
    save: document.getElementById('save').textContent.trim(),
    log: document.getElementById('log').textContent,
    message: document.getElementById('message').textContent.trim(),
  }));
}

// The canvas's own 800x600 pixels as RGB (not its scaled picture on the page).
async function canvasPixels(page) {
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
async function drawing(page) {
  for (const end = Date.now() + 60000; Date.now() < end; await page.waitForTimeout(250))
    if ((await canvasPixels(page)).rgb.some((v) => v !== 0)) return;
  throw new Error('the canvas stayed black for 60 s');
}

// A run with the test hooks (fast, seed, keys, ...) to its end, in a fresh profile.
async function webRun(params, { frames = 6000, pixels = false } = {}) {
  const { context, page } = await openContext();
  try {
    await page.goto(url({ fast: 1, ...params }));
    const out = await ended(page, 30000 + frames * 15);
    if (pixels) out.pixels = await canvasPixels(page);
    out.problems = context.problems;
    return out;
  } finally {
    await context.close();
  }
}

// Equal, or within ±1 per channel where the wasm FreeType's glyph edges differ: a
// few scattered bytes of the text, never a whole area.
const MAX_NEAR_BYTES = 500;
function comparePictures(web, desk) {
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

function saveDiff(web, desk) {
  if (!desk) return 'the desktop saved nothing';
  if (web.equals(desk)) return '';
  let i = 0;
  while (i < web.length && i < desk.length && web[i] === desk[i]) i++;
  return `${web.length} bytes against the desktop's ${desk.length}, first different byte at ${i}`;
}

const problems = (out) => (out.problems.length ? `; ${out.problems.join('; ')}` : '');

// ---- the tests -------------------------------------------------------------------

const started = Date.now();
let sectionStart = 0;
// A heading, after how long the part before it took.
function section(name) {
  const now = Date.now();
  if (sectionStart) console.log(`   (${Math.round((now - sectionStart) / 1000)} s)`);
  sectionStart = now;
  if (name) console.log(`== ${name}`);
}
const cases = [
  // name, seed, key script, the screenshots (by number) whose frame the page draws
  // too: chance time, a title's notice; the statistics page, the options page.
  // In Japanese, the game's own language, which needs the most glyphs.
  { name: 'chance', seed: 45, keys: 'tests/windows/max_bets.keys', pictures: [5, 15] },
  { name: 'menu', seed: 134, keys: 'tests/windows/menu_tour.keys', pictures: [3, 10] },
];

async function loadsClean() {
  section('the page loads');
  const { context, page } = await openContext();
  try {
    await page.goto(pageUrl.toString());
    await drawing(page);
    await page.waitForTimeout(2000);
    const seen = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
    check(context.problems.length === 0, `the page draws with no console error and no request outside its folder ` +
      `(${seen.length + 1} requests)`, context.problems.join('; '));
  } catch (e) {
    fail(`the page did not start drawing: ${e.message}${context.problems.length ? '; ' + context.problems.join('; ') : ''}`);
  } finally {
    await context.close();
  }
}

// A step that may throw (a page that never ends): a failure, and the tests go on.
async function attempt(what, step) {
  try {
    await step();
  } catch (e) {
    fail(`${what}: ${e.message.split('\n')[0]}`);
  }
}

// The page's picture beside the desktop's, for a look when they differ.
function keepPictures(name, web, bmp) {
  const dir = process.env.KORVANE_WEB_FAILURES;
  if (!dir) return;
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

const recorded = {};
async function sameAsDesktop() {
  section('the same seed and keys as the desktop: the same save, the same pictures');
  for (const c of cases) {
    const keysUrl = serve(path.basename(c.keys), fs.readFileSync(path.join(src, c.keys)));
    const desk = desktop({ seed: c.seed, keys: c.keys, record: true, lang: 'ja' });
    if (desk.status !== 0) { fail(`${c.name}: the desktop run ended with ${desk.status}: ${desk.stderr}`); continue; }
    recorded[c.name] = { demo: desk.file('demo.kvd'), save: desk.file('KORVANE_SCORE.dat') };
    const what = `${c.name} (seed ${c.seed}, ${path.basename(c.keys)})`;
    await attempt(what, async () => {
      const web = await webRun({ seed: c.seed, keys: keysUrl, lang: 'ja' });
      const diff = saveDiff(Buffer.from(web.save, 'base64'), recorded[c.name].save);
      check(web.status === '0' && !diff && !web.problems.length,
        `${what}: the page's save file is the desktop's, byte for byte`, `status ${web.status}; ${diff}${problems(web)}`);
    });

    const frames = screenshotFrames(c.keys);
    for (const n of c.pictures) {
      const frame = frames[n];
      const bmp = desk.file(`korvane${n}.bmp`);
      if (!bmp) { fail(`${c.name}: the desktop wrote no korvane${n}.bmp`); continue; }
      await attempt(`${what} to frame ${frame}`, async () => {
        const w = await webRun({ seed: c.seed, keys: keysUrl, lang: 'ja', 'max-frames': frame }, { frames: frame, pixels: true });
        const r = comparePictures(w.pixels, bmpPixels(bmp));
        if (!r.ok) keepPictures(`${c.name}-${frame}`, w.pixels, bmp);
        const cut = desktop({ seed: c.seed, keys: c.keys, maxFrames: frame, lang: 'ja' });
        const sd = saveDiff(Buffer.from(w.save, 'base64'), cut.file('KORVANE_SCORE.dat'));
        check(r.ok && !sd && !w.problems.length,
          `${what} frame ${frame}: the canvas is the desktop's korvane${n}.bmp ` +
          `(${r.near ?? 0} bytes off by 1) and the save at that frame is the desktop's`,
          `${r.ok ? '' : r.why}${sd ? `; save: ${sd}` : ''}${problems(w)}`);
      });
    }
  }
}

async function demosInStep() {
  section('demos recorded on the desktop replay in step in the page');
  for (const c of cases) {
    if (!recorded[c.name]?.demo) { fail(`${c.name}: no demo was recorded on the desktop`); continue; }
    const demo = serve(`${c.name}.kvd`, recorded[c.name].demo);
    await attempt(`${c.name}: the desktop's demo in the page`, async () => {
      const web = await webRun({ play: demo });
      const off = web.log.split('\n').find((l) => l.includes('out of step'));
      check(web.status === '0' && !off && !web.problems.length, `${c.name}: the desktop's demo replays in step in the page`,
        `status ${web.status}${off ? `; ${off}` : ''}${problems(web)}`);
    });
  }
}

// Playing with keys held in the browser as a player would: the menu's options page,
// where Left turns the effects down, then a game at the highest bet.
async function hold(page, key, ms = 120) {
  await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  await page.keyboard.up(key);
}
// The save file: 7 statistics and 35 title flags, then the play state (credit
// first), 256 bytes in all, then the settings line (bgm_level, se_volume,
// bgm_volume, lottery_number, screenshot_count).
const creditOf = (save) => (save.length >= 172 ? save.readInt32LE(168) : -1);
const settingsOf = (save) => save.subarray(256).toString('latin1').split(',').map(Number);

async function uploadSave(page, bytes) {
  const before = await page.textContent('#message');
  await page.setInputFiles('#upload-save', { name: 'KORVANE_SCORE.dat', mimeType: 'application/octet-stream', buffer: bytes });
  await page.waitForFunction((b) => document.getElementById('message').textContent !== b, before, { timeout: 10000 });
  await page.waitForTimeout(300);
  return (await page.textContent('#message')).trim();
}

// The desktop's message about a save file, with the file's name and the program's
// prefix left out (the page names no path).
function saveMessage(stderr) {
  const line = stderr.split('\n').find((l) => l.includes('save file')) || '';
  return line.replace(/^korvane: /, '').replace(/'[^']*'/, "''").trim();
}

async function keysReloadAndUpload() {
  section('keys held in the browser; a reload; saves uploaded');
  const quitKeys = 'tests/web/quit.keys';
  const quitUrl = serve('quit.keys', fs.readFileSync(path.join(src, quitKeys)));
  const { context, page } = await openContext();
  try {
    await page.goto(url({ seed: 7, lang: 'en' }));
    await drawing(page);
    await page.waitForTimeout(1500);
    // The menu first, from the fresh bet screen: what a game's outcome does next
    // (chance time, a long payout) depends on the frame the key went down.
    await hold(page, 'KeyZ');          // the menu
    await page.waitForTimeout(1500);
    await hold(page, 'ArrowDown');
    await page.waitForTimeout(300);
    await hold(page, 'ArrowDown');     // the options entry
    await page.waitForTimeout(300);
    await hold(page, 'Space');
    await page.waitForTimeout(1500);
    await hold(page, 'ArrowLeft', 300);  // the effects' volume, down
    await page.waitForTimeout(300);
    await hold(page, 'KeyZ');          // back to the main page
    await page.waitForTimeout(1500);
    await hold(page, 'KeyZ');          // out of the menu
    await page.waitForTimeout(1500);
    await hold(page, 'ArrowLeft');     // nine coins and start
    await page.waitForTimeout(500);
    await hold(page, 'Escape');        // quit once this game is over
    const first = await ended(page, 60000);
    const save = Buffer.from(first.save, 'base64');
    const plays = save.length >= 4 ? save.readInt32LE(0) : -1;
    const credit = creditOf(save);
    const se = save.length > 256 ? settingsOf(save)[1] : -1;
    check(first.status === '0' && plays === 1 && se < 100 && first.message.includes('The game is saved.'),
      `keys held in the page turned the effects down in the menu (${se}) and played a game (credit ${credit}); ` +
      `Escape: "${first.message}"`, `status ${first.status}, ${plays} games played, effects volume ${se}, ` +
      `message "${first.message}"${problems({ problems: context.problems })}`);

    // Damaged files: the desktop's words, and the stored save stays.
    const damaged = [
      ['a save file cut to 230 bytes', save.subarray(0, 230)],
      ['an empty save file', Buffer.alloc(0)],
      ['a save file whose settings line stops after two values',
        Buffer.concat([save.subarray(0, 256), Buffer.from(settingsOf(save).slice(0, 2).join(','))])],
    ];
    for (const [what, bytes] of damaged) {
      const want = saveMessage(desktop({ maxFrames: 1, save: bytes }).stderr);
      const got = await uploadSave(page, bytes);
      check(want && got.replace(/'[^']*'/, "''").includes(want), `${what} is refused with the desktop's message`,
        `the page says "${got}", the desktop "${want}"`);
    }

    // The page loaded again (by `load`) goes on from the stored save exactly as the
    // desktop goes on from `from`: the same credit on the screen (quit.keys takes a
    // screenshot on its last frame) and the same save file after.
    const goesOn = async (from, what, load) => {
      await load();
      const next = await ended(page, 30000);
      const shown = await canvasPixels(page);
      const desk = desktop({ seed: 46, keys: quitKeys, save: from });
      const bmp = desk.file(`korvane${settingsOf(from)[4]}.bmp`);
      const r = bmp ? comparePictures(shown, bmpPixels(bmp)) : { ok: false, why: 'the desktop took no screenshot' };
      if (!r.ok) keepPictures('reloaded', shown, bmp);
      const after = Buffer.from(next.save, 'base64');
      const diff = saveDiff(after, desk.file('KORVANE_SCORE.dat'));
      check(next.status === '0' && r.ok && !diff && creditOf(after) === creditOf(from),
        `${what}: the page loaded again shows and keeps its credit (${creditOf(from)}) as the desktop does ` +
        `(${r.near} bytes off by 1)`,
        `status ${next.status}; credit ${creditOf(after)}; ${r.ok ? '' : `the screen: ${r.why}; `}${diff}`);
    };
    await goesOn(save, 'the played game\'s save, not the refused ones', () => page.goto(url({ seed: 46, keys: quitUrl, fast: 1 })));
    // An undamaged save is taken, and the page starts again from it.
    const good = recorded.chance?.save;
    if (good) {
      await goesOn(good, 'an uploaded save', () => Promise.all([
        page.waitForNavigation({ timeout: 30000 }),
        page.setInputFiles('#upload-save', { name: 'KORVANE_SCORE.dat', mimeType: 'application/octet-stream', buffer: good }),
      ]));
    }
    check(context.problems.length === 0, 'no console error and no request outside the folder while playing', context.problems.join('; '));
  } catch (e) {
    fail(`keys held in the page: ${e.message}${problems({ problems: context.problems })}`);
  } finally {
    await context.close();
  }
}

// The page going away: paced as a player sees it, one game at the highest bet is
// under way when the page is left for another of its folder (pagehide). What is
// stored must be what the desktop writes when its run ends at that frame; from the
// frame after the key to any later one the desktop writes the same bytes, so the
// frame the page reached need not be known, only bounded by the time it ran. What
// was stored is read by opening the page again for two frames, against the desktop
// doing the same from its save. A hide in the middle of a run (the page stays)
// must not change the run's course.
async function leavingMidGame() {
  section('the page goes away mid-game; a hide on the way changes nothing');
  const keys = 'tests/web/one_round.keys';
  const keysUrl = serve('one_round.keys', fs.readFileSync(path.join(src, keys)));
  const { context, page } = await openContext();
  try {
    const from = Date.now();
    await page.goto(url({ seed: 45, keys: keysUrl, lang: 'en' }));
    await drawing(page);
    await page.waitForTimeout(1000);
    const running = await page.evaluate(() => document.getElementById('status').textContent === '');
    const upTo = Math.ceil((Date.now() - from) / 1000 + 2) * 60;
    await page.goto(new URL('licences/', pageUrl).toString());
    await page.goto(url({ fast: 1, seed: 45, 'max-frames': 2, lang: 'en' }));
    const stored = Buffer.from((await ended(page, 30000)).save, 'base64');
    const first = desktop({ seed: 45, keys, maxFrames: 3, lang: 'en' }).file('KORVANE_SCORE.dat');
    const last = desktop({ seed: 45, keys, maxFrames: upTo, lang: 'en' }).file('KORVANE_SCORE.dat');
    const same = first && last && first.equals(last);
    const diff = same ? saveDiff(stored, desktop({ seed: 45, maxFrames: 2, save: first, lang: 'en' }).file('KORVANE_SCORE.dat')) : '';
    check(running && same && !diff && !context.problems.length,
      `left mid-game: the stored save is the desktop's at its end on any frame from 3 to ${upTo}, byte for byte ` +
      `(credit ${creditOf(stored)})`,
      `${running ? '' : 'the game had ended before the page was left; '}` +
      `${same ? '' : `the desktop's saves at frames 3 and ${upTo} differ; `}${diff}${problems(context)}`);
  } catch (e) {
    fail(`left mid-game: ${e.message.split('\n')[0]}${problems(context)}`);
  } finally {
    await context.close();
  }

  const full = recorded.chance?.save;
  if (!full) { fail('a hide mid-run: the desktop recorded no save for chance'); return; }
  await attempt('a hide mid-run', async () => {
    const { context: c, page: p } = await openContext();
    try {
      await p.goto(url({ fast: 1, seed: 45, keys: serve('max_bets.keys', fs.readFileSync(path.join(src, 'tests/windows/max_bets.keys'))), lang: 'ja' }));
      await drawing(p);
      // The browser's own hide, as a switch to another tab makes it, and back.
      const hidden = await p.evaluate(() => {
        const running = document.getElementById('status').textContent === '';
        const set = (v) => Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
        set('hidden');
        document.dispatchEvent(new Event('visibilitychange'));
        set('visible');
        document.dispatchEvent(new Event('visibilitychange'));
        return running;
      });
      const out = await ended(p, 120000);
      const diff = saveDiff(Buffer.from(out.save, 'base64'), full);
      check(hidden && out.status === '0' && !diff && !c.problems.length,
        'a hide in the middle of a run: its final save is the one without the hide, byte for byte',
        `${hidden ? '' : 'the run had ended before the hide; '}status ${out.status}; ${diff}${problems(c)}`);
    } finally {
      await c.close();
    }
  });
}

try {
  await loadsClean();
  await sameAsDesktop();
  await demosInStep();
  await keysReloadAndUpload();
  await leavingMidGame();
  section('');
} finally {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
console.log(`the browser tests took ${Math.round((Date.now() - started) / 1000)} s`);
if (failures) {
  console.log(`${failures} browser checks failed`);
  process.exit(1);
}
console.log('all browser checks passed');
