// What the web benches share: the frames timed with a 1-pixel read-back, the
// bare page they are weighed against, the GPU process's figures, a visit.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'tests/web/node_modules/puppeteer-core'));
const {chromiumArgs, probe, sleep, until, status} = require(path.join(ROOT, 'tests/web/harness'));

const CSS = {width: 390, height: 844};

// Before any script of the page: each animation frame's callbacks are timed
// and, when they drew into a WebGL context, followed by a 1-pixel read of
// the canvas, inside the time. A frame that drew nothing is not counted.
function timeFrames() {
  const proto = WebGL2RenderingContext.prototype;
  let drew = null;
  for (const name of ['clear', 'drawArrays', 'drawElements', 'drawArraysInstanced',
    'drawElementsInstanced', 'blitFramebuffer']) {
    const call = proto[name];
    proto[name] = function(...args) { drew = this; return call.apply(this, args); };
  }
  const pixel = new Uint8Array(4);
  const frames = window.__frameTimes = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    drew = null;
    callback(t);
    if (!drew) return;
    const gl = drew;
    const bound = gl.getParameter(gl.READ_FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, bound);
    frames.push(performance.now() - start);
  });
}

const BARE = `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
const gl = c.getContext('webgl2', {antialias: false, depth: false, alpha: false});
function frame() {
  const w = Math.round(c.clientWidth * devicePixelRatio), h = Math.round(c.clientHeight * devicePixelRatio);
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  gl.viewport(0, 0, w, h);
  gl.clearColor(.19, .3, .47, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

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

// The CPU time of each of its threads in ms, summed by thread name with the
// numbers taken out (SwiftShader's raster threads are "Thread<NN>").
function threadCpuMs(pid) {
  const out = new Map();
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    let stat = '';
    try { stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8'); } catch (e) { continue; }
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+/g, 'N');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ms = (Number(fields[11]) + Number(fields[12])) * 1000 / CLOCK_TICKS;
    out.set(name, (out.get(name) || 0) + ms);
  }
  return out;
}

// The canvas's drawing buffers that the GPU process holds, as Chromium's own
// memory accounting lists them (a dump of it, taken through the browser's
// tracing): its shared images of exactly the canvas's RGBA size. One is drawn
// into, the others are on their way to the screen or kept for reuse; how
// many there are follows the frames' pacing, not what the page draws (a page
// that reads a pixel back every frame holds more than one that draws every
// other frame), and it is settled within the first second. Each is a whole
// canvas of memory, so two visits' memory compare like with like only at
// the same count.
async function drawingBuffers(browser, canvasBytes) {
  const cdp = await browser.target().createCDPSession();
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', {traceConfig: {includedCategories: ['disabled-by-default-memory-infra'],
    memoryDumpConfig: {triggers: []}}});
  const dump = await cdp.send('Tracing.requestMemoryDump', {deterministic: false, levelOfDetail: 'light'});
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  if (!dump.success) throw new Error('the browser made no memory dump');
  const gpu = events.find((e) => e.ph === 'M' && e.name === 'process_name' && e.args.name === 'GPU Process');
  if (!gpu) throw new Error('the memory dump has no GPU process');
  let count = 0;
  for (const e of events.filter((x) => x.ph === 'v' && x.pid === gpu.pid))
    for (const [name, node] of Object.entries(e.args.dumps.allocators || {}))
      if (/^gpu\/shared_images\/[^/]+\/mailbox_[^/]+$/.test(name) && node.attrs && node.attrs.size &&
          parseInt(node.attrs.size.value, 16) === canvasBytes) ++count;
  return count;
}

// One visit: a fresh browser at `ratio` (with Chromium's `args` added), the
// page loaded and settled (the game's: until its board shows the hint; then
// `setup`, given the page, if any), then
// `seconds` of frames: the median frame, the GPU process's CPU time per frame
// drawn and its memory (and the canvas's drawing buffers in it, with the MB
// of each), and the canvas's size. `init` runs in the page before its own
// scripts, `report` in the page at the end (its answer is `report`).
async function visit(url, ratio, seconds, {game = false, args = [], setup = null, init = null,
  report = null} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-cost-'));
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args: chromiumArgs(profile, args),
    defaultViewport: {...CSS, deviceScaleFactor: ratio, isMobile: true, hasTouch: true}});
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    if (init) await page.evaluateOnNewDocument(init);
    await page.goto(url, {waitUntil: 'load'});
    if (game) {
      // The tutorial's board with its hint: the hand moves, so frames draw.
      await until('the tutorial\'s hint', async () => {
        const t = await probe(page, 'status');
        return t && status(t).best ? t : '';
      }, 90);
    }
    if (setup) await setup(page);
    await sleep(1500);  // first frames, programs made, the board settled
    const gpu = gpuProcess(browser.process().pid);
    await page.evaluate(() => { window.__frameTimes.length = 0; });
    const cpuBefore = cpuMs(gpu);
    await sleep(seconds * 1000);
    const times = await page.evaluate(() => window.__frameTimes.slice());
    const cpu = cpuMs(gpu) - cpuBefore;
    if (times.length < 5) throw new Error(`${url}: only ${times.length} frames drew`);
    const mb = residentMb(gpu);  // before the dump, which takes memory of its own
    const [w, h] = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return [c.width, c.height];
    });
    const buffers = await drawingBuffers(browser, w * h * 4);
    return {ms: median(times), frames: times.length, cpu: cpu / times.length, mb, size: `${w}x${h}`,
      buffers, bufferMb: w * h * 4 / 1048576, report: report ? await page.evaluate(report) : null};
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

module.exports = {timeFrames, BARE, median, gpuProcess, residentMb, cpuMs, threadCpuMs, drawingBuffers,
  visit};
