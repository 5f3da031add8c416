// Where a web frame's time goes in Chromium's GPU process: a trace of a few
// seconds of frames (the gpu, viz and webgl categories), summed by slice
// name per frame, each slice's own time (its children's taken out), thread
// by thread, and each thread's CPU time from /proc (the rasterizer's
// threads carry no trace events). The frames are timed and read back as in
// frame-cost.js, so the trace shows the same work. The page is the game's
// (tutorial board, seed 1) or, with --bare, the bare page of frame-cost.js.
// Usage: node bench/web/frame-trace.js [--site DIR | --bare] [--ratio R] [--seconds S]
//                                      [--top N] [--out trace.json]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'tests/web/node_modules/puppeteer-core'));
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));
const {chromiumArgs, probe, sleep, until, status} = require(path.join(ROOT, 'tests/web/harness'));
const {timeFrames, BARE, median, gpuProcess, threadCpuMs} = require('./frame-timing');

const CATEGORIES = ['gpu', 'gpu.angle', 'gpu.service', 'viz', 'cc', 'webgl', 'toplevel', 'benchmark',
  'disabled-by-default-gpu.service', 'disabled-by-default-gpu.device',
  'disabled-by-default-gpu_decoder', 'disabled-by-default-viz.gpu_composite_time'];

function options(argv) {
  const o = {site: path.join(ROOT, 'build/web-test/site'), bare: false, ratio: 3, seconds: 3,
    top: 25, out: ''};
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (argv[i + 1] === undefined) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--site') o.site = value();
    else if (argv[i] === '--bare') o.bare = true;
    else if (argv[i] === '--ratio') o.ratio = Number(value());
    else if (argv[i] === '--seconds') o.seconds = Number(value());
    else if (argv[i] === '--top') o.top = Number(value());
    else if (argv[i] === '--out') o.out = value();
    else throw new Error(`unknown option '${argv[i]}'`);
  }
  if (!o.bare && !fs.existsSync(path.join(o.site, 'tapfort.wasm')))
    throw new Error(`no web build in ${o.site}`);
  return o;
}

// Each slice's own time, summed by thread and name: complete events (X) and
// begin/end pairs (B, E) of one thread nest, so a child's time is taken out
// of its parent's.
function ownTimes(events, pid) {
  const byThread = new Map();
  for (const e of events) {
    if (e.pid !== pid || !(e.ph === 'X' || e.ph === 'B' || e.ph === 'E')) continue;
    if (!byThread.has(e.tid)) byThread.set(e.tid, []);
    byThread.get(e.tid).push(e);
  }
  const sums = new Map();  // "thread\tname" -> {own, count}
  const add = (tid, name, own) => {
    const key = `${tid}\t${name}`;
    const s = sums.get(key) || {own: 0, count: 0};
    s.own += own;
    s.count += 1;
    sums.set(key, s);
  };
  for (const [tid, list] of byThread) {
    // Spans [start, end) with their names, from both kinds of event.
    const spans = [];
    const open = [];
    for (const e of list.sort((a, b) => a.ts - b.ts)) {
      if (e.ph === 'X') spans.push({name: e.name, start: e.ts, end: e.ts + (e.dur || 0)});
      else if (e.ph === 'B') open.push(e);
      else if (open.length) {
        const b = open.pop();
        spans.push({name: b.name, start: b.ts, end: e.ts});
      }
    }
    spans.sort((a, b) => a.start - b.start || b.end - a.end);
    const stack = [];
    const close = (span) => add(tid, span.name, span.end - span.start - span.children);
    for (const s of spans) {
      while (stack.length && stack[stack.length - 1].end <= s.start) close(stack.pop());
      s.children = 0;
      if (stack.length) stack[stack.length - 1].children += Math.min(s.end, stack[stack.length - 1].end) - s.start;
      stack.push(s);
    }
    while (stack.length) close(stack.pop());
  }
  return sums;
}

async function main() {
  const o = options(process.argv.slice(2));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-trace-'));
  fs.writeFileSync(path.join(work, 'bare.html'), BARE);
  const server = await serve(o.bare ? work : o.site, 0);
  const url = `http://127.0.0.1:${server.address().port}/${o.bare ? 'bare.html' : '?seed=1'}`;
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args: chromiumArgs(path.join(work, 'profile')),
    defaultViewport: {width: 390, height: 844, deviceScaleFactor: o.ratio, isMobile: true,
      hasTouch: true}});
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    await page.goto(url, {waitUntil: 'load'});
    if (!o.bare) {
      await until('the tutorial\'s hint', async () => {
        const t = await probe(page, 'status');
        return t && status(t).best ? t : '';
      }, 90);
    }
    await sleep(1500);
    const cdp = await browser.target().createCDPSession();
    const chunks = [];
    cdp.on('Tracing.dataCollected', (e) => chunks.push(...e.value));
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', {traceConfig: {includedCategories: CATEGORIES,
      recordMode: 'recordContinuously'}, transferMode: 'ReportEvents'});
    const gpu = gpuProcess(browser.process().pid);
    await page.evaluate(() => { window.__frameTimes.length = 0; });
    const cpuBefore = threadCpuMs(gpu);
    await sleep(o.seconds * 1000);
    const times = await page.evaluate(() => window.__frameTimes.slice());
    const cpuAfter = threadCpuMs(gpu);
    await cdp.send('Tracing.end');
    await done;
    if (o.out) fs.writeFileSync(o.out, JSON.stringify({traceEvents: chunks}));

    const names = new Map();  // pid -> process name, tid -> thread name
    for (const e of chunks) {
      if (e.ph !== 'M') continue;
      if (e.name === 'process_name') names.set(`p${e.pid}`, e.args.name);
      if (e.name === 'thread_name') names.set(`t${e.tid}`, e.args.name);
    }
    const gpuPid = chunks.find((e) => e.ph === 'M' && e.name === 'process_name' &&
      /gpu/i.test(e.args.name))?.pid;
    if (gpuPid === undefined) throw new Error('the trace shows no GPU process');
    const frames = times.length;
    console.log(`${o.bare ? 'bare page' : o.site} at ratio ${o.ratio}: ${frames} frames drew, ` +
      `median ${median(times).toFixed(2)} ms (read-back timed)`);
    // The threads the trace cannot see into (the rasterizer's) show in their CPU time.
    console.log('GPU process, CPU time per frame drawn, by thread (from /proc):');
    const cpu = [...cpuAfter].map(([name, ms]) => [name, ms - (cpuBefore.get(name) || 0)])
      .filter(([, ms]) => ms > 0).sort((a, b) => b[1] - a[1]);
    for (const [name, ms] of cpu)
      console.log(`  ${(ms / frames).toFixed(2).padStart(8)} ms  ${name}`);
    const sums = [...ownTimes(chunks, gpuPid)].sort((a, b) => b[1].own - a[1].own);
    const threads = new Map();
    for (const [key, s] of sums) {
      const tid = key.split('\t')[0];
      threads.set(tid, (threads.get(tid) || 0) + s.own);
    }
    console.log('GPU process, busy time per frame drawn, by thread:');
    for (const [tid, own] of [...threads].sort((a, b) => b[1] - a[1]))
      console.log(`  ${(own / 1000 / frames).toFixed(2).padStart(8)} ms  ${names.get(`t${tid}`) || tid}`);
    console.log(`GPU process, the ${o.top} slices of most own time (ms per frame, calls per frame):`);
    for (const [key, s] of sums.slice(0, o.top)) {
      const [tid, name] = key.split('\t');
      console.log(`  ${(s.own / 1000 / frames).toFixed(3).padStart(8)} ms ${(s.count / frames).toFixed(1).padStart(6)}x  ` +
        `${name}  [${names.get(`t${tid}`) || tid}]`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => { console.error(`frame-trace: ${e.stack || e}`); process.exit(1); });
