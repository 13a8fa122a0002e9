// What every browser test needs: the built folder served on loopback, the system's Chromium
// driven by playwright-core, and probes that read the board's own backing store.
import { chromium } from 'playwright-core';
import { execFileSync, spawn } from 'node:child_process';
import { createReadStream, existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const site = resolve(process.env.LESSON_WEB_SITE ?? new URL('../../build-web/site', import.meta.url).pathname);
// The folder as shipped, named with the project's version.
export const archive = resolve(process.env.LESSON_WEB_ARCHIVE ?? (() => {
  const version = /project\(similarity-lesson VERSION ([\d.]+)/.exec(
    readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8'))[1];
  return new URL(`../../build-web/similarity-lesson-web-${version}.zip`, import.meta.url).pathname;
})());

// The board's inner size in lesson pixels and the designed stage.
export const board = { width: 813, height: 637 };
export const stage = { width: 1036, height: 700 };

export const colours = {
  board: [0, 128, 0],
  window: [192, 255, 192],
  white: [255, 255, 255],
  red: [255, 0, 0],
  magenta: [255, 0, 255],
  yellow: [255, 255, 0],
  blue: [0, 0, 255],
  orange: [255, 128, 0],
  lightOrange: [255, 192, 128],
};

// The controls of the layout: id, caption, left, top, width, height (stage pixels), enabled at
// start; in tab order.
export const controls = [
  ['resetButton', '初期画面', 176, 8, 81, 33, true],
  ['memoButton', 'メモ', 408, 8, 65, 33, true],
  ['penOptions4', '赤色', 520, 8, 49, 17, false],
  ['penOptions5', '黄色', 576, 8, 49, 17, false],
  ['penOptions6', '青色', 632, 8, 49, 17, false],
  ['penOptions7', '消しゴム', 680, 8, 65, 17, false],
  ['penOptions0', '赤色', 520, 24, 49, 17, false],
  ['penOptions1', '黄色', 576, 24, 49, 17, false],
  ['penOptions2', '青色', 632, 24, 49, 17, false],
  ['penOptions3', '消しゴム', 680, 24, 65, 17, false],
  ['segmentButton', 'ＤＥ', 864, 48, 81, 33, true],
  ['wholeLengthsBox', '長さ１', 872, 96, 73, 25, false],
  ['hint1Button', 'Hint1', 864, 136, 81, 33, false],
  ['partLengthsBox', '長さ２', 872, 184, 73, 25, false],
  ['constructFButton', 'ＤＦ', 864, 256, 81, 33, false],
  ['hint2Button', 'Hint2', 864, 304, 81, 33, false],
  ['eraseDbfCopyButton', 'コピーを消去', 864, 360, 137, 33, false],
  ['constructGButton', 'ＢＧ', 864, 440, 73, 33, false],
  ['hint3Button', 'Hint3', 864, 488, 73, 33, false],
  ['eraseDbgCopyButton', 'コピーを消去', 864, 544, 137, 33, false],
  ['quitButton', '終了', 912, 656, 89, 33, true],
];

// Each control of the layout as the page shows it, in the table's order; null where one is missing.
export const controlStates = (page) => page.evaluate((ids) => ids.map((id) => {
  const e = document.getElementById(id);
  if (!e) return null;
  const box = e.closest('label') ?? e;
  const r = box.getBoundingClientRect();
  return { caption: box.textContent.trim(), left: r.left, top: r.top, width: r.width, height: r.height,
           enabled: !e.disabled, checked: e.checked ?? null, tag: e.tagName, type: e.type };
}), controls.map((c) => c[0]));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
};

// headers: more on every answer, as a school's server may add them.
export function serve(root = site, { headers = {} } = {}) {
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', ...headers });
    createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

export const fileUrl = () => pathToFileURL(join(site, 'index.html')).href;

// Python's own static server, as a school might run it: Last-Modified on every file and no
// Cache-Control, so the browser takes a file for fresh by its age.
export async function pythonServer(root) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((ok, fail) => {
    server.stdout.on('data', (d) => { const m = /port (\d+)/.exec(String(d)); if (m) ok(m[1]); });
    server.on('exit', (code) => fail(new Error(`python3 -m http.server ended with ${code}`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((done) => {
      if (server.exitCode !== null || server.signalCode !== null)
        return done();
      server.once('exit', done);
      server.kill();
    }),
  };
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  throw new Error('no chromium on PATH; set CHROMIUM');
}

// Playwright passes --no-sandbox itself; the rest keeps Chromium off the network.
const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync'];

// args: more of Chromium's switches, as a user's settings set them.
export function launch(args = []) {
  return chromium.launch({ executablePath: chromiumPath(), args: [...chromiumArgs, ...args] });
}

// A browser with a profile kept in a folder, as a user's is: it installs apps, and a second
// launch on the same folder is the browser started again.
export function launchProfile(folder) {
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath(), args: chromiumArgs, viewport: { width: stage.width, height: stage.height },
  });
}

// Opens the lesson in a fresh context and waits for its first complete frame. Console errors
// and page errors are collected in page.errors. The screen is the page's size unless given.
// without: names of globals taken away before the page runs, as an older browser lacks them.
// colorScheme: 'dark' for a machine that prefers dark.
export async function open(browser, url, { width = stage.width, height = stage.height, scale = 1, touch = false,
                                          mobile = false, screen, colorScheme, without = [] } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch,
                                             isMobile: mobile, ...(screen && { screen }), ...(colorScheme && { colorScheme }) });
  const page = await context.newPage();
  if (without.length)
    await page.addInitScript((names) => { for (const name of names) delete window[name]; }, without);
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.goto(url);
  await page.waitForFunction(() => Number(document.getElementById('stage').dataset.frames) > 0);
  return page;
}

// Waits until the board has painted what the last input changed.
export async function settle(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// The canvases the board is shown on, bottom to top: the underlay (picture and still shapes),
// the board's own canvas and the overlay.
export const boardLayers = ['#stage canvas.underlay', '#board', '#stage canvas.overlay'];

// The board as shown, device pixels [x, x + w) × [y, y + h) of its backing store. RGB triples.
export async function boardPixels(page, x, y, w, h) {
  return page.evaluate(([x, y, w, h, layers]) => {
    const t = document.createElement('canvas');
    t.width = w;
    t.height = h;
    const c = t.getContext('2d');
    for (const layer of layers)
      c.drawImage(document.querySelector(layer), x, y, w, h, 0, 0, w, h);
    const d = c.getImageData(0, 0, w, h).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push([d[i], d[i + 1], d[i + 2]]);
    return out;
  }, [x, y, w, h, boardLayers]);
}

// The whole board as shown, composited from its layers in the page: kept there under a name,
// or as a PNG to take to another page; and how far two kept ones differ: the largest difference
// of a colour channel, where it first is, and how many pixels differ.
const shownBoard = (page, how) => page.evaluate(([how, layers]) => {
  const board = document.getElementById('board');
  const t = document.createElement('canvas');
  t.width = board.width;
  t.height = board.height;
  const c = t.getContext('2d');
  for (const layer of layers)
    c.drawImage(document.querySelector(layer), 0, 0);
  if (how.png) return t.toDataURL('image/png');
  (window.keptBoards ??= {})[how.name] = c.getImageData(0, 0, t.width, t.height).data;
}, [how, boardLayers]);

export const keepBoard = (page, name) => shownBoard(page, { name });
export const boardPng = (page) => shownBoard(page, { png: true });

export const boardDifference = (page, a, b) => page.evaluate(([a, b]) => {
  const x = window.keptBoards[a], y = window.keptBoards[b];
  const width = document.getElementById('board').width;
  let largest = 0, pixels = 0, where = null;
  for (let i = 0; i < x.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(x[i + k] - y[i + k]));
    if (d > largest) {
      largest = d;
      where = { x: (i / 4) % width, y: Math.floor(i / 4 / width), was: [...x.slice(i, i + 3)], whole: [...y.slice(i, i + 3)] };
    }
    pixels += d > 0;
  }
  return { largest, pixels, where };
}, [a, b]);

// How far the board as the screen shows it differs from a board kept by keepBoard: the page
// composites what its canvases hold, and a layer the browser shows otherwise than it holds
// shows here. viewport: a PNG (base64) of the page's viewport in device pixels, taken with the
// page's notice hidden; hideNotice hides it. For a board shown one to one with the device's
// pixels, as the page shows it at a whole device pixel ratio.
export const hideNotice = (page) =>
  page.evaluate(() => document.getElementById('notice')?.style.setProperty('visibility', 'hidden'));

export async function shownDifference(page, name, viewport) {
  await page.evaluate(async ([png, name]) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), { colorSpaceConversion: 'none' });
    const board = document.getElementById('board'), r = board.getBoundingClientRect();
    const t = Object.assign(document.createElement('canvas'), { width: board.width, height: board.height });
    const c = t.getContext('2d');
    c.drawImage(image, -Math.round(r.left * devicePixelRatio), -Math.round(r.top * devicePixelRatio));
    window.keptBoards[`${name}, shown`] = c.getImageData(0, 0, t.width, t.height).data;
  }, [viewport, name]);
  return boardDifference(page, name, `${name}, shown`);
}

// How soft the board looks on the screen: its pixels of no colour the lesson paints, antialiased
// edges, in a PNG of the viewport (device pixels) and in what its canvases hold. Shown resampled,
// the screen has many more of them; shown pixel for pixel, about as many.
export const blendedPixels = (page, viewport) => page.evaluate(async ([png, layers, painted]) => {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const board = document.getElementById('board'), r = board.getBoundingClientRect();
  const count = (draw) => {
    const c = Object.assign(document.createElement('canvas'), { width: board.width, height: board.height }).getContext('2d');
    draw(c);
    const d = c.getImageData(0, 0, board.width, board.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
      n += !painted.some(([R, G, B]) => Math.abs(d[i] - R) < 8 && Math.abs(d[i + 1] - G) < 8 && Math.abs(d[i + 2] - B) < 8);
    return n;
  };
  return {
    shown: count((c) => c.drawImage(image, -Math.round(r.left * devicePixelRatio), -Math.round(r.top * devicePixelRatio))),
    held: count((c) => { for (const layer of layers) c.drawImage(document.querySelector(layer), 0, 0); }),
  };
}, [viewport, boardLayers, ['board', 'white', 'red', 'blue', 'magenta', 'yellow'].map((c) => colours[c])]);

// Shows everything the figure has: DE, both lengths, F and G, the three hints.
export async function showEverything(page) {
  for (const id of ['segmentButton', 'wholeLengthsBox', 'partLengthsBox', 'constructFButton', 'constructGButton',
                    'hint1Button', 'hint2Button', 'hint3Button'])
    await page.click(`#${id}`);
}

// Device pixels per lesson pixel on the board.
export const boardScale = (page) => page.evaluate(() => document.getElementById('board').width / 813);

// The colour shown at the device pixel under lesson pixel (x, y)'s centre.
export async function pixel(page, x, y) {
  const k = await boardScale(page);
  return (await boardPixels(page, Math.floor((x + 0.5) * k), Math.floor((y + 0.5) * k), 1, 1))[0];
}

export function near(actual, expected, tolerance = 40) {
  return actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
}

// Client coordinates of lesson pixel (x, y) on the board.
export async function onBoard(page, x, y) {
  return page.evaluate(([x, y]) => {
    const r = document.getElementById('board').getBoundingClientRect();
    return [r.left + x * r.width / 813, r.top + y * r.height / 637];
  }, [x, y]);
}

export async function drag(page, from, to, steps = 10) {
  const [x0, y0] = await onBoard(page, ...from);
  const [x1, y1] = await onBoard(page, ...to);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, { steps });
  await page.mouse.up();
  await settle(page);
}

export const control = (page, caption) =>
  page.locator('#stage').getByText(caption, { exact: true }).first();

// The labels the last frame drew: text, box and colour, as the painter laid them out.
export const labels = (page) => page.evaluate(() => window.lessonModule.paintedLabels());

// Whether any device pixel within a lesson pixel of (x, y) has the colour: thin antialiased
// lines fall between pixel centres.
export async function around(page, x, y, colour, tolerance = 40) {
  for (const dy of [0, -1, 1])
    for (const dx of [0, -1, 1])
      if (near(await pixel(page, x + dx, y + dy), colour, tolerance)) return true;
  return false;
}

// How many pixels' worth of white the 3 × 3 device pixels around lesson pixel (x, y) hold,
// where nothing but white blends into the board; -1 where another colour does. A one-pixel
// line through the middle pixel holds two or more, spread over its neighbours by antialiasing.
export async function whiteLight(page, x, y) {
  const k = await boardScale(page);
  const pixels = await boardPixels(page, Math.floor(x * k) - 1, Math.floor(y * k) - 1, 3, 3);
  let light = 0;
  for (const [r, g, b] of pixels) {
    if (Math.abs(r - b) > 12 || Math.abs(g - (128 + r / 2)) > 12) return -1;
    light += r / 255;
  }
  return light;
}
