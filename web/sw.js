// The offline copy and its updates. Every file of a build is kept in a cache of that build
// ("finbite-" + its version) and served from there, so that after one visit the game starts
// at once and with no network. The build on the server is described by version.json (its
// version and its files, written by scripts/build-web.sh); this script itself stays the same
// from build to build.
//
// Every start of the page (a navigation) looks at version.json, never waiting for it: a newer
// build is downloaded beside the one in use (every file revalidated, never taken from the
// browser's HTTP cache) and becomes the waiting build, which the page offers at its menu.
// When the player takes it ("Reload"), it becomes the build in use and the older caches go.
//
// The builds are swapped here and not by installing a new worker for each one: the browser
// holds back registration.update(), and its own update check after a navigation, for as long
// as the page's main thread is busy, which it is in every frame of the game; a held check also
// holds every later registration of the page behind it.
'use strict';

var META = 'finbite-meta';  // 'current': the build in use; 'waiting': a complete newer one
var PREFIX = 'finbite-';  // of every cache of this page, the builds' and the meta one

function cacheName(version) { return PREFIX + 'build-' + version; }

function readMeta(key) {
  return caches.open(META).then(function (meta) { return meta.match(key); })
    .then(function (r) { return r ? r.text() : null; });
}
function writeMeta(key, value) {
  return caches.open(META).then(function (meta) {
    return value === null ? meta.delete(key) : meta.put(key, new Response(value));
  });
}

var inUse = null;  // promise of the version in use, read once per run of this worker
function current() {
  if (!inUse) inUse = readMeta('current');
  return inUse;
}

// The build on the server: {version, files}.
function deployed() {
  return fetch('version.json', { cache: 'no-store' }).then(function (r) {
    if (!r.ok) throw new Error('version.json: HTTP ' + r.status);
    return r.json();
  }).then(function (build) {
    if (typeof build.version !== 'string' || !Array.isArray(build.files)) throw new Error('version.json is not a build');
    return build;
  });
}

// A build's cache is complete once its description is in it, which is written last.
function download(build) {
  return caches.open(cacheName(build.version)).then(function (cache) {
    return cache.match('version.json').then(function (done) {
      if (done) return;
      return cache.addAll(build.files.map(function (f) { return new Request(f, { cache: 'no-cache' }); }))
        .then(function () { return cache.put('version.json', new Response(JSON.stringify(build))); });
    });
  });
}

// Removes the caches of builds that are neither in use nor waiting.
function prune() {
  return Promise.all([current(), readMeta('waiting')]).then(function (keep) {
    return caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) {
        return n.indexOf(PREFIX) === 0 && n !== META && keep.every(function (v) { return n !== cacheName(v); });
      }).map(function (n) { return caches.delete(n); }));
    });
  });
}

// Looks for a newer build and downloads it; resolves to the waiting version or null. One
// check at a time; with no network the build in use simply stays.
var checking = null;
function check() {
  if (checking) return checking;
  checking = Promise.all([deployed(), current()]).then(function (found) {
    var build = found[0];
    if (build.version === found[1]) return writeMeta('waiting', null).then(prune).then(function () { return null; });
    return download(build).then(function () {
      return writeMeta('waiting', build.version);
    }).then(prune).then(function () { return build.version; });
  }).catch(function (e) {
    console.warn('finbite: no update check (' + e + ')');
    return readMeta('waiting');
  }).then(function (waiting) {
    checking = null;
    return waiting;
  });
  return checking;
}

// The waiting build becomes the one in use.
function takeWaiting() {
  return readMeta('waiting').then(function (waiting) {
    if (!waiting) return current();
    return writeMeta('current', waiting).then(function () {
      inUse = Promise.resolve(waiting);
      return writeMeta('waiting', null);
    }).then(prune).then(function () { return waiting; });
  });
}

// A first install downloads the build on the server. A newer version of this script takes
// over at once: the build in use stays as it is.
self.addEventListener('install', function (event) {
  event.waitUntil(current().then(function (version) {
    if (version) return;
    return deployed().then(function (build) {
      return download(build).then(function () { return writeMeta('current', build.version); })
        .then(function () { inUse = Promise.resolve(build.version); });
    });
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(prune().then(function () { return self.clients.claim(); }));
});

// From the page: 'check' answers {waiting: version or null} once this start's check is done;
// 'take' makes the waiting build the one in use and answers {current: version}.
self.addEventListener('message', function (event) {
  var source = event.source;
  var reply = function (message) { if (source) source.postMessage(message); };
  if (event.data === 'check') {
    event.waitUntil(check().then(function (waiting) { reply({ waiting: waiting }); }));
  } else if (event.data === 'take') {
    event.waitUntil(takeWaiting().then(function (version) { reply({ current: version }); }));
  }
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') event.waitUntil(check());
  event.respondWith(current().then(function (version) {
    if (!version) return null;
    return caches.open(cacheName(version)).then(function (cache) {
      return cache.match(request, { ignoreSearch: true });
    });
  }).catch(function () {
    return null;  // the browser's cache storage failed: the network still serves the page
  }).then(function (hit) {
    return hit || fetch(request);
  }));
});
