// The site's service worker: every file of one build in one cache named by
// the build, served from there (so the game starts offline after the first
// visit); the caches of other builds are deleted when this one takes over.
// A new build installs beside the old one and waits until the page asks it
// to take over (the player chose "Reload to update").
//
// The page registers the worker once the game runs, so on the first visit the
// build's files are in the browser's HTTP cache: the copy takes them from
// there ('force-cache') instead of fetching them again. They are named by the
// build (tapfort.wasm?v=...), so an older build's file never stands in. The
// page itself and the other unnamed files are fetched afresh for an update.
'use strict';
const CACHE = 'tapfort-@BUILD@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  const update = !!self.registration.active;
  const mode = (file) => (!update || /\?v=/.test(file) ? 'force-cache' : 'reload');
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, {cache: mode(f)})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tapfort-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'skipWaiting') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page under its own name is the folder's page.
  const key = url.pathname.endsWith('/index.html') ? new URL('./', url).href : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
