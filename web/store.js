// The player's files in the browser. The game writes them where it does on
// the desktop ("Files/Setup.ini", "Files/241/scores.dat", screenshots); a
// copy of each lives under /persist, a folder kept in IndexedDB. The copies
// are put in place before the game starts, stored after every save, and taken
// in again before a save that merges, so two tabs keep each other's records.
var zankuStore = (function () {
  var root = '/persist';
  var queue = Promise.resolve();
  var held = {};  // the releases of the locks this tab holds, by path

  // One IndexedDB sync at a time: a second one started meanwhile would fail.
  function sync(populate) {
    queue = queue.then(function () {
      return new Promise(function (done) {
        FS.syncfs(populate, function (err) {
          if (err) console.warn('zanku: the browser storage failed:', err);
          done();
        });
      });
    });
    return queue;
  }

  function makeFolders(path) {
    var parts = path.split('/').slice(1, -1);
    var dir = '';
    parts.forEach(function (part) {
      dir += '/' + part;
      try { FS.mkdir(dir); } catch (e) { /* already there */ }
    });
  }

  function copy(from, to) {
    makeFolders(to);
    FS.writeFile(to, FS.readFile(from));
  }

  function exists(path) {
    try { return FS.isFile(FS.stat(path).mode); } catch (e) { return false; }
  }

  // Every stored file, as the path the game uses.
  function storedFiles(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) storedFiles(path, out);
      else out.push(path.slice(root.length));
    });
    return out;
  }

  return {
    // Before the game runs: mount the store and put every stored file in place.
    restore: function () {
      FS.mkdir(root);
      FS.mount(IDBFS, {}, root);
      return sync(true).then(function () {
        storedFiles(root, []).forEach(function (path) { copy(root + path, path); });
      });
    },
    // A merging save begins: wait for any other tab saving the same file,
    // then take in its last version.
    begin: function (path) {
      var locked = navigator.locks
        ? new Promise(function (granted) {
            navigator.locks.request('zanku:' + path, function () {
              return new Promise(function (release) { held[path] = release; granted(); });
            });
          })
        : Promise.resolve();
      return locked.then(function () { return sync(true); }).then(function () {
        if (exists(root + path)) copy(root + path, path);
      });
    },
    // The game replaced a player's file: store it now.
    saved: function (path) {
      copy(path, root + path);
      return sync(false);
    },
    end: function (path) {
      if (held[path]) held[path]();
      delete held[path];
    },
  };
})();

Module['store'] = zankuStore;
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  addRunDependency('zanku-store');
  zankuStore.restore().then(function () { removeRunDependency('zanku-store'); });
});
