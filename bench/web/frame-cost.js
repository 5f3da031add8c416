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
// The GPU process holds a few of the canvas's drawing buffers, each a whole
// canvas (11.3 MB at ratio 3), and how many follows the frames' pacing (see
// drawingBuffers in frame-timing.js): the bare page holds 4 in some visits
// and 5 in others. Memory is compared with each visit's buffers taken out
// ("at as many drawing buffers"), and every page's counts are named beside
// its MB, so that neither count flatters a difference.
//
// Usage: node bench/web/frame-cost.js [--site DIR] [--base DIR] [--ratios 1,2,3]
//                                     [--rounds N] [--seconds S]
// (puppeteer-core from tests/web; scripts/web-bench builds both sites)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const ROOT = path.resolve(__dirname, '../..');
const {serve} = require(path.join(ROOT, 'scripts/web-serve'));
const {BARE, median, visit} = require('./frame-timing');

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
    console.log('ratio round page    size        frames  frame ms  GPU CPU ms  GPU MB  buffers');
    const results = {};  // ratio -> page -> [{ms, mb}]
    for (const ratio of o.ratios) {
      results[ratio] = {};
      for (let round = 0; round < o.rounds; ++round) {
        // Turn about: each round starts with another page.
        for (let k = 0; k < pages.length; ++k) {
          const p = pages[(k + round) % pages.length];
          const r = await visit(p.url, ratio, o.seconds, {game: p.game});
          (results[ratio][p.name] = results[ratio][p.name] || []).push(r);
          console.log(`${String(ratio).padStart(5)} ${String(round + 1).padStart(5)} ` +
            `${p.name.padEnd(7)} ${r.size.padEnd(11)} ${String(r.frames).padStart(6)} ` +
            `${r.ms.toFixed(2).padStart(9)} ${r.cpu.toFixed(1).padStart(11)} ${r.mb.toFixed(1).padStart(7)} ` +
            `${String(r.buffers).padStart(8)}`);
        }
      }
    }
    console.log('medians of the rounds:');
    for (const ratio of o.ratios) {
      const m = (name) => {
        const rs = results[ratio][name];
        // The MB of each count of drawing buffers: "4 buffers 168 MB x2, 5 buffers 180 MB x1".
        const counts = [...new Set(rs.map((r) => r.buffers))].sort((a, b) => a - b);
        const modes = counts.map((n) => {
          const at = rs.filter((r) => r.buffers === n);
          return `${n} buffers ${median(at.map((r) => r.mb)).toFixed(0)} MB x${at.length}`;
        }).join(', ');
        return {ms: median(rs.map((r) => r.ms)), cpu: median(rs.map((r) => r.cpu)),
          mb: median(rs.map((r) => r.mb)), apart: median(rs.map((r) => r.mb - r.buffers * r.bufferMb)),
          modes, bufferMb: rs[0].bufferMb};
      };
      const plus = (x) => `${x >= 0 ? '+' : ''}${x.toFixed(0)} MB`;
      // Against another page at as many drawing buffers, then as the medians came.
      const above = (a, b) => `${plus(a.apart - b.apart)} at as many drawing buffers ` +
        `(${plus(a.mb - b.mb)} as measured)`;
      const bare = m('bare');
      const game = m('game');
      console.log(`ratio ${ratio}: bare page ${bare.ms.toFixed(2)} ms a frame, GPU process ` +
        `${bare.cpu.toFixed(1)} ms CPU a frame, ${bare.mb.toFixed(0)} MB (${bare.modes}; ` +
        `a drawing buffer is ${bare.bufferMb.toFixed(1)} MB)`);
      console.log(`ratio ${ratio}: game frame ${game.ms.toFixed(2)} ms = ` +
        `${(game.ms / bare.ms).toFixed(2)}x bare, GPU process CPU ${game.cpu.toFixed(1)} ms = ` +
        `${(game.cpu / bare.cpu).toFixed(2)}x bare, GPU memory ${game.mb.toFixed(0)} MB ` +
        `(${game.modes}) = bare ${above(game, bare)}`);
      if (o.base) {
        const base = m('base');
        console.log(`ratio ${ratio}: older build's frame ${base.ms.toFixed(2)} ms = ` +
          `${(base.ms / bare.ms).toFixed(2)}x bare, GPU memory ${base.mb.toFixed(0)} MB ` +
          `(${base.modes}) = bare ${above(base, bare)}; ` +
          `game against it: frame ${(game.ms / base.ms).toFixed(2)}x, GPU process CPU ` +
          `${(game.cpu / base.cpu).toFixed(2)}x, GPU memory ${above(game, base)}`);
      }
    }
  } finally {
    for (const s of servers) s.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().catch((e) => { console.error(`frame-cost bench: ${e.stack || e}`); process.exit(1); });
