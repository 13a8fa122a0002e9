// The lesson in three browser engines behind one small page interface, the one lib.mjs's probes
// use: evaluate(fn, arg) in the page, click(selector), mouse.move(x, y, { steps }), mouse.down() and
// mouse.up() (the left button unless { button: 'middle' } or 'right'), clicks(x, y, n) for a double
// or triple click, keyboard.down(key) and keyboard.up(key) by the key's name as KeyboardEvent.key
// gives it, screenshot() for a PNG (base64) of the viewport, and errors() for what the page reported. Each engine opens its pages at the device
// pixel ratio its `scale` gives (1 unless told). Chromium runs under playwright-core,
// Firefox ESR under puppeteer-core over WebDriver BiDi, WebKitGTK's MiniBrowser under
// WebKitWebDriver with selenium-webdriver on an Xvfb of its own.
import puppeteer from 'puppeteer-core';
import selenium from 'selenium-webdriver';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch as launchChromium, open as openChromium } from './lib.mjs';

const WAIT = 15000; // generous: a slow machine still passes, a hung engine still fails

// A step that may never end, bounded: what did not come in time fails, named.
function within(what, promise, ms = WAIT) {
  let late;
  const timeout = new Promise((_, fail) => { late = setTimeout(() => fail(new Error(`timed out waiting for ${what}`)), ms); });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(late));
}

async function until(what, check) {
  const deadline = Date.now() + WAIT;
  for (;;) {
    if (await check()) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

const firstFrame = (page) =>
  until('the first frame', () => page.evaluate(() => Number(document.getElementById('stage')?.dataset.frames) > 0));

async function chromium({ scale = 1 } = {}) {
  const browser = await launchChromium();
  return {
    version: `chromium/${browser.version()}`,
    async open(url, { width, height }) {
      const page = await openChromium(browser, url, { width, height, scale });
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: (selector) => page.click(selector),
        mouse: page.mouse,
        clicks: (x, y, n) => page.mouse.click(x, y, { clickCount: n }),
        keyboard: page.keyboard,
        screenshot: async () => (await page.screenshot()).toString('base64'),
        errors: async () => page.errors,
        close: () => page.context().close(),
      };
    },
    close: () => browser.close(),
  };
}

// prefs: the user's settings, as about:config holds them.
async function firefox({ scale = 1, prefs = {} } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr', extraPrefsFirefox: prefs,
  });
  return {
    version: await browser.version(),
    async open(url, { width, height }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.setViewport({ width, height, deviceScaleFactor: scale });
      await page.goto(url);
      const driven = {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        click: (selector) => page.click(selector),
        mouse: page.mouse,
        clicks: (x, y, n) => page.mouse.click(x, y, { count: n }),
        keyboard: page.keyboard,
        screenshot: () => page.screenshot({ encoding: 'base64' }),
        errors: async () => errors,
        close: () => context.close(),
        // As when the window is taken to a screen of another density: Firefox alone changes it
        // live, as a real screen does, with the media queries' change events.
        setPixelRatio: (ratio) => page.setViewport({ width, height, deviceScaleFactor: ratio }),
      };
      await firstFrame(driven);
      return driven;
    },
    close: () => browser.close(),
  };
}

// A child that dies with the test process, however that ends: a runner killed on timeout must
// not leave an X server or a browser behind. What it says on stderr is kept in its log.
function child(program, args, env, stdio = ['ignore', 'ignore', 'pipe']) {
  const p = spawn('setpriv', ['--pdeathsig', 'KILL', program, ...args], { env, stdio });
  p.log = '';
  p.stderr?.on('data', (d) => { p.log += d; });
  return p;
}

function stop(p) {
  if (!p || p.exitCode !== null || p.signalCode !== null) return Promise.resolve();
  const gone = new Promise((ok) => p.once('exit', ok));
  p.kill('SIGTERM');
  const late = setTimeout(() => p.kill('SIGKILL'), 3000);
  return gone.finally(() => clearTimeout(late));
}

// Xvfb picks a free display itself and writes its number on the descriptor it is given.
async function startXvfb(env) {
  const xvfb = child('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
                     env, ['ignore', 'ignore', 'pipe', 'pipe']);
  const display = await new Promise((ok, fail) => {
    let number = '';
    const late = setTimeout(() => fail(new Error('Xvfb did not report a display')), WAIT);
    xvfb.stdio[3].on('data', (d) => {
      number += d;
      if (number.endsWith('\n')) { clearTimeout(late); ok(`:${number.trim()}`); }
    });
    xvfb.once('exit', (code) => { clearTimeout(late); fail(new Error(`Xvfb ended (${code}): ${xvfb.log}`)); });
  });
  return { xvfb, display };
}

const freePort = () => new Promise((ok) => {
  const s = createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
});

const listening = (port) => new Promise((ok) => {
  const c = connect(port, '127.0.0.1', () => { c.destroy(); ok(true); });
  c.on('error', () => ok(false));
});

// The MiniBrowser of the WebKitGTK that webkit2gtk-driver brings, in the machine's multiarch folder.
function miniBrowser() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  for (const dir of readdirSync('/usr/lib')) {
    const path = join('/usr/lib', dir, 'webkit2gtk-4.1', 'MiniBrowser');
    if (existsSync(path)) return path;
  }
  throw new Error('no MiniBrowser: scripts/install-web-deps.sh --tests installs it, or set MINIBROWSER');
}

// GTK draws the whole browser at the scale, as on a HiDPI screen.
async function webkit({ scale = 1 } = {}) {
  const { Builder, By, Button, Key, Origin } = selenium;
  // ArrowDown as ARROW_DOWN, Control as CONTROL; a character as itself.
  const key = (name) => name.length === 1 ? name : Key[name.replace(/([a-z])([A-Z])/g, '$1_$2').toUpperCase()];
  // Its own folders for whatever the browser keeps, removed at the end.
  const home = mkdtempSync(join(tmpdir(), 'lesson-webkit-'));
  const env = { ...process.env, HOME: home, XDG_RUNTIME_DIR: home, XDG_CACHE_HOME: join(home, 'cache'),
                XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), NO_AT_BRIDGE: '1',
                MESA_SHADER_CACHE_DISABLE: 'true', GDK_SCALE: String(scale) };
  delete env.WAYLAND_DISPLAY;
  let xvfb, server, driver;
  const close = async () => {
    try { await driver?.quit(); } catch { /* the browser may be gone already */ }
    await stop(server);
    await stop(xvfb);
    // The browser's helper processes may still be writing there for a moment after it quits.
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  try {
    let display;
    ({ xvfb, display } = await startXvfb(env));
    env.DISPLAY = display;
    const port = await freePort();
    server = child(process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver', [`--port=${port}`], env);
    await until('WebKitWebDriver', () => listening(port));
    driver = await within('MiniBrowser to start', new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
    }).build());
  } catch (e) {
    await close();
    throw new Error(`${e.message}${server?.log ? `\nWebKitWebDriver: ${server.log}` : ''}`);
  }
  const version = `MiniBrowser/${(await driver.getCapabilities()).get('browserVersion')}`;
  const browserWindow = driver.manage().window();
  const evaluate = (fn, arg) => driver.executeScript(`return (${fn})(arguments[0]);`, arg);
  return {
    version,
    async open(url, { width, height }) {
      // The window's rectangle includes its frame: size it, see what the page got, size it
      // again. The page learns its size a little after the window changes, so each look waits
      // until two readings agree.
      const pageSize = async () => {
        let last = await evaluate(() => [innerWidth, innerHeight]);
        for (let i = 0; i < 40; ++i) {
          await new Promise((done) => setTimeout(done, 50));
          const now = await evaluate(() => [innerWidth, innerHeight]);
          if (now[0] === last[0] && now[1] === last[1]) return now;
          last = now;
        }
        return last;
      };
      let rect = { width, height }, got;
      for (let tries = 0; tries < 4; ++tries) {
        await browserWindow.setRect(rect);
        got = await pageSize();
        if (got[0] === width && got[1] === height) break;
        rect = { width: rect.width + width - got[0], height: rect.height + height - got[1] };
      }
      if (got[0] !== width || got[1] !== height) throw new Error(`MiniBrowser's page is ${got.join('×')}, not ${width}×${height}`);
      await driver.get(url);
      await driver.actions().clear();
      let at = [0, 0];
      const page = {
        evaluate,
        click: (selector) => driver.findElement(By.css(selector)).click(),
        mouse: {
          async move(x, y, { steps = 1 } = {}) {
            const actions = driver.actions({ async: true });
            for (let i = 1; i <= steps; ++i)
              actions.move({ origin: Origin.VIEWPORT, duration: 0,
                             x: Math.round(at[0] + (x - at[0]) * i / steps), y: Math.round(at[1] + (y - at[1]) * i / steps) });
            await actions.perform();
            at = [x, y];
          },
          down: ({ button = 'left' } = {}) => driver.actions({ async: true }).press(Button[button.toUpperCase()]).perform(),
          up: ({ button = 'left' } = {}) => driver.actions({ async: true }).release(Button[button.toUpperCase()]).perform(),
        },
        async clicks(x, y, n) {
          const actions = driver.actions({ async: true }).move({ origin: Origin.VIEWPORT, duration: 0, x: Math.round(x), y: Math.round(y) });
          for (let i = 0; i < n; ++i) actions.press(Button.LEFT).release(Button.LEFT);
          await actions.perform();
          at = [Math.round(x), Math.round(y)];
        },
        keyboard: {
          down: (name) => driver.actions({ async: true }).keyDown(key(name)).perform(),
          up: (name) => driver.actions({ async: true }).keyUp(key(name)).perform(),
        },
        screenshot: () => driver.takeScreenshot(),
        // The driver hands over no console, so the page keeps what it reports from the first
        // frame on; a fault before that leaves no frame and fails the opening itself.
        errors: () => evaluate(() => window.lessonErrors),
        close: async () => {},
      };
      await firstFrame(page);
      await evaluate(() => {
        const errors = window.lessonErrors = [];
        addEventListener('error', (e) => errors.push(String(e.message)));
        addEventListener('unhandledrejection', (e) => errors.push(String(e.reason)));
        const original = console.error;
        console.error = (...a) => { errors.push(a.join(' ')); original.apply(console, a); };
      });
      return page;
    },
    close,
  };
}

export const engines = { chromium, firefox, webkit };
