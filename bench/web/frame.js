// The game's busiest frame in Chromium against a bare WebGL2 page of the same
// size (a clear and one triangle a frame), in the phone viewport of the
// browser test (390 × 844 at pixel ratio 3, software WebGL2). Frame times are
// the intervals between animation frames, which headless Chromium runs as fast
// as each frame allows. The game's busiest frame is the longest one in the
// seconds after a tap on the tutorial's cluster (arrows, eliminations, the
// march). The bare page keeps up with 60 Hz animation frames, so its 16.7 ms
// is a ceiling of its cost and the ratio a floor of the game's. Last line: the
// ratio. Reported, never asserted.
// Usage: node bench/web/frame.js [SITE_DIR]   (puppeteer-core from tests/web)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(ROOT, 'tests/web/node_modules/puppeteer-core'));
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const SECONDS = 4;

const BARE = `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
const gl = c.getContext('webgl2', {antialias: false, depth: false, alpha: false});
function shader(type, src) { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; }
const p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, '#version 300 es\\nin vec2 a; void main() { gl_Position = vec4(a, 0, 1); }'));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; out vec4 o; void main() { o = vec4(1, .5, 0, 1); }'));
gl.linkProgram(p);
const b = gl.createBuffer();
gl.bindBuffer(gl.ARRAY_BUFFER, b);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-.5, -.5, .5, -.5, 0, .5]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
function frame() {
  const w = Math.round(c.clientWidth * devicePixelRatio), h = Math.round(c.clientHeight * devicePixelRatio);
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  gl.viewport(0, 0, w, h);
  gl.clearColor(.2, .3, .5, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.useProgram(p);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

// Intervals between animation frames for `seconds`, in ms.
function sample(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + s * 1000;
    function tick(t) {
      times.push(t);
      if (t < end) requestAnimationFrame(tick); else resolve(times.slice(1).map((x, i) => x - times[i]));
    }
    requestAnimationFrame(tick);
  }), seconds);
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const probe = (page, what, x = 0, y = 0) => page.evaluate((w, a, b) =>
  (window.Module && Module.calledRun && Module.ccall)
    ? Module.ccall('tapfort_probe', 'string', ['string', 'number', 'number'], [w, a, b]) : '', what, x, y);

async function main() {
  const site = process.argv[2] || path.join(ROOT, 'build/web-test/site');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-bench-'));
  fs.writeFileSync(path.join(work, 'bare.html'), BARE);
  const gameServer = await serve(site, 0);
  const bareServer = await serve(work, 0);
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', `--user-data-dir=${path.join(work, 'profile')}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, defaultViewport: PHONE});
  try {
    const bare = await browser.newPage();
    await bare.goto(`http://127.0.0.1:${bareServer.address().port}/bare.html`);
    await sample(bare, 1);  // warm up
    const bareTimes = await sample(bare, SECONDS);
    await bare.close();

    const game = await browser.newPage();
    await game.goto(`http://127.0.0.1:${gameServer.address().port}/?seed=1`);
    let status = '';
    for (let i = 0; i < 600 && !/ \d+ \d+$/.test(status); ++i) {
      await new Promise((r) => setTimeout(r, 100));
      status = await probe(game, 'status');
    }
    let cell = '';
    for (let i = 0; i < 300 && !cell; ++i) {  // until the cluster can be aimed at
      await new Promise((r) => setTimeout(r, 100));
      const [, , , bx, by] = (await probe(game, 'status')).split(' ').map(Number);
      if (!Number.isNaN(by)) cell = await probe(game, 'cell', bx, by);
    }
    if (!cell) throw new Error(`no cell to tap (status '${status}')`);
    const [x, y] = cell.split(' ').map(Number);
    const idleTimes = await sample(game, 2);
    const running = sample(game, SECONDS);
    await game.touchscreen.tap(x, PHONE.height - y);
    const turnTimes = await running;

    const bareMedian = median(bareTimes);
    const busiest = Math.max(...turnTimes);
    console.log('page                     frames  median ms  longest ms');
    const row = (name, t) => console.log(`${name.padEnd(24)} ${String(t.length).padStart(6)} ` +
      `${median(t).toFixed(1).padStart(10)} ${Math.max(...t).toFixed(1).padStart(11)}`);
    row('bare WebGL2 triangle', bareTimes);
    row('game, waiting', idleTimes);
    row('game, a turn', turnTimes);
    console.log(`busiest game frame ${busiest.toFixed(1)} ms / bare page frame ` +
      `${bareMedian.toFixed(1)} ms = ${(busiest / bareMedian).toFixed(1)}x`);
  } finally {
    await browser.close();
    gameServer.close();
    bareServer.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => { console.error(`frame bench: ${e.stack || e}`); process.exit(1); });
