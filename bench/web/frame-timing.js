// What the web benches share: the frames timed with a 1-pixel read-back, and
// the bare page they are weighed against.
'use strict';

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

module.exports = {timeFrames, BARE, median};
