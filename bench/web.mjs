// Benchmarks of the browser lesson in headless Chromium; prints figures, asserts nothing.
//   size:   the folder's files, raw and gzipped
//   load:   navigation to the first complete frame (the page's own 'lesson-first-frame' mark),
//           a fresh browser context each run, no service worker
//   task:   main-thread task time per move of a DE drag with everything shown (and of the same
//           drag writing the memo over it), one move per
//           display frame, the pointer sent through the DevTools Input domain: the Performance
//           domain's TaskDuration (script, style, layout, paint, commit, canvas work), less the
//           same round's loop of moves with nothing held. Beside it, in the same rounds, two
//           references: a bare canvas page that clears and strokes one line per move
//           (bench/web/bare.html), and JSXGraph's figure of the same construction with its SVG
//           and its canvas renderer (bench/web/jsxgraph.html, the library pinned there).
//   where:  the lesson's and the bare page's main thread per move by trace event, self time
//   frames: under Emulation.setCPUThrottlingRate 4 and 6, a 300-move DE drag at 60 moves a
//           second: the share of requestAnimationFrame intervals over 20 ms, lesson and bare page
// Usage: node bench/web.mjs SITE [--runs N] [--moves N] [--rounds N] [--drop-runs N]
//   (bench/web needs `npm ci` once; scripts/bench.sh does it)
import { readdirSync, readFileSync, statSync, existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { selfTimes, serveBench } from './web_common.mjs';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const site = resolve(args[0] ?? 'build-web/site');
const references = new URL('web/', import.meta.url).pathname;
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : fallback; };
const runs = option('--runs', 15);
const moves = option('--moves', 200);
const rounds = option('--rounds', 5);
const dropRuns = option('--drop-runs', 2);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const fmt = (x, d = 2) => x.toFixed(d);
const spread = (xs, d = 2) => `${fmt(Math.min(...xs), d)}–${fmt(Math.max(...xs), d)}`;
const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));

if (!existsSync(join(references, 'node_modules/jsxgraph'))) {
  console.error(`bench: ${references}node_modules is missing; run npm ci there`);
  process.exit(1);
}

// size
const sizes = { all: [0, 0], fonts: [0, 0] };
console.log('== size of the folder', site);
const sizeLine = (name, raw, z, note = '') =>
  console.log(`  ${name.padEnd(36)} ${fmt(raw / 1024, 1).padStart(7)} KiB   gzip ${fmt(z / 1024, 1).padStart(6)} KiB${note}`);
for (const f of readdirSync(site).sort()) {
  const path = join(site, f);
  if (!statSync(path).isFile()) continue;
  const data = readFileSync(path);
  const z = gzipSync(data, { level: 9 }).length;
  for (const k of f.endsWith('.woff2') ? ['all', 'fonts'] : ['all']) {
    sizes[k][0] += data.length;
    sizes[k][1] += z;
  }
  sizeLine(f, data.length, z);
}
sizeLine('all', ...sizes.all);
sizeLine('all but the fonts', sizes.all[0] - sizes.fonts[0], sizes.all[1] - sizes.fonts[1], '   (goals 300 and 120)');

const { server, origin } = await serveBench(site);

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

// Each page of the comparison: where it is, how it is made ready, and where its drag is taken,
// in lesson pixels of the board.
const lessonControls = ['segmentButton', 'wholeLengthsBox', 'partLengthsBox', 'constructFButton', 'constructGButton',
                        'hint1Button', 'hint2Button', 'hint3Button'];
const kinds = {
  lesson: {
    url: `${origin}/index.html`,
    ready: () => Number(document.getElementById('stage').dataset.frames) > 0,
    async setUp(page, at) {
      for (const id of lessonControls) await page.click(`#${id}`);
      for (const [from, to] of [[[260, 520], [620, 300]], [[150, 520], [560, 250]]]) { // both copies lifted aside
        const [x0, y0] = await at(...from), [x1, y1] = await at(...to);
        await page.mouse.move(x0, y0); await page.mouse.down(); await page.mouse.move(x1, y1, { steps: 4 }); await page.mouse.up();
      }
    },
  },
  // The same drag writing the memo, over the figure with everything shown.
  'lesson, memo': {
    url: `${origin}/index.html`,
    ready: () => Number(document.getElementById('stage').dataset.frames) > 0,
    async setUp(page, at) {
      await kinds.lesson.setUp(page, at);
      await page.click('#memoButton');
    },
  },
  bare: { url: `${origin}/bench/bare.html`, ready: () => document.body.dataset.ready === '1', async setUp() {} },
  'JSXGraph svg': { url: `${origin}/bench/jsxgraph.html?svg`, ready: () => document.body.dataset.ready === '1', async setUp() {} },
  'JSXGraph canvas': { url: `${origin}/bench/jsxgraph.html?canvas`, ready: () => document.body.dataset.ready === '1', async setUp() {} },
};

async function open(kind, ratio) {
  const context = await browser.newContext({ viewport: { width: 1036, height: 700 }, deviceScaleFactor: ratio,
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`bench: ${kind}: ${e}`));
  await page.goto(kinds[kind].url);
  await page.waitForFunction(kinds[kind].ready);
  const at = (x, y) => page.evaluate(([x, y]) => {
    const board = document.getElementById('board'), r = board.getBoundingClientRect();
    return [r.left + board.clientLeft + x, r.top + board.clientTop + y];
  }, [x, y]);
  await kinds[kind].setUp(page, at);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  let buttons = 0;
  // The pointer through the DevTools Input domain, as a user's browser gets it.
  const input = (type, x, y) => cdp.send('Input.dispatchMouseEvent',
                                         { type, x, y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left',
                                           buttons, clickCount: type === 'mouseMoved' ? 0 : 1 });
  const [x, y] = await at(467, 442);
  const p = {
    kind, page, context, cdp, x, y,
    move: (x, y) => input('mouseMoved', x, y),
    down: (x, y) => { buttons = 1; return input('mousePressed', x, y); },
    up: (x, y) => { buttons = 0; return input('mouseReleased', x, y); },
    frame: () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))),
    metrics: async () => {
      const m = (await cdp.send('Performance.getMetrics')).metrics;
      const get = (name) => m.find((e) => e.name === name).value * 1000;
      return { task: get('TaskDuration'), script: get('ScriptDuration') };
    },
  };
  await p.move(x, y);
  await p.frame();
  return p;
}

// Up and down over 120 lesson pixels, two a move.
const wave = (i) => { const phase = i % 60; return 2 * (phase < 30 ? phase : 60 - phase); };

// Per move: moves up and down, a display frame each.
async function loop(p, n) {
  const before = await p.metrics();
  for (let i = 0; i < n; ++i) {
    await p.move(p.x, p.y + wave(i));
    await p.frame();
  }
  const after = await p.metrics();
  return { task: (after.task - before.task) / n, script: (after.script - before.script) / n };
}

async function held(p, body) {
  await p.move(p.x, p.y);
  await p.down(p.x, p.y);
  const result = await body();
  await p.move(p.x, p.y); // back where the next drag takes it
  await p.up(p.x, p.y);
  await p.frame();
  return result;
}

const net = (drag, idle) => ({ task: drag.task - idle.task, script: drag.script - idle.script });

// Main-thread self time by trace event name over a drag of n moves, per move, the largest first.
async function whereTimeGoes(p, n) {
  const events = [];
  p.cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
  const done = new Promise((r) => p.cdp.once('Tracing.tracingComplete', r));
  await held(p, async () => {
    await p.cdp.send('Tracing.start', {
      transferMode: 'ReportEvents',
      traceConfig: { includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc',
                                          'toplevel', 'v8.execute'] },
    });
    for (let i = 0; i < n; ++i) {
      await p.move(p.x, p.y + wave(i));
      await p.frame();
    }
    await p.cdp.send('Tracing.end');
    await done;
  });
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
                           events.some((f) => f.pid === e.pid && f.name === 'FireAnimationFrame'));
  const { self } = selfTimes(events.filter((e) => e.pid === main.pid && e.tid === main.tid));
  return [...self.entries()].map(([name, us]) => [name, us / 1000 / n]).filter(([, ms]) => ms >= 0.005)
    .sort((a, b) => b[1] - a[1]);
}

// The share of display frames later than 20 ms while n moves come at 60 a second, the main
// thread slowed rate times.
async function dropped(p, rate, n = 300) {
  await p.cdp.send('Emulation.setCPUThrottlingRate', { rate });
  try {
    return await held(p, async () => {
      await p.page.evaluate(() => {
        const times = window.benchFrames = [];
        const tick = (t) => { times.push(t); if (!window.benchFramesStop) requestAnimationFrame(tick); };
        window.benchFramesStop = false;
        requestAnimationFrame(tick);
      });
      const start = performance.now(), sent = [];
      for (let i = 0; i < n; ++i) {
        await sleep(start + i * 1000 / 60 - performance.now());
        sent.push(p.move(p.x, p.y + wave(i)));
      }
      await Promise.all(sent);
      const times = await p.page.evaluate(() => { window.benchFramesStop = true; return window.benchFrames; });
      const intervals = times.slice(1).map((t, i) => t - times[i]);
      return { share: intervals.filter((d) => d > 20).length / intervals.length, fps: 1000 * intervals.length / (times.at(-1) - times[0]) };
    });
  } finally {
    await p.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
}

try {
  console.log(`\n== load to first complete frame (${runs} runs, fresh context each, no service worker)`);
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1036, height: 700 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(kinds.lesson.url);
    await page.waitForFunction(() => performance.getEntriesByName('lesson-first-frame').length > 0);
    loads.push(await page.evaluate(() => performance.getEntriesByName('lesson-first-frame')[0].startTime));
    await context.close();
  }
  console.log(`  median ${fmt(median(loads), 1)} ms, min ${fmt(Math.min(...loads), 1)}, max ${fmt(Math.max(...loads), 1)}   (goal 300 ms)`);

  for (const ratio of [1, 2]) {
    const pages = [];
    for (const kind of Object.keys(kinds)) pages.push(await open(kind, ratio));
    const [lesson, , bare] = pages;
    const framesBefore = await lesson.page.evaluate(() => window.lessonModule.framesPainted());
    // Rounds interleaved: each page's drag less its idle loop of the same round, so that a slow
    // spell of the machine falls on both sides of the difference.
    const nets = new Map(pages.map((p) => [p.kind, []]));
    for (let r = 0; r < rounds; ++r)
      for (const p of pages) {
        const idle = await loop(p, moves);
        nets.get(p.kind).push(net(await held(p, () => loop(p, moves)), idle));
      }
    const frames = await lesson.page.evaluate(() => window.lessonModule.framesPainted()) - framesBefore;
    const stats = await lesson.page.evaluate(() => window.lessonModule.paintStats());
    console.log(`\n== drag DE with everything shown, device pixel ratio ${ratio}: main-thread time per move, ` +
                `less the idle loop (${rounds} rounds of ${moves} moves, interleaved; the lesson painted ${frames} frames, ` +
                `${stats.underlayBuilds} underlays, ${stats.overlayBuilds} overlays, ${stats.shapesAbove} shapes between them in the last)`);
    for (const [kind, xs] of nets) {
      const task = xs.map((m) => m.task), script = xs.map((m) => m.script);
      console.log(`  ${kind.padEnd(16)} task ${fmt(median(task), 3)} ms (rounds ${spread(task, 3)})   ` +
                  `script ${fmt(median(script), 3)} ms (${spread(script, 3)})`);
    }
    const ratios = (kind) => nets.get('lesson').map((m, r) => m.task / nets.get(kind)[r].task);
    const tasks = (kind) => nets.get(kind).map((m) => m.task);
    // A round whose bare drag comes out at or below its idle loop makes the rounds' ratios noise.
    const noise = tasks('bare').some((t) => t <= 0) ? '; a bare round at or below its idle loop: noise' : '';
    console.log(`  lesson / bare    ${fmt(median(ratios('bare')))}× (rounds ${spread(ratios('bare'))}; ` +
                `of the medians ${fmt(median(tasks('lesson')) / median(tasks('bare')))}×${noise})   (goal ≤ 1.5)`);
    const memoRatios = nets.get('lesson, memo').map((m, r) => m.task / nets.get('bare')[r].task);
    console.log(`  lesson, memo / bare ${fmt(median(memoRatios))}× (rounds ${spread(memoRatios)})`);
    for (const kind of ['JSXGraph svg', 'JSXGraph canvas'])
      console.log(`  lesson / ${kind.padEnd(15)} ${fmt(median(ratios(kind)))}× (rounds ${spread(ratios(kind))})`);

    for (const p of [lesson, bare]) {
      const where = await whereTimeGoes(p, moves);
      const total = where.reduce((s, [, ms]) => s + ms, 0);
      console.log(`  where the ${p.kind}'s main thread goes, self time per move, ${fmt(total, 3)} ms in all: ` +
                  where.slice(0, 8).map(([name, ms]) => `${name} ${fmt(ms, 3)}`).join(', '));
    }

    console.log(`  dropped frames, 300 moves at 60 a second (rAF intervals over 20 ms; ${dropRuns} runs each):`);
    for (const rate of [4, 6]) {
      const shares = new Map([[lesson, []], [bare, []]]);
      for (let r = 0; r < dropRuns; ++r)
        for (const p of [lesson, bare]) shares.get(p).push(await dropped(p, rate));
      const say = (xs) => `${xs.map((x) => `${fmt(100 * x.share, 1)} %`).join(', ')} (${xs.map((x) => fmt(x.fps, 0)).join(', ')} frames a second)`;
      console.log(`    CPU throttled ${rate}×: lesson ${say(shares.get(lesson))}   bare ${say(shares.get(bare))}` +
                  (rate === 4 ? '   (goal ≤ 2 %)' : ''));
    }
    for (const p of pages) await p.context.close();
  }
} finally {
  await browser.close();
  server.close();
}
