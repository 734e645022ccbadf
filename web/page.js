// The page around the game: starts the program, passes it the safe area, saves when the page
// is hidden or left, registers the offline copy, and lets tools read the game through
// window.finbite.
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

  // Drawing pixels of the canvas to CSS pixels of the page.
  function toCss(r) {
    if (!r) return null;
    var box = canvas.getBoundingClientRect();
    var sx = box.width / canvas.width;
    var sy = box.height / canvas.height;
    return { x: box.left + r.x * sx, y: box.top + r.y * sy, width: r.width * sx, height: r.height * sy };
  }

  window.finbite = {
    firstFrameMs: null,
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
    // Resolves once every change saved so far is in the browser's storage.
    saved: function () { return started ? Module.saved() : Promise.resolve(); },
  };

  // Where WebGL is drawn on the CPU anyway (no GPU, or a blocked one), SDL's own software
  // renderer is many times faster than going through it. ?render=software|hardware decides.
  function webglIsEmulated() {
    try {
      var gl = document.createElement('canvas').getContext('webgl');
      if (!gl) return true;
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(name);
    } catch (e) {
      return true;
    }
  }
  var forced = /[?&]render=(software|hardware)/.exec(location.search);

  window.Module = {
    canvas: canvas,
    softwareRendering: forced ? forced[1] === 'software' : webglIsEmulated(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      started = true;
      passSafeArea();
    },
    onFirstFrame: function () {
      window.finbite.firstFrameMs = performance.now();
      status.remove();
    },
    onFailure: function (why) { status.textContent = 'Finbite cannot start: ' + why; },
  };

  window.addEventListener('resize', passSafeArea);
  window.addEventListener('orientationchange', passSafeArea);
  // A hidden page may never come back (closed tab, killed app): save now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && started) Module.saveData();
  });
  window.addEventListener('pagehide', function () { if (started) Module.saveData(); });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('finbite: no offline copy (' + e + ')');
    });
  }
})();
