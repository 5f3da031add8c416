// The web build in a real browser: Debian's Chromium, headless with software
// WebGL2, driven by puppeteer-core, against the site served on 127.0.0.1. In a
// phone's viewport (390 × 844 CSS pixels at pixel ratio 3, touch):
//   the canvas's backing store is its CSS size × 3; the tutorial's cluster is
//   tapped by touch where the game says it is, until the level is won; a
//   reload starts the next level (progress kept in IndexedDB); hiding the page
//   saves; with the network cut after the service worker is installed, a
//   reload still starts the game; the page's console shows no error.
// Screenshots of the tutorial, a combo and the win go to the output folder.
// Usage: node browser-test.js SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../scripts/web-serve');
const {PHONE, check, failureCount, sleep, chromiumArgs, probe, until, status} = require('./harness');

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node browser-test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

function storage(text) {
  const [changes, saves, copies, busy, where] = text.split(' ');
  return {changes: Number(changes), saves: Number(saves), copies: Number(copies),
    busy: busy === 'busy', lasting: where === 'lasting'};
}

async function started(page) {
  return status(await until('the game to start', () => probe(page, 'status'), 60));
}

// Taps the best cluster by touch at the screen point the game gives for its cell.
async function tapBest(page, best) {
  const answer = await probe(page, 'cell', best[0], best[1]);
  if (!answer) return false;
  const [x, y] = answer.split(' ').map(Number);
  const cssHeight = await page.evaluate(() => document.getElementById('canvas').clientHeight);
  await page.touchscreen.tap(x, cssHeight - y);  // the game counts from the bottom
  return true;
}

async function main() {
  const server = await serve(siteDir, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args: chromiumArgs(userDataDir), defaultViewport: PHONE,
  });
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    await page.goto(base + '?seed=1', {waitUntil: 'load'});
    let s = await started(page);
    check(s.level === 0, `a first visit starts the tutorial level (level ${s.level})`);

    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight};
    });
    check(size.cw === 390 && size.ch === 844 && size.w === size.cw * 3 && size.h === size.ch * 3,
        `the canvas fills the phone and its backing store is CSS size × 3 ` +
        `(${size.cw}×${size.ch} CSS, ${size.w}×${size.h} pixels)`);

    s = status(await until('the tutorial\'s hint', async () => {
      const t = await probe(page, 'status');
      return status(t).best ? t : '';
    }, 60));
    await sleep(1500);  // the hand settles over the cluster
    await page.screenshot({path: path.join(outDir, 'web-tutorial.png')});

    // Tap the best cluster by touch until the level is won.
    let taps = 0, comboShot = false;
    const savesBefore = storage(await probe(page, 'storage')).saves;
    const deadline = Date.now() + 120000;
    while (s.outcome !== 'won' && s.outcome !== 'lost' && Date.now() < deadline) {
      const turns = s.turns;
      if (s.best && await tapBest(page, s.best)) taps += 1;
      await sleep(400);
      s = status(await probe(page, 'status'));
      if (!comboShot && s.turns > turns) {
        await sleep(600);  // the arrows fly at the cluster
        await page.screenshot({path: path.join(outDir, 'web-combo.png')});
        comboShot = true;
      }
    }
    check(s.outcome === 'won', `the tutorial level is won by touch (${taps} taps, ${s.turns} turns)`);
    // The win is saved at once and copied to IndexedDB: a reload starts the next level.
    await until('the win to be saved and copied', async () => {
      const st = storage(await probe(page, 'storage'));
      return st.saves > savesBefore && !st.busy;
    }, 60);
    await sleep(1500);  // the win popup comes in
    await page.screenshot({path: path.join(outDir, 'web-win.png')});
    await page.reload({waitUntil: 'load'});
    s = await started(page);
    check(s.level === 1, `a reload starts the next level (level ${s.level})`);
    const lasting = storage(await probe(page, 'storage')).lasting;
    check(lasting, 'the saves live in IndexedDB');

    // Hiding the page is a pause, which saves, and a copy to IndexedDB at once.
    const before = storage(await probe(page, 'storage'));
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const after = storage(await probe(page, 'storage'));
    check(after.saves > before.saves && after.copies > before.copies,
        `hiding the page saves and copies (saves ${before.saves}→${after.saves}, ` +
        `copies ${before.copies}→${after.copies})`);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });

    // Offline: once the service worker holds the site, a reload without network still plays.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until('the service worker to control the page',
        () => page.evaluate(() => !!navigator.serviceWorker.controller), 20);
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    s = await started(page);
    check(s.level === 1, `offline, a reload still starts the game (level ${s.level})`);
    await page.setOfflineMode(false);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
  check(problems.length === 0, `the page's console shows no error${
    problems.length ? ':\n  ' + problems.join('\n  ') : ''}`);
  const failures = failureCount();
  if (failures) {
    console.log(`${failures} browser check(s) failed`);
    process.exit(1);
  }
  console.log('browser test passed');
}

main().catch((e) => {
  console.error(`browser test: ${e.stack || e}`);
  process.exit(1);
});
