// The two editions' boards, pixel by pixel: each state of states.json played in the browser engine
// LESSON_ENGINE names (chromium, firefox or webkit; see ../web/engines.mjs) at the designed size
// and by the desktop's board renderer (run beside it), then compared, at device pixel ratio 1, at
// 2 (a HiDPI screen, an iPad) and at the 1.25, 1.5 and 1.75 of laptops' and projectors' screens.
// A pixel differs when a colour channel differs by more than a quarter of its range, so that
// antialiasing alone does not count. Away from the letters and numbers, where both editions
// draw the same lines, marks and strokes, next to nothing may differ.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { engines } from '../web/engines.mjs';
import { boardLayers, serve, settle, stage } from '../web/lib.mjs';

const { states } = JSON.parse(readFileSync(new URL('./states.json', import.meta.url), 'utf8'));
// Every step from a fresh board, by state.
const played = new Map();
for (const { name, after, steps } of states) {
  assert.ok(!after || played.has(after), `${name} comes after ${after}, an earlier state`);
  played.set(name, [...(played.get(after) ?? []), ...steps]);
}
const engineName = process.env.LESSON_ENGINE ?? 'chromium';
const renderer = process.env.LESSON_DESKTOP_BOARDS;
const boards = process.env.LESSON_EDITION_BOARDS;
const channelLimit = 64;
const sharePercentLimit = 0.2;
// Pixels away from the letters and numbers at ratio 1, as many per board pixel at 2. WebKit's
// antialiasing differs on a pixel or two where lines meet (the braces' bends among them): 28
// pixels at most over these states at ratio 1, 68 at 2.
const outsideTextLimit = engineName === 'webkit' ? 40 : 10;
// The ratios LESSON_EDITION_RATIOS lists, comma-separated; 1 and 2 unless told.
const ratios = (process.env.LESSON_EDITION_RATIOS ?? '1,2').split(',').map(Number);
const folder = (ratio) => join(boards, `${ratio}x`);

let server;
const desktop = new Map(), engineAt = new Map(); // by ratio; an engine started when first wanted
const engine = (ratio) => {
  if (!engineAt.has(ratio)) engineAt.set(ratio, engines[engineName]({ scale: ratio }));
  return engineAt.get(ratio);
};
before(async () => {
  assert.ok(renderer && boards, 'LESSON_DESKTOP_BOARDS and LESSON_EDITION_BOARDS name the renderer and its folder');
  rmSync(boards, { recursive: true, force: true }); // no picture left from an earlier run
  for (const ratio of ratios) {
    mkdirSync(folder(ratio), { recursive: true });
    const env = { ...process.env, QT_QPA_PLATFORM: 'offscreen', QT_SCALE_FACTOR: String(ratio), LESSON_EDITION_BOARDS: folder(ratio) };
    desktop.set(ratio, new Promise((done) => execFile(renderer, { env, timeout: 120000 },
      (error, stdout, stderr) => done({ error, output: stdout + stderr }))));
  }
  server = await serve();
});
after(async () => {
  for (const started of engineAt.values()) await (await started).close();
  await server?.close();
});

// A board point on the page pixel where the desktop's test puts its pointer: the board's CSS size
// is its device pixels' and so a fraction of a pixel more than the lesson's at some ratios, and
// a point scaled by it may come in rounded the other way, dragging DE a pixel further.
const onPagePixel = (page, x, y) => page.evaluate(([x, y]) => {
  const r = document.getElementById('board').getBoundingClientRect();
  const fit = Math.min(innerWidth / 1036, innerHeight / 700);
  return [r.left + Math.round(x * fit), r.top + Math.round(y * fit)];
}, [x, y]);

async function play(page, steps) {
  for (const step of steps) {
    if (step.click) {
      await page.click(`#${step.click}${step.index ?? ''}`);
      continue;
    }
    const [first, ...rest] = step.path;
    await page.mouse.move(...(await onPagePixel(page, ...first)));
    await page.mouse.down();
    for (const p of rest) await page.mouse.move(...(await onPagePixel(page, ...p)));
    await page.mouse.up();
  }
  await settle(page);
}

// Compares the board as shown with a PNG of the desktop's. Returns the size, the counts of
// differing pixels and the browser's board as PNG; keeps what differencePicture needs.
function compareInPage(page, desktopPng) {
  return page.evaluate(async ([png, limit, layers]) => {
    const canvas = (w, h) => Object.assign(document.createElement('canvas'), { width: w, height: h });
    const board = document.getElementById('board');
    const w = board.width, h = board.height;
    const web = canvas(w, h);
    const webContext = web.getContext('2d');
    for (const layer of layers)
      webContext.drawImage(document.querySelector(layer), 0, 0);
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const result = { width: w, height: h, desktopWidth: bitmap.width, desktopHeight: bitmap.height,
                     differ: 0, differOutsideText: 0, browserPng: web.toDataURL('image/png').split(',')[1] };
    if (bitmap.width !== w || bitmap.height !== h) return result;
    const desk = canvas(w, h);
    const deskContext = desk.getContext('2d');
    deskContext.drawImage(bitmap, 0, 0);
    const a = deskContext.getImageData(0, 0, w, h).data, b = webContext.getImageData(0, 0, w, h).data;
    // The desktop dimmed, with the differing pixels where only it has ink in white and those
    // where only the browser has in cyan.
    const marks = new ImageData(w, h);
    // Where the letters and numbers are, with room for either edition's glyphs to stray.
    const inText = new Uint8Array(w * h);
    const k = w / 813; // device pixels per board pixel
    for (const l of window.lessonModule.paintedLabels())
      for (let y = Math.max(0, Math.floor(k * (l.top - 4))); y < Math.min(h, Math.ceil(k * (l.top + l.height + 4))); ++y)
        inText.fill(1, y * w + Math.max(0, Math.floor(k * (l.left - 4))), y * w + Math.min(w, Math.ceil(k * (l.left + l.width + 4))));
    const ink = (d, i) => Math.abs(d[i]) + Math.abs(d[i + 1] - 128) + Math.abs(d[i + 2]); // off the board green
    for (let i = 0; i < a.length; i += 4) {
      const differs = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2])) > limit;
      result.differ += differs;
      result.differOutsideText += differs && !inText[i / 4];
      const mark = !differs ? null : ink(a, i) >= ink(b, i) ? [255, 255, 255] : [0, 255, 255];
      for (let k = 0; k < 3; ++k) marks.data[i + k] = mark ? mark[k] : a[i + k] * 0.35;
      marks.data[i + 3] = 255;
    }
    window.editionsCompared = { desk, web, marks };
    return result;
  }, [desktopPng, channelLimit, boardLayers]);
}

// Desktop, browser and their differences side by side, as PNG.
const differencePicture = (page) => page.evaluate(() => {
  const { desk, web, marks } = window.editionsCompared;
  const picture = Object.assign(document.createElement('canvas'), { width: 3 * desk.width, height: desk.height });
  const c = picture.getContext('2d');
  c.drawImage(desk, 0, 0);
  c.drawImage(web, desk.width, 0);
  c.putImageData(marks, 2 * desk.width, 0);
  return picture.toDataURL('image/png').split(',')[1];
});

for (const ratio of ratios)
  for (const { name } of states) {
    // Bounded, so that an engine that stops answering fails the state it was playing, named.
    test(`${engineName}: ${name} at ratio ${ratio}: the browser's board matches the desktop's`, { timeout: 90000 }, async (t) => {
      const rendered = await desktop.get(ratio);
      assert.equal(rendered.error, null, `the desktop renderer failed:\n${rendered.output}`);
      const page = await (await engine(ratio)).open(server.url, stage);
      await play(page, played.get(name));
      assert.deepEqual(await page.errors(), []);
      const desktopPng = readFileSync(join(folder(ratio), `${name}.desktop.png`)).toString('base64');
      const r = await compareInPage(page, desktopPng);
      writeFileSync(join(folder(ratio), `${name}.browser.png`), Buffer.from(r.browserPng, 'base64'));
      assert.deepEqual([r.desktopWidth, r.desktopHeight], [r.width, r.height], 'the two boards have one size');
      const total = r.width * r.height;
      const share = (100 * r.differ) / total;
      const limit = outsideTextLimit * ratio * ratio;
      t.diagnostic(`${name}: ${share.toFixed(3)} % of the board differs (${r.differ} of ${total} pixels, ` +
                   `${r.differOutsideText} of them away from the letters and numbers)`);
      if (share > sharePercentLimit || r.differOutsideText > limit) {
        const file = join(folder(ratio), `${name}.difference.png`);
        writeFileSync(file, Buffer.from(await differencePicture(page), 'base64'));
        t.diagnostic(`${name}: desktop, browser and their differences in ${file}`);
      }
      await page.close();
      assert.ok(share <= sharePercentLimit, `${name}: ${share.toFixed(3)} % of the board differs, more than ${sharePercentLimit} %`);
      assert.ok(r.differOutsideText <= limit,
                `${name}: ${r.differOutsideText} pixels differ away from the letters and numbers, more than ${limit}`);
    });
  }
