// Benchmarks of the browser lesson in headless Chromium; prints figures, asserts nothing.
//   load:  navigation to the first complete frame (the page's own 'lesson-first-frame' mark),
//          served from loopback by python3 -m http.server, a fresh browser context each run
//   size:  the folder's files, raw and gzipped
//   drag:  main-thread script time per pointer move while DE is dragged with everything shown,
//          one move per display frame, the pointer sent through the DevTools Input domain: from
//          the Performance domain's ScriptDuration, less the same loop of moves over a board where
//          nothing is held; beside it, the same drag by the test driver's own mouse; and, from
//          performance.now() in the page, the program's own pointer handler and frame painting
// Usage: node bench/web.mjs SITE [--runs N] [--moves N] [--rounds N]
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const site = resolve(args[0] ?? 'build-web/site');
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : fallback; };
const runs = option('--runs', 15);
const moves = option('--moves', 200);
const rounds = option('--rounds', 7);

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const fmt = (x, d = 2) => x.toFixed(d);

// size
let raw = 0, gz = 0;
console.log('== size of the folder', site);
for (const f of readdirSync(site).sort()) {
  const path = join(site, f);
  if (!statSync(path).isFile()) continue;
  const data = readFileSync(path);
  const z = gzipSync(data, { level: 9 }).length;
  raw += data.length;
  gz += z;
  console.log(`  ${f.padEnd(22)} ${fmt(data.length / 1024, 1).padStart(7)} KiB   gzip ${fmt(z / 1024, 1).padStart(6)} KiB`);
}
console.log(`  ${'all (no fonts)'.padEnd(22)} ${fmt(raw / 1024, 1).padStart(7)} KiB   gzip ${fmt(gz / 1024, 1).padStart(6)} KiB   (goals 300 and 120)`);

const port = 18000 + Math.floor(Math.random() * 2000);
const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
                     { stdio: 'ignore' });
const url = `http://127.0.0.1:${port}/index.html`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  for (let i = 0; i < 50; ++i) {
    try { await fetch(url); break; } catch { await new Promise((r) => setTimeout(r, 100)); }
  }

  console.log(`\n== load to first complete frame (${runs} runs, fresh context each, no service worker)`);
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1036, height: 700 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('lesson-first-frame').length > 0);
    loads.push(await page.evaluate(() => performance.getEntriesByName('lesson-first-frame')[0].startTime));
    await context.close();
  }
  console.log(`  median ${fmt(median(loads), 1)} ms, min ${fmt(Math.min(...loads), 1)}, max ${fmt(Math.max(...loads), 1)}   (goal 300 ms)`);

  for (const ratio of [1, 2]) {
    const context = await browser.newContext({ viewport: { width: 1036, height: 700 }, deviceScaleFactor: ratio,
                                               serviceWorkers: 'block' });
    // The page's own clock around the program's event handler and its frame callbacks.
    await context.addInitScript(() => {
      window.benchTimes = { handler: 0, frames: 0 };
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => request((t) => {
        const start = performance.now();
        callback(t);
        window.benchTimes.frames += performance.now() - start;
      });
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => Number(document.getElementById('stage').dataset.frames) > 0);
    await page.evaluate(() => {
      const lesson = window.lessonModule, dispatch = lesson.dispatch;
      lesson.dispatch = (id, event) => {
        const start = performance.now();
        dispatch(id, event);
        window.benchTimes.handler += performance.now() - start;
      };
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const scriptTime = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value * 1000;
    const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    const at = (x, y) => page.evaluate(([x, y]) => {
      const r = document.getElementById('board').getBoundingClientRect();
      return [r.left + x * r.width / 813, r.top + y * r.height / 637];
    }, [x, y]);
    const click = (id) => page.click(`#${id}`);

    for (const id of ['segmentButton', 'wholeLengthsBox', 'partLengthsBox', 'constructFButton', 'constructGButton',
                      'hint1Button', 'hint2Button', 'hint3Button'])
      await click(id);
    for (const [from, to] of [[[260, 520], [620, 300]], [[150, 520], [560, 250]]]) { // both copies lifted aside
      const [x0, y0] = await at(...from), [x1, y1] = await at(...to);
      await page.mouse.move(x0, y0); await page.mouse.down(); await page.mouse.move(x1, y1, { steps: 4 }); await page.mouse.up();
    }
    await frame();

    // The pointer through the DevTools Input domain, as a user's browser gets it. Playwright's own
    // page.mouse.move, with the left button held, first runs a drag-and-drop probe of its own in
    // the page (an evaluation, a capturing mousemove listener, a timer), which ScriptDuration
    // counts; it is measured too, beside, as earlier figures were taken with it.
    let buttons = 0;
    const input = (type, x, y) => cdp.send('Input.dispatchMouseEvent',
                                           { type, x, y, button: type === 'mouseMoved' && !buttons ? 'none' : 'left',
                                             buttons, clickCount: type === 'mouseMoved' ? 0 : 1 });
    const direct = {
      move: (x, y) => input('mouseMoved', x, y),
      down: (x, y) => { buttons = 1; return input('mousePressed', x, y); },
      up: (x, y) => { buttons = 0; return input('mouseReleased', x, y); },
    };
    const driver = {
      move: (x, y) => page.mouse.move(x, y),
      down: () => page.mouse.down(),
      up: () => page.mouse.up(),
    };
    // moves up and down over 120 lesson pixels, one paint each
    const loop = async (mouse, x, y) => {
      await page.evaluate(() => { window.benchTimes.handler = 0; window.benchTimes.frames = 0; });
      const before = await scriptTime();
      for (let i = 0; i < moves; ++i) {
        const phase = i % 60;
        await mouse.move(x, y + 2 * (phase < 30 ? phase : 60 - phase));
        await frame();
      }
      const script = (await scriptTime() - before) / moves;
      const own = await page.evaluate(() => window.benchTimes);
      return { script, handler: own.handler / moves, frames: own.frames / moves };
    };
    const drag = async (mouse, x, y) => {
      await mouse.move(x, y);
      await mouse.down(x, y);
      const held = await loop(mouse, x, y);
      await mouse.move(x, y); // DE back where the next drag takes it
      await mouse.up(x, y);
      return held;
    };
    const [x, y] = await at(467, 442);
    const kinds = { idle: [], dragging: [], probed: [] };
    for (let r = 0; r < rounds; ++r) {
      await direct.move(x, y);
      kinds.idle.push(await loop(direct, x, y)); // nothing held: the event, the lesson's no-op, the frame wait
      kinds.dragging.push(await drag(direct, x, y));
      kinds.probed.push(await drag(driver, x, y));
    }
    const stats = await page.evaluate(() => window.lessonModule.paintStats());
    const frames = await page.evaluate(() => window.lessonModule.framesPainted());
    // Each round's drag less the same round's idle loop, so that a slow spell of the machine
    // falls on both sides of the difference; the median of the rounds, and their spread.
    const net = (kind, field) => kinds[kind].map((m, r) => m[field] - kinds.idle[r][field]);
    const spread = (xs) => `${fmt(Math.min(...xs), 3)} to ${fmt(Math.max(...xs), 3)}`;
    const script = net('dragging', 'script'), probed = net('probed', 'script');
    const all = (kind, field) => median(kinds[kind].map((m) => m[field]));
    console.log(`\n== drag DE with everything shown, device pixel ratio ${ratio} (${rounds} rounds of ${moves} moves each way, ${frames} frames painted, ` +
                `${stats.underlayBuilds} underlays, ${stats.overlayBuilds} overlays, ${stats.shapesAbove} shapes drawn between them in the last)`);
    console.log(`  script per move ${fmt(median(script), 3)} ms, rounds ${spread(script)}   (all script ${fmt(all('dragging', 'script'), 3)}, ` +
                `of it idle loop ${fmt(all('idle', 'script'), 3)})   (goal ${ratio === 1 ? '0.3' : '0.6'} ms)`);
    console.log(`  with playwright's mouse, its drag probe in it ${fmt(median(probed), 3)} ms, rounds ${spread(probed)}`);
    console.log(`  the program's own, per move: pointer handler ${fmt(all('dragging', 'handler'), 3)} ms, ` +
                `painting ${fmt(median(net('dragging', 'frames')), 3)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
