// Keeps the show playable offline once the folder has been visited: every file of the page is
// kept, and each is fetched from the network first so that a new build is seen at once.
'use strict';

const kCache = 'vgashow';
const kFiles = [
  './', 'index.html', 'page.js', 'audio_worklet.js', 'vgashow.js', 'vgashow.wasm', 'stream.bin',
  'make.html', 'maker.js', 'vgashow_maker.js', 'vgashow_maker.wasm', 'vgashow.html',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    try {
      const response = await fetch(event.request);
      if (response.ok) await cache.put(event.request, response.clone());
      return response;
    } catch (offline) {
      // The query is the show's options, not another file.
      const kept = await cache.match(event.request, { ignoreSearch: true });
      if (kept) return kept;
      throw offline;
    }
  })());
});
