// The page's persistent data folder on IndexedDB, linked with --js-library.
// The folder is an IDBFS mount (MEMFS in memory, IDBFS's database layout:
// one database named after the mount point, one entry per file and folder),
// loaded once before the engine starts and flushed after every change.
// IDBFS's own syncfs is not used for flushing, and is left out of the
// mount: it reads the folder's listing and the files' contents in different
// turns (a file renamed in between fails the flush after part of it is
// written), and it never ends when its transaction aborts (a full quota),
// which would leave a flush in flight for good; an ASYNCIFY build's fsync
// would run it, and wait on it, for every atomic replace.
mergeInto(LibraryManager.library, {
  $VornakStorage__deps: ['$FS', '$IDBFS', '$MEMFS', '$callUserCallback'],
  $VornakStorage: {
    // By folder: what changed since the last flush, and the flush's state.
    folders: {},
    listening: false,

    folder: function(path) {
      var state = VornakStorage.folders[path];
      if (!state) {
        state = VornakStorage.folders[path] = {
          path: path, mounted: false, pending: {}, full: false, inFlight: false, scheduled: false,
          waitForChange: false, report: null,
        };
      }
      return state;
    },

    // The state of the mounted folder that holds `path`, if any.
    holding: function(path) {
      for (var folder in VornakStorage.folders) {
        var state = VornakStorage.folders[folder];
        if (state.mounted && (path === folder || path.startsWith(folder + '/'))) return state;
      }
      return null;
    },

    listen: function() {
      if (VornakStorage.listening || typeof window === 'undefined') return;
      VornakStorage.listening = true;
      var flushAll = function() {
        for (var folder in VornakStorage.folders) VornakStorage.flush(VornakStorage.folders[folder], true);
      };
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') flushAll();
      });
      window.addEventListener('pagehide', flushAll);
    },

    schedule: function(state) {
      if (state.scheduled) return;
      state.scheduled = true;
      // After the frame that made the change: its other changes join this flush.
      setTimeout(function() { VornakStorage.flush(state, false); }, 0);
    },

    // What IDBFS keeps of `path`, or null when it is gone.
    entry: function(path) {
      var stat;
      try {
        stat = FS.stat(path);
      } catch (e) {
        return null;
      }
      if (FS.isDir(stat.mode)) return { timestamp: stat.mtime, mode: stat.mode };
      if (!FS.isFile(stat.mode)) return null;
      var node = FS.lookupPath(path).node;
      // A copy of exactly the file's bytes, not its larger buffer.
      return { timestamp: stat.mtime, mode: stat.mode, contents: MEMFS.getFileDataAsTypedArray(node).slice() };
    },

    // Every path below the folder, folders before their files.
    everything: function(folder) {
      var paths = [];
      var walk = function(at) {
        FS.readdir(at).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = at + '/' + name;
          paths.push(path);
          if (FS.isDir(FS.stat(path).mode)) walk(path);
        });
      };
      walk(folder);
      return paths;
    },

    // One transaction with every change since the last flush: all of it is
    // stored, or (aborted: a reload, a closed tab, a full quota) none of it.
    flush: function(state, now) {
      if (!now) state.scheduled = false;
      if (!state.mounted || state.inFlight || (state.waitForChange && !now)) return;
      var full = state.full;
      var paths = full ? VornakStorage.everything(state.path) : Object.keys(state.pending);
      if (!paths.length && !full) return;
      paths.sort();
      state.pending = {};
      state.full = false;
      state.inFlight = true;
      var done = false;
      var finished = function(error) {
        if (done) return;
        done = true;
        state.inFlight = false;
        if (error) {
          // Kept for the next try, which waits for the next change.
          paths.forEach(function(path) { state.pending[path] = true; });
          state.full = full || !(error && error.name === 'QuotaExceededError');
          state.waitForChange = true;
          delete IDBFS.dbs[state.path];  // a closed or deleted database is opened again
          VornakStorage.failed(state, error);
        } else if (Object.keys(state.pending).length) {
          VornakStorage.schedule(state);
        }
      };
      IDBFS.getDB(state.path, function(error, db) {
        if (error || !db) return finished(error || new Error('IndexedDB is not available'));
        var transaction = null;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          transaction.oncomplete = function() { finished(null); };
          transaction.onabort = function() { finished(transaction.error || new Error('the flush was aborted')); };
          var present = {};
          paths.forEach(function(path) {
            var entry = VornakStorage.entry(path);
            if (entry) {
              present[path] = true;
              store.put(entry, path);
            } else {
              store.delete(path);
            }
          });
          if (full) {
            // Whatever the database holds that the folder no longer has.
            store.getAllKeys().onsuccess = function(event) {
              event.target.result.forEach(function(key) {
                if (!present[key]) store.delete(key);
              });
            };
          }
        } catch (e) {
          try {
            if (transaction) transaction.abort();
          } catch (ignored) {
          }
          finished(e);
        }
      });
    },

    failed: function(state, error) {
      var name = (error && (error.name || error.message)) || String(error);
      if (!state.report) {
        err('vornak: the persistent folder could not be saved: ' + name);
        return;
      }
      var text = allocateUTF8(String(name));
      var report = state.report;
      var quota = error && error.name === 'QuotaExceededError' ? 1 : 0;
      callUserCallback(function() {
        {{{ makeDynCall('viii', 'report.callback') }}}(report.id, quota, text);
      });
    },
  },

  // Mounts `folder` on IndexedDB and loads what is stored there, then calls
  // `loaded(text, user)`: text 0 when loaded, else the reason (the folder
  // then starts empty; the callee frees it). The runtime stays up meanwhile.
  vornak_storage_load__deps: ['$VornakStorage', '$runtimeKeepalivePush', '$runtimeKeepalivePop'],
  vornak_storage_load: function(folderText, seconds, loaded, user) {
    var folder = UTF8ToString(folderText);
    var state = VornakStorage.folder(folder);
    var done = false;
    var guard = null;
    var finish = function(error) {
      if (done) return;
      done = true;
      if (guard !== null) clearTimeout(guard);
      if (!error) VornakStorage.listen();
      runtimeKeepalivePop();
      var text = error ? allocateUTF8(String((error && (error.name || error.message)) || error)) : 0;
      callUserCallback(function() { {{{ makeDynCall('vii', 'loaded') }}}(text, user); });
    };
    runtimeKeepalivePush();
    // No answer from IndexedDB is no reason to wait for ever.
    guard = setTimeout(function() { finish(new Error('IndexedDB did not answer')); }, seconds * 1000);
    try {
      var type = Object.create(IDBFS);
      type.syncfs = undefined;
      FS.mount(type, {}, folder);
    } catch (e) {
      return finish(e);
    }
    IDBFS.getDB(folder, function(error, db) {
      if (done) return;
      if (error || !db) return finish(error || new Error('IndexedDB is not available'));
      var entries = {};
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        transaction.onabort = function() { finish(transaction.error || new Error('the load was aborted')); };
        transaction.oncomplete = function() {
          // Too late: the engine has started on an empty folder, which stays as it is.
          if (done) return;
          try {
            Object.keys(entries).sort().forEach(function(path) {
              if (path !== folder && !path.startsWith(folder + '/')) return;
              FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
              IDBFS.storeLocalEntry(path, entries[path], function(e) { if (e) throw e; });
            });
          } catch (e) {
            return finish(e);
          }
          state.mounted = true;
          finish(null);
        };
        var cursor = store.openCursor();
        cursor.onsuccess = function(event) {
          var at = event.target.result;
          if (!at) return;
          entries[at.key] = at.value;
          at.continue();
        };
      } catch (e) {
        finish(e);
      }
    });
  },

  // The engine of `folder` hears of failed flushes through `callback(id, quota, name)`.
  vornak_storage_watch__deps: ['$VornakStorage'],
  vornak_storage_watch: function(folderText, callback, id) {
    VornakStorage.folder(UTF8ToString(folderText)).report = { callback: callback, id: id };
  },

  vornak_storage_unwatch__deps: ['$VornakStorage'],
  vornak_storage_unwatch: function(folderText) {
    var state = VornakStorage.folders[UTF8ToString(folderText)];
    if (state) state.report = null;
  },

  vornak_storage_stored__deps: ['$VornakStorage'],
  vornak_storage_stored: function(folderText) {
    var state = VornakStorage.folders[UTF8ToString(folderText)];
    return state && state.mounted && !state.inFlight && !state.scheduled && !Object.keys(state.pending).length ? 1 : 0;
  },

  vornak_storage_changed__deps: ['$VornakStorage'],
  vornak_storage_changed: function(pathText) {
    var state = VornakStorage.holding(UTF8ToString(pathText));
    if (!state) return;
    state.pending[UTF8ToString(pathText)] = true;
    state.waitForChange = false;
    VornakStorage.schedule(state);
  },
});
