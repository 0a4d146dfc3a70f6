// Figures of the web version in Debian's Chromium (headless): what a first
// visit downloads (gzip), the CPU of all Chromium's processes over 20 s at
// the idle main menu and in a Ball, Cobra and Dia game, key to canvas, the
// first frame of the main menu, and the renderer's memory above a blank
// page's. Screenshots of the games go to OUT_DIR (default /tmp).
//   node bench/web_figures.mjs SITE_DIR [OUT_DIR]
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { serve } from '../web/serve.mjs';
import { launch, openPage, press, region, waitForMenu } from '../web/test/browser_test.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const out = process.argv[3] || '/tmp';
const seconds = Number(process.env.SECONDS_EACH || 20);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ticks = 100;  // clock ticks a second (USER_HZ)

// The process and all its descendants.
function tree(root) {
  const parent = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const all = [root];
  for (let i = 0; i < all.length; ++i) {
    for (const [pid, pp] of parent) if (pp === all[i]) all.push(pid);
  }
  return all;
}

function cpuTicks(pids) {
  let sum = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      sum += Number(f[11]) + Number(f[12]);
    } catch {}
  }
  return sum;
}

// The CPU of all Chromium's processes over the window, with the frames
// drawn and the timers set a second meanwhile.
async function cpuFigures(browser, page, what) {
  const counts = () => page.evaluate(() => window.keltarCounts);
  const c0 = await counts();
  const pids = tree(browser.process().pid);
  const t0 = cpuTicks(pids), w0 = Date.now();
  await sleep(seconds * 1000);
  const t1 = cpuTicks(tree(browser.process().pid));
  const wall = (Date.now() - w0) / 1000;
  const c1 = await counts();
  console.log(`cpu ${what}: ${(((t1 - t0) / ticks) / wall * 100).toFixed(2)} % of one core over ` +
              `${seconds} s; ${((c1.frames - c0.frames) / wall).toFixed(1)} frames/s, ` +
              `${((c1.timers - c0.timers) / wall).toFixed(1)} timers/s`);
}

// Resident memory of the renderer processes, in MB.
function rendererMb(browser) {
  let kb = 0;
  for (const pid of tree(browser.process().pid)) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const m = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (m) kb += Number(m[1]);
    } catch {}
  }
  return kb / 1024;
}

// The first lit canvas, in ms after navigation began, watched on every
// animation frame from the page's start.
const watchFirstFrame = () => {
  const look = () => {
    const c = document.getElementById('canvas');
    if (c) {
      const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
      for (let i = 0; i < d.length; i += 4 * 61) {
        if (d[i] + d[i + 1] + d[i + 2] > 0) {
          window.keltarFirstFrame = performance.now();
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

// Counts the frames the page draws (its putImageData calls) and the timers
// it sets, from the page's start.
const countFrames = () => {
  window.keltarCounts = { frames: 0, timers: 0 };
  for (const C of [window.CanvasRenderingContext2D, window.OffscreenCanvasRenderingContext2D]) {
    const put = C && C.prototype.putImageData;
    if (put) C.prototype.putImageData = function (...a) { ++window.keltarCounts.frames; return put.apply(this, a); };
  }
  const timer = window.setTimeout;
  window.setTimeout = function (...a) { ++window.keltarCounts.timers; return timer.apply(this, a); };
};

// Key to canvas: the time from a keydown to the first animation frame at
// which the canvas's rectangle shows the change, in ms.
const keyToCanvas = ([key, x, y, w, h]) => new Promise((resolve) => {
  const c = document.getElementById('canvas').getContext('2d');
  const digest = () => {
    const d = c.getImageData(x, y, w, h).data;
    let s = 0;
    for (let i = 0; i < d.length; i += 4) s = (s * 31 + d[i] + 7 * d[i + 1]) >>> 0;
    return s;
  };
  const before = digest();
  requestAnimationFrame(() => {
    const t0 = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    document.dispatchEvent(new KeyboardEvent('keyup', { key, bubbles: true }));
    const look = (now) => {
      if (digest() !== before) resolve({ ms: now - t0 });
      else if (performance.now() - t0 > 1000) resolve({ ms: -1 });
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
});

async function keyTimes(page, what, probe, n, other) {
  const times = [];
  for (let i = 0; i < n; ++i) {
    const p = [...probe];
    if (other && i % 2) p[0] = other;
    times.push((await page.evaluate(keyToCanvas, p)).ms);
    await sleep(150 + Math.random() * 200);  // at any moment of a game's step
  }
  times.sort((a, b) => a - b);
  console.log(`key to canvas, ${what}, ${n} keys: median ${times[n >> 1].toFixed(1)} ms, ` +
              `worst ${times[n - 1].toFixed(1)} ms (frames here: 1/60 s = 16.7 ms)`);
}

async function main() {
  let total = 0, totalGz = 0;
  for (const f of ['index.html', 'keltar.js', 'keltar.wasm', 'keltar.data']) {
    const b = readFileSync(join(site, f));
    const gz = gzipSync(b, { level: 9 }).length;
    total += b.length;
    totalGz += gz;
    console.log(`size ${f}: ${(b.length / 1024).toFixed(0)} KB, gzip ${(gz / 1024).toFixed(0)} KB`);
  }
  console.log(`size all: ${(total / 1024).toFixed(0)} KB, gzip ${(totalGz / 1024).toFixed(0)} KB`);

  const { server, port } = await serve(site);
  const origin = `http://127.0.0.1:${port}/`;
  const { browser } = await launch();
  try {
    const blank = await browser.newPage();
    await blank.goto('about:blank');
    await sleep(2000);
    const blankMb = rendererMb(browser);
    await blank.close();

    const { page, errors } = await openPage(browser, origin);
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.evaluateOnNewDocument(countFrames);
    await page.goto(origin);
    if ((await waitForMenu(page)) < 0) throw new Error('no main menu');
    await sleep(500);
    const first = await page.evaluate(() => window.keltarFirstFrame);
    console.log(`first frame of the main menu: ${first.toFixed(0)} ms after navigation`);
    await sleep(1500);
    console.log(`renderer memory: ${(rendererMb(browser) - blankMb).toFixed(1)} MB above a blank page's (${blankMb.toFixed(1)} MB)`);
    await keyTimes(page, 'Down and Up at the main menu (the bar)', ['ArrowDown', 124, 170, 150, 100],
                   20, 'ArrowUp');
    await cpuFigures(browser, page, 'idle main menu');

    const games = [
      ['Ball', ['Enter', 'Enter', 'Enter', 2500]],
      ['Cobra', ['ArrowDown', 'Enter', 'Enter', 'Enter', 2500]],
      ['Dia', ['ArrowDown', 'ArrowDown', 'Enter', 'Enter', 1500]],
    ];
    for (const [name, keys] of games) {
      await page.reload();
      if ((await waitForMenu(page)) < 0) throw new Error('no main menu');
      await sleep(300);
      await press(page, keys, 300);
      await page.screenshot({ path: `${out}/keltar-web-${name.toLowerCase()}.png` });
      await cpuFigures(browser, page, `${name} game`);
      if (name === 'Ball') {
        await keyTimes(page, 'S in the Ball game (the sound panel)', ['s', 540, 400, 100, 70], 40);
      }
    }
    if (errors.length) console.log('console errors: ' + errors.join('; '));

    // Delay's pace on the page's clock (bench/web/delay_bench.cpp).
    const bench = await serve(join(site, '..', 'bench-site'));
    const delayPage = await browser.newPage();
    await delayPage.goto(`http://127.0.0.1:${bench.port}/`);
    await delayPage.waitForFunction(() => window.keltarDelay, { timeout: 120000, polling: 500 });
    for (const r of await delayPage.evaluate(() => window.keltarDelay)) {
      console.log(`delay ${r.waits} x Delay ${r.n} (${r.nominal_ms} ms): pace off by ` +
                  `${r.error_pct} %, lateness median ${r.median_late_ms} ms, 99th percentile ` +
                  `${r.p99_late_ms} ms, worst ${r.max_late_ms} ms, ${r.restarts} restarts`);
    }
    bench.server.close();
  } finally {
    await browser.close();
    server.close();
  }
}

await main();
