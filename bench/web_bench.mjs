// The browser build's goals that need Chromium, for scripts/web-bench.sh:
//   frame <median ms>   a demo replayed unpaced (play=…&timedemo=1&fast=1): the median
//                       ms per frame from the game's own timing line, one line a run;
//   idle <percent>      the page left in the bet screen: the CPU of every Chromium
//                       process (all are this program's descendants) over the window,
//                       as % of one core;
//   idle-sound <percent> the same once a key (Shift, which the game ignores) has
//                       started the sound;
//   first-picture <s>   from the request of the page to a canvas that is not all
//                       black, in a fresh profile (nothing cached);
//   offline-start <s>   the same for a reload with no network after that first visit
//                       (the page's service worker has kept its files).
// Environment: KORVANE_WEB_MODULES (the folder with playwright-core), KORVANE_PAGE_URL
// (index.html), KORVANE_DEMO_URL (the demo, beside the page), KORVANE_RUNS,
// KORVANE_IDLE_WAIT, KORVANE_IDLE_SECONDS and KORVANE_CLK_TCK (getconf CLK_TCK).
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

import { canvasDrawn } from '../tests/web/canvas_drawn.mjs';

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (run scripts/web-bench.sh)`);
  return process.env[name];
};
const { chromium } = createRequire(path.join(env('KORVANE_WEB_MODULES'), 'package.json'))('playwright-core');
const pageUrl = env('KORVANE_PAGE_URL');
const demoUrl = env('KORVANE_DEMO_URL');
const runs = Number(env('KORVANE_RUNS'));
const idleWait = Number(env('KORVANE_IDLE_WAIT'));
const idleSeconds = Number(env('KORVANE_IDLE_SECONDS'));

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
});

// The page until the game has printed its timing line; the median ms per frame in it.
async function replay() {
  const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  await page.goto(`${pageUrl}?play=${encodeURIComponent(demoUrl)}&timedemo=1&fast=1`);
  const log = async () => (await page.textContent('#log')) || '';
  try {
    await page.waitForFunction(() => /timedemo:|out of step/.test(document.getElementById('log').textContent),
      null, { timeout: 600000, polling: 200 });
  } catch (e) {
    throw new Error(`the replay did not finish: ${e.message}\n${await log()}`);
  }
  // The browser's clock is as fine as the game's timing needs only when the page is
  // cross-origin isolated (5 µs steps instead of 100 µs); the server sends the headers.
  const isolated = await page.evaluate(() => self.crossOriginIsolated);
  const text = await log();
  await page.close();
  const median = text.match(/^timedemo:.* median ([0-9.]+),/m);
  if (!median) throw new Error(`the replay did not finish:\n${text}`);
  if (!isolated) throw new Error('the page is not cross-origin isolated: its clock is too coarse');
  return Number(median[1]);
}

// utime + stime, in clock ticks, of every process below this one.
function descendantsTicks() {
  const parent = new Map();
  const ticks = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from field 3 on
      parent.set(Number(pid), Number(f[1]));
      ticks.set(Number(pid), Number(f[11]) + Number(f[12]));
    } catch { /* gone meanwhile */ }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) { sum += t; break; }
    }
  }
  return sum;
}

async function idle(sound) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  await page.goto(pageUrl);
  await page.waitForTimeout(idleWait * 1000);  // loading and the first screen
  if (sound) {
    await page.keyboard.press('ShiftLeft');
    await page.waitForTimeout(idleWait * 1000);
  }
  const hz = Number(env('KORVANE_CLK_TCK'));
  const t0 = process.hrtime.bigint();
  const c0 = descendantsTicks();
  await page.waitForTimeout(idleSeconds * 1000);
  const c1 = descendantsTicks();
  const t1 = process.hrtime.bigint();
  const status = await page.textContent('#status');
  if (process.env.KORVANE_IDLE_SHOT) await page.locator('#screen').screenshot({ path: process.env.KORVANE_IDLE_SHOT });
  await page.close();
  if (status.trim() !== '') throw new Error(`the game ended while idle (status ${status})`);
  return (100 * (c1 - c0)) / hz / (Number(t1 - t0) / 1e9);
}

// Seconds from the page's request to its first picture (the page's own clock).
async function firstPicture(page) {
  const ms = await page.waitForFunction(canvasDrawn, null, { timeout: 60000, polling: 10 });
  return (await ms.jsonValue()) / 1000;
}

async function starts() {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  try {
    const page = await context.newPage();
    await page.goto(pageUrl, { waitUntil: 'commit' });
    const cold = await firstPicture(page);
    // Every file of the page kept before the network goes.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      while (registration.installing || !registration.active || !navigator.serviceWorker.controller) {
        await new Promise((r) => setTimeout(r, 100));
      }
    });
    await context.setOffline(true);
    await page.reload({ waitUntil: 'commit' });
    const offline = await firstPicture(page);
    return { cold, offline };
  } finally {
    await context.close();
  }
}

try {
  for (let i = 0; i < runs; i++) console.log(`frame ${await replay()}`);
  console.log(`idle ${(await idle(false)).toFixed(1)}`);
  console.log(`idle-sound ${(await idle(true)).toFixed(1)}`);
  const { cold, offline } = await starts();
  console.log(`first-picture ${cold.toFixed(2)}`);
  console.log(`offline-start ${offline.toFixed(2)}`);
} finally {
  await browser.close();
}
