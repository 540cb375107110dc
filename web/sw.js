// The page's service worker: after the first visit the page, the game and its data
// come from a cache of this build's own, so the game starts with no network. The
// build writes its list of files and a version made from their bytes in place of
// the two marks below; a new build is a new worker, which fills a new cache whole
// and then drops the old one, so a page never mixes two builds' files.
'use strict';
const VERSION = '@VERSION@';
const FILES = [/* @FILES@ */];
const CACHE = 'korvane-' + VERSION;
const PAGE = 'index.html';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: it may still hold the last build's files.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('korvane-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page, whatever its query (seed, lang ...), and the build's files from the
// cache; anything else (a key script, a demo, the licences' folder) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  const page = request.mode === 'navigate' && (name === '' || name === PAGE);
  if (!page && !FILES.includes(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(page ? PAGE : name);
    return kept || fetch(request);
  })());
});
