// What the browser benchmarks share: the server of the lesson's folder and the reference pages,
// and a long memo written into the page.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const references = new URL('web/', import.meta.url).pathname;
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
                '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

// The lesson's folder at /, the reference pages at /bench/.
export async function serveBench(site) {
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const [root, rest] = path.startsWith('/bench/') ? [references, path.slice(7)] : [site, path];
    const file = normalize(join(root, rest));
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Strokes of 400 moves wandering over the whole board, dispatched in the page, the pen changed
// between them, one in five the eraser: a memo of `moves` moves, as a class writes it.
export async function writeLongMemo(page, moves) {
  const pens = [0, 4, 1, 3, 6, 2, 5, 0, 7, 4];
  const state = { x: 400, y: 300, heading: 0, seed: 7 };
  for (let done = 0, stroke = 0; done < moves; ++stroke) {
    const n = Math.min(400, moves - done);
    Object.assign(state, await page.evaluate(([s, n, pen]) => {
      document.getElementById(`penOptions${pen}`).click();
      const canvas = document.getElementById('board');
      const r = canvas.getBoundingClientRect(), k = r.width / 813;
      let { x, y, heading, seed } = s;
      const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
      const send = (type, buttons) => canvas.dispatchEvent(new PointerEvent(type, {
        pointerId: 1, pointerType: 'mouse', isPrimary: true, button: type === 'pointermove' ? -1 : 0, buttons,
        clientX: r.left + x * k, clientY: r.top + y * k, bubbles: true }));
      send('pointerdown', 1);
      for (let i = 0; i < n; ++i) {
        heading += (random() - 0.5) * 0.7;
        let nx = x + 3 * Math.cos(heading), ny = y + 3 * Math.sin(heading);
        if (nx < 10 || nx > 800 || ny < 10 || ny > 625) { heading += 3.1; nx = x; ny = y; }
        x = nx; y = ny;
        send('pointermove', 1);
      }
      send('pointerup', 0);
      return new Promise((done) => requestAnimationFrame(() => done({ x, y, heading, seed })));
    }, [state, n, pens[stroke % pens.length]]));
    done += n;
  }
}

// One thread's trace events (complete, begin and end): the self time by event name, each
// event's span less its children's, and the time the thread was busy at all, in microseconds.
export function selfTimes(events) {
  const mine = events.filter((e) => e.ph === 'X' || e.ph === 'B' || e.ph === 'E')
    .sort((a, b) => a.ts - b.ts || (a.ph === 'E') - (b.ph === 'E'));
  const self = new Map(), stack = [];
  let busy = 0;
  const close = (until) => {
    while (stack.length && (until === undefined || stack.at(-1).end <= until)) {
      const top = stack.pop();
      self.set(top.name, (self.get(top.name) ?? 0) + (top.end - top.start - top.children));
      if (stack.length) stack.at(-1).children += top.end - top.start; else busy += top.end - top.start;
    }
  };
  for (const e of mine) {
    if (e.ph === 'E') {
      const i = stack.findLastIndex((s) => s.name === e.name && s.end === Infinity);
      if (i >= 0) { stack[i].end = e.ts; close(e.ts); }
      continue;
    }
    close(e.ts);
    stack.push({ name: e.name, start: e.ts, end: e.ph === 'X' ? e.ts + (e.dur ?? 0) : Infinity, children: 0 });
  }
  for (const s of stack) if (s.end === Infinity) s.end = s.start;
  close();
  return { self, busy };
}
