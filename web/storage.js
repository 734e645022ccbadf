// The data folder in the browser's storage (IndexedDB), each file as its size and its 4 KiB
// pages. After a store commit the files that changed (the store's database: a few pages)
// are put in one transaction that is committed at once, so the write lands within
// milliseconds. The files keep their bytes exactly: the store reads the same SQLite file it
// wrote, damaged-file handling included. Only the files go in: one transaction can never
// leave a file that is part one write and part another.
//
// One tab owns the storage at a time (the page holds a Web Lock for it). The owning tab
// writes its token under "owner" in the transaction that reads the files, and every write
// reads it back: a tab whose write finds another token has been taken over and stops.
//
// Keys: "owner" (the owning tab's token), "size:NAME" (a file's length in bytes) and
// "page:NAME:I" (its I-th page). Nothing else in the database is read, so an unrelated entry
// that cannot be read hides nothing.
'use strict';

var FinbiteStorage = (function () {
  var kName = 'finbite';
  var kObjects = 'files';
  var kPage = 4096;
  // Where earlier builds of the page kept the folder (one entry per file, keyed by path).
  var kOldName = '/finbite';
  var kOldObjects = 'FILE_DATA';
  var kOldStore = '/finbite/store.db';

  function describe(e) {
    if (!e) return 'unknown error';
    return (e.name ? e.name + ': ' : '') + (e.message || String(e));
  }

  function pageCount(size) {
    return Math.ceil(size / kPage);
  }

  // Opens the database; rejects with an Error that says why the browser gives no storage.
  function openDatabase() {
    return new Promise(function (resolve, reject) {
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser has no IndexedDB');
        request = indexedDB.open(kName, 1);
      } catch (e) {
        reject(new Error(describe(e)));
        return;
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore(kObjects);
      };
      request.onsuccess = function () {
        var db = request.result;
        // A newer page that changes the layout asks this one to let go.
        db.onversionchange = function () { db.close(); };
        resolve(db);
      };
      request.onerror = function (e) {
        e.preventDefault();
        reject(new Error(describe(request.error)));
      };
      request.onblocked = function () {
        reject(new Error('the storage is held by an older copy of the page in another tab'));
      };
    });
  }

  // The store file as earlier builds kept it, or null. Read by its own key, so other entries
  // (readable or not) do not matter; a missing database is not created.
  function readOldStore() {
    return new Promise(function (resolve) {
      var request;
      try {
        request = indexedDB.open(kOldName);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () { request.transaction.abort(); };
      request.onerror = function (e) {
        e.preventDefault();
        resolve(null);
      };
      request.onsuccess = function () {
        var db = request.result;
        try {
          if (!db.objectStoreNames.contains(kOldObjects)) throw new Error('no files');
          var get = db.transaction(kOldObjects).objectStore(kOldObjects).get(kOldStore);
          get.onsuccess = function () {
            var v = get.result;
            db.close();
            resolve(v && v.contents instanceof Uint8Array ? new Uint8Array(v.contents) : null);
          };
          get.onerror = function (e) {
            e.preventDefault();
            db.close();
            resolve(null);
          };
        } catch (e) {
          db.close();
          resolve(null);
        }
      };
    });
  }

  // A file put together from its pages; a page that is missing or not bytes is left zero,
  // which the store then sees as damage (and moves the file aside).
  function assemble(size, pages) {
    var bytes = new Uint8Array(size);
    for (var i = 0; i < pages.length; ++i) {
      var p = pages[i];
      if (p instanceof Uint8Array && p.length <= size - i * kPage) bytes.set(p, i * kPage);
    }
    return bytes;
  }

  function Storage(db, token) {
    this.db = db;
    this.token = token;
    this.base = {};  // name -> bytes as last queued for writing (or as read)
    this.pending = [];  // writes not yet complete: {resolve, reject}
    this.failure = null;  // an Error once a write failed: nothing more is written
    this.lost = false;  // another tab has taken over
    this.onfailure = null;  // called once with the Error
    this.onlost = null;  // called once when this tab finds it has been taken over
    this.lastSaveMs = null;  // how long the last write took from the commit to the browser
  }

  // Takes the storage over for this tab and reads every file: resolves to {name: bytes}.
  Storage.prototype.claim = function () {
    var self = this;
    return new Promise(function (resolve, reject) {
      var files = {};
      var tx;
      try {
        tx = self.db.transaction(kObjects, 'readwrite');
      } catch (e) {
        reject(new Error(describe(e)));
        return;
      }
      var objects = tx.objectStore(kObjects);
      objects.put(self.token, 'owner');
      var keys = objects.getAllKeys();
      keys.onsuccess = function () {
        keys.result.forEach(function (key) {
          if (typeof key !== 'string' || key.indexOf('size:') !== 0) return;
          var name = key.slice(5);
          var size = objects.get(key);
          size.onsuccess = function () {
            var n = size.result;
            if (typeof n !== 'number' || !(n >= 0) || n > 1 << 30) return;
            var pages = new Array(pageCount(n));
            files[name] = { size: n, pages: pages };
            for (var i = 0; i < pages.length; ++i) {
              (function (i) {
                var page = objects.get('page:' + name + ':' + i);
                page.onsuccess = function () { pages[i] = page.result; };
                page.onerror = function (e) { e.preventDefault(); e.stopPropagation(); };
              })(i);
            }
          };
          size.onerror = function (e) { e.preventDefault(); e.stopPropagation(); };
        });
      };
      tx.oncomplete = function () {
        var out = {};
        Object.keys(files).forEach(function (name) {
          out[name] = assemble(files[name].size, files[name].pages);
          self.base[name] = out[name];
        });
        resolve(out);
      };
      tx.onabort = function () { reject(new Error(describe(tx.error))); };
    });
  };

  // Queues the data folder's files ({name: bytes}) for writing: each file that differs from
  // the last queued write, whole (so no transaction ever leaves a file that is part one
  // write and part another), and the removal of files that are gone. Returns a promise that
  // settles when the browser has them (or when the write failed).
  Storage.prototype.save = function (files) {
    var self = this;
    if (self.failure) return Promise.reject(self.failure);
    if (self.lost) return Promise.reject(new Error('another tab has taken over'));
    var changes = [];
    Object.keys(files).forEach(function (name) {
      var now = files[name], before = self.base[name];
      if (before && sameBytes(now, before)) return;
      var n = pageCount(now.length);
      for (var i = 0; i < n; ++i) {
        changes.push(['put', 'page:' + name + ':' + i, now.slice(i * kPage, Math.min(now.length, (i + 1) * kPage))]);
      }
      changes.push(['put', 'size:' + name, now.length]);
      for (var j = n; before && j < pageCount(before.length); ++j) changes.push(['delete', 'page:' + name + ':' + j]);
    });
    Object.keys(self.base).forEach(function (name) {
      if (files[name]) return;
      changes.push(['delete', 'size:' + name]);
      for (var j = 0; j < pageCount(self.base[name].length); ++j) changes.push(['delete', 'page:' + name + ':' + j]);
    });
    self.base = files;
    if (!changes.length) return self.saved();
    var entry = deferred();
    var queued = performance.now();
    self.pending.push(entry);
    var tx;
    try {
      tx = self.db.transaction(kObjects, 'readwrite');
      var objects = tx.objectStore(kObjects);
      // The owner is read in the same transaction; the write is committed at once, without
      // waiting for that answer (which would wait for this tab's next free moment, a frame
      // later). A write that finds another tab's token was made in the moment that tab was
      // taking over: it is a whole, readable store, and the other tab's next write replaces
      // it; this tab stops at once.
      var owner = objects.get('owner');
      owner.onsuccess = function () {
        if (owner.result !== self.token) self.lose();
      };
      changes.forEach(function (c) {
        if (c[0] === 'put') objects.put(c[2], c[1]);
        else objects.delete(c[1]);
      });
      if (tx.commit) tx.commit();
    } catch (e) {
      self.fail(new Error(describe(e)));
      return entry.promise;
    }
    tx.oncomplete = function () {
      self.lastSaveMs = performance.now() - queued;
      self.settle(entry);
    };
    tx.onabort = function () { self.fail(new Error(describe(tx.error) + ' while saving')); };
    return entry.promise;
  };

  // Another tab owns the storage now: nothing more is written from this one.
  Storage.prototype.lose = function () {
    if (this.lost) return;
    this.lost = true;
    var lost = new Error('another tab has taken over');
    this.pending.splice(0).forEach(function (p) { p.reject(lost); });
    if (this.onlost) this.onlost();
  };

  function deferred() {
    var d = {};
    d.promise = new Promise(function (resolve, reject) {
      d.resolve = resolve;
      d.reject = reject;
    });
    // A write nobody waits for must not report an unhandled rejection: failures are reported
    // through onfailure.
    d.promise.catch(function () {});
    return d;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var k = 0; k < a.length; ++k) {
      if (a[k] !== b[k]) return false;
    }
    return true;
  }

  // Writes complete in the order they were queued: this one and all before it are done.
  Storage.prototype.settle = function (entry) {
    var at = this.pending.indexOf(entry);
    this.pending.splice(0, at + 1).forEach(function (p) { p.resolve(); });
  };

  Storage.prototype.fail = function (error) {
    if (this.failure) return;
    this.failure = error;
    this.pending.splice(0).forEach(function (p) { p.reject(error); });
    if (this.onfailure) this.onfailure(error);
  };

  // Resolves once every write queued so far is complete; rejects when one failed.
  Storage.prototype.saved = function () {
    if (this.failure) return Promise.reject(this.failure);
    if (this.lost) return Promise.reject(new Error('another tab has taken over'));
    if (!this.pending.length) return Promise.resolve();
    return this.pending[this.pending.length - 1].promise;
  };

  // Opens the storage for this tab and reads the data folder: resolves to {storage, files}.
  // A store kept by an earlier build of the page is carried over once. Rejects with an Error
  // saying why there is no storage.
  function start() {
    var token = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
    return openDatabase().then(function (db) {
      var storage = new Storage(db, token);
      return storage.claim().then(function (files) {
        if (files['store.db']) return { storage: storage, files: files };
        return readOldStore().then(function (old) {
          if (old) files['store.db'] = old;
          return { storage: storage, files: files };
        });
      });
    });
  }

  return { start: start };
})();
