// The web build on a phone's terms, in headless Chromium (software WebGL2)
// driven by puppeteer-core, against a copy of the site served on 127.0.0.1.
// One table of cases, each a function of a shared page (order matters: the
// progress code case sets the progress the later cases keep):
//   a tap lands on the tapped cell at pixel ratio 1 and 3; a second finger
//   neither cancels nor doubles the first; suspended audio contexts (the
//   game's and one of the test's) run after the first tap, the test's not at
//   touchstart, and again after an interruption once the page is back in front;
//   on a phone's terms (no sound before a tap) the browser refuses a start at
//   most once a context and the first tap starts it;
//   the progress code round-trips
//   through IndexedDB and a bad one changes nothing; pauses during start-up
//   lose nothing; the context lost (WEBGL_lose_context) stops the frames,
//   offers a reload when it stays away, and once restored the next frames
//   are drawn, not blank; rotating the phone re-sizes the canvas; the page
//   frozen and resumed saves on freeze and the time away does not count; a
//   press of 400 ms is a tap; a reload straight after a turn resumes its
//   board; colour-blind shapes on every enemy of a later wave; a win under a
//   1,000-byte storage quota is told to the player and, the quota restored,
//   the next save lands; of two tabs one plays, and the one that takes over
//   starts from the newer progress while the other writes nothing; a phone
//   turned mid-level lays its HUD out as a fresh start in that shape; a
//   console field is typed through the page's input element and a
//   destructive console method asks first; a phone on its side (844×390)
//   frames the largest and the smallest grid with cells at least 32 CSS px
//   apart and shows the tutorial's, goal and first-time cards, the win, loss,
//   pause and settings popups whole, upright phones keeping their framing; a new
//   build over the cached one is offered as an update and then runs alone;
//   a first visit fetches each file once, compressed; without WebGL2 the
//   page says so.
// Usage: node phone-test.js SITE_DIR (PHONE_CASES=regex runs the matching cases
// only; PHONE_DEBUG=1 echoes the page's storage and warning lines).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../scripts/web-serve');
const {PHONE, check, failureCount, sleep, chromiumArgs, probe, until, status} = require('./harness');

const siteDir = process.argv[2];
if (!siteDir) {
  console.error('usage: node phone-test.js SITE_DIR');
  process.exit(2);
}

const storage = async (page) => {
  const [changes, saves, copies, busy] = (await probe(page, 'storage')).split(' ');
  return {changes: Number(changes), saves: Number(saves), copies: Number(copies),
    busy: busy === 'busy'};
};
const clock = async (page) => {
  const [frames, seconds] = (await probe(page, 'clock')).split(' ').map(Number);
  return {frames, seconds};
};

// Started, with a cluster to tap (the tutorial's hint or the best one).
async function playable(page) {
  const s = status(await until('a cluster to tap', async () => {
    const t = await probe(page, 'status');
    return t && status(t).best ? t : '';
  }, 60));
  return s;
}

// Where the game says a cell is, in the page's CSS pixels from the top-left.
async function cellOnPage(page, cell) {
  // The enemies run onto the grid first: the point is taken once it holds still.
  let last = '';
  const answer = await until(`cell ${cell} to hold still`, async () => {
    const now = await probe(page, 'cell', cell[0], cell[1]);
    const still = now && now === last;
    last = now;
    if (!still) await sleep(400);
    return still ? now : '';
  }, 30);
  const [x, y] = answer.split(' ').map(Number);
  const height = await page.evaluate(() => document.getElementById('canvas').clientHeight);
  return {x, y: height - y};
}

// Turns taken after `act`, once the game has had time to answer.
async function turnsAfter(page, act) {
  const before = status(await probe(page, 'status')).turns;
  await act();
  await until('the turn', async () => status(await probe(page, 'status')).turns > before, 10)
      .catch(() => false);
  await sleep(500);
  return status(await probe(page, 'status')).turns - before;
}

// Taps the best cluster with `tap(finger)` until a turn is taken: taps before
// the wave has reached the grid take none, so it tries again a little later (a
// tap that lands elsewhere never takes one). Each tap's events are sent in one
// go (the protocol keeps their order), so a press and its release stay within
// a tap's time even at a slow frame rate.
async function tapUntilTurn(page, tap) {
  let turns = 0, tries = 0, at = null;
  while (turns === 0 && tries < 4) {
    tries += 1;
    at = await cellOnPage(page, (await playable(page)).best);
    turns = await turnsAfter(page, () => tap({x: at.x, y: at.y, id: 1}));
  }
  return {turns, tries, at};
}

// One touch point through the browser's own touch input (pointer events follow).
function touch(client, type, points) {
  return client.send('Input.dispatchTouchEvent', {type, touchPoints: points});
}

// The site's picture as the compositor shows it: PNG bytes. A blank canvas
// compresses to almost nothing; the battlefield does not.
async function pictureBytes(page) {
  return (await page.screenshot({type: 'png'})).length;
}

// A site whose build name is changed, as the next release would be.
function nextBuild(dir) {
  const sw = path.join(dir, 'sw.js');
  const text = fs.readFileSync(sw, 'utf8');
  const next = text.replace(/const CACHE = '([^']*)'/, "const CACHE = '$1-next'");
  if (next === text) throw new Error('sw.js names no cache');
  fs.writeFileSync(sw, next);
  // Its compressed twins too, as the build writes them.
  fs.writeFileSync(sw + '.gz', zlib.gzipSync(next, {level: 9}));
  fs.writeFileSync(sw + '.br', zlib.brotliCompressSync(next));
}

// A progress code: `won` levels in, tutorial done: version 1, won, done,
// flags (tutorials, music, sound, haptics, and `more`; or `flags` instead of
// the first four), 40 coins, 2
// tutorials, and when `seen` names any first-time cards: no level's stars,
// then the cards (each as the characters it shares with the one before, the
// length of the rest, the rest), under a CRC-32.
function progressCode(won, more = 0, seen = [], flags = TUTORIALS_DONE | 8 | 16 | 32) {
  const bytes = [1, won, won, flags | more, 80, 4];
  if (seen.length) {
    bytes.push(0, seen.length);
    let previous = '';
    for (const thing of seen) {
      let shared = 0;
      while (shared < previous.length && previous[shared] === thing[shared]) ++shared;
      bytes.push(shared, thing.length - shared, ...Buffer.from(thing.slice(shared), 'latin1'));
      previous = thing;
    }
  }
  let crc = ~0;
  for (const b of bytes) {
    crc ^= b;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  crc = ~crc >>> 0;
  bytes.push(crc >>> 24, (crc >>> 16) & 255, (crc >>> 8) & 255, crc & 255);
  return 'TF1-' + Buffer.from(bytes).toString('base64')
      .replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
const TUTORIALS_DONE = 2;
const COLOUR_BLIND = 64;
const FIRST_TUTORIAL_SHOWN = 1;

// Imports a progress code `won` levels in (probe answer returned). The level
// starts again from it at the next frame; until then the running level, if
// the page went, would save its own record over the code's.
async function importProgress(page, won, more = 0, seen = [], flags = undefined) {
  const frames = (await clock(page)).frames;
  const answer = await probe(page, 'import ' + progressCode(won, more, seen, flags));
  if (answer !== 'imported') return answer;
  await until('the level to start again from the code', async () =>
    (await clock(page)).frames >= frames + 2 && status(await probe(page, 'status')).level === won, 20);
  await until('the import to reach IndexedDB', async () => !(await storage(page)).busy, 20);
  return answer;
}

// The progress record as IndexedDB holds it (its level), or null.
function storedLevel(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/kivpp');
      get.onerror = () => resolve(null);
      get.onsuccess = () => {
        const entry = get.result;
        db.close();
        if (!entry || !entry.contents) return resolve(null);
        try {
          resolve(JSON.parse(atob(new TextDecoder().decode(entry.contents).trim())).Level);
        } catch (e) {
          resolve(null);
        }
      };
    };
  }));
}

const shown = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return e && !e.hidden ? e.textContent : '';
}, id);

// The board once it holds still (the wave has run in and nothing moves).
async function stillBoard(page) {
  let last = '';
  return until('the board to hold still', async () => {
    const now = await probe(page, 'board');
    const still = now && now === last;
    last = now;
    if (!still) await sleep(300);
    return still ? now : '';
  }, 30);
}

// A phone's rule for sound, which headless Chromium does not keep: an audio
// context runs only once the page has had a tap (a finger lifted, a click, a
// key), and each start tried before that, its making included, is refused
// with the browser's warning in the console. Installed before the page's own
// scripts run.
function phoneAutoplay() {
  let tapped = false;
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
    window.addEventListener(type, (e) => {
      if (e.isTrusted && !(type === 'pointerup' && e.pointerType === 'mouse')) tapped = true;
    }, true);
  }
  Object.defineProperty(navigator, 'userActivation',
      {configurable: true, get: () => ({hasBeenActive: tapped, isActive: tapped})});
  const refuse = () => console.warn('The AudioContext was not allowed to start. ' +
      'It must be resumed (or created) after a user gesture on the page.');
  const Native = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Native {
    constructor(options) {
      super(options);
      this.refused = !tapped;
      if (this.refused) {
        refuse();
        super.suspend();
      }
    }
    get state() { return this.refused ? 'suspended' : super.state; }
    resume() {
      if (this.refused && !tapped) {
        refuse();
        return new Promise(() => {});
      }
      this.refused = false;
      return super.resume();
    }
  };
}

// What covers the board ("popups": name x y w h, in CSS pixels from the
// bottom-left) once it holds still with `name` among it.
async function stillPopups(page, name) {
  let last = '';
  const text = await until(`${name} to hold still`, async () => {
    const now = await probe(page, 'popups');
    const still = now.includes(name + ' ') && now === last;
    last = now;
    if (!still) await sleep(300);
    return still ? now : '';
  }, 20);
  return text.trim().split('\n').map((line) => {
    const [n, x, y, w, h] = line.split(' ');
    return {name: n, x: Number(x), y: Number(y), w: Number(w), h: Number(h)};
  });
}

// The distance between the centres of two cells side by side, in CSS pixels.
async function columnPitch(page) {
  const a = await cellOnPage(page, [0, 0]);
  const b = await cellOnPage(page, [1, 0]);
  return Math.hypot(b.x - a.x, b.y - a.y);
}

// The cases, in order. Each gets {page, client, base, browser}.
const CASES = [
  ['a tap at pixel ratio 1 and 3 is one press on the tapped cell', async ({page, client}) => {
    for (const ratio of [1, 3]) {
      await page.setViewport({...PHONE, deviceScaleFactor: ratio});
      await page.reload({waitUntil: 'load'});
      const {turns, tries, at} = await tapUntilTurn(page, (finger) => Promise.all([
        touch(client, 'touchStart', [finger]), touch(client, 'touchEnd', [])]));
      const size = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.clientWidth];
      });
      check(turns === 1 && size[0] === size[1] * ratio,
          `ratio ${ratio}: a tap at the hinted cell (${at.x.toFixed(0)}, ${at.y.toFixed(0)}) ` +
          `takes ${turns} turn(s) (tap ${tries}), backing ${size[0]} for ${size[1]} CSS pixels`);
    }
  }],

  ['a second finger neither cancels nor doubles the first', async ({page, client}) => {
    await page.reload({waitUntil: 'load'});
    const other = {x: 30, y: 60, id: 2};
    const {turns, tries} = await tapUntilTurn(page, (first) => Promise.all([
      touch(client, 'touchStart', [first]),
      touch(client, 'touchStart', [first, other]),
      touch(client, 'touchEnd', [first]),  // the second finger lifts first
      touch(client, 'touchEnd', []),
    ]));
    check(turns === 1,
        `first finger on the cluster, second elsewhere: ${turns} turn(s) (tap ${tries})`);
  }],

  ['audio contexts run after the first tap, and again back in the front', async ({page, client}) => {
    // Headless Chromium starts every context running, whatever its autoplay
    // flag, so they are suspended here as a phone keeps them until a tap
    // ends: the game's own (its sound through the browser's OpenAL), and one
    // made by the test through the same constructor, which nothing but the
    // page's unlock resumes (the browser's OpenAL also tries at touchstart,
    // which a phone refuses and headless grants).
    await until('the game\'s audio context', () => page.evaluate(() =>
      !!(window.Module && Module.tapfortAudioContexts && Module.tapfortAudioContexts.length)), 30);
    const states = () => page.evaluate(() => [Module.tapfortAudioContexts[0].state, testAudio.state].join(' '));
    const made = await page.evaluate(async () => {
      window.testAudio = new AudioContext();
      await Promise.all(Module.tapfortAudioContexts.map((c) => c.suspend()));
      return [Module.tapfortAudioContexts[0].state, testAudio.state].join(' ');
    });
    const point = {x: 195, y: 780, id: 1};  // below the battlefield, on the canvas
    await touch(client, 'touchStart', [point]);
    await sleep(300);
    const pressed = await states();
    await touch(client, 'touchEnd', []);
    const tapped = await until('the audio to run', async () => {
      const now = await states();
      return now === 'running running' ? now : '';
    }, 5).catch(() => states());
    // Interrupted in the background (a call, another app), resumed in the front.
    await page.evaluate(async () => {
      await Promise.all(Module.tapfortAudioContexts.map((c) => c.suspend()));
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
      Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const back = await until('the audio to run again', async () => {
      const now = await states();
      return now === 'running running' ? now : '';
    }, 5).catch(() => states());
    check(made === 'suspended suspended' && pressed.endsWith(' suspended') &&
        tapped === 'running running' && back === 'running running',
        `audio (game, test): "${made}" suspended, "${pressed}" with the finger down, ` +
        `"${tapped}" after the tap, "${back}" back in the front`);
  }],

  ['on a phone\'s terms sound is refused at most once a context, and the first tap starts it', async ({page, base}) => {
    // The game in a profile of its own: its storage apart, so it plays beside the other tab.
    const profile = await page.browser().createBrowserContext();
    const phone = await profile.newPage();
    const refusals = [];
    phone.on('console', (m) => {
      if (/AudioContext was not allowed to start/.test(m.text())) refusals.push(m.text());
    });
    try {
      await phone.evaluateOnNewDocument(phoneAutoplay);
      const phoneClient = await phone.target().createCDPSession();
      await phone.goto(base, {waitUntil: 'load'});
      await playable(phone);
      const state = () => phone.evaluate(() => Module.tapfortAudioContexts.map((c) => c.state).join(' '));
      // Switched away and back before the first tap, then three taps below the battlefield.
      await phone.evaluate(() => {
        for (const v of ['hidden', 'visible']) {
          Object.defineProperty(document, 'visibilityState', {value: v, configurable: true});
          document.dispatchEvent(new Event('visibilitychange'));
        }
      });
      await sleep(300);
      const untapped = await state();
      const point = {x: 195, y: 780, id: 1};
      let first = '';
      for (let tap = 0; tap < 3; ++tap) {
        await touch(phoneClient, 'touchStart', [point]);
        await sleep(200);
        await touch(phoneClient, 'touchEnd', []);
        if (tap === 0) {
          first = await until('the sound to run', async () => {
            const now = await state();
            return /^(running ?)+$/.test(now) ? now : '';
          }, 5).catch(() => state());
        }
      }
      await sleep(500);
      const contexts = await phone.evaluate(() => Module.tapfortAudioContexts.length);
      check(contexts >= 1 && /^(running ?)+$/.test(first) && refusals.length <= contexts,
          `${contexts} audio context(s), "${untapped}" before the first tap, "${first}" after it; ` +
          `the browser refused a start ${refusals.length} time(s) over a page switch and three taps`);
    } finally {
      await profile.close();
    }
  }],

  ['the progress code round-trips; a bad one changes nothing', async ({page}) => {
    await until('the game', () => probe(page, 'status'), 60);
    // The pointing hand and the vikings' card (level 6 has the first
    // vikings) already shown: otherwise the level shows them and keeps that
    // before the reload, and the code comes back changed.
    const code = progressCode(5, FIRST_TUTORIAL_SHOWN, ['Vikings']);
    const imported = await importProgress(page, 5, FIRST_TUTORIAL_SHOWN, ['Vikings']);
    await page.reload({waitUntil: 'load'});
    let s = status(await until('the game', () => probe(page, 'status'), 60));
    const exported = await probe(page, 'export');
    check(imported === 'imported' && s.level === 5 && exported === code,
        `import ${code}: ${imported}; after a reload level ${s.level}, export ${exported}`);
    const slipped = code.slice(0, 6) + (code[6] === 'A' ? 'B' : 'A') + code.slice(7);
    const refused = await probe(page, 'import ' + slipped);
    await page.reload({waitUntil: 'load'});
    s = status(await until('the game', () => probe(page, 'status'), 60));
    check(refused.startsWith('error') && s.level === 5,
        `a code with one slip is refused ("${refused}") and level ${s.level} stays`);
  }],

  ['pauses during start-up lose nothing', async ({page, base}) => {
    // A tab that hides and shows itself over and over while it loads and
    // mounts its saves (the game's own tab waits on a blank page meanwhile).
    await page.goto('about:blank');
    const flipping = await page.browser().newPage();
    await flipping.evaluateOnNewDocument(() => {
      let n = 0;
      const flip = setInterval(() => {
        const hidden = n % 2 === 0;
        Object.defineProperty(document, 'visibilityState',
            {value: hidden ? 'hidden' : 'visible', configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
        if (hidden) window.dispatchEvent(new Event('pagehide'));
        if (++n >= 40) clearInterval(flip);
      }, 25);
    });
    await flipping.goto(base, {waitUntil: 'load'});
    const s = status(await until('the game', () => probe(flipping, 'status'), 60));
    await sleep(1200);
    await until('the last copy', async () => !(await storage(flipping)).busy, 20);
    await flipping.close();
    await page.goto(base, {waitUntil: 'load'});
    const again = status(await until('the game', () => probe(page, 'status'), 60));
    check(s.level === 5 && again.level === 5,
        `start-up under pauses plays level ${s.level}, and the next start too (${again.level})`);
  }],

  ['the context lost stops the frames; restored, the next frames are drawn', async ({page}) => {
    await playable(page);
    await sleep(500);
    const drawn = await pictureBytes(page);
    await page.evaluate(() => {
      window.tapfortLose = document.getElementById('canvas').getContext('webgl2')
          .getExtension('WEBGL_lose_context');
      tapfortLose.loseContext();
    });
    await until('the loss to reach the game', async () => (await probe(page, 'picture')) === '0', 10);
    const a = await clock(page);
    await sleep(4500);  // longer than the page waits for a restore
    const b = await clock(page);
    const blank = await pictureBytes(page);
    const offer = await page.evaluate(() => {
      const m = document.getElementById('message');
      return m.hidden ? '' : m.textContent;
    });
    check(b.frames === a.frames && /Reload/.test(offer),
        `while lost no frame runs (${a.frames} → ${b.frames}) and the page offers: "${offer}"`);
    await page.evaluate(() => tapfortLose.restoreContext());
    await until('the picture to come back', async () => (await probe(page, 'picture')) === '1', 10);
    const c = await until('frames to run again', async () => {
      const now = await clock(page);
      return now.frames >= b.frames + 3 ? now : null;
    }, 20);
    const back = await pictureBytes(page);
    const hidden = await page.evaluate(() => document.getElementById('message').hidden);
    check(back > drawn / 2 && back > blank * 2 && hidden,
        `restored: frames run again (${b.frames} → ${c.frames}), the picture is drawn ` +
        `(${back} PNG bytes; ${drawn} before the loss, ${blank} while lost), the offer is gone`);
  }],

  ['rotation re-sizes the canvas', async ({page}) => {
    await page.setViewport({...PHONE, width: 844, height: 390});
    const size = await until('the canvas to follow', () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width === 844 * 3 && c.height === 390 * 3 ? [c.width, c.height] : null;
    }), 10).catch(() => null);
    check(size !== null, `landscape 844×390 at ratio 3: backing ${size}`);
    await page.setViewport(PHONE);
  }],

  ['frozen and resumed: saved on freeze, the time away does not count', async ({page, client}) => {
    await playable(page);
    const saves = (await storage(page)).saves;
    const a = await clock(page);
    const started = Date.now();
    await client.send('Page.setWebLifecycleState', {state: 'frozen'});
    await sleep(2000);
    await client.send('Page.setWebLifecycleState', {state: 'active'});
    // Frozen pages are hidden ones; back in front the page is visible again.
    const other = await page.browser().newPage();
    await other.close();
    await page.bringToFront();
    await sleep(1000);
    const b = await clock(page);
    const wall = (Date.now() - started) / 1000;
    const savedOnFreeze = (await storage(page)).saves > saves;
    check(savedOnFreeze && b.seconds - a.seconds < 1.5 && b.frames > a.frames,
        `frozen 2 s: saved ${savedOnFreeze}, the game's clock moved ` +
        `${(b.seconds - a.seconds).toFixed(2)} s in ${wall.toFixed(1)} s (${b.frames - a.frames} frames)`);
    // Normal speed: each frame advances the real time between frames, capped
    // at 0.1 s as on the desktop (so software rendering at a few frames a
    // second runs slower, never faster, and never leaps).
    const c = await clock(page);
    const from = Date.now();
    await sleep(2000);
    const d = await clock(page);
    const frames = d.frames - c.frames;
    const step = (d.seconds - c.seconds) / Math.max(frames, 1);
    const expected = Math.min((Date.now() - from) / 1000 / Math.max(frames, 1), 0.1);
    check(frames > 0 && Math.abs(step - expected) < expected * 0.35,
        `after the resume ${frames} frames in 2 s, ${(step * 1000).toFixed(1)} ms of game ` +
        `time each (the wall clock's ${(expected * 1000).toFixed(1)} ms, capped at 100)`);
  }],

  ['a press of 400 ms is a tap', async ({page, client}) => {
    await page.reload({waitUntil: 'load'});
    const {turns, tries} = await tapUntilTurn(page, async (finger) => {
      await touch(client, 'touchStart', [finger]);
      await sleep(400);
      await touch(client, 'touchEnd', []);
    });
    check(turns === 1, `a finger resting 400 ms on the cluster takes ${turns} turn(s) (tap ${tries})`);
  }],

  ['a reload straight after a turn resumes that turn\'s board', async ({page, client}) => {
    await page.reload({waitUntil: 'load'});
    const {turns} = await tapUntilTurn(page, (finger) => Promise.all([
      touch(client, 'touchStart', [finger]), touch(client, 'touchEnd', [])]));
    const board = await stillBoard(page);
    await page.reload({waitUntil: 'load'});  // at once: no hiding first, no wait
    await playable(page);
    const again = await stillBoard(page);
    check(turns === 1 && again === board,
        `after a turn the board resumes as it was (${board.split('\n').length - 1} rows)` +
        (again === board ? '' : `:\n${board}  came back as\n${again}`));
  }],

  ['colour-blind shapes on every enemy of a later wave', async ({page, client}) => {
    const imported = await importProgress(page, 5, COLOUR_BLIND);
    const first = (await probe(page, 'badges')).split(' ').map(Number);
    const {turns} = await tapUntilTurn(page, (finger) => Promise.all([
      touch(client, 'touchStart', [finger]), touch(client, 'touchEnd', [])]));
    await stillBoard(page);
    const [coloured, badged] = (await probe(page, 'badges')).split(' ').map(Number);
    check(imported === 'imported' && turns === 1 && coloured > 0 && badged === coloured,
        `shapes on: at the start ${first[1]} of ${first[0]}; after a turn's wave ` +
        `${badged} of ${coloured} coloured enemies wear theirs`);
    // Back to the progress the later cases expect (shapes off).
    await importProgress(page, 5);
  }],

  ['a quota of 1,000 bytes during a win: the player is told; restored, the next save lands', async ({page, client, base}) => {
    const origin = new URL(base).origin;
    const level = (await playable(page)).level;
    const refused = Number(await probe(page, 'refused'));
    await client.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1000});
    // The browser applies a new quota to an origin that has written lately
    // within half a minute or so: a write of the test's own shows when.
    const enforced = await until('the quota to hold', () => page.evaluate(() => new Promise((done) => {
      const open = indexedDB.open('tapfort-quota-probe', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('s');
      open.onerror = () => done(false);
      open.onsuccess = () => {
        const tx = open.result.transaction(['s'], 'readwrite');
        tx.objectStore('s').put(new Uint8Array(4096), 'k');
        tx.oncomplete = () => { open.result.close(); setTimeout(() => done(false), 1500); };
        tx.onabort = () => { open.result.close(); done(tx.error && tx.error.name === 'QuotaExceededError'); };
      };
    })), 60).catch(() => false);
    const won = await probe(page, 'win');
    const told = await until('the player to be told',
        async () => (/progress/.test(await shown(page, 'notice')) ? shown(page, 'notice') : ''), 15)
        .catch(() => '');
    // Not stuck: each refused copy ends and the next is tried.
    const copies = (await storage(page)).copies;
    const idle = await until('the next copy', async () => (await storage(page)).copies > copies + 1, 20)
        .then(() => true, () => false);
    const refusals = Number(await probe(page, 'refused')) - refused;
    const during = await storedLevel(page);
    await client.send('Storage.overrideQuotaForOrigin', {origin});
    // The next save: the page hidden, as when the player switches apps.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
      Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const after = await until('the save to land', async () => {
      const l = await storedLevel(page);
      return l === level + 1 ? l : null;
    }, 15).catch(() => storedLevel(page));
    check(enforced && won === 'won' && told !== '' && idle && refusals > 0 && during === level &&
        after === level + 1,
        `a win (level ${level} → ${level + 1}) under a 1,000-byte quota (held: ${enforced}): ${refusals} write(s) ` +
        `refused, IndexedDB kept level ${during}, copies tried again: ${idle}, the player read "${told}"; ` +
        `quota restored, the next save put level ${after} in IndexedDB`);
  }],

  ['two tabs: one plays; the one that takes over starts from the newer progress', async ({page, base}) => {
    await page.reload({waitUntil: 'load'});
    const level = (await playable(page)).level;
    const other = await page.browser().newPage();
    try {
      await other.goto(base, {waitUntil: 'load'});

      const offer = await until('the second tab\'s offer', () => shown(other, 'elsewhere'), 10)
          .catch(() => '');
      const started = await other.evaluate(() => !!(window.Module && Module.calledRun));
      // The first tab wins a level meanwhile; the second takes over.
      const won = await probe(page, 'win');
      await until('the win to be saved', async () => !(await storage(page)).busy, 20);
      await other.click('#play-here');
      const taken = (await playable(other)).level;
      const firstOffer = await until('the first tab\'s offer', () => shown(page, 'elsewhere'), 10)
          .catch(() => '');
      // The second wins too; the first, behind, tries to save an older record.
      await probe(other, 'win');
      await until('the second\'s win to be saved', async () => !(await storage(other)).busy, 20);
      const stale = await probe(page, 'import ' + progressCode(1));
      await sleep(500);
      const kept = await storedLevel(other);
      // The first tab takes over again: a fresh start on the newest progress.
      await page.bringToFront();  // a tab in the back draws no frames: a click would wait
      await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#play-here')]);
      const back = (await playable(page)).level;
      const secondOffer = await until('the second tab\'s offer again', () => shown(other, 'elsewhere'), 10)
          .catch(() => '');
      check(/open in another tab/.test(offer) && !started && won === 'won' && taken === level + 1 &&
          firstOffer !== '' && kept === level + 2 && back === level + 2 && secondOffer !== '',
          `the second tab says "${offer}" and waits (game started: ${started}); after the first ` +
          `won level ${level} it takes over on level ${taken}; the first, told too, writes ` +
          `nothing (it tried "${stale}", IndexedDB kept level ${kept}); taken back, level ${back}`);
    } finally {
      await other.close();
    }
    // Back to the progress the later cases expect.
    await importProgress(page, 5);
  }],

  ['turned mid-level, the HUD is laid out as a fresh start in that shape', async ({page, client}) => {
    // A notch: on the top in portrait, on the left once turned (where the
    // browser can be told so).
    const notch = async (insets) => client.send('Emulation.setSafeAreaInsetsOverride', {insets})
        .then(() => true, () => false);
    // Read once it holds still (the screen's own appear animation done).
    const hud = async () => {
      let last = '';
      return until('the HUD to hold still', async () => {
        const now = await probe(page, 'hud');
        const still = now && now === last;
        last = now;
        if (!still) await sleep(400);
        return still ? now : '';
      }, 20);
    };
    await notch({top: 40});
    await page.reload({waitUntil: 'load'});
    await playable(page);
    const portrait = await hud();
    await page.setViewport({...PHONE, width: 844, height: 390});
    const notched = await notch({left: 40});
    await until('the canvas to follow', () => page.evaluate(() =>
      document.getElementById('canvas').clientWidth === 844), 10);
    await sleep(1000);
    const turned = await hud();
    await page.reload({waitUntil: 'load'});
    await playable(page);
    const fresh = await hud();
    await page.setViewport(PHONE);
    await notch({});
    check(turned === fresh && turned !== portrait,
        `portrait with a 40 px notch turned to 844×390 (notch told: ${notched}) lays the HUD ` +
        `out as a fresh start there` + (turned === fresh ? '' : `:\n${turned}  against\n${fresh}`));
  }],

  ['the console by touch: a field typed through the page\'s input; a destructive method asks first', async ({page, client}) => {
    await page.reload({waitUntil: 'load'});
    await playable(page);
    const height = await page.evaluate(() => document.getElementById('canvas').clientHeight);
    const tapAt = async (answer) => {
      const [x, y] = answer.split(' ').map(Number);
      await Promise.all([touch(client, 'touchStart', [{x, y: height - y, id: 1}]),
        touch(client, 'touchEnd', [])]);
    };
    await tapAt(await until('the DEV button', () => probe(page, 'button DEV'), 20));
    const field = await until('a field of the console', () => probe(page, 'field at'), 20);
    await tapAt(field);
    const focused = await until('the page\'s input to take the focus', () => page.evaluate(() =>
      document.activeElement && document.activeElement.id === 'tapfort-text'), 10).catch(() => false);
    const before = await probe(page, 'field');
    await client.send('Input.insertText', {text: '42'});  // as a phone's keyboard commits text
    const typed = await until('the text to arrive', async () => {
      const now = await probe(page, 'field');
      return now === before + '42' ? now : '';
    }, 10).catch(() => probe(page, 'field'));
    for (const type of ['keyDown', 'keyUp']) {
      await client.send('Input.dispatchKeyEvent',
          {type, key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8});
    }
    const deleted = await until('the deletion', async () => {
      const now = await probe(page, 'field');
      return now === before + '4' ? now : '';
    }, 10).catch(() => probe(page, 'field'));
    for (const type of ['keyDown', 'keyUp']) {
      await client.send('Input.dispatchKeyEvent',
          {type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
    }
    const let_go = await until('the input to let go', () => page.evaluate(() =>
      !document.activeElement || document.activeElement.id !== 'tapfort-text'), 10).catch(() => false);
    check(focused && typed === before + '42' && deleted === before + '4' && let_go &&
        (await probe(page, 'field')) === 'none',
        `a console field tapped focuses the page's input (${focused}); "42" typed there reads ` +
        `"${typed}" (was "${before}"), a Backspace "${deleted}"; Escape lets go (${let_go})`);

    // Skip To Next Level: the first tap only asks.
    const code = await probe(page, 'export');
    let at = '';
    for (let i = 0; i < 40; ++i) {
      at = await probe(page, 'button Skip To Next Level');
      // Into the middle of the form, clear of the bars above and below it.
      const y = at ? Number(at.split(' ')[1]) : -1;
      if (y > height * 0.3 && y < height * 0.7) break;
      // The game takes each wheel event as one notch (some 20 CSS px here);
      // they go to the canvas at once, as a mouse wheel would send them.
      const notches = at ? Math.min(20, Math.ceil(Math.abs(height / 2 - y) / 20)) : 20;
      await page.evaluate((n, dy) => {
        const canvas = document.getElementById('canvas');
        for (let k = 0; k < n; ++k) {
          canvas.dispatchEvent(new WheelEvent('wheel', {deltaY: dy, clientX: 195,
            clientY: canvas.clientHeight / 2, bubbles: true, cancelable: true}));
        }
      }, notches, y <= height * 0.3 ? 100 : -100);
      await sleep(400);
    }
    await tapAt(at);
    const asked = await until('the question', () => probe(page, 'button Count this level as won? Tap again'), 10)
        .then(() => true, () => false);
    const after = await probe(page, 'export');
    check(asked && after === code,
        `"Skip To Next Level" tapped once asks "Count this level as won? Tap again" (${asked}) ` +
        `and the progress stays (${after === code})`);
    await page.reload({waitUntil: 'load'});
  }],

  ['a phone on its side frames the board larger and shows every popup whole', async ({page}) => {
    // The largest grid of the levels (7 x 10, level 16) and the smallest (4 x 5, the tutorial's).
    const LARGEST = 15, SMALLEST = 0;
    const measured = [];
    const whole = (boxes, width, height) => boxes.every((b) =>
      b.x >= 0 && b.y >= 0 && b.x + b.w <= width && b.y + b.h <= height);
    const say = (boxes) => boxes.map((b) => `${b.name} ${b.x},${b.y} ${b.w}x${b.h}`).join('; ');
    const popup = async (name, act, width, height) => {
      await act();
      const boxes = (await stillPopups(page, name)).filter((b) => b.name === name);
      measured.push(say(boxes));
      return boxes.length === 1 && whole(boxes, width, height);
    };
    // On its side, then upright at two sizes (these must not lose what they had).
    for (const [width, height] of [[844, 390], [390, 844], [360, 800]]) {
      await page.setViewport({...PHONE, width, height});
      await page.reload({waitUntil: 'load'});
      await playable(page);
      const side = width > height;
      const fits = [];
      // The tutorial's card (music, sound and haptics on, the tutorial not
      // done), then the smallest grid in play.
      await importProgress(page, SMALLEST, 0, [], 8 | 16 | 32);
      fits.push(await popup('TutorialFrame1', async () => {}, width, height));
      await importProgress(page, SMALLEST, FIRST_TUTORIAL_SHOWN);
      const small = await columnPitch(page);
      // The largest: its goal card (up for a moment) and its first-time card as it starts.
      fits.push(await popup('GoalCard',
          () => probe(page, 'import ' + progressCode(LARGEST, FIRST_TUTORIAL_SHOWN)),
          width, height));
      fits.push(await popup('IntroCard', async () => {}, width, height));
      const large = await columnPitch(page);
      fits.push(await popup('GameoverWin', () => probe(page, 'win'), width, height));
      if (side) {
        for (const [name, act] of [['GameoverLose', () => probe(page, 'lose')],
          ['Pause', () => probe(page, 'open Pause')], ['Settings', () => probe(page, 'open Settings')]]) {
          await importProgress(page, LARGEST, FIRST_TUTORIAL_SHOWN);
          await playable(page);
          fits.push(await popup(name, act, width, height));
        }
      }
      // Upright the columns fill the width with about half a cell to spare
      // beside them (7 columns and 1.1 of margins); on its side a fingertip's 32.
      const least = side ? 32 : 0.99 * width / 8.1;
      check(large >= least && small >= least && fits.every((f) => f),
          `${width}×${height}: cells ${large.toFixed(1)} CSS px apart on the largest grid, ` +
          `${small.toFixed(1)} on the smallest (at least ${least.toFixed(1)}); every popup whole: ` +
          `${fits.every((f) => f)}\n       ${measured.join('\n       ')}`);
      measured.length = 0;
    }
    await page.setViewport(PHONE);
    await importProgress(page, 5);
  }],

  ['a new build is offered as an update, then runs alone', async ({page, site}) => {
    await until('the service worker to control the page',
        () => page.evaluate(() => !!navigator.serviceWorker.controller), 30);
    nextBuild(site);
    await page.reload({waitUntil: 'load'});
    const offered = await until('the update offer', () => page.evaluate(() =>
      !document.getElementById('update').hidden), 30).catch(() => false);
    check(offered, 'the page offers "reload to update"');
    if (!offered) return;
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#reload')]);
    const s = status(await until('the game', () => probe(page, 'status'), 60));
    const caches = await page.evaluate(() => caches.keys());
    check(s.level === 5 && caches.length === 1 && /-next$/.test(caches[0]),
        `after the update the game runs (level ${s.level}) from one cache (${caches})`);
  }],
];

async function main() {
  // A copy of the site, so the update case can change it.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-site-'));
  fs.cpSync(siteDir, site, {recursive: true});
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profiles = [];
  const launch = (extra) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tapfort-chromium-'));
    profiles.push(dir);
    return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true, args: chromiumArgs(dir, extra), defaultViewport: PHONE});
  };
  const problems = [];
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
      // The browser's word on a GL call it refused (a warning, once per kind).
      if (/GL_INVALID_|GL_OUT_OF_MEMORY|WebGL: [A-Z_]+:/.test(m.text())) problems.push(`GL error: ${m.text()}`);
      if (/high-water mark/.test(m.text())) console.log(`     ${m.text()}`);
      if (process.env.PHONE_DEBUG && /tapfort|warn|Progress|progress/.test(m.text())) console.log(`     console: ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    const client = await page.target().createCDPSession();
    await page.goto(base + '?seed=1', {waitUntil: 'load'});
    const only = process.env.PHONE_CASES ? new RegExp(process.env.PHONE_CASES) : null;
    for (const [name, run] of CASES) {
      if (only && !only.test(name)) continue;
      const started = Date.now();
      try {
        await run({page, client, base, site});
      } catch (e) {
        check(false, `${name}: ${e.message}`);
      }
      console.log(`     (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    }
    console.log(`     WebAssembly memory at the end: ${(Number(await probe(page, 'heap')) / 1048576).toFixed(0)} MiB`);
  } finally {
    await browser.close();
  }

  // The first visit on a plain static server (scripts/web's): every file is
  // fetched once, page and offline copy together, and sent compressed.
  {
    const answers = [];
    const logged = await serve(siteDir, 0, '127.0.0.1', (name, code, bytes, encoding) =>
      answers.push({name, code, bytes, encoding}));
    const first = await launch();
    try {
      const page = await first.newPage();
      await page.goto(`http://127.0.0.1:${logged.address().port}/`, {waitUntil: 'load'});
      await until('the game', () => probe(page, 'status'), 60);
      const copied = await until('the offline copy', () => page.evaluate(async () => {
        if (!navigator.serviceWorker.controller) return 0;
        const keys = await caches.keys();
        return keys.length === 1 ? (await (await caches.open(keys[0])).keys()).length : 0;
      }), 30).catch(() => 0);
      await sleep(500);
      const fetched = {};
      for (const a of answers) if (a.code === 200) fetched[a.name] = (fetched[a.name] || 0) + 1;
      const twice = Object.keys(fetched).filter((n) => fetched[n] > 1);
      const bytes = answers.reduce((sum, a) => sum + a.bytes, 0);
      const big = answers.filter((a) => /\.(wasm|data|js)$/.test(a.name) && a.name !== '/sw.js');
      const plain = big.filter((a) => a.encoding === '').map((a) => a.name);
      const sizes = big.map((a) => `${a.name.slice(1)} ${a.bytes} (${a.encoding || 'plain'})`).join(', ');
      const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
      const kept = (/const FILES = \[([^\]]*)\]/.exec(worker) || ['', ''])[1].split(',').length;
      check(copied === kept && twice.length === 0 && big.length === 3 && plain.length === 0,
          `first visit: ${answers.length} requests, ${bytes.toLocaleString('en')} bytes on the ` +
          `wire, ${Object.keys(fetched).length} files each fetched once` +
          (twice.length ? ` but ${twice.join(', ')} more` : '') + `; ${copied} of ${kept} kept offline; ${sizes}`);
    } finally {
      await first.close();
      logged.close();
    }
  }

  const bare = await launch(['--disable-webgl2']);
  try {
    const page = await bare.newPage();
    await page.goto(base, {waitUntil: 'load'});
    const message = await page.evaluate(() => {
      const m = document.getElementById('message');
      return m.hidden ? '' : m.textContent;
    });
    check(/WebGL2/.test(message), `without WebGL2 the page says: "${message}"`);
  } finally {
    await bare.close();
    server.close();
    for (const dir of [...profiles, site]) fs.rmSync(dir, {recursive: true, force: true});
  }
  check(problems.length === 0, `the page's console shows no error${
    problems.length ? ':\n  ' + problems.join('\n  ') : ''}`);
  const failures = failureCount();
  if (failures) {
    console.log(`${failures} phone check(s) failed`);
    process.exit(1);
  }
  console.log('phone test passed');
}

main().catch((e) => {
  console.error(`phone test: ${e.stack || e}`);
  process.exit(1);
});
