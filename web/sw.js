// The offline copy: every file of the page is cached when this worker installs and served
// from the cache, so that after one visit the game starts at once and with no network. A new
// build comes with a new version (written in by scripts/build-web.sh): the page asks for it on
// every start, it installs beside the running one, fetching every file afresh (revalidated,
// never from the browser's HTTP cache), and waits until the page tells it to take over (the
// player's "Reload" at the menu) or until no tab runs the old one; then the old cache goes.
'use strict';

var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'finbite-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('finbite-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
