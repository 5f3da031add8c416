// What the game's GPU memory in Chromium is made of, at one pixel ratio: the
// GPU process of the game against three pages of the same size that take on
// its costs one by one (each in fresh browsers, turn about, as frame-cost.js
// visits them):
//   bare       the canvas cleared every frame (frame-cost.js's bare page);
//   depth      the canvas with a depth buffer, as the game's (at ratio 2 and
//              up the game draws straight into it), cleared too;
//   triangles  that canvas and as many draws and triangles a frame as the
//              game sends, of a few pixels each: what the rasterizer keeps
//              for a frame's work, whatever is drawn;
//   game       the tutorial's board with its hint.
// Each row takes the canvas's drawing buffers out (how many a page holds
// follows its frames' pacing; see drawingBuffers in frame-timing.js), so a
// row against the one before it is what that step adds. Then what the
// game's page holds in WebGL, counted at its calls: contexts, textures,
// renderbuffers and buffers with their sizes, programs, and a drawn frame's
// draws, triangles and buffer uploads (a re-sized upload is a new store).
// Reported, never asserted.
// Usage: node bench/web/frame-memory.js [--site DIR] [--ratio R] [--rounds N] [--seconds S]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));
const {BARE, median, visit} = require('./frame-timing');

// The depth and triangles pages, by their address: depth, draws=N, tris=N (a draw's).
const PAGE = `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const q = new URLSearchParams(location.search);
const c = document.getElementById('c');
const gl = c.getContext('webgl2', {antialias: false, depth: q.has('depth'), alpha: false, stencil: false});
function shader(type, src) { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; }
const p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, '#version 300 es\\nin vec2 a; void main() { gl_Position = vec4(a, 0.5, 1); }'));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; out vec4 o; void main() { o = vec4(.9, .6, .2, 1); }'));
gl.linkProgram(p);
const draws = Number(q.get('draws') || 0), tris = Number(q.get('tris') || 0);
const corners = new Float32Array(tris * 6);
for (let i = 0; i < tris; ++i) corners.set([0, 0, .004, 0, 0, .004], i * 6);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, corners, gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
function frame() {
  const w = Math.round(c.clientWidth * devicePixelRatio), h = Math.round(c.clientHeight * devicePixelRatio);
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  gl.viewport(0, 0, w, h);
  gl.clearColor(.19, .3, .47, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | (q.has('depth') ? gl.DEPTH_BUFFER_BIT : 0));
  if (q.has('depth')) gl.enable(gl.DEPTH_TEST);
  gl.useProgram(p);
  for (let i = 0; i < draws; ++i) gl.drawArrays(gl.TRIANGLES, 0, tris * 3);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

// Before the page's scripts: WebGL's calls counted, what each object holds
// kept by the object (window.__held() sums it up).
function countHoldings() {
  const proto = WebGL2RenderingContext.prototype;
  const held = {contexts: [], textures: new Map(), renderbuffers: new Map(), buffers: new Map(),
    programs: 0, frames: 0, drawn: 0, draws: 0, triangles: 0, maxTriangles: 0, uploads: 0,
    resized: 0, uploadBytes: 0};
  let frame = {draws: 0, triangles: 0, uploads: 0, resized: 0, bytes: 0};
  // Bytes a texel of a sized format, or of an unsized one with UNSIGNED_BYTE.
  const texel = (f) => ({0x8229: 1, 0x822B: 2, 0x8051: 3, 0x8058: 4, 0x81A5: 2, 0x81A6: 4,
    0x88F0: 4, 0x8CAC: 4, 0x8CAD: 8, 0x1903: 1, 0x1909: 1, 0x1906: 1, 0x190A: 2, 0x1907: 3,
    0x1908: 4})[f] || 4;
  const formatName = (f) => ({0x8229: 'R8', 0x8051: 'RGB8', 0x8058: 'RGBA8', 0x81A5: 'DEPTH16',
    0x81A6: 'DEPTH24', 0x88F0: 'DEPTH24_STENCIL8', 0x8CAC: 'DEPTH32F', 0x1908: 'RGBA',
    0x1907: 'RGB', 0x1903: 'RED'})[f] || `0x${f.toString(16)}`;
  const before = (name, fn) => {
    const call = proto[name];
    proto[name] = function(...a) { fn.call(this, a); return call.apply(this, a); };
  };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(kind, attributes) {
    const context = getContext.call(this, kind, attributes);
    if (context && /webgl/.test(kind) && !held.contexts.some((c) => c.canvas === this))
      held.contexts.push({canvas: this, attributes: context.getContextAttributes()});
    return context;
  };
  before('texImage2D', function(a) {
    if (a.length < 8 || typeof a[3] !== 'number') return;  // from an element: not the game's way
    const t = this.getParameter(this.TEXTURE_BINDING_2D);
    const levels = held.textures.get(t) || [];
    levels[a[1]] = {w: a[3], h: a[4], format: formatName(a[2]), bytes: a[3] * a[4] * texel(a[2])};
    held.textures.set(t, levels);
  });
  before('texStorage2D', function(a) {
    const t = this.getParameter(this.TEXTURE_BINDING_2D);
    held.textures.set(t, [{w: a[3], h: a[4], format: formatName(a[2]),
      bytes: a[3] * a[4] * texel(a[2]) * (a[1] > 1 ? 4 / 3 : 1)}]);
  });
  before('deleteTexture', (a) => held.textures.delete(a[0]));
  const storage = function(samples, format, w, h) {
    held.renderbuffers.set(this.getParameter(this.RENDERBUFFER_BINDING),
      {w, h, samples, format: formatName(format), bytes: w * h * texel(format) * Math.max(samples, 1)});
  };
  before('renderbufferStorage', function(a) { storage.call(this, 0, a[1], a[2], a[3]); });
  before('renderbufferStorageMultisample', function(a) { storage.call(this, a[1], a[2], a[3], a[4]); });
  before('deleteRenderbuffer', (a) => held.renderbuffers.delete(a[0]));
  before('bufferData', function(a) {
    const b = this.getParameter(a[0] === this.ELEMENT_ARRAY_BUFFER ? this.ELEMENT_ARRAY_BUFFER_BINDING
      : this.ARRAY_BUFFER_BINDING);
    const bytes = typeof a[1] === 'number' ? a[1]
      : a.length >= 5 ? a[4] * a[1].BYTES_PER_ELEMENT : a[1].byteLength;
    const was = held.buffers.get(b);
    if (was !== undefined && was !== bytes) ++frame.resized;
    held.buffers.set(b, bytes);
    ++frame.uploads;
    frame.bytes += bytes;
  });
  before('bufferSubData', function(a) {
    ++frame.uploads;
    frame.bytes += a.length >= 5 ? a[4] * a[2].BYTES_PER_ELEMENT : a[2].byteLength;
  });
  before('deleteBuffer', (a) => held.buffers.delete(a[0]));
  before('linkProgram', () => ++held.programs);
  before('deleteProgram', () => --held.programs);
  const draw = (triangles) => { ++frame.draws; frame.triangles += triangles; };
  before('drawArrays', (a) => draw(a[2] / 3));
  before('drawElements', (a) => draw(a[1] / 3));
  before('drawArraysInstanced', (a) => draw(a[2] / 3 * a[3]));
  before('drawElementsInstanced', (a) => draw(a[1] / 3 * a[4]));
  // A drawn frame's counts, after the first second's (loading, the first uploads).
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    frame = {draws: 0, triangles: 0, uploads: 0, resized: 0, bytes: 0};
    callback(t);
    if (++held.frames < 60 || frame.draws === 0) return;
    ++held.drawn;
    held.draws += frame.draws;
    held.triangles += frame.triangles;
    held.maxTriangles = Math.max(held.maxTriangles, frame.triangles);
    held.uploads += frame.uploads;
    held.resized += frame.resized;
    held.uploadBytes += frame.bytes;
  });
  window.__held = () => {
    const textures = [...held.textures.values()].flatMap((levels) => levels.filter(Boolean));
    const per = (x) => held.drawn ? x / held.drawn : 0;
    return {
      contexts: held.contexts.map((c) => `${c.canvas.width}x${c.canvas.height}` +
        `${c.canvas.isConnected ? '' : ' (off the page)'} ` +
        Object.entries(c.attributes).filter(([k, v]) => typeof v === 'boolean')
          .map(([k, v]) => `${k} ${v}`).join(', ')),
      textures: textures.map((t) => `${t.w}x${t.h} ${t.format} ${(t.bytes / 1024).toFixed(0)} kB`),
      renderbuffers: [...held.renderbuffers.values()].map((r) =>
        `${r.w}x${r.h} ${r.format}${r.samples ? ` x${r.samples}` : ''} ${(r.bytes / 1048576).toFixed(1)} MB`),
      buffers: held.buffers.size,
      bufferBytes: [...held.buffers.values()].reduce((s, b) => s + b, 0),
      programs: held.programs,
      draws: per(held.draws), triangles: per(held.triangles), maxTriangles: held.maxTriangles,
      uploads: per(held.uploads), resized: per(held.resized), uploadBytes: per(held.uploadBytes)};
  };
}

function options(argv) {
  const o = {site: path.join(ROOT, 'build/web-test/site'), ratio: 3, rounds: 3, seconds: 3};
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (argv[i + 1] === undefined) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--site') o.site = value();
    else if (argv[i] === '--ratio') o.ratio = Number(value());
    else if (argv[i] === '--rounds') o.rounds = Number(value());
    else if (argv[i] === '--seconds') o.seconds = Number(value());
    else throw new Error(`unknown option '${argv[i]}'`);
  }
  if (!fs.existsSync(path.join(o.site, 'tapfort.wasm'))) throw new Error(`no web build in ${o.site}`);
  if (!(o.ratio >= 1 && o.ratio <= 4)) throw new Error('--ratio takes a number from 1 to 4');
  if (!(o.rounds >= 1) || !(o.seconds > 0)) throw new Error('--rounds and --seconds take positive numbers');
  return o;
}

async function main() {
  const o = options(process.argv.slice(2));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-memory-'));
  fs.writeFileSync(path.join(work, 'bare.html'), BARE);
  fs.writeFileSync(path.join(work, 'page.html'), PAGE);
  const servers = [await serve(work, 0), await serve(o.site, 0)];
  const [pages, site] = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
  const how = {init: countHoldings, report: () => window.__held()};
  try {
    console.log(`load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}; ratio ${o.ratio}, ` +
      `${o.rounds} rounds of ${o.seconds} s a page`);
    // The game first: the triangles page draws as much as it does.
    const game = [await visit(`${site}?seed=1`, o.ratio, o.seconds, {game: true, ...how})];
    const {draws, triangles} = game[0].report;
    const tris = Math.max(1, Math.round(triangles / Math.max(1, Math.round(draws))));
    const rows = [
      {name: 'bare: the canvas cleared', url: `${pages}bare.html`, rs: []},
      {name: 'depth: with a depth buffer', url: `${pages}page.html?depth`, rs: []},
      {name: `triangles: ${Math.round(draws)} draws of ${tris} a frame`,
        url: `${pages}page.html?depth&draws=${Math.round(draws)}&tris=${tris}`, rs: []},
      {name: 'game: the tutorial\'s board', url: `${site}?seed=1`, rs: game, game: true},
    ];
    for (let round = 0; round < o.rounds; ++round)
      for (let k = 0; k < rows.length; ++k) {
        const row = rows[(k + round) % rows.length];
        if (row.game && round === 0) continue;  // visited first
        row.rs.push(await visit(row.url, o.ratio, o.seconds, row.game ? {game: true, ...how} : how));
      }
    console.log(`page                                  GPU MB  buffers  without them  step (medians)`);
    let last = null;
    for (const row of rows) {
      const mb = median(row.rs.map((r) => r.mb));
      const apart = median(row.rs.map((r) => r.mb - r.buffers * r.bufferMb));
      const step = last === null ? '' : `${apart - last >= 0 ? '+' : ''}${(apart - last).toFixed(1)}`;
      console.log(`${row.name.padEnd(37)} ${mb.toFixed(1).padStart(6)} ` +
        `${row.rs.map((r) => r.buffers).join(' ').padStart(8)} ${apart.toFixed(1).padStart(13)} ` +
        `${step.padStart(6)}`);
      last = apart;
    }
    console.log(`a drawing buffer is ${game[0].bufferMb.toFixed(1)} MB`);
    const held = game[game.length - 1].report;
    console.log('the game\'s page holds in WebGL:');
    for (const c of held.contexts) console.log(`  context ${c}`);
    console.log(`  textures: ${held.textures.join('; ') || 'none'}`);
    console.log(`  renderbuffers: ${held.renderbuffers.join('; ') || 'none'}`);
    console.log(`  buffers: ${held.buffers}, ${(held.bufferBytes / 1024).toFixed(0)} kB; ` +
      `programs: ${held.programs}`);
    console.log(`  a drawn frame: ${held.draws.toFixed(1)} draws, ${held.triangles.toFixed(0)} ` +
      `triangles (at most ${held.maxTriangles}), ${held.uploads.toFixed(1)} buffer uploads ` +
      `(${held.resized.toFixed(1)} re-sized) of ${(held.uploadBytes / 1024).toFixed(1)} kB`);
  } finally {
    for (const s of servers) s.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => { console.error(`frame-memory bench: ${e.stack || e}`); process.exit(1); });
