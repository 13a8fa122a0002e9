// The page's side of the installed, offline lesson: the manifest and the worker, and one quiet
// line that says when the lesson is still on its way, when it is ready with no network, when a
// new version is ready, and when the lesson could not start.
'use strict';
(function () {
  const notice = document.createElement('p');
  notice.id = 'notice';
  notice.setAttribute('role', 'status');
  notice.hidden = true;
  document.body.appendChild(notice);
  let hide = 0;
  const say = (text, { lasting = false } = {}) => {
    notice.textContent = text;
    notice.className = lasting ? 'lasting' : '';
    notice.hidden = false;
    clearTimeout(hide);
    if (!lasting)
      hide = setTimeout(() => { notice.hidden = true; }, 10000);
  };

  // An error before the lesson's first frame, a script that did not load among them, means it
  // did not start. When the network comes back, the worker can fetch afresh what was damaged;
  // while it is there, every few seconds until the lesson starts, as the server may not answer
  // yet the moment it comes (a network just joined).
  let failed = false;
  const started = () => Number(document.getElementById('stage')?.dataset.frames) > 0;
  const again = () => { if (!started()) location.reload(); };
  const fail = (event, retry = true) => {
    if (failed || started() || (event.target !== window && !(event.target instanceof HTMLScriptElement)))
      return;
    failed = true;
    // Without WebAssembly no network helps: the browser itself cannot run the lesson.
    const runs = typeof WebAssembly === 'object';
    say(runs ? '教材を開けませんでした。ネットワークにつないで、もう一度読み込んでください。'
             : 'このブラウザでは教材を開けません。新しいブラウザで開いてください。', { lasting: true });
    if (runs && retry && navigator.onLine)
      setTimeout(again, 5000);
  };
  addEventListener('error', fail, true);
  addEventListener('unhandledrejection', fail);
  addEventListener('online', () => { if (failed) location.reload(); });
  // The style sheet has loaded or failed before any script runs: without it (the body no longer
  // hides its overflow) the page is a heap of controls, not the lesson. The line then stands
  // first, where it is seen unstyled.
  if (getComputedStyle(document.body).overflow !== 'hidden') {
    document.body.prepend(notice);
    fail({ target: window }, false); // the lesson may start all the same
  }

  // On a slow network the page stays empty while the lesson arrives: after a moment it says so,
  // until the first frame shows or the start fails.
  const loading = '教材を読み込んでいます。';
  const waiting = setInterval(() => {
    if (started() || failed) {
      clearInterval(waiting);
      if (notice.textContent === loading)
        notice.hidden = true;
    } else if (notice.hidden && performance.now() > 1500) {
      say(loading, { lasting: true });
    }
  }, 250);

  // From a file the manifest would be refused and a service worker cannot register.
  if (location.protocol !== 'http:' && location.protocol !== 'https:')
    return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  if (!('serviceWorker' in navigator))
    return;
  // In a sandboxed frame with no origin of its own, the workers refuse to be read at all.
  let workers;
  try {
    workers = navigator.serviceWorker;
  } catch (e) {
    console.warn('offline copy unavailable:', e);
    return;
  }
  // The first worker to take over keeps the lesson for use with no network; any after it, on this
  // page too when it was the first visit, brings a new version.
  let updating = workers.controller !== null;
  workers.addEventListener('controllerchange', () => {
    if (failed)
      location.reload();
    else
      say(updating ? '新しい版を用意しました。読み込み直すと切り替わります。' : 'この教材はネットワークなしでも使えるようになりました。');
    updating = true;
  });
  // A new version, once all its files are kept, is asked to take over while this page is open,
  // not while the next one is being fetched (see sw.js).
  const activate = (worker) => worker.postMessage('activate');
  workers.register('sw.js').then((registration) => {
    if (registration.waiting)
      activate(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') activate(worker); });
    });
  }).catch((e) => console.warn('offline copy unavailable:', e));
})();
