// keltar's web version in Debian's Chromium, headless, with a fresh profile
// and no network: the page is served on 127.0.0.1 and every other request is
// refused. Prints one line per check and `N passed, N failed`.
//   node web/test/browser_test.mjs SITE_DIR
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function launch() {
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const profile = mkdtempSync(join(tmpdir(), 'keltar-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, userDataDir: profile,
  });
  return { browser, profile };
}

// A page of the site that refuses every request elsewhere and records what
// the console and the page report as errors.
export async function openPage(browser, origin) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  // A German browser, as the game's own players have.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setUserAgentOverride', {
    userAgent: await browser.userAgent(), acceptLanguage: 'de-DE',
  });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  // Counts the tones the page starts, with their pitches.
  await page.evaluateOnNewDocument(() => {
    window.keltarTones = [];
    const make = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const o = make.call(this);
      const start = o.start;
      o.start = (...a) => {
        window.keltarTones.push({ hz: o.frequency.value, type: o.type, state: this.state });
        return start.apply(o, a);
      };
      return o;
    };
  });
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().startsWith(origin) || r.url().startsWith('data:')) r.continue();
    else { errors.push('request elsewhere: ' + r.url()); r.abort(); }
  });
  return { page, errors };
}

// The canvas's pixels at the points, as [r, g, b].
export async function pixels(page, points) {
  return page.evaluate((pts) => {
    const c = document.getElementById('canvas').getContext('2d');
    return pts.map(([x, y]) => Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, points);
}

// A digest of a rectangle of the canvas, to tell whether it changed.
export async function region(page, x, y, w, h) {
  return page.evaluate((x, y, w, h) => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum = (sum * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) >>> 0;
    return sum;
  }, x, y, w, h);
}

// Waits until the main menu is on the canvas (its frame's orange at the
// menu box); the time from navigation in ms, or -1.
export async function waitForMenu(page, timeoutMs = 10000) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    const ok = await page.evaluate(() => {
      const el = document.getElementById('canvas');
      if (!el) return false;
      const d = el.getContext('2d').getImageData(0, 0, 640, 480).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4 * 97) if (d[i] + d[i + 1] + d[i + 2] > 0) ++lit;
      return lit > 1000;
    });
    if (ok) return Date.now() - start;
    await sleep(20);
  }
  return -1;
}

export async function press(page, keys, gap = 150) {
  for (const k of keys) {
    if (typeof k === 'number') await sleep(k);
    else {
      await page.keyboard.press(k);
      await sleep(gap);
    }
  }
}

// Hides or shows the page as a switch to another tab does.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', {
      configurable: true, get: () => (h ? 'hidden' : 'visible'),
    });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The leftmost lit column of the Dia well, or -1.
async function columnLeft(page) {
  return page.evaluate(() => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(44, 30, 240, 420).data;
    let left = -1;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] + d[i + 1] + d[i + 2] > 0) {
        const x = (i / 4) % 240;
        if (left < 0 || x < left) left = x;
      }
    }
    return left;
  });
}

const results = [];
async function check(name, fn) {
  try {
    await fn();
    results.push([name, null]);
    console.log(`ok      ${name}`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAILED  ${name}: ${e.message || e}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function main() {
  const site = resolve(process.argv[2] || 'build-web/site');
  const { server, port } = await serve(site);
  const origin = `http://127.0.0.1:${port}/`;
  const { browser, profile } = await launch();
  try {
    let { page, errors } = await openPage(browser, origin);
    await page.goto(origin);

    await check('the main menu appears', async () => {
      expect((await waitForMenu(page)) >= 0, 'no picture on the canvas');
      await sleep(300);
      // Points of the main menu that do not move: its title box's orange
      // frame, the menu's white entries on blue, the grey credit line, and
      // the black left of the picture.
      const got = await pixels(page, MENU_POINTS.map((p) => p.at));
      MENU_POINTS.forEach((p, i) => {
        expect(JSON.stringify(got[i]) === JSON.stringify(p.rgb),
               `${p.what} at ${p.at}: ${got[i]} instead of ${p.rgb}`);
      });
      // The bar on KELTAR-BALL and the credit line share one colour, which
      // drifts.
      const [bar, credit] = await pixels(page, [[128, 178], [30, 466]]);
      expect(JSON.stringify(bar) === JSON.stringify(credit) && bar.some((c) => c > 0),
             `bar ${bar}, credit line ${credit}`);
    });

    await check('keys reach a Ball game (S turns its clicks off and on)', async () => {
      await press(page, ['Enter', 'Enter', 'Enter', 2500]);
      const panel = () => region(page, 540, 400, 100, 70);
      const tones = () => page.evaluate(() => window.keltarTones);
      // The snake's steps click, square waves through a running AudioContext.
      const on = await panel();
      const clicks = await tones();
      expect(clicks.length > 0, 'no click');
      expect(clicks.every((t) => t.type === 'square' && t.hz >= 20 && t.hz < 20000 &&
                          t.state === 'running'), JSON.stringify(clicks.slice(0, 3)));
      await press(page, ['s', 400]);
      const off = await panel();
      expect(off !== on, 'the sound panel did not change');
      const count = (await tones()).length;
      await sleep(1800);
      const later = await tones();
      expect(later.length === count, 'clicks with the sound off: ' +
             JSON.stringify(later.slice(count, count + 3)));
      // Silent, the page lets the sound device rest.
      expect((await page.evaluate(() => Module.keltarWeb.audio.state)) === 'suspended',
             'the AudioContext still runs in silence');
      await press(page, ['s', 'ArrowDown', 1500]);
      expect((await panel()) === on, 'the sound panel did not go back');
      const again = await tones();
      expect(again.length > count, 'no click with the sound on again; state ' +
             (await page.evaluate(() => Module.keltarWeb.audio.state)));
    });

    await check('a hidden page holds the game and goes on where it was', async () => {
      // The Ball snake runs or falls all the time.
      const board = () => region(page, 0, 0, 528, 480);
      const changes = async (from, ms) => {
        for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
          if ((await board()) !== from) return true;
        }
        return false;
      };
      expect(await changes(await board(), 3000), 'the game does not run');
      await setHidden(page, true);
      await sleep(200);
      expect(!(await changes(await board(), 1500)), 'the game went on while the page was hidden');
      const held = await board();
      await setHidden(page, false);
      expect(await changes(held, 3000), 'the game did not go on when the page showed again');
    });

    await check('the files stay in the browser across a reload', async () => {
      await page.reload();
      expect((await waitForMenu(page)) >= 0, 'no main menu after the reload');
      await sleep(300);
      const files = await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/keltar');
        open.onerror = () => reject(new Error('no database'));
        open.onsuccess = () => {
          const db = open.result;
          const keys = db.transaction(db.objectStoreNames[0]).objectStore(db.objectStoreNames[0])
            .getAllKeys();
          keys.onsuccess = () => resolve(keys.result.map(String));
          keys.onerror = () => reject(new Error('no keys'));
        };
      }));
      for (const f of ['BALLSCR.PQ', 'COBRASCR.PQ', 'DIASCR.PQ', 'KELTA1-B.PQ', 'KELTA1-C.PQ']) {
        expect(files.includes('/keltar/' + f), `${f} is not kept: ${files}`);
      }
    });

    await check('a box edited and saved in the Ball editor survives a reload', async () => {
      const firstBox = () => page.evaluate(() =>
        String.fromCharCode(...FS.readFile('/keltar/KELTA1-B.PQ').slice(0, 360)));
      const before = await firstBox();
      // EDITOR, three blocks to the right from where the cursor starts, ESC, Y.
      await press(page, ['Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 1500]);
      await press(page, ['Space', 'ArrowRight', 'Space', 'ArrowRight', 'Space', 300]);
      await press(page, ['Escape', 800, 'y', 1500]);
      await page.reload();
      expect((await waitForMenu(page)) >= 0, 'no main menu after the reload');
      const after = await firstBox();
      const changed = [...after].map((c, i) => (c !== before[i] ? i : -1)).filter((i) => i >= 0);
      expect(changed.length === 3 && changed[2] - changed[0] === 2 &&
             changed.every((i) => before[i] === '0' && after[i] === '1'),
             `cells changed: ${changed.map((i) => `${i}: ${before[i]} -> ${after[i]}`)}`);
    });

    await check('a highscore entered survives a reload', async () => {
      // The quick Ball game, put in as the player's level file.
      await page.evaluate((levels) => FS.writeFile('/keltar/KELTA1-B.PQ', levels), QUICK_LEVELS);
      await press(page, ['Enter', 'Enter', 300, 'Enter', 600, 'ArrowDown', 6000]);
      await press(page, ['w', 'e', 'b', 'Enter', 1500, 'Enter', 1500]);
      await page.reload();
      expect((await waitForMenu(page)) >= 0, 'no main menu after the reload');
      const table = await page.evaluate(() => {
        const b = FS.readFile('/keltar/BALLSCR.PQ');
        return String.fromCharCode(...b.slice(0, 27));
      });
      expect(/WEB +[1-9]/.test(table.slice(7)), `the first place holds "${table.slice(7)}"`);
    });

    await check('a save the browser cannot keep ends through DISK ERROR and loses nothing kept', async () => {
      // The same quick Ball game, with IndexedDB refusing every file as a
      // full quota does.
      await page.evaluate((levels) => {
        FS.writeFile('/keltar/KELTA1-B.PQ', levels);
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('the quota is used up', 'QuotaExceededError');
        };
      }, QUICK_LEVELS);
      await press(page, ['Enter', 'Enter', 300, 'Enter', 600, 'ArrowDown', 6000]);
      await press(page, ['b', 'a', 'd', 'Enter', 1500]);
      await page.screenshot({ path: '/tmp/web2-diskerror.png' });
      const ended = () => page.evaluate(() => document.getElementById('closing-line').textContent);
      expect((await ended()) === '', 'the program ended before the DISK ERROR box took its key');
      await press(page, ['Enter', 1500]);
      expect(/ended with status 1\./.test(await ended()), `closing line: "${await ended()}"`);
      await page.reload();
      expect((await waitForMenu(page)) >= 0, 'no main menu after the reload');
      const table = await page.evaluate(() =>
        String.fromCharCode(...FS.readFile('/keltar/BALLSCR.PQ')));
      expect(/WEB +[1-9]/.test(table.slice(7, 27)) && !table.includes('BAD'),
             `the table holds "${table.replace(/\s+/g, ' ')}"`);
    });

    await check('keys reach a Dia game (Left moves the column)', async () => {
      await press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'Enter', 800]);
      const before = await columnLeft(page);
      expect(before > 0, 'no falling column');
      await press(page, ['ArrowLeft', 300]);
      const after = await columnLeft(page);
      expect(after < before, `the column stayed at x ${before} (now ${after})`);
      await press(page, ['ArrowRight', 'ArrowRight', 300]);
      expect((await columnLeft(page)) > after, 'the column did not move right');
    });

    await check('the page plays in the language its address asks for, kept for the next visits', async () => {
      // The shape of the main menu's credit line, whose colour drifts.
      const credit = async (address) => {
        await page.goto(origin + address);
        expect((await waitForMenu(page)) >= 0, `no main menu at "${address}"`);
        await sleep(300);
        return page.evaluate(() => {
          const d = document.getElementById('canvas').getContext('2d').getImageData(0, 456, 640, 20).data;
          let sum = 0;
          for (let i = 0; i < d.length; i += 4) sum = (sum * 3 + (d[i] + d[i + 1] + d[i + 2] > 0 ? 1 : 0)) >>> 0;
          return sum;
        });
      };
      const german = await credit('');
      const english = await credit('?lang=en');
      expect(english !== german, 'the same credit line in English as in German');
      expect((await credit('')) === english, 'English is not kept for the next visit');
      expect((await credit('?lang=de')) === german, 'German did not come back with ?lang=de');
      expect((await credit('')) === german, 'German is not kept for the next visit');
    });

    await check('END KELTAR I shows the closing screen', async () => {
      await page.reload();
      expect((await waitForMenu(page)) >= 0, 'no main menu after the reload');
      await press(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 1500]);
      const shown = await page.evaluate(() => ({
        closing: getComputedStyle(document.getElementById('closing')).display,
        canvas: getComputedStyle(document.getElementById('canvas')).display,
        line: document.getElementById('closing-line').textContent,
      }));
      expect(shown.closing !== 'none' && shown.canvas === 'none', JSON.stringify(shown));
      expect(/has ended\./.test(shown.line), shown.line);
    });

    await check('no error in the console', async () => {
      expect(errors.length === 0, errors.join('; '));
    });
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  const failed = results.filter(([, e]) => e).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

// A Ball box with room for one snake only, which ends the round with two
// shut-in cells counted, and a second box that no snake can leave: a game of
// some points in a few seconds.
const QUICK_LEVELS = (() => {
  const box = (rows) => rows.map((r) => r.replace(/#/g, '1').replace(/\./g, '0')).join('');
  const wall = '#'.repeat(20);
  const first = box(['.' + '#'.repeat(19), '.' + '#'.repeat(19), '.' + '#'.repeat(19),
    wall, wall, wall, wall, wall, wall, '####..' + '#'.repeat(14), ...Array(8).fill(wall)]);
  const second = box(['.#' + '.'.repeat(18), '#' + '.'.repeat(19), ...Array(16).fill('.'.repeat(20))]);
  return first + second;
})();

const MENU_POINTS = [
  { what: 'the orange frame of the menu title', at: [140, 142], rgb: [255, 170, 85] },
  { what: 'the blue of the menu box', at: [130, 160], rgb: [0, 0, 170] },
  { what: 'cyan in the title letters', at: [100, 60], rgb: [85, 255, 255] },
  { what: 'white in the title letters', at: [150, 100], rgb: [255, 255, 255] },
  { what: 'magenta of the horizon', at: [300, 300], rgb: [170, 0, 170] },
  { what: 'black of the sky', at: [10, 10], rgb: [0, 0, 0] },
];

// Run as a program (the benchmark imports the helpers only).
if (import.meta.url === `file://${process.argv[1]}`) await main();
