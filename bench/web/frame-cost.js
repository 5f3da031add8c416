// What a frame of the game costs in Chromium, turn about with a bare page of
// the same size, at pixel ratio 1, 2 and 3 (a 390 × 844 CSS phone, software
// WebGL2): the frame's time with a 1-pixel read-back after it (the read waits
// for the GPU process to finish the frame, so the time is the frame's whole
// GPU work, not only its commands) and the GPU process's resident memory.
// The bare page is a WebGL2 canvas that clears and reads back the same pixel.
// A second site (an older build) can run in the same rounds, so a change is
// judged against it in one run on one machine's load.
//
// Every visit is a fresh browser (the GPU process's memory is that page's),
// and the pages take turns in each round. Only frames that drew are timed: a
// frame the game leaves out at rest sends nothing to the GPU.
// Last lines: per ratio, the game's frame and GPU memory against the bare
// page (and against the older build). Reported, never asserted.
//
// Usage: node bench/web/frame-cost.js [--site DIR] [--base DIR] [--ratios 1,2,3]
//                                     [--rounds N] [--seconds S]
// (puppeteer-core from tests/web; scripts/web-bench builds both sites)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'tests/web/node_modules/puppeteer-core'));
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));
const {chromiumArgs, probe, sleep, until, status} = require(path.join(ROOT, 'tests/web/harness'));
const {timeFrames, BARE, median} = require('./frame-timing');

const CSS = {width: 390, height: 844};

function options(argv) {
  const o = {site: path.join(ROOT, 'build/web-test/site'), base: '', ratios: [1, 2, 3], rounds: 3,
    seconds: 3};
  for (let i = 0; i < argv.length; ++i) {
    const value = argv[i + 1];
    const need = () => {
      if (value === undefined) throw new Error(`${argv[i]} needs a value`);
      ++i;
      return value;
    };
    if (argv[i] === '--site') o.site = need();
    else if (argv[i] === '--base') o.base = need();
    else if (argv[i] === '--ratios') o.ratios = need().split(',').map(Number);
    else if (argv[i] === '--rounds') o.rounds = Number(need());
    else if (argv[i] === '--seconds') o.seconds = Number(need());
    else throw new Error(`unknown option '${argv[i]}'`);
  }
  if (o.ratios.some((r) => !(r >= 1 && r <= 4))) throw new Error('--ratios takes numbers 1 to 4');
  if (!(o.rounds >= 1) || !(o.seconds > 0)) throw new Error('--rounds and --seconds take positive numbers');
  for (const dir of [o.site, o.base].filter(Boolean))
    if (!fs.existsSync(path.join(dir, 'tapfort.wasm'))) throw new Error(`no web build in ${dir}`);
  return o;
}

// The browser's GPU process: its pid, found among the browser's descendants.
function gpuProcess(browserPid) {
  const todo = [browserPid];
  while (todo.length) {
    const pid = todo.pop();
    let cmdline = '';
    try { cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch (e) { continue; }
    if (cmdline.includes('--type=gpu-process')) return pid;
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      const file = `/proc/${pid}/task/${task}/children`;
      if (fs.existsSync(file))
        todo.push(...fs.readFileSync(file, 'utf8').split(' ').filter(Boolean).map(Number));
    }
  }
  throw new Error('the browser has no GPU process');
}

// Its resident memory in MB, and the CPU time of all its threads in ms
// (SwiftShader's raster threads and the compositor's included).
function residentMb(pid) {
  const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
  if (!rss) throw new Error(`no resident size for process ${pid}`);
  return Number(rss[1]) / 1024;
}
function cpuMs(pid) {
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) * 1000 / CLOCK_TICKS;
}
const CLOCK_TICKS = 100;  // USER_HZ on Linux

// One visit: a fresh browser at `ratio`, the page loaded and settled, then
// `seconds` of frames; the median frame and the GPU process's memory.
async function visit(url, ratio, seconds, isGame) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-cost-'));
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args: chromiumArgs(profile),
    defaultViewport: {...CSS, deviceScaleFactor: ratio, isMobile: true, hasTouch: true}});
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(url, {waitUntil: 'load'});
    if (isGame) {
      // The tutorial's board with its hint: the hand moves, so frames draw.
      await until('the tutorial\'s hint', async () => {
        const t = await probe(page, 'status');
        return t && status(t).best ? t : '';
      }, 90);
    }
    await sleep(1500);  // first frames, programs made, the board settled
    const gpu = gpuProcess(browser.process().pid);
    await page.evaluate(() => { window.__frameTimes.length = 0; });
    const cpuBefore = cpuMs(gpu);
    await sleep(seconds * 1000);
    const times = await page.evaluate(() => window.__frameTimes.slice());
    const cpu = cpuMs(gpu) - cpuBefore;
    if (times.length < 5) throw new Error(`${url}: only ${times.length} frames drew`);
    const size = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return `${c.width}x${c.height}`;
    });
    return {ms: median(times), frames: times.length, cpu: cpu / times.length, mb: residentMb(gpu), size};
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function main() {
  const o = options(process.argv.slice(2));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-cost-'));
  fs.writeFileSync(path.join(work, 'bare.html'), BARE);
  const servers = [];
  const at = async (dir, file) => {
    const s = await serve(dir, 0);
    servers.push(s);
    return `http://127.0.0.1:${s.address().port}/${file}`;
  };
  const pages = [{name: 'bare', url: await at(work, 'bare.html'), game: false},
    {name: 'game', url: await at(o.site, '?seed=1'), game: true}];
  if (o.base) pages.push({name: 'base', url: await at(o.base, '?seed=1'), game: true});
  try {
    console.log(`load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}; ` +
      `${o.rounds} rounds of ${o.seconds} s a page`);
    console.log('ratio round page    size        frames  frame ms  GPU CPU ms  GPU MB');
    const results = {};  // ratio -> page -> [{ms, mb}]
    for (const ratio of o.ratios) {
      results[ratio] = {};
      for (let round = 0; round < o.rounds; ++round) {
        // Turn about: each round starts with another page.
        for (let k = 0; k < pages.length; ++k) {
          const p = pages[(k + round) % pages.length];
          const r = await visit(p.url, ratio, o.seconds, p.game);
          (results[ratio][p.name] = results[ratio][p.name] || []).push(r);
          console.log(`${String(ratio).padStart(5)} ${String(round + 1).padStart(5)} ` +
            `${p.name.padEnd(7)} ${r.size.padEnd(11)} ${String(r.frames).padStart(6)} ` +
            `${r.ms.toFixed(2).padStart(9)} ${r.cpu.toFixed(1).padStart(11)} ${r.mb.toFixed(1).padStart(7)}`);
        }
      }
    }
    console.log('medians of the rounds:');
    for (const ratio of o.ratios) {
      const m = (name) => {
        const rs = results[ratio][name];
        return {ms: median(rs.map((r) => r.ms)), cpu: median(rs.map((r) => r.cpu)),
          mb: median(rs.map((r) => r.mb))};
      };
      const plus = (x) => `${x >= 0 ? '+' : ''}${x.toFixed(0)} MB`;
      const bare = m('bare');
      const game = m('game');
      console.log(`ratio ${ratio}: bare page ${bare.ms.toFixed(2)} ms a frame, GPU process ` +
        `${bare.cpu.toFixed(1)} ms CPU a frame, ${bare.mb.toFixed(0)} MB`);
      console.log(`ratio ${ratio}: game frame ${game.ms.toFixed(2)} ms = ` +
        `${(game.ms / bare.ms).toFixed(2)}x bare, GPU process CPU ${game.cpu.toFixed(1)} ms = ` +
        `${(game.cpu / bare.cpu).toFixed(2)}x bare, GPU memory ${game.mb.toFixed(0)} MB = bare ` +
        plus(game.mb - bare.mb));
      if (o.base) {
        const base = m('base');
        console.log(`ratio ${ratio}: older build's frame ${base.ms.toFixed(2)} ms = ` +
          `${(base.ms / bare.ms).toFixed(2)}x bare, GPU memory bare ${plus(base.mb - bare.mb)}; ` +
          `game against it: frame ${(game.ms / base.ms).toFixed(2)}x, GPU process CPU ` +
          `${(game.cpu / base.cpu).toFixed(2)}x, GPU memory ${plus(game.mb - base.mb)}`);
      }
    }
  } finally {
    for (const s of servers) s.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => { console.error(`frame-cost bench: ${e.stack || e}`); process.exit(1); });
