// The player's files in the browser. The game writes them where it does on
// the desktop ("Files/Setup.ini", "Files/241/scores.dat", screenshots); a
// copy of each lives under /persist, a folder kept in IndexedDB. The copies
// are put in place before the game starts, stored after every save, and taken
// in again before a save that merges, so two tabs keep each other's records.
var zankuStore = (function () {
  var root = '/persist';
  var queue = Promise.resolve();
  var held = {};  // the releases of the locks this tab holds, by path

  // A whole-store sync runs alone: one at a time in this tab (a second syncfs
  // started meanwhile fails) and in no two tabs at once. Syncing out sends
  // every file of this tab's copy whose time differs and deletes the stored
  // ones it lacks, so it must follow a sync in with nothing between: else a
  // tab would store its stale copies over another tab's newer files.
  function alone(job) {
    var next = queue.then(function () {
      return navigator.locks ? navigator.locks.request('zanku-store', job) : job();
    });
    queue = next.catch(function () {});
    return next;
  }

  function syncfs(populate) {
    return new Promise(function (done) {
      FS.syncfs(populate, function (err) {
        if (err) console.warn('zanku: the browser storage failed:', err);
        done();
      });
    });
  }

  function makeFolders(path) {
    var parts = path.split('/').slice(1, -1);
    var dir = '';
    parts.forEach(function (part) {
      dir += '/' + part;
      try { FS.mkdir(dir); } catch (e) { /* already there */ }
    });
  }

  function exists(path) {
    try { return FS.isFile(FS.stat(path).mode); } catch (e) { return false; }
  }

  // The store tells files apart by their times: a copy written in the same
  // millisecond as the one it replaces is set a millisecond later.
  function copy(from, to) {
    makeFolders(to);
    var before = exists(to) ? FS.stat(to).mtime.getTime() : -1;
    FS.writeFile(to, FS.readFile(from));
    if (FS.stat(to).mtime.getTime() <= before) FS.utime(to, before + 1, before + 1);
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
      return alone(function () { return syncfs(true); }).then(function () {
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
      return locked.then(function () {
        return alone(function () { return syncfs(true); });
      }).then(function () {
        if (exists(root + path)) copy(root + path, path);
      });
    },
    // The game replaced a player's file: store it now, beside what the
    // other tabs stored meanwhile.
    saved: function (path) {
      return alone(function () {
        return syncfs(true).then(function () {
          copy(path, root + path);
          return syncfs(false);
        });
      });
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
