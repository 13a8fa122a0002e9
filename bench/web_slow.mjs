// The browser lesson on a slow device, in headless Chromium; prints figures, asserts nothing.
// The main thread slowed 4 and 6 times (Emulation.setCPUThrottlingRate), at device pixel ratio 1
// and 2, with everything of the figure shown, as bench/web.mjs does for the DE drag:
//   memo:    a stroke of 300 moves at 60 and at 120 moves a second with each pen, early in the
//            memo and after a long one, against a bare canvas that strokes a segment a move
//   copies:  each copy lifted aside, then one dragged about the board
//   DE:      dragged with the memo full of strokes and both copies aside
//   frames:  the share of requestAnimationFrame intervals over 20 ms; beside it the longest
//            interval and the longest wait of a move before its handler ran (the event's time
//            stamp to its dispatch)
//   resize:  the window 1.5 times larger and back, the ratio 1 to 2 and back: from the change
//            to the first frame at the new size, and the longest main-thread task
//   load:    the first frame with the offline copy warm (the worker in control, a second
//            visit), and the first click's wait and time to its paint (Event Timing)
//   where:   main-thread self time by trace event, and each thread's total, unthrottled
// Usage: node bench/web_slow.mjs SITE [--long N] [--rates 4,6] [--ratios 1,2] [--only memo,copies,de,resize,load]
import { resolve } from 'node:path';
import { launch } from '../tests/web/lib.mjs';
import { selfTimes, serveBench, writeLongMemo } from './web_common.mjs';

const args = process.argv.slice(2);
const site = resolve(args[0] ?? 'build-web/site');
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const longMoves = Number(option('--long', 30000));
const rates = option('--rates', '4,6').split(',').map(Number);
const ratios = option('--ratios', '1,2').split(',').map(Number);
const only = option('--only', 'memo,copies,de,resize,load').split(',');

const fmt = (x, d = 1) => x.toFixed(d);
const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

const { server, origin } = await serveBench(site);
const browser = await launch();

const lessonControls = ['segmentButton', 'wholeLengthsBox', 'partLengthsBox', 'constructFButton', 'constructGButton',
                        'hint1Button', 'hint2Button', 'hint3Button'];
// Where each copy is taken and where it is put aside, in lesson pixels of the board.
const lifts = [[[260, 520], [620, 300]], [[150, 520], [560, 250]]];

// Every move's wait before its handler, and the display frames, kept by the page.
const watch = () => {
  window.benchWaits = [];
  addEventListener('pointermove', (e) => window.benchWaits.push(performance.now() - e.timeStamp), true);
  window.longestTask = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.longestTask = Math.max(window.longestTask, e.duration);
  }).observe({ type: 'longtask', buffered: true });
};

async function open(url, ratio, { viewport = { width: 1036, height: 700 } } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, serviceWorkers: 'block',
                                             screen: { width: 1920, height: 1080 } });
  await context.addInitScript(watch);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error(`bench: ${e}`));
  await page.goto(url);
  await page.waitForFunction(() => Number(document.getElementById('stage')?.dataset.frames) > 0 ||
                             document.body.dataset.ready === '1');
  const cdp = await context.newCDPSession(page);
  let buttons = 0;
  const input = (type, x, y) => cdp.send('Input.dispatchMouseEvent',
                                         { type, x, y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left',
                                           buttons, clickCount: type === 'mouseMoved' ? 0 : 1 });
  const at = (x, y) => page.evaluate(([x, y]) => {
    const board = document.getElementById('board'), r = board.getBoundingClientRect();
    const k = r.width / 813;
    return [r.left + board.clientLeft + x * k, r.top + board.clientTop + y * k];
  }, [x, y]);
  return {
    page, context, cdp, at,
    move: async (x, y) => input('mouseMoved', ...(await at(x, y))),
    down: async (x, y) => { buttons = 1; return input('mousePressed', ...(await at(x, y))); },
    up: async (x, y) => { buttons = 0; return input('mouseReleased', ...(await at(x, y))); },
    frame: () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))),
  };
}

// A drag of n moves along path(i), at perSecond moves a second, the main thread slowed rate
// times: frames later than 20 ms, the longest frame, the longest wait of a move.
async function drag(p, rate, path, { n = 300, perSecond = 60, press = true } = {}) {
  // Board positions turned to the page's once, so that each move costs the sender nothing.
  const points = [];
  for (let i = 0; i <= n; ++i) points.push(await p.at(...path(i)));
  const send = (type, [x, y], buttons) => p.cdp.send('Input.dispatchMouseEvent',
    { type, x, y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left', buttons, clickCount: type === 'mouseMoved' ? 0 : 1 });
  await send('mouseMoved', points[0], 0);
  if (press) await send('mousePressed', points[0], 1);
  await p.frame();
  await p.cdp.send('Emulation.setCPUThrottlingRate', { rate });
  try {
    await p.page.evaluate(() => {
      const times = window.benchFrames = [];
      const tick = (t) => { times.push(t); if (!window.benchFramesStop) requestAnimationFrame(tick); };
      window.benchFramesStop = false;
      window.benchWaits = [];
      window.longestTask = 0;
      requestAnimationFrame(tick);
    });
    const start = performance.now(), sent = [];
    for (let i = 1; i <= n; ++i) {
      await sleep(start + i * 1000 / perSecond - performance.now());
      sent.push(send('mouseMoved', points[i], press ? 1 : 0));
    }
    await Promise.all(sent);
    await p.frame();
    const { times, waits, longTask } = await p.page.evaluate(() => {
      window.benchFramesStop = true;
      return { times: window.benchFrames, waits: window.benchWaits, longTask: window.longestTask };
    });
    const intervals = times.slice(1).map((t, i) => t - times[i]);
    return { share: intervals.filter((d) => d > 20).length / intervals.length, longest: Math.max(...intervals),
             wait: waits.length ? Math.max(...waits) : NaN, waitMedian: waits.length ? median(waits) : NaN,
             handled: waits.length, longTask };
  } finally {
    await p.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    if (press) await send('mouseReleased', points[n], 0);
    await p.frame();
  }
}

const say = (r) => `${fmt(100 * r.share).padStart(5)} % over 20 ms, longest ${fmt(r.longest, 0).padStart(4)} ms, ` +
                   `move waits ${fmt(r.waitMedian).padStart(5)} / ${fmt(r.wait, 0).padStart(4)} ms (median / longest)` +
                   `${r.longTask ? `, a task of ${fmt(r.longTask, 0)} ms` : ''}`;
const verdict = (rate, r) => rate === 4 ? (r.share <= 0.02 ? '   met' : '   NOT met') : '';

// The whole figure shown and the copies lifted aside (or not).
async function setUp(p, { lift = true } = {}) {
  for (const id of lessonControls) await p.page.click(`#${id}`);
  if (lift)
    for (const [from, to] of lifts) {
      await p.down(...from);
      for (let k = 1; k <= 4; ++k) await p.move(from[0] + (to[0] - from[0]) * k / 4, from[1] + (to[1] - from[1]) * k / 4);
      await p.up(...to);
    }
  await p.frame();
}


// A stroke over the board's middle: a figure of eight, two lesson pixels a move or so.
const eight = (i) => [400 + 180 * Math.sin(i / 48), 320 + 110 * Math.sin(i / 24)];
// DE up and down over 120 lesson pixels, two a move, as bench/web.mjs drags it.
const wave = (i) => { const phase = i % 60; return [467, 442 + 2 * (phase < 30 ? phase : 60 - phase)]; };
// A copy, taken where it is lifted, carried round a circle about the board and back.
const about = ([x, y]) => (i) => [x + 150 * Math.sin(i / 30), y - 150 + 150 * Math.cos(i / 30)];
const line = (from, to, n = 300) => (i) => [from[0] + (to[0] - from[0]) * i / n, from[1] + (to[1] - from[1]) * i / n];

// Main-thread self time by trace event name per move, and every thread's busy time, over a drag.
async function where(p, path, n = 300, press = true) {
  const events = [];
  const collect = (d) => events.push(...d.value);
  p.cdp.on('Tracing.dataCollected', collect);
  const done = new Promise((r) => p.cdp.once('Tracing.tracingComplete', r));
  await p.cdp.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: { includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc', 'gpu',
                                        'viz', 'toplevel', 'v8.execute', 'disabled-by-default-devtools.timeline.frame'] },
  });
  await drag(p, 1, path, { n, press });
  await p.cdp.send('Tracing.end');
  await done;
  p.cdp.off('Tracing.dataCollected', collect);
  const names = new Map(events.filter((e) => e.name === 'thread_name').map((e) => [`${e.pid}/${e.tid}`, e.args.name]));
  const mainPid = events.find((e) => e.name === 'FireAnimationFrame')?.pid;
  const threads = new Map(), selfTime = new Map();
  for (const key of new Set(events.filter((e) => e.ph === 'X' || e.ph === 'B').map((e) => `${e.pid}/${e.tid}`))) {
    const { self, busy } = selfTimes(events.filter((e) => `${e.pid}/${e.tid}` === key));
    const name = `${names.get(key) ?? key}${key.startsWith(`${mainPid}/`) ? '' : ' (other process)'}`;
    threads.set(name, (threads.get(name) ?? 0) + busy);
    if (names.get(key) === 'CrRendererMain' && key.startsWith(`${mainPid}/`)) for (const [k, v] of self) selfTime.set(k, v);
  }
  const top = (m, k) => [...m.entries()].map(([a, us]) => [a, us / 1000 / n]).filter(([, ms]) => ms >= 0.005)
    .sort((a, b) => b[1] - a[1]).slice(0, k).map(([a, ms]) => `${a} ${fmt(ms, 3)}`).join(', ');
  return `main thread: ${top(selfTime, 9)}\n      threads: ${top(threads, 7)}`;
}

try {
  for (const ratio of ratios) {
    if (only.includes('memo')) {
      console.log(`\n== a memo stroke, 300 moves, device pixel ratio ${ratio} (thin pens 0-3, thick 4-7; 3 and 7 erase)`);
      const bare = await open(`${origin}/bench/bare.html?pen`, ratio);
      const lesson = await open(`${origin}/index.html`, ratio);
      await setUp(lesson);
      await lesson.page.click('#memoButton');
      for (const phase of ['early', 'late']) {
        if (phase === 'late') {
          const t0 = performance.now();
          await writeLongMemo(lesson.page, longMoves);
          const m = await lesson.page.evaluate(() => window.lessonModule.memoStats());
          console.log(`  after a memo of ${longMoves} moves (written in ${fmt((performance.now() - t0) / 1000)} s; ` +
                      `history ${fmt(m.historyBytes / 2 ** 20, 2)} MiB):`);
        }
        for (const rate of rates)
          for (const perSecond of [60, 120]) {
            const floor = await drag(bare, rate, eight, { perSecond });
            console.log(`  ${phase} ${rate}× ${perSecond}/s  bare pen      ${say(floor)}`);
            for (let pen = 0; pen < 8; ++pen) {
              await lesson.page.click(`#penOptions${pen}`);
              const r = await drag(lesson, rate, eight, { perSecond });
              console.log(`  ${phase} ${rate}× ${perSecond}/s  lesson pen ${pen}  ${say(r)}${verdict(rate, r)}`);
            }
          }
        await lesson.page.click('#penOptions4');
        console.log(`    where, unthrottled, 60/s, pen 4 (${phase}):\n      lesson ${await where(lesson, eight)}` +
                    `\n      bare   ${await where(bare, eight)}`);
      }
      await lesson.context.close();
      await bare.context.close();
    }

    if (only.includes('copies') || only.includes('de')) {
      console.log(`\n== copies and DE, device pixel ratio ${ratio}`);
      const bare = await open(`${origin}/bench/bare.html`, ratio);
      for (const rate of rates) {
        const floor = await drag(bare, rate, wave);
        console.log(`  ${rate}×  bare drag                         ${say(floor)}`);
        if (only.includes('copies')) {
          const lesson = await open(`${origin}/index.html`, ratio);
          await setUp(lesson, { lift: false });
          for (const [k, [from, to]] of lifts.entries()) {
            const r = await drag(lesson, rate, line(from, to));
            console.log(`  ${rate}×  copy ${k + 1} lifted aside               ${say(r)}${verdict(rate, r)}`);
          }
          const r = await drag(lesson, rate, about(lifts[0][0]));
          console.log(`  ${rate}×  copy 1 dragged about the board     ${say(r)}${verdict(rate, r)}`);
          if (rate === rates[0])
            console.log(`    where, unthrottled, copy 1 about:\n      lesson ${await where(lesson, about(lifts[0][0]))}` +
                        `\n      bare   ${await where(bare, wave)}`);
          await lesson.context.close();
        }
        if (only.includes('de')) {
          const lesson = await open(`${origin}/index.html`, ratio);
          await setUp(lesson);
          const empty = await drag(lesson, rate, wave);
          console.log(`  ${rate}×  DE, memo empty                     ${say(empty)}${verdict(rate, empty)}`);
          await lesson.page.click('#memoButton');
          await writeLongMemo(lesson.page, longMoves);
          await lesson.page.click('#memoButton');
          const full = await drag(lesson, rate, wave);
          console.log(`  ${rate}×  DE, memo of ${longMoves} moves, copies aside ${say(full)}${verdict(rate, full)}`);
          if (rate === rates[0])
            console.log(`    where, unthrottled, DE over the full memo:\n      lesson ${await where(lesson, wave)}`);
          await lesson.context.close();
        }
      }
      await bare.context.close();
    }
  }

  if (only.includes('resize')) {
    console.log(`\n== a new size mid-lesson (everything shown, copies aside, a memo of ${longMoves} moves): ` +
                'from the change to the first frame at the new size, and the longest task');
    for (const rate of rates) {
      for (const kind of ['bare', 'lesson']) {
        const p = await open(kind === 'bare' ? `${origin}/bench/bare.html` : `${origin}/index.html`, 1);
        if (kind === 'lesson') {
          await setUp(p);
          await p.page.click('#memoButton');
          await writeLongMemo(p.page, longMoves);
        }
        // The bare page resizes its canvas as the lesson does: drawn afresh at the new size.
        if (kind === 'bare')
          await p.page.evaluate(() => {
            const canvas = document.getElementById('board');
            window.lessonModule = { framesPainted: () => window.benchPainted ?? 0 };
            const layOut = () => {
              const k = Math.min(innerWidth / 1036, innerHeight / 700);
              canvas.width = Math.round(813 * k * devicePixelRatio);
              canvas.height = Math.round(637 * k * devicePixelRatio);
              requestAnimationFrame(() => {
                const c = canvas.getContext('2d');
                c.fillStyle = '#008000';
                c.fillRect(0, 0, canvas.width, canvas.height);
                window.benchPainted = (window.benchPainted ?? 0) + 1;
              });
            };
            addEventListener('resize', layOut);
          });
        const changes = [
          ['1.5× larger', () => p.page.setViewportSize({ width: 1554, height: 1050 }), 1554, 1050, 1],
          ['back', () => p.page.setViewportSize({ width: 1036, height: 700 }), 1036, 700, 1],
          ['ratio 2', async () => {
            await p.cdp.send('Emulation.setDeviceMetricsOverride', { width: 1036, height: 700, deviceScaleFactor: 2, mobile: false });
            await p.page.evaluate(() => dispatchEvent(new Event('resize')));
          }, 1036, 700, 2],
          ['ratio 1', async () => {
            await p.cdp.send('Emulation.setDeviceMetricsOverride', { width: 1036, height: 700, deviceScaleFactor: 1, mobile: false });
            await p.page.evaluate(() => dispatchEvent(new Event('resize')));
          }, 1036, 700, 1],
        ];
        const out = [];
        await p.cdp.send('Emulation.setCPUThrottlingRate', { rate });
        for (const [name, change, w, h, r] of changes) {
          const width = Math.round(813 * Math.min(w / 1036, h / 700) * r);
          const frames = await p.page.evaluate(() => { window.longestTask = 0; return window.lessonModule.framesPainted(); });
          const t0 = performance.now();
          await change();
          await p.page.waitForFunction(([frames, width]) => window.lessonModule.framesPainted() > frames &&
                                         document.getElementById('board').width === width, [frames, width], { polling: 'raf' });
          const wall = performance.now() - t0;
          await sleep(100);
          const task = await p.page.evaluate(() => window.longestTask);
          out.push(`${name} ${fmt(wall, 0)} ms (task ${task ? fmt(task, 0) : '< 50'})`);
        }
        await p.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        console.log(`  ${rate}×  ${kind.padEnd(6)} ${out.join(', ')}`);
        await p.context.close();
      }
    }
  }

  if (only.includes('load')) {
    console.log('\n== load with the offline copy warm (second visit, the worker in control): the first frame, ' +
                'and the first click on ＤＥ (sent at the first frame): its wait and its time to paint');
    for (const ratio of ratios)
      for (const rate of [1, ...rates]) {
        const runs = [];
        for (let run = 0; run < 3; ++run) {
          const context = await browser.newContext({ viewport: { width: 1036, height: 700 }, deviceScaleFactor: ratio });
          await context.addInitScript(() => {
            window.benchEvents = [];
            new PerformanceObserver((list) => { for (const e of list.getEntries()) window.benchEvents.push(
              { name: e.name, wait: e.processingStart - e.startTime, duration: e.duration, start: e.startTime }); })
              .observe({ type: 'event', durationThreshold: 16, buffered: true });
          });
          const first = await context.newPage();
          await first.goto(`${origin}/index.html`);
          await first.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                      navigator.serviceWorker.ready.then(() => false));
          await first.evaluate(() => navigator.serviceWorker.ready);
          await first.close();
          const page = await context.newPage();
          const cdp = await context.newCDPSession(page);
          await cdp.send('Emulation.setCPUThrottlingRate', { rate });
          await page.goto(`${origin}/index.html`, { waitUntil: 'commit' });
          await page.waitForFunction(() => performance.getEntriesByName('lesson-first-frame').length > 0, null, { polling: 10 });
          const [x, y] = await page.evaluate(() => {
            const r = document.getElementById('segmentButton').getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
          });
          const t0 = performance.now();
          for (const type of ['mousePressed', 'mouseReleased'])
            await cdp.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
          await page.waitForFunction(() => document.getElementById('segmentButton').getAttribute('aria-pressed') === 'true' ||
                                     !document.getElementById('wholeLengthsBox').disabled, null, { polling: 'raf' });
          const answered = performance.now() - t0;
          await sleep(200);
          const r = await page.evaluate(() => ({
            frame: performance.getEntriesByName('lesson-first-frame')[0].startTime,
            controlled: navigator.serviceWorker.controller !== null,
            click: window.benchEvents.filter((e) => e.name === 'pointerdown' || e.name === 'click' || e.name === 'mousedown'),
          }));
          await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
          runs.push({ ...r, answered });
          await context.close();
        }
        const worst = (f) => Math.max(0, ...runs.map((r) => Math.max(0, ...r.click.map(f))));
        console.log(`  ratio ${ratio}, ${rate}×: first frame ${runs.map((r) => fmt(r.frame, 0)).join(', ')} ms` +
                    `${runs.every((r) => r.controlled) ? '' : ' (the worker not in control!)'}; the click answered in ` +
                    `${runs.map((r) => fmt(r.answered, 0)).join(', ')} ms (seen from outside), its longest wait ` +
                    `${fmt(worst((e) => e.wait), 0)} ms, to its paint ${fmt(worst((e) => e.duration), 0)} ms (Event Timing, 0: under 16)`);
      }
  }
} finally {
  await browser.close();
  server.close();
}
