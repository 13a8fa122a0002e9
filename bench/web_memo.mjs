// The browser lesson's long memo against new sizes, in headless Chromium; prints figures, asserts
// nothing. What a resize, full screen (the page grown to the screen) and a change of screen (the
// device pixel ratio from 1 to 2) cost with the memo empty, then again after many pen-down
// moves: main-thread task time (the DevTools Performance domain's TaskDuration) and wall time
// from the change to the first frame painted at the new size, medians of the rounds. The
// longest main-thread task (PerformanceObserver, tasks over 50 ms) tells whether the page kept
// answering. The moves come as pointer events dispatched on the board, in strokes of 400, a
// frame after each.
// Usage: node bench/web_memo.mjs SITE [--moves N] [--rounds N]
import { resolve } from 'node:path';
import { launch, serve } from '../tests/web/lib.mjs';
import { writeLongMemo } from './web_common.mjs';

const args = process.argv.slice(2);
const site = resolve(args[0] ?? 'build-web/site');
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : fallback; };
const moves = option('--moves', 300000);
const rounds = option('--rounds', 5);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const fmt = (x, d = 1) => x.toFixed(d);

const server = await serve(site);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1036, height: 700 }, screen: { width: 1920, height: 1080 },
                                             serviceWorkers: 'block' });
  await context.addInitScript(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longestTask = Math.max(window.longestTask, e.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  const page = await context.newPage();
  await page.goto(`${server.url}index.html`);
  await page.waitForFunction(() => Number(document.getElementById('stage').dataset.frames) > 0);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskTime = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value * 1000;
  await page.click('#memoButton');

  // From the change to the first frame painted with the board's backing store at `width` pixels.
  const toFrame = async (change, width) => {
    const frames = await page.evaluate(() => window.lessonModule.framesPainted());
    const task0 = await taskTime();
    const wall0 = performance.now();
    await change();
    await page.waitForFunction(([frames, width]) => window.lessonModule.framesPainted() > frames &&
                                 document.getElementById('board').width === width, [frames, width], { polling: 'raf' });
    return { task: await taskTime() - task0, wall: performance.now() - wall0 };
  };
  // The board's backing store in a page of that size, as the lesson lays it out.
  const boardWidth = (width, height, ratio = 1) => Math.round(813 * Math.min(width / 1036, height / 700) * ratio);
  const viewport = (width, height) => () => page.setViewportSize({ width, height });
  // DevTools' ratio reaches the page with no event (no resize, no media query change, unlike a
  // window taken to another screen): the resize a browser sends then is sent by hand.
  const ratio = (deviceScaleFactor) => async () => {
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1036, height: 700, deviceScaleFactor, mobile: false });
    await page.evaluate(() => dispatchEvent(new Event('resize')));
  };
  // There and back; each way's figures averaged.
  const actions = [
    ['resize 1 -> 1.5 x designed and back', [[viewport(1554, 1050), boardWidth(1554, 1050)], [viewport(1036, 700), 813]]],
    ['full screen (1920 x 1080) and back', [[viewport(1920, 1080), boardWidth(1920, 1080)], [viewport(1036, 700), 813]]],
    ['device pixel ratio 1 -> 2 and back', [[ratio(2), boardWidth(1036, 700, 2)], [ratio(1), 813]]],
  ];
  const measure = async () => {
    const out = [];
    for (const [, steps] of actions) {
      const task = [], wall = [];
      for (let r = 0; r < rounds; ++r) {
        let t = 0, w = 0;
        for (const [change, width] of steps) {
          const c = await toFrame(change, width);
          t += c.task / steps.length;
          w += c.wall / steps.length;
        }
        task.push(t);
        wall.push(w);
      }
      out.push({ task: median(task), wall: median(wall) });
    }
    return out;
  };

  const start = await measure();
  const startTask = await page.evaluate(() => { const t = window.longestTask; window.longestTask = 0; return t; });

  const drawStart = performance.now();
  await writeLongMemo(page, moves);
  const drawSeconds = (performance.now() - drawStart) / 1000;
  const drawTask = await page.evaluate(() => { const t = window.longestTask; window.longestTask = 0; return t; });
  const memo = await page.evaluate(() => window.lessonModule.memoStats?.() ?? { historyBytes: NaN, baseScale: NaN });

  const after = await measure();
  const afterTask = await page.evaluate(() => window.longestTask);

  console.log(`== a long memo in headless Chromium: ${moves} pen-down moves, ${rounds} rounds`);
  console.log(`  drawing took ${fmt(drawSeconds)} s; the memo's history ${fmt(memo.historyBytes / 2 ** 20, 2)} MiB ` +
              `(its base at ${fmt(memo.baseScale, 3)} device pixels per board pixel)   goal <= 16 MB: ` +
              `${memo.historyBytes <= 16e6 ? 'met' : 'NOT met'}`);
  console.log(`  ${'to the first frame (task / wall ms)'.padEnd(40)} ${'empty memo'.padStart(17)} ` +
              `${'after the moves'.padStart(17)} ${'task ratio'.padStart(11)}  goal <= 2x`);
  actions.forEach(([name], i) => {
    const k = after[i].task / start[i].task;
    console.log(`  ${name.padEnd(40)} ${fmt(start[i].task).padStart(7)} / ${fmt(start[i].wall).padStart(7)} ` +
                `${fmt(after[i].task).padStart(7)} / ${fmt(after[i].wall).padStart(7)} ${fmt(k, 2).padStart(10)}x  ${k <= 2 ? 'met' : 'NOT met'}`);
  });
  const longest = Math.max(startTask, drawTask, afterTask);
  console.log(`  longest main-thread task ${fmt(longest)} ms (empty memo ${fmt(startTask)}, drawing ${fmt(drawTask)}, ` +
              `after ${fmt(afterTask)}; 0: none over 50 ms)   goal <= 100 ms: ${longest <= 100 ? 'met' : 'NOT met'}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
