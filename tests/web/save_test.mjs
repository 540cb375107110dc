// The page's save against what can go wrong around it: two tabs on one save, a
// browser killed mid-session, a browser that keeps no site data or too little.
// Every stored save is read the way a player meets it, by opening the page again
// for two frames, against the desktop doing the same from the save it expects.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasPixels, desktop, drawing, ended, gamesOf, hold, inContext, openContext, ownChromium, pageUrl, saveDiff,
  scratchFolder, serveSource, url, useBrowser,
} from './harness.mjs';

useBrowser();

const ONE_GAME = 'tests/web/one_round.keys';
const THREE_GAMES = 'tests/web/three_games.keys';
const saveOf = (out) => Buffer.from(out.save, 'base64');

// The page's lasting notices as the player meets them: their kind, their words,
// whether the notice itself is what shows at its middle (nothing over it), and
// whether a live region announces it.
function notices(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-kind]')].map((n) => {
    const r = n.getBoundingClientRect();
    const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return {
      kind: n.dataset.kind,
      text: n.textContent,
      button: n.querySelector('button')?.textContent ?? '',
      seen: r.width > 0 && r.height > 0 && n.contains(top),
      live: n.closest('[aria-live]')?.getAttribute('aria-live') ?? '',
    };
  }));
}

async function noticeOf(page, kind) {
  await page.waitForFunction((k) => document.querySelector(`[data-kind="${k}"]`), kind, { timeout: 30000, polling: 100 });
  return (await notices(page)).find((n) => n.kind === kind);
}

const JAPANESE = /[\u3040-\u30ff]/;
function assertSeen(notice, japanese) {
  assert.ok(notice.seen, `"${notice.text}" is covered at its middle`);
  assert.match(notice.live, /polite|assertive/, 'not in a live region');
  assert.equal(JAPANESE.test(notice.text), japanese, `"${notice.text}" is not in the game's language`);
}

// What the page opened for two frames finds stored, against the desktop from `save`.
async function assertStored(page, save, seed) {
  await page.goto(url({ fast: 1, seed, 'max-frames': 2, lang: 'en' }));
  const out = await ended(page, 30000);
  const want = desktop({ seed, maxFrames: 2, save, lang: 'en' }).file('KORVANE_SCORE.dat');
  assert.equal(out.status, '0');
  assert.equal(saveDiff(saveOf(out), want), '');
}

// The first tab plays one game, paced (its save is the same from frame 3 on);
// the second, paced too, is opened beside it and plays one game of its own once
// it has the save. From frame 3 to 1200 the desktop saves the same bytes from the
// first tab's save, so the second's stored save need not be caught on a known
// frame, only within 20 s.
const ORDERS = [
  ['the first tab, then the second', ['first', 'second']],
  ['the second tab, then the first', ['second', 'first']],
];
for (const [name, order] of ORDERS) {
  describe(`two tabs on one save, closed ${name}`, () => {
    const tab = {};
    let context;
    let firstSave;
    before(async () => {
      ({ context, page: tab.first } = await openContext());
    });
    after(() => context?.close());

    test('the second tab says, in the game\'s language and above the game, that the game is open in another tab', async () => {
      const keys = serveSource(ONE_GAME);
      await tab.first.goto(url({ seed: 8, keys, lang: 'ja' }));
      await drawing(tab.first);
      tab.second = await context.newPage();
      await tab.second.goto(url({ seed: 46, keys, lang: 'ja' }));
      const notice = await noticeOf(tab.second, 'other-tab');
      assertSeen(notice, true);
      assert.match(notice.button, JAPANESE, 'no button to play here');
      assert.ok((await canvasPixels(tab.second)).rgb.every((v) => v === 0), 'the second tab started a game');
      assert.equal(await tab.first.evaluate(() => document.getElementById('status').textContent), '', 'the first tab stopped');
    });

    test('"Play here": the first tab saves, stops and says where the game went; the second goes on from that save', async () => {
      await tab.second.click('[data-kind="other-tab"] button');
      const out = await ended(tab.first, 30000);
      firstSave = saveOf(out);
      assert.equal(out.status, '0');
      assert.equal(gamesOf(firstSave), 1, 'the first tab\'s game is not in its save');
      assertSeen(await noticeOf(tab.first, 'moved'), true);
      await drawing(tab.second);
      assert.equal(await tab.second.evaluate(() => document.querySelector('[data-kind="other-tab"]')), null,
        'the second tab still says the game is elsewhere');
    });

    test(`closing ${name} loses nothing`, async () => {
      assert.ok(firstSave, 'the game did not move');
      const at3 = desktop({ seed: 46, keys: ONE_GAME, maxFrames: 3, save: firstSave, lang: 'ja' }).file('KORVANE_SCORE.dat');
      const at1200 = desktop({ seed: 46, keys: ONE_GAME, maxFrames: 1200, save: firstSave, lang: 'ja' }).file('KORVANE_SCORE.dat');
      assert.ok(at3 && at1200 && at3.equals(at1200), 'the desktop\'s saves at frames 3 and 1200 differ');
      assert.equal(gamesOf(at3), 2);
      await tab.second.waitForTimeout(1000);
      for (const which of order) await tab[which].close({ runBeforeUnload: true });
      await assertStored(await context.newPage(), at3, 47);
      assert.deepEqual(context.problems, []);
    });
  });
}

describe('a browser killed mid-session', () => {
  // The page's save as IndexedDB holds it now, read in the page (without making the
  // database, which is the page's to make): null until there is one.
  const stored = (page) => page.evaluate(async () => {
    const NAME = '/home/web_user';
    if (!(await indexedDB.databases()).some((d) => d.name === NAME)) return null;
    return new Promise((resolve) => {
      const open = indexedDB.open(NAME);
      open.onerror = () => resolve(null);
      open.onsuccess = () => {
        const db = open.result;
        const done = (found) => { db.close(); resolve(found); };
        if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
        const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
        let found = null;
        all.onsuccess = () => {
          const c = all.result;
          if (!c) return done(found);
          if (String(c.primaryKey).endsWith('/KORVANE_SCORE.dat')) found = btoa(String.fromCharCode(...c.value.contents));
          c.continue();
        };
      };
    });
  });

  // Paced, so that the frame the kill comes on is bounded by the time it ran: from
  // frame 1000 to that bound the desktop saves the same bytes.
  test('keeps every finished game', async (t) => {
    const profile = scratchFolder('profile');
    const from = Date.now();
    let chromium = await ownChromium(profile);
    try {
      const page = await chromium.context.newPage();
      await page.goto(url({ seed: 8, keys: serveSource(THREE_GAMES), lang: 'en' }));
      for (const end = Date.now() + 60000; ; await page.waitForTimeout(200)) {
        const save = await stored(page);
        if (save && gamesOf(Buffer.from(save, 'base64')) === 3) break;
        assert.ok(Date.now() < end, 'the three games were not stored within 60 s');
      }
      assert.deepEqual(chromium.context.problems, []);
      await chromium.kill();
      const upTo = Math.ceil((Date.now() - from) / 1000 + 2) * 60;
      t.diagnostic(`killed by frame ${upTo}`);
      const want = desktop({ seed: 8, keys: THREE_GAMES, maxFrames: 1000, lang: 'en' }).file('KORVANE_SCORE.dat');
      const last = desktop({ seed: 8, keys: THREE_GAMES, maxFrames: Math.max(upTo, 1000), lang: 'en' }).file('KORVANE_SCORE.dat');
      assert.ok(want && last && want.equals(last), `the desktop's saves at frames 1000 and ${upTo} differ`);
      assert.equal(gamesOf(want), 3);
      chromium = await ownChromium(profile);
      await assertStored(await chromium.context.newPage(), want, 9);
      assert.deepEqual(chromium.context.problems, []);
    } finally {
      await chromium.close();
    }
  });
});

// The browser may drop a page's storage under pressure unless asked not to; some
// browsers ask the player, so the page asks while a key press of theirs counts.
describe('persistent storage', () => {
  test('the first save asks the browser to keep the page\'s storage, once, during the player\'s key press', () => inContext(async (page, context) => {
    await context.addInitScript(() => {
      window.persistAsked = [];
      const ask = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        window.persistAsked.push(navigator.userActivation.isActive);
        return ask();
      };
    });
    await page.goto(url({ seed: 8, lang: 'en' }));
    await drawing(page);
    assert.deepEqual(await page.evaluate(() => window.persistAsked), [], 'asked before any save');
    await hold(page, 'ArrowLeft');    // nine coins and start
    await page.waitForTimeout(500);
    await hold(page, 'Escape');       // quit once this game is over
    await ended(page, 30000);
    assert.deepEqual(await page.evaluate(() => window.persistAsked), [true]);
    assert.deepEqual(context.problems, []);
  }));
});

// Each way the browser may refuse the page its storage, set before the page opens:
// `preferences` in the profile, a `script` run before the page's, or a quota.
const TROUBLES = [
  { name: 'site data blocked', notice: 'lost', keeps: false,
    preferences: { profile: { default_content_setting_values: { cookies: 2 } } } },
  { name: 'IndexedDB failing alone', notice: 'copy', keeps: true,
    script: () => { IDBFactory.prototype.open = () => { throw new DOMException('not now', 'UnknownError'); }; } },
  { name: 'a quota of one byte', notice: 'copy', keeps: true, quota: 1 },
];
describe('storage trouble', () => {
  for (const t of TROUBLES) {
    test(`${t.name}: the page starts, plays and says ${t.keeps ? 'that only a local copy is kept' : 'that nothing is kept'}`, async () => {
      const profile = scratchFolder('profile');
      if (t.preferences) {
        fs.mkdirSync(path.join(profile, 'Default'));
        fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(t.preferences));
      }
      const chromium = await ownChromium(profile);
      try {
        const { context } = chromium;
        if (t.script) await context.addInitScript(t.script);
        const page = await context.newPage();
        if (t.quota) {
          const cdp = await context.newCDPSession(page);
          await cdp.send('Storage.overrideQuotaForOrigin', { origin: pageUrl.origin, quotaSize: t.quota });
        }
        await page.goto(url({ fast: 1, seed: 45, keys: serveSource(ONE_GAME), 'max-frames': 600, lang: 'en' }));
        const out = await ended(page, 60000);
        const played = desktop({ seed: 45, keys: ONE_GAME, maxFrames: 600, lang: 'en' }).file('KORVANE_SCORE.dat');
        assert.equal(out.status, '0');
        assert.equal(saveDiff(saveOf(out), played), '');
        assertSeen(await noticeOf(page, t.notice), false);
        // What the notice said holds: the game goes on from the copy, or from nothing.
        await assertStored(page, t.keeps ? played : null, 46);
        assert.deepEqual(context.problems, []);
      } finally {
        await chromium.close();
      }
    });
  }
});
