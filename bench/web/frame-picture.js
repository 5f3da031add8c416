// Whether a change to the web frame's way kept its picture: the same frame
// of two builds' sites in Chromium, compared pixel by pixel, at pixel ratio
// 1, 2 and 3. Each page runs on a clock of its own, 1/60 s an animation frame
// whatever the machine's load, and stops after a number of frames from its
// first drawn one (seed 1: the tutorial's board), so both builds show the
// same moment. Also reports any GL error or warning the page's console shows.
// Exits 1 when a picture differs or the console warned of GL.
// Usage: node bench/web/frame-picture.js SITE_A SITE_B [--ratios 1,2,3] [--frames N]
//                                        [--out DIR]   (keeps the screenshots)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'tests/web/node_modules/puppeteer-core'));
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));
const {chromiumArgs, sleep} = require(path.join(ROOT, 'tests/web/harness'));

// Before any script of the page: the page's clocks advance by 1/60 s an
// animation frame and by nothing else; after `frames` frames from the first
// that drew, the frames stop and the canvas keeps that picture.
function fixedClock(frames) {
  let now = 0;
  const start = Date.now();
  performance.now = () => now;
  Date.now = () => start + now;
  let drew = false;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['clear', 'drawArrays', 'drawElements', 'drawArraysInstanced',
    'drawElementsInstanced', 'blitFramebuffer']) {
    const call = proto[name];
    proto[name] = function(...args) { drew = true; return call.apply(this, args); };
  }
  let count = 0, first = -1;
  window.__stopped = false;
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf(() => {
    if (first >= 0 && count - first >= frames) { window.__stopped = true; return; }
    now += 1000 / 60;
    count += 1;
    drew = false;
    callback(now);
    if (drew && first < 0) first = count;
  });
}

// An 8-bit, non-interlaced RGB or RGBA PNG (Chromium's screenshots) as pixels.
function decodePng(bytes) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = {2: 3, 6: 4}[body[9]];
      if (body[8] !== 8 || !channels || body[12]) throw new Error('a PNG of a kind not read here');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? px[y * stride + x - channels] : 0;
      const up = y ? px[(y - 1) * stride + x] : 0;
      const corner = y && x >= channels ? px[(y - 1) * stride + x - channels] : 0;
      let v = row[x];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return {width, height, channels, px};
}

async function shoot(site, ratio, frames) {
  const server = await serve(site, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-picture-'));
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args: chromiumArgs(profile),
    defaultViewport: {width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true}});
  const warnings = [];
  try {
    const page = await browser.newPage();
    page.on('console', (m) => { if (/\[\.WebGL-|GL_INVALID/.test(m.text())) warnings.push(m.text()); });
    await page.evaluateOnNewDocument(fixedClock, frames);
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`);
    for (let i = 0; !(await page.evaluate(() => window.__stopped)); ++i) {
      if (i > 1200) throw new Error(`${site}: the frames did not stop within two minutes`);
      await sleep(100);
    }
    await sleep(300);
    return {png: await page.screenshot({type: 'png'}), warnings};
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function main() {
  const args = process.argv.slice(2);
  const sites = [];
  let ratios = [1, 2, 3], frames = 150, out = '';
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--ratios') ratios = String(args[++i]).split(',').map(Number);
    else if (args[i] === '--frames') frames = Number(args[++i]);
    else if (args[i] === '--out') out = args[++i];
    else sites.push(args[i]);
  }
  if (sites.length !== 2) throw new Error('usage: frame-picture.js SITE_A SITE_B [--ratios 1,2,3] [--frames N] [--out DIR]');
  for (const site of sites)
    if (!fs.existsSync(path.join(site, 'tapfort.wasm'))) throw new Error(`no web build in ${site}`);
  if (ratios.some((r) => !(r >= 1 && r <= 4)) || !(frames >= 1)) throw new Error('bad --ratios or --frames');
  if (out) fs.mkdirSync(out, {recursive: true});
  let bad = 0;
  for (const ratio of ratios) {
    const [a, b] = [await shoot(sites[0], ratio, frames), await shoot(sites[1], ratio, frames)];
    if (out) ['a', 'b'].forEach((k, i) => fs.writeFileSync(path.join(out, `ratio${ratio}-${k}.png`), [a, b][i].png));
    const [pa, pb] = [decodePng(a.png), decodePng(b.png)];
    const warned = [...a.warnings, ...b.warnings];
    if (pa.width !== pb.width || pa.height !== pb.height) {
      console.log(`ratio ${ratio}: sizes differ (${pa.width}x${pa.height}, ${pb.width}x${pb.height})`);
      ++bad;
      continue;
    }
    let differ = 0, most = 0;
    for (let i = 0; i < pa.width * pa.height; ++i) {
      let d = 0;
      for (let c = 0; c < 3; ++c)
        d = Math.max(d, Math.abs(pa.px[i * pa.channels + c] - pb.px[i * pb.channels + c]));
      if (d) ++differ;
      most = Math.max(most, d);
    }
    console.log(`ratio ${ratio}: ${pa.width}x${pa.height}, ${differ} pixels differ` +
      (differ ? ` (${(100 * differ / (pa.width * pa.height)).toFixed(3)} %, by up to ${most}/255)` : '') +
      (warned.length ? `; the console warned: ${warned[0]}` : ''));
    if (differ || warned.length) ++bad;
  }
  process.exit(bad ? 1 : 0);
}

main().catch((e) => { console.error(`frame-picture: ${e.stack || e}`); process.exit(1); });
