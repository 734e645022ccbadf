// Runs inside the program's JavaScript before main: the data folder is filled from the
// browser's storage (web/storage.js, opened by the page) before the game starts, and the
// files that changed go back after every store commit and when the page is hidden.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/finbite');
  addRunDependency('finbite-data');
  Module.storageReady.then(function (files) {
    Object.keys(files || {}).forEach(function (name) {
      FS.writeFile('/finbite/' + name, files[name]);
    });
    removeRunDependency('finbite-data');
  });
});

// The data folder's files ({name: bytes}), without SQLite's rollback journal and shared
// memory, which hold nothing once a commit is over.
function finbiteDataFiles() {
  var files = {};
  FS.readdir('/finbite').forEach(function (name) {
    if (name === '.' || name === '..' || /-(journal|shm)$/.test(name)) return;
    var path = '/finbite/' + name;
    if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
  });
  return files;
}

// Called by the game after every store commit; the page calls it when it is hidden or left.
Module.saveData = function () {
  var storage = Module.storage;
  if (!storage || storage.failure || storage.lost) return;
  try {
    storage.save(finbiteDataFiles());
  } catch (e) {
    storage.fail(e);
  }
};

// Puts a frame drawn in memory (RGBA bytes, width x height) into the canvas, straight from
// the program's memory (no copy in between). A frame drawn smaller than the window (the
// dynamic resolution) gives the canvas its size: the page's layout keeps the canvas's place,
// and the browser scales it up. The view is made again when the memory has grown (the old
// buffer is then detached) or the frame has moved.
Module.presentFrame = function (pixels, width, height) {
  var canvas = Module.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    Module.frameContext = null;
  }
  if (!Module.frameContext) Module.frameContext = canvas.getContext('2d', { alpha: false });
  var image = Module.frameImage;
  if (!image || image.width !== width || image.height !== height || Module.frameAt !== pixels ||
      image.data.buffer !== HEAPU8.buffer) {
    image = Module.frameImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    Module.frameAt = pixels;
  }
  Module.frameContext.putImageData(image, 0, 0);
};
