// The page around the game: takes the tab's hold on the storage (one tab plays at a time),
// opens the browser's storage (web/storage.js) and starts the program, passes it the safe
// area, saves when the page is hidden or left, registers the offline copy, and lets tools
// read and drive the game through window.finbite.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var started = false;

  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  function safeArea() {
    var s = getComputedStyle(document.getElementById('safe-area'));
    return [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(parseFloat);
  }
  function passSafeArea() {
    if (!started) return;
    var a = safeArea();
    Module._finbite_set_safe_area(a[0] || 0, a[1] || 0, a[2] || 0, a[3] || 0);
  }

  // Drawing pixels of the game (the window's: CSS pixels times the pixel ratio, whatever size
  // the canvas is drawn at) to CSS pixels of the page.
  function toCss(r) {
    if (!r) return null;
    var box = canvas.getBoundingClientRect();
    var sx = 1 / (window.devicePixelRatio || 1);
    var sy = sx;
    return { x: box.left + r.x * sx, y: box.top + r.y * sy, width: r.width * sx, height: r.height * sy };
  }

  window.finbite = {
    firstFrameMs: null,
    version: '@VERSION@',  // this build's, written in by scripts/build-web.sh
    updateWaiting: false,  // a newer build is downloaded and offered at the menu
    // The game's state, the same object as the headless dump; null before it starts.
    dump: function () {
      return started ? JSON.parse(Module.UTF8ToString(Module._finbite_dump())) : null;
    },
    // CSS-pixel rectangle of the topmost visible button with this caption, or null.
    buttonRect: function (caption) {
      if (!started) return null;
      var text = Module.ccall('finbite_button_rect', 'number', ['string'], [String(caption)]);
      return toCss(JSON.parse(Module.UTF8ToString(text)));
    },
    // CSS-pixel rectangle of the on-screen joystick's ring while playing, or null.
    joystickRect: function () {
      return started ? toCss(JSON.parse(Module.UTF8ToString(Module._finbite_joystick_rect()))) : null;
    },
    // Resolves once every change saved so far is in the browser's storage; rejects when the
    // browser keeps nothing (no storage, a failed write, another tab took over).
    saved: function () {
      if (Module.storage) return Module.storage.saved();
      if (storageProblem) return Promise.reject(new Error('progress is not kept in this browser: ' + storageProblem));
      return Promise.resolve();
    },
    // Milliseconds from the last store commit to its write being in the browser's storage.
    lastSaveMs: function () { return Module.storage ? Module.storage.lastSaveMs : null; },
    // Why progress is not kept in this browser, or null.
    storageProblem: function () { return storageProblem; },
    // Runs scenario-script lines (as finbite --headless --script does) on the running game:
    // resolves to {status, output}, status 0 when every expectation held, 1 when one failed,
    // 2 for a line that is not a script line.
    run: function (text) {
      return ready.then(function () {
        var result = Module.ccall('finbite_run', 'number', ['string'], [String(text)]);
        return JSON.parse(Module.UTF8ToString(result));
      });
    },
  };
  var storageProblem = null;
  var markStarted;
  var ready = new Promise(function (resolve) { markStarted = resolve; });

  // --- one tab plays at a time ---------------------------------------------------------------
  // The tab that plays holds this lock for as long as it lives. Another tab shows a card
  // instead of the game; its "Play here" takes the lock over, and the tab that had it stops.
  var kLock = 'finbite-storage';
  var kTakeOver = 'finbite-take-over';  // set across the reload of a tab that takes over
  var tabCard = document.getElementById('tab-card');
  var stopped = false;

  // Resolves once the lock is held (and holds it until the page goes or another tab takes
  // it over); never resolves when `options.signal` withdraws the request first.
  function holdLock(options) {
    return new Promise(function (resolve) {
      navigator.locks.request(kLock, options, function () {
        resolve();
        return new Promise(function () {});
      }).catch(function (e) {
        if (e && e.name === 'AbortError' && !(options.signal && options.signal.aborted)) stop();
      });
    });
  }

  function showTabCard() {
    status.hidden = true;
    tabCard.hidden = false;
    var button = document.getElementById('play-here');
    button.focus();
    return new Promise(function (resolve) { button.onclick = resolve; });
  }

  function takeOverFlag(set) {
    try {
      if (set) sessionStorage.setItem(kTakeOver, '1');
      var had = sessionStorage.getItem(kTakeOver) === '1';
      if (!set) sessionStorage.removeItem(kTakeOver);
      return had;
    } catch (e) {
      return false;  // no session storage: the tab asks again after its reload
    }
  }

  // Resolves once this tab may use the storage. The lock is asked for in the queue first: a
  // tab that is going away (this one reloading) lets go of it within moments, and a tab that
  // is closed later hands it on. Still not held after half a second, another tab plays: the
  // card offers to take over.
  function acquire() {
    if (!navigator.locks) return Promise.resolve();  // nothing to coordinate with
    if (takeOverFlag(false)) return holdLock({ steal: true });
    var queued = new AbortController();
    var held = false;
    return new Promise(function (resolve) {
      holdLock({ signal: queued.signal }).then(function () {
        held = true;
        tabCard.hidden = true;
        status.hidden = false;
        resolve();
      });
      setTimeout(function () {
        if (held) return;
        showTabCard().then(function () {
          if (held) return;
          queued.abort();
          tabCard.hidden = true;
          status.hidden = false;
          holdLock({ steal: true }).then(resolve);
        });
      }, 500);
    });
  }

  // Another tab has taken over: no more frames and no more writes (the storage refuses them
  // once the other tab has read it); "Play here" reloads this tab, which takes over again.
  function stop() {
    if (stopped) return;
    stopped = true;
    if (Module.storage) Module.storage.lose();
    // Every commit was written when it was made; writing now could land after the other
    // tab has read the storage.
    if (started) {
      Module._finbite_stop();
      try {
        if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.suspend();
      } catch (e) {
        // no sound to stop
      }
    }
    showTabCard().then(function () {
      takeOverFlag(true);
      location.reload();
    });
  }

  // --- the browser's storage ----------------------------------------------------------------
  var notice = document.getElementById('notice');
  function storageFailed(error) {
    if (storageProblem) return;
    storageProblem = error.message || String(error);
    console.warn('finbite: progress will not be kept in this browser (' + storageProblem + ')');
    notice.textContent = 'Progress will not be kept in this browser.';
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, 8000);
    // Not from inside the store's own write (the failure can be found in its commit call).
    if (started) Promise.resolve().then(function () { Module._finbite_storage_failed(); });
  }

  var storageReady = acquire().then(function () {
    return FinbiteStorage.start();
  }).then(function (opened) {
    var storage = opened.storage;
    storage.onfailure = storageFailed;
    storage.onlost = stop;
    Module.storage = storage;
    return opened.files;
  }, function (error) {
    storageFailed(error);
    return null;
  });

  // Where WebGL is drawn on the CPU anyway (no GPU, or a blocked one), SDL's own software
  // renderer is many times faster than going through it. ?render=software|hardware decides.
  // `canvas` is a page's canvas or an OffscreenCanvas; null when it gives no WebGL at all.
  function webglIsEmulated(canvas) {
    try {
      var gl = canvas.getContext('webgl');
      if (!gl) return null;
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(name);
    } catch (e) {
      return null;
    }
  }
  var forced = /[?&]render=(software|hardware)/.exec(location.search);
  // Asked in a worker where the browser can, while the storage opens: making a WebGL context
  // takes tens of milliseconds that the page's own thread need not wait. Where a worker has
  // no WebGL, the page asks itself.
  function drawnInSoftware() {
    if (forced) return Promise.resolve(forced[1] === 'software');
    var here = function () { return webglIsEmulated(document.createElement('canvas')) !== false; };
    return new Promise(function (resolve) {
      var worker = null;
      var done = function (answer) {
        if (worker) worker.terminate();
        worker = null;
        resolve(answer === true || answer === false ? answer : here());
      };
      try {
        if (typeof OffscreenCanvas === 'undefined' || typeof Worker === 'undefined') return done(null);
        var code = 'postMessage((' + webglIsEmulated.toString() + ')(new OffscreenCanvas(1, 1)));';
        var url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
        worker = new Worker(url);
        URL.revokeObjectURL(url);
        worker.onmessage = function (e) { done(e.data); };
        worker.onerror = function (e) { e.preventDefault(); done(null); };
      } catch (e) {
        done(null);
      }
    });
  }

  window.Module = {
    canvas: canvas,
    // The data folder's files, once the way of drawing is known too (softwareRendering).
    storageReady: Promise.all([storageReady, drawnInSoftware()]).then(function (both) {
      Module.softwareRendering = both[1];
      return both[0];
    }),
    // Read by main: the store lives in memory when the browser gives no storage.
    storageFailed: function () { return storageProblem !== null; },
    softwareRendering: false,  // set before the program starts (storageReady)
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      started = true;
      passSafeArea();
      markStarted();
    },
    onFirstFrame: function () {
      window.finbite.firstFrameMs = performance.now();
      status.hidden = true;
    },
    onFailure: function (why) { status.textContent = 'Finbite cannot start: ' + why; },
  };

  // Sound starts at the first touch, click or key: a browser lets a page play only after one,
  // and the audio device opened before it would cost the start its time for nothing.
  var gestures = ['pointerdown', 'touchstart', 'keydown'];
  function openAudio() {
    if (!started || stopped || !Module._finbite_open_audio()) return;
    gestures.forEach(function (type) { window.removeEventListener(type, openAudio, true); });
  }
  gestures.forEach(function (type) { window.addEventListener(type, openAudio, true); });

  window.addEventListener('resize', passSafeArea);
  window.addEventListener('orientationchange', passSafeArea);
  // A hidden page may never come back (closed tab, killed app): save now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && started) Module.saveData();
  });
  window.addEventListener('pagehide', function () { if (started) Module.saveData(); });

  // --- the twin of the game's buttons and what the panels say ---------------------------------
  // A few times a second: one invisible, focusable DOM button over each visible game button
  // (in the game's order, which is the tab order), pressing it presses the game's; and the
  // panel that has just opened is announced.
  var twin = document.getElementById('twin');
  var announce = document.getElementById('announce');
  var twinKeys = [];
  var announced = '';
  var updateBar = document.getElementById('update');
  var waitingBuild = null;  // the version of a downloaded newer build

  // The game takes the keyboard (arrows, WASD, Escape) and keeps the browser from acting on
  // its keys. Tab, and every key while one of the page's own buttons has the focus, stay the
  // browser's: Tab moves the focus, Enter and Space press the focused button.
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (e) {
      var t = document.activeElement;
      if (e.key === 'Tab' || (t && t.tagName === 'BUTTON')) e.stopPropagation();
    }, true);
  });

  function press(e) {
    var b = e.currentTarget;
    Module.ccall('finbite_press', 'number', ['string', 'number'], [b.dataset.name, Number(b.dataset.index)]);
  }

  function refreshTwin(list) {
    var counts = {};
    var keys = list.map(function (b) {
      b.index = counts[b.name] = (counts[b.name] === undefined ? 0 : counts[b.name] + 1);
      return b.name + '\n' + b.index;
    });
    var byKey = {};
    Array.prototype.forEach.call(twin.children, function (el) { byKey[el.dataset.key] = el; });
    var had = document.activeElement && document.activeElement.parentNode === twin ? document.activeElement : null;
    var lostFocus = false;
    twinKeys.forEach(function (k) {
      if (keys.indexOf(k) >= 0 || !byKey[k]) return;
      if (document.activeElement === byKey[k]) lostFocus = true;
      byKey[k].remove();
      delete byKey[k];
    });
    var sameOrder = keys.length === twinKeys.length && keys.every(function (k, i) { return k === twinKeys[i]; });
    list.forEach(function (b, i) {
      var el = byKey[keys[i]];
      if (!el) {
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = b.name;
        el.dataset.key = keys[i];
        el.dataset.name = b.name;
        el.dataset.index = String(b.index);
        el.addEventListener('click', press);
      }
      if (!sameOrder) twin.appendChild(el);  // in the game's order, which is the tab order
      var r = toCss(b);
      el.style.left = r.x + 'px';
      el.style.top = r.y + 'px';
      el.style.width = r.width + 'px';
      el.style.height = r.height + 'px';
    });
    twinKeys = keys;
    // Moving a button takes the focus away: it comes back. A panel that replaced the one
    // holding the focus gives it to its first button.
    if (had && !lostFocus && document.activeElement !== had) had.focus();
    if (had && lostFocus && twin.firstChild) twin.firstChild.focus();
  }

  function announcement(d) {
    if (!d || !d.panels) return '';
    if (d.panels.indexOf(2) >= 0) return 'Level complete';
    if (d.paused) return 'Paused';
    if ((d.panels.indexOf(7) >= 0 || d.panels.indexOf(8) >= 0) && d.death_cause) return d.death_cause;
    return '';
  }

  // The update line goes at the top of the screen, or below the game's buttons there that it
  // would otherwise cover (and keep from being touched).
  function placeUpdateBar(buttons) {
    var top = Math.max(12, safeArea()[0] || 0);
    var rects = buttons.map(toCss);
    for (var moved = true, round = 0; moved && round < rects.length; ++round) {
      moved = false;
      updateBar.style.top = top + 'px';
      var bar = updateBar.getBoundingClientRect();
      rects.forEach(function (r) {
        var covers = r.x < bar.right && r.x + r.width > bar.left && r.y < bar.bottom && r.y + r.height > bar.top;
        if (covers && r.y < innerHeight / 2) {
          top = Math.max(top, r.y + r.height + 8);
          moved = true;
        }
      });
    }
  }

  // At the menu, and only there, a waiting new version is offered.
  function atMenu(d) {
    return d && d.scene === 'Gameplay' && d.panels && d.panels.indexOf(0) >= 0 && d.panels.indexOf(1) < 0;
  }

  setInterval(function () {
    if (stopped) updateBar.hidden = true;
    if (!started || stopped || document.hidden) return;
    try {
      var buttons = JSON.parse(Module.UTF8ToString(Module._finbite_buttons()));
      refreshTwin(buttons);
      var d = window.finbite.dump();
      var say = announcement(d);
      if (say !== announced) {
        announced = say;
        if (say) announce.textContent = say;
      }
      updateBar.hidden = !(waitingBuild && atMenu(d));
      if (!updateBar.hidden) placeUpdateBar(buttons);
    } catch (e) {
      // the game is between scenes; the next round catches up
    }
  }, 250);

  // --- the offline copy and its updates ------------------------------------------------------
  // The worker (web/sw.js) serves the build in use and, at every start, downloads a newer one
  // beside it. The page asks it whether one is waiting (its answer comes once this start's
  // check is done, and nothing waits for it); "Reload" at the menu makes that build the one in
  // use and reloads the page into it.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    var workers = navigator.serviceWorker;
    workers.addEventListener('message', function (event) {
      var m = event.data;
      if (!m || typeof m !== 'object') return;
      if ('waiting' in m) {
        waitingBuild = m.waiting && m.waiting !== window.finbite.version ? m.waiting : null;
        window.finbite.updateWaiting = waitingBuild !== null;
      } else if ('current' in m) {
        location.reload();
      }
    });
    workers.startMessages();
    if (workers.controller) workers.controller.postMessage('check');
    workers.register('sw.js').catch(function (e) {
      console.warn('finbite: no offline copy (' + e + ')');
    });
    document.getElementById('reload').addEventListener('click', function () {
      if (!waitingBuild) return;
      if (workers.controller) workers.controller.postMessage('take');
      else location.reload();
    });
  }
})();
