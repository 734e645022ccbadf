// Runs inside the program's JavaScript before main: the data folder lives in the browser's
// storage (IndexedDB), read in before the game starts and written back after every change.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/finbite');
  FS.mount(IDBFS, {}, '/finbite');
  addRunDependency('finbite-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('finbite: the saved data could not be read (' + err + '); starting without it');
    removeRunDependency('finbite-data');
  });
});

// Copies the data folder out to the browser's storage. The game asks after every store write
// that reached the file, the page when it is hidden or left. One copy runs at a time; a
// request made during a copy runs one more afterwards, so the latest change always lands.
(function () {
  var running = false;
  var again = false;
  var waiting = [];
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('finbite: the saved data could not be written (' + err + ')');
      if (again) return run();
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }
  Module.saveData = function () {
    if (running) {
      again = true;
    } else {
      run();
    }
  };
  // Resolves once every change made so far is in the browser's storage.
  Module.saved = function () {
    if (!running) return Promise.resolve();
    return new Promise(function (resolve) { waiting.push(resolve); });
  };
})();

// Puts a frame drawn in memory (RGBA bytes, width x height) into the canvas; a frame of an
// older size (the canvas has just been resized) is skipped, the next one fits.
Module.presentFrame = function (pixels, width, height) {
  var canvas = Module.canvas;
  if (canvas.width !== width || canvas.height !== height) return;
  if (!Module.frameContext) Module.frameContext = canvas.getContext('2d');
  var image = Module.frameImage;
  if (!image || image.width !== width || image.height !== height) {
    image = Module.frameImage = Module.frameContext.createImageData(width, height);
  }
  image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
  Module.frameContext.putImageData(image, 0, 0);
};
