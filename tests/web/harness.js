// What the browser tests share: the phone they emulate, the checks they count,
// how Chromium is started, and how they ask the game (its test-build probe).
'use strict';

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}
const failureCount = () => failures;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Headless with software WebGL2 and none of the background traffic this
// machine's closed network refuses; a fresh profile each time. The sandbox is
// turned off only when running as root, where Chromium will not start with it.
function chromiumArgs(userDataDir, extra = []) {
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', `--user-data-dir=${userDataDir}`, ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// The game's answer to a test question (the web main's probe), '' before it runs.
function probe(page, what, x = 0, y = 0) {
  return page.evaluate((w, a, b) => {
    if (!window.Module || !Module.calledRun || !Module.ccall) return '';
    return Module.ccall('tapfort_probe', 'string', ['string', 'number', 'number'], [w, a, b]);
  }, what, x, y);
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// The probe's "status": level, outcome, turns and the best cluster's cell.
function status(text) {
  const [level, outcome, turns, bx, by] = text.split(' ');
  return {level: Number(level), outcome, turns: Number(turns),
    best: bx === undefined ? null : [Number(bx), Number(by)]};
}

module.exports = {PHONE, check, failureCount, sleep, chromiumArgs, probe, until, status};
