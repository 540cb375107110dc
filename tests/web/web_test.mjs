// The browser build in Chromium against the desktop build: the page loads clean,
// draws the desktop's pictures, saves the desktop's bytes, replays its demos, keeps
// the credit across a reload and refuses damaged saves with the desktop's words.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  bmpPixels, canvasPixels, comparePictures, creditOf, desktop, drawing, ended, gamesOf, hold, inContext,
  keepPictures, openContext, pageUrl, saveDiff, serve, serveSource, settingsOf, src, url, useBrowser, webRun,
} from './harness.mjs';

useBrowser();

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

const cases = [
  // name, seed, key script, the screenshots (by number) whose frame the page draws
  // too: chance time, a title's notice; the statistics page, the options page.
  // In Japanese, the game's own language, which needs the most glyphs.
  { name: 'chance', seed: 45, keys: 'tests/windows/max_bets.keys', pictures: [5, 15] },
  { name: 'menu', seed: 134, keys: 'tests/windows/menu_tour.keys', pictures: [3, 10] },
];
// What the desktop recorded for each case: its demo and its save.
const recorded = {};

describe('the page loads', () => {
  test('the page draws with no console error and no request outside its folder', (t) => inContext(async (page, context) => {
    await page.goto(pageUrl.toString());
    await drawing(page);
    await page.waitForTimeout(2000);
    const seen = await page.evaluate(() => performance.getEntriesByType('resource').length);
    t.diagnostic(`${seen + 1} requests`);
    assert.deepEqual(context.problems, []);
  }));
});

describe('the same seed and keys as the desktop: the same save, the same pictures', () => {
  for (const c of cases) {
    describe(`${c.name} (seed ${c.seed}, ${path.basename(c.keys)})`, () => {
      let keysUrl;
      let desk;
      before(() => {
        keysUrl = serveSource(c.keys);
        desk = desktop({ seed: c.seed, keys: c.keys, record: true, lang: 'ja' });
        assert.equal(desk.status, 0, `the desktop run ended with ${desk.status}: ${desk.stderr}`);
        recorded[c.name] = { demo: desk.file('demo.kvd'), save: desk.file('KORVANE_SCORE.dat') };
      });

      test('the page\'s save file is the desktop\'s, byte for byte', async () => {
        const web = await webRun({ seed: c.seed, keys: keysUrl, lang: 'ja' });
        assert.equal(web.status, '0');
        assert.equal(saveDiff(Buffer.from(web.save, 'base64'), recorded[c.name].save), '');
        assert.deepEqual(web.problems, []);
      });

      const frames = screenshotFrames(c.keys);
      for (const n of c.pictures) {
        const frame = frames[n];
        test(`frame ${frame}: the canvas is the desktop's korvane${n}.bmp and the save at that frame is the desktop's`, async (t) => {
          const bmp = desk.file(`korvane${n}.bmp`);
          assert.ok(bmp, `the desktop wrote no korvane${n}.bmp`);
          const w = await webRun({ seed: c.seed, keys: keysUrl, lang: 'ja', 'max-frames': frame }, { frames: frame, pixels: true });
          const r = comparePictures(w.pixels, bmpPixels(bmp));
          if (!r.ok) keepPictures(`${c.name}-${frame}`, w.pixels, bmp);
          t.diagnostic(`${r.near ?? 0} bytes off by 1`);
          assert.ok(r.ok, r.why);
          const cut = desktop({ seed: c.seed, keys: c.keys, maxFrames: frame, lang: 'ja' });
          assert.equal(saveDiff(Buffer.from(w.save, 'base64'), cut.file('KORVANE_SCORE.dat')), '', 'the save');
          assert.deepEqual(w.problems, []);
        });
      }
    });
  }
});

describe('demos recorded on the desktop replay in step in the page', () => {
  for (const c of cases) {
    test(`${c.name}: the desktop's demo replays in step in the page`, async () => {
      assert.ok(recorded[c.name]?.demo, `${c.name}: no demo was recorded on the desktop`);
      const web = await webRun({ play: serve(`${c.name}.kvd`, recorded[c.name].demo) });
      assert.equal(web.status, '0');
      assert.equal(web.log.split('\n').find((l) => l.includes('out of step')), undefined);
      assert.deepEqual(web.problems, []);
    });
  }
});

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

// One page through the whole part: each test goes on from where the last left it.
describe('keys held in the browser; a reload; saves uploaded', () => {
  const quitKeys = 'tests/web/quit.keys';
  let quitUrl;
  let context;
  let page;
  let save;
  before(async () => {
    quitUrl = serveSource(quitKeys);
    ({ context, page } = await openContext());
  });
  after(() => context?.close());

  // The menu first, from the fresh bet screen: what a game's outcome does next
  // (chance time, a long payout) depends on the frame the key went down.
  test('keys held in the page turn the effects down in the menu and play a game; Escape saves', async (t) => {
    await page.goto(url({ seed: 7, lang: 'en' }));
    await drawing(page);
    await page.waitForTimeout(1500);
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
    save = Buffer.from(first.save, 'base64');
    const se = save.length > 256 ? settingsOf(save)[1] : -1;
    t.diagnostic(`effects volume ${se}, credit ${creditOf(save)}; Escape: "${first.message}"`);
    assert.equal(first.status, '0');
    assert.equal(gamesOf(save), 1, 'games played');
    assert.ok(se < 100, `effects volume ${se}`);
    assert.ok(first.message.includes('The game is saved.'), `message "${first.message}"`);
  });

  // Damaged files: the desktop's words, and the stored save stays.
  const damaged = [
    ['a save file cut to 230 bytes', (s) => s.subarray(0, 230)],
    ['an empty save file', () => Buffer.alloc(0)],
    ['a save file whose settings line stops after two values',
      (s) => Buffer.concat([s.subarray(0, 256), Buffer.from(settingsOf(s).slice(0, 2).join(','))])],
  ];
  for (const [what, cut] of damaged) {
    test(`${what} is refused with the desktop's message`, async () => {
      assert.ok(save, 'no game was saved');
      const bytes = cut(save);
      const want = saveMessage(desktop({ maxFrames: 1, save: bytes }).stderr);
      const got = await uploadSave(page, bytes);
      assert.ok(want, 'the desktop said nothing');
      assert.ok(got.replace(/'[^']*'/, "''").includes(want), `the page says "${got}", the desktop "${want}"`);
    });
  }

  // The page loaded again (by `load`) goes on from the stored save exactly as the
  // desktop goes on from `from`: the same credit on the screen (quit.keys takes a
  // screenshot on its last frame) and the same save file after.
  const goesOn = async (t, from, load) => {
    await load();
    const next = await ended(page, 30000);
    const shown = await canvasPixels(page);
    // Both in English: the banner's words (chance time's "PRESS RIGHT KEY") follow the language.
    const desk = desktop({ seed: 46, keys: quitKeys, save: from, lang: 'en' });
    const bmp = desk.file(`korvane${settingsOf(from)[4]}.bmp`);
    const r = bmp ? comparePictures(shown, bmpPixels(bmp)) : { ok: false, why: 'the desktop took no screenshot' };
    if (!r.ok) keepPictures('reloaded', shown, bmp);
    const after = Buffer.from(next.save, 'base64');
    t.diagnostic(`credit ${creditOf(from)}, ${r.near} bytes off by 1`);
    assert.equal(next.status, '0');
    assert.ok(r.ok, `the screen: ${r.why}`);
    assert.equal(saveDiff(after, desk.file('KORVANE_SCORE.dat')), '');
    assert.equal(creditOf(after), creditOf(from), 'credit');
  };
  test('the played game\'s save, not the refused ones: the page loaded again shows and keeps its credit as the desktop does',
    async (t) => {
      assert.ok(save, 'no game was saved');
      await goesOn(t, save, () => page.goto(url({ seed: 46, keys: quitUrl, fast: 1, lang: 'en' })));
    });
  // An undamaged save is taken, and the page starts again from it.
  test('an uploaded save: the page loaded again shows and keeps its credit as the desktop does', async (t) => {
    const good = recorded.chance?.save;
    assert.ok(good, 'the desktop recorded no save for chance');
    await goesOn(t, good, () => Promise.all([
      page.waitForNavigation({ timeout: 30000 }),
      page.setInputFiles('#upload-save', { name: 'KORVANE_SCORE.dat', mimeType: 'application/octet-stream', buffer: good }),
    ]));
  });
  test('no console error and no request outside the folder while playing', () => {
    assert.deepEqual(context.problems, []);
  });
});

// The page going away: paced as a player sees it, one game at the highest bet is
// under way when the page is left for another of its folder (pagehide). What is
// stored must be what the desktop writes when its run ends at that frame; from the
// frame after the key to any later one the desktop writes the same bytes, so the
// frame the page reached need not be known, only bounded by the time it ran. What
// was stored is read by opening the page again for two frames, against the desktop
// doing the same from its save. A hide in the middle of a run (the page stays)
// must not change the run's course.
describe('the page goes away mid-game; a hide on the way changes nothing', () => {
  test('left mid-game: the stored save is the desktop\'s at its end on any frame from 3 on, byte for byte', (t) => inContext(async (page, context) => {
    const keys = 'tests/web/one_round.keys';
    const keysUrl = serveSource(keys);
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
    t.diagnostic(`frames 3 to ${upTo}, credit ${creditOf(stored)}`);
    assert.ok(running, 'the game had ended before the page was left');
    assert.ok(first && last && first.equals(last), `the desktop's saves at frames 3 and ${upTo} differ`);
    assert.equal(saveDiff(stored, desktop({ seed: 45, maxFrames: 2, save: first, lang: 'en' }).file('KORVANE_SCORE.dat')), '');
    assert.deepEqual(context.problems, []);
  }));

  test('a hide in the middle of a run: its final save is the one without the hide, byte for byte', () => inContext(async (p, c) => {
    const full = recorded.chance?.save;
    assert.ok(full, 'the desktop recorded no save for chance');
    await p.goto(url({ fast: 1, seed: 45, keys: serveSource('tests/windows/max_bets.keys'), lang: 'ja' }));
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
    assert.ok(hidden, 'the run had ended before the hide');
    assert.equal(out.status, '0');
    assert.equal(saveDiff(Buffer.from(out.save, 'base64'), full), '');
    assert.deepEqual(c.problems, []);
  }));
});
