// The parts of a web frame's fixed cost, each on its own: a bare WebGL2 page
// of the game's size that draws nothing but goes the way a frame goes (its own
// target or the canvas, depth and stencil or not, multisampled, resolved,
// blitted, the canvas's attributes), timed and weighed as frame-cost.js times
// the game (read-back inside the time; the GPU process's CPU time per frame,
// where the compositor's work shows, and its memory), turn about, at one
// pixel ratio. What a part costs is its row against the row it adds to; in
// memory, at as many of the canvas's drawing buffers (each visit's count is
// listed, see drawingBuffers in frame-timing.js).
// Usage: node bench/web/frame-parts.js [--ratio R] [--rounds N] [--seconds S]
//                                      [--only REGEX]   (the parts whose names match)
//                                      [--site DIR]     (the game's parts too: a test build)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));
const {probe} = require(path.join(ROOT, 'tests/web/harness'));
const {median, visit} = require('./frame-timing');

// The page's way through a frame, from its address: the canvas's attributes
// (alpha, depth, antialias, preserve, desync, power=...); a target of its own
// (target=rgba8 or rgb8, depth=d24s8 or d24, samples=N, resolve: through a
// one-sample RGBA8 copy as a window that cannot take the target directly)
// blitted into the canvas; quad: one screen of opaque fragments, depth-tested
// where there is depth; draws=N: N draws of a few pixels each.
const PAGE = `<!doctype html><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100vw;height:100vh}</style>
<canvas id="c"></canvas><script>
const q = new URLSearchParams(location.search);
const c = document.getElementById('c');
const gl = c.getContext('webgl2', {alpha: q.has('alpha'), depth: q.has('depth') && !q.has('target'),
  stencil: false, antialias: q.has('antialias'), preserveDrawingBuffer: q.has('preserve'),
  desynchronized: q.has('desync'), powerPreference: q.get('power') || 'default'});
function shader(type, src) { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; }
const p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, '#version 300 es\\nin vec2 a; void main() { gl_Position = vec4(a, 0.5, 1); }'));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; out vec4 o; void main() { o = vec4(.9, .6, .2, 1); }'));
gl.linkProgram(p);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
// A screen's triangle, then one of a few pixels.
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3, 0, 0, .004, 0, 0, .004]),
  gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const samples = Number(q.get('samples') || 0);
let fbo = null, copy = null, made = '';
function renderbuffer(format, n, w, h) {
  const r = gl.createRenderbuffer();
  gl.bindRenderbuffer(gl.RENDERBUFFER, r);
  gl.renderbufferStorageMultisample(gl.RENDERBUFFER, n, format, w, h);
  return r;
}
function targets(w, h) {
  if (!q.has('target') || made === w + 'x' + h) return;
  made = w + 'x' + h;
  fbo = gl.createFramebuffer();
  gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
  gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER,
    renderbuffer(q.get('target') === 'rgb8' ? gl.RGB8 : gl.RGBA8, samples, w, h));
  if (q.get('depth') === 'd24s8')
    gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_STENCIL_ATTACHMENT, gl.RENDERBUFFER,
      renderbuffer(gl.DEPTH24_STENCIL8, samples, w, h));
  else if (q.get('depth'))
    gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER,
      renderbuffer(gl.DEPTH_COMPONENT24, samples, w, h));
  if (q.has('resolve')) {
    copy = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, copy);
    gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER,
      renderbuffer(gl.RGBA8, 0, w, h));
  }
  if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) throw new Error('incomplete');
}
function frame() {
  const w = Math.round(c.clientWidth * devicePixelRatio), h = Math.round(c.clientHeight * devicePixelRatio);
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  targets(w, h);
  gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
  gl.viewport(0, 0, w, h);
  gl.clearColor(.19, .3, .47, 1);
  const depth = q.has('depth');
  gl.clear(gl.COLOR_BUFFER_BIT | (depth ? gl.DEPTH_BUFFER_BIT : 0) |
    (q.get('depth') === 'd24s8' ? gl.STENCIL_BUFFER_BIT : 0));
  if (q.has('quad')) {
    if (depth) gl.enable(gl.DEPTH_TEST); else gl.disable(gl.DEPTH_TEST);
    gl.useProgram(p);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
  }
  for (let i = 0; i < Number(q.get('draws') || 0); ++i) {
    gl.useProgram(p);
    gl.drawArrays(gl.TRIANGLES, 3, 3);
  }
  if (fbo) {
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, fbo);
    gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, copy);
    if (copy) {
      gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, gl.COLOR_BUFFER_BIT, gl.NEAREST);
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, copy);
      gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, null);
    }
    gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, gl.COLOR_BUFFER_BIT, gl.NEAREST);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  }
  const e = gl.getError();
  if (e) throw new Error('GL error ' + e);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>`;

// The ways through a frame, each named by what it adds.
const PARTS = [
  {name: 'the canvas cleared (bare page)', q: ''},
  {name: 'canvas: one screen of fragments', q: 'quad'},
  {name: 'canvas: 16 draws of a few pixels', q: 'draws=16'},
  {name: 'canvas with depth, cleared', q: 'depth'},
  {name: 'canvas with depth: one screen', q: 'depth&quad'},
  {name: 'canvas alpha: true', q: 'alpha'},
  {name: 'canvas preserveDrawingBuffer', q: 'preserve'},
  {name: 'canvas antialias: true (4x)', q: 'antialias'},
  {name: 'canvas desynchronized', q: 'desync'},
  {name: 'canvas high-performance', q: 'power=high-performance'},
  {name: 'own RGBA8 + D24S8, cleared, blit', q: 'target=rgba8&depth=d24s8'},
  {name: 'own RGBA8 + D24, cleared, blit', q: 'target=rgba8&depth=d24'},
  {name: 'own RGB8 + D24, cleared, blit', q: 'target=rgb8&depth=d24'},
  {name: 'own RGBA8 + D24S8: one screen', q: 'target=rgba8&depth=d24s8&quad'},
  {name: '4x RGBA8 + D24S8, resolve, blit', q: 'target=rgba8&depth=d24s8&samples=4&resolve'},
  {name: '4x RGB8 + D24, blit to canvas', q: 'target=rgb8&depth=d24&samples=4'},
];

// With --site, the game's frame (the tutorial's board) in parts: GlRenderer's
// passes, asked through the test build's probe, each row adding one.
const GAME_PARTS = [
  {name: 'game: nothing drawn, only cleared', passes: 0},
  {name: 'game: every draw sent, none filled', passes: 15},
  {name: 'game: the opaque meshes', passes: 16 | 1},
  {name: 'game: + the blob shadows', passes: 16 | 1 | 2},
  {name: 'game: + see-through meshes, sparks', passes: 16 | 1 | 2 | 4},
  {name: 'game: + the overlay (all of it)', passes: 31},
];

function options(argv) {
  const o = {ratio: 3, rounds: 3, seconds: 2, only: null, site: ''};
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (argv[i + 1] === undefined) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    if (argv[i] === '--ratio') o.ratio = Number(value());
    else if (argv[i] === '--rounds') o.rounds = Number(value());
    else if (argv[i] === '--seconds') o.seconds = Number(value());
    else if (argv[i] === '--only') o.only = new RegExp(value());
    else if (argv[i] === '--site') o.site = value();
    else throw new Error(`unknown option '${argv[i]}'`);
  }
  if (o.site && !fs.existsSync(path.join(o.site, 'tapfort.wasm'))) throw new Error(`no web build in ${o.site}`);
  if (!(o.ratio >= 1 && o.ratio <= 4)) throw new Error('--ratio takes a number from 1 to 4');
  if (!(o.rounds >= 1) || !(o.seconds > 0)) throw new Error('--rounds and --seconds take positive numbers');
  return o;
}

async function main() {
  const o = options(process.argv.slice(2));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-frame-parts-'));
  fs.writeFileSync(path.join(work, 'parts.html'), PAGE);
  const server = await serve(work, 0);
  const base = `http://127.0.0.1:${server.address().port}/parts.html?`;
  const gameServer = o.site ? await serve(o.site, 0) : null;
  const ways = PARTS.map((p) => ({name: p.name, url: base + p.q, how: {}}));
  if (gameServer) {
    const url = `http://127.0.0.1:${gameServer.address().port}/?seed=1`;
    for (const p of GAME_PARTS) {
      const setup = async (page) => {
        if (await probe(page, 'passes', p.passes) !== String(p.passes))
          throw new Error('the build takes no "passes" probe: a test build of this tree is needed');
      };
      ways.push({name: p.name, url, how: {game: true, setup}});
    }
  }
  try {
    console.log(`load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}; ratio ${o.ratio}, ` +
      `${o.rounds} rounds of ${o.seconds} s a page`);
    const parts = ways.filter((p, i) => i === 0 || !o.only || o.only.test(p.name));
    const results = parts.map(() => []);
    for (let round = 0; round < o.rounds; ++round)
      for (let k = 0; k < parts.length; ++k) {
        const i = (k + round) % parts.length;  // turn about: each round starts further on
        results[i].push(await visit(parts[i].url, o.ratio, o.seconds, parts[i].how));
      }
    console.log('way through a frame                 frame ms  GPU CPU ms/frame  GPU MB  buffers  (medians)');
    for (let i = 0; i < parts.length; ++i) {
      const m = (key) => median(results[i].map((r) => r[key]));
      console.log(`${parts[i].name.padEnd(35)} ${m('ms').toFixed(2).padStart(8)} ` +
        `${m('cpu').toFixed(1).padStart(17)} ${m('mb').toFixed(0).padStart(7)} ` +
        `${results[i].map((r) => r.buffers).join(' ').padStart(8)}`);
    }
  } finally {
    server.close();
    if (gameServer) gameServer.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => { console.error(`frame-parts bench: ${e.stack || e}`); process.exit(1); });
