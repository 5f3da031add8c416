#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/SyncSchedule.h"

namespace engine {

namespace {

struct StorageState {
  SyncSchedule schedule;
  std::string dir;
  std::vector<std::string> writeThrough;
  bool ready = false;
  bool lasting = false;
  int changes = 0;
  int replacements = 0;
  int refused = 0;
};

StorageState& State() {
  static StorageState state;
  return state;
}

double Now() { return emscripten_get_now() / 1000.0; }

// The slash test keeps out siblings: for /data, /data/a is inside, but /data itself and
// /database/a are not.
bool Inside(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
         path[dir.size()] == '/';
}

// clang-format off
// The page's side of the storage, shared by the functions below as
// Module.tapfortStore: every IndexedDB write goes through `finish`, which
// reports exactly once (complete, aborted — the quota —, failed or timed out),
// and `trouble`, which logs and tells the player once until a write lands again.
EM_JS(void, tapfort_store_install, (const char* dir), {
  var store = Module.tapfortStore = {
    dir: UTF8ToString(dir), files: [], seq: {}, troubled: false,
    key: function(path) { return 'tapfort-file:' + path; },
    // Another tab of the game took over: this page writes nothing more.
    superseded: function() { return !!window.tapfortSuperseded; },
    trouble: function(what, err) {
      _tapfort_storage_refused();
      if (store.troubled) return;
      store.troubled = true;
      console.warn('tapfort: ' + what + ': ' + (err && (err.name || err.message) || err) +
                   ' (tried again at the next save)');
      if (Module.tapfortNotice)
        Module.tapfortNotice('The browser would not store your progress (its storage may ' +
                             'be full, cleared or private). The game tries again at the ' +
                             'next save.');
    },
    landed: function() {
      if (!store.troubled) return;
      store.troubled = false;
      console.log('tapfort: the browser stores the progress again');
    },
    mount: function() { return FS.lookupPath(store.dir).node.mount; },
    finish: function(tx, done) {
      var over = false;
      function end(err) {
        if (over) return;
        over = true;
        clearTimeout(timer);
        // A database closed under us (storage cleared) is opened afresh next time.
        if (err) delete IDBFS.dbs[store.dir];
        done(err);
      }
      var timer = setTimeout(function() { end(new Error('no answer from IndexedDB')); }, 8000);
      tx.oncomplete = function() { end(null); };
      tx.onabort = function() { end(tx.error || new Error('the write was aborted')); };
      tx.onerror = function(e) { end((e.target && e.target.error) || tx.error || new Error('error')); };
      return end;
    },
    // One transaction writing `paths` from memory and deleting `gone`.
    write: function(paths, gone, done) {
      IDBFS.getDB(store.dir, function(err, db) {
        if (err || !db) { delete IDBFS.dbs[store.dir]; return done(err || new Error('no database')); }
        var tx;
        try { tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite'); }
        catch (e) { delete IDBFS.dbs[store.dir]; return done(e); }
        var end = store.finish(tx, done);
        var files = tx.objectStore(IDBFS.DB_STORE_NAME);
        try {
          paths.forEach(function(path) {
            IDBFS.loadLocalEntry(path, function(e, entry) {
              if (e) throw e;
              files.put(entry, path);
            });
          });
          gone.forEach(function(path) { files.delete(path); });
        } catch (e) {
          try { tx.abort(); } catch (x) {}
          end(e);
        }
      });
    },
  };
});

EM_JS(void, tapfort_store_write_through_file, (const char* path), {
  Module.tapfortStore.files.push(UTF8ToString(path));
});

EM_JS(void, tapfort_idb_mount, (), {
  var store = Module.tapfortStore;
  var path = store.dir;
  try {
    FS.mkdirTree(path);
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB in this browser');
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('tapfort: IndexedDB refused: ' + e);
    _tapfort_storage_loaded(0);
    return;
  }
  FS.syncfs(true, function(err) {
    if (err) console.warn('tapfort: IndexedDB could not be read: ' + err);
    // The written-through files: the local storage's copy is the last save
    // (a reload straight after it may have cut IndexedDB's write short).
    var restored = [];
    store.files.forEach(function(file) {
      try {
        var kept = JSON.parse(localStorage.getItem(store.key(file)) || 'null');
        if (!kept) return;
        store.seq[file] = kept.seq | 0;
        var bytes = Uint8Array.from(atob(kept.data), function(c) { return c.charCodeAt(0); });
        var now = FS.analyzePath(file).exists ? FS.readFile(file) : null;
        if (now && now.length === bytes.length && now.every(function(b, i) { return b === bytes[i]; }))
          return;
        FS.writeFile(file, bytes);
        console.log('tapfort: ' + file + ' taken from the last save (newer than in IndexedDB)');
        restored.push(file);
      } catch (e) {
        console.warn('tapfort: the last save of ' + file + ' could not be read back: ' + e);
      }
    });
    // IndexedDB catches up on those files alone.
    if (!err && restored.length) {
      store.write(restored, [], function(e) {
        if (e) store.trouble('IndexedDB refused the last save', e);
      });
    }
    _tapfort_storage_loaded(err ? 0 : 1);
  });
  // Ask the browser not to evict the saves; the answer is only logged.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function(granted) {
      console.log('tapfort: lasting storage ' + (granted ? 'granted' : 'not granted'));
    }, function() {});
  }
});

// The whole folder: what changed since IndexedDB's copy, and what went.
EM_JS(void, tapfort_idb_copy, (), {
  var store = Module.tapfortStore;
  function done(err) {
    if (err) store.trouble('IndexedDB copy failed', err);
    else store.landed();
    _tapfort_storage_copied(err ? 0 : 1);
  }
  if (store.superseded()) return _tapfort_storage_copied(1);
  var mount;
  try { mount = store.mount(); } catch (e) { return done(e); }
  IDBFS.getLocalSet(mount, function(err, local) {
    if (err || !local) return done(err || new Error('the files could not be listed'));
    IDBFS.getRemoteSet(mount, function(err, remote) {
      if (err || !remote) {
        delete IDBFS.dbs[store.dir];
        return done(err || new Error('IndexedDB could not be listed'));
      }
      var changed = Object.keys(local.entries).filter(function(k) {
        var r = remote.entries[k];
        return !r || r.timestamp.getTime() !== local.entries[k].timestamp.getTime();
      }).sort();
      var gone = Object.keys(remote.entries).filter(function(k) { return !local.entries[k]; });
      if (!changed.length && !gone.length) return done(null);
      store.write(changed, gone.sort().reverse(), done);
    });
  });
});

// A save of a written-through file: to the local storage at once, unless a
// newer record is there (another tab's); then to IndexedDB on its own.
// Returns 0 when this page may no longer write (superseded).
EM_JS(int, tapfort_store_save, (const char* file), {
  var store = Module.tapfortStore;
  var path = UTF8ToString(file);
  if (store.superseded()) return 0;
  var key = store.key(path);
  var bytes;
  try { bytes = FS.readFile(path); } catch (e) { return 1; }
  try {
    var kept = JSON.parse(localStorage.getItem(key) || 'null');
    if (kept && (kept.seq | 0) > (store.seq[path] | 0)) {
      window.tapfortSuperseded = true;
      console.warn('tapfort: another tab saved newer progress: this one stops saving');
      if (Module.tapfortElsewhere) Module.tapfortElsewhere();
      return 0;
    }
    var text = String();
    for (var i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    var seq = (store.seq[path] | 0) + 1;
    localStorage.setItem(key, JSON.stringify({seq: seq, data: btoa(text)}));
    store.seq[path] = seq;
  } catch (e) {
    // A copy that cannot be kept must not stand for the last save.
    try { localStorage.removeItem(key); } catch (x) {}
    store.trouble('the local storage refused the save', e);
  }
  store.write([path], [], function(err) {
    if (err) store.trouble('IndexedDB refused the save', err);
    else store.landed();
  });
  return 1;
});
// clang-format on

void StartDueCopy() {
  StorageState& s = State();
  // The lasting test comes first: a copy made before the load had ended could overwrite stored
  // saves with a folder that is still empty.
  if (s.lasting && s.schedule.Start(Now())) tapfort_idb_copy();
}

}  // namespace

// C linkage and KEEPALIVE keep the plain name exported, so the JavaScript above can call it with a
// leading underscore.
extern "C" EMSCRIPTEN_KEEPALIVE void tapfort_storage_loaded(int ok) {
  StorageState& s = State();
  s.ready = true;
  s.lasting = ok != 0;
  if (s.lasting) {
    s.schedule.Loaded();
  } else {
    Log::Warning("This browser does not let the game keep data: progress will not be kept");
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void tapfort_storage_copied(int ok) {
  // The schedule must learn that this copy has ended before it is asked for the next.
  State().schedule.Finished(ok != 0, Now());
  StartDueCopy();  // changes made during the copy
}

extern "C" EMSCRIPTEN_KEEPALIVE void tapfort_storage_refused() { ++State().refused; }

void WebStorage::Mount(const std::string& dir, const std::vector<std::string>& writeThrough) {
  StorageState& s = State();
  s.dir = dir;
  s.writeThrough = writeThrough;
  tapfort_store_install(dir.c_str());
  for (const std::string& file : writeThrough) tapfort_store_write_through_file(file.c_str());
  Files::SetChangeListener([](const std::string& path, Files::Change change) {
    StorageState& st = State();
    if (!Inside(path, st.dir)) return;
    ++st.changes;
    if (change == Files::Change::Replaced) ++st.replacements;
    if (st.lasting && change == Files::Change::Replaced &&
        std::find(st.writeThrough.begin(), st.writeThrough.end(), path) != st.writeThrough.end())
      tapfort_store_save(path.c_str());
    st.schedule.Changed(change, Now());
    if (change == Files::Change::Replaced) StartDueCopy();
  });
  tapfort_idb_mount();
}

bool WebStorage::Ready() { return State().ready; }
bool WebStorage::Lasting() { return State().lasting; }
void WebStorage::Poll() { StartDueCopy(); }

void WebStorage::Flush() {
  // Marks the pending work as due first, so that StartDueCopy can act on it now.
  State().schedule.Flush(Now());
  StartDueCopy();
}

int WebStorage::CopiesStarted() { return State().schedule.CopiesStarted(); }
int WebStorage::ChangesSeen() { return State().changes; }
int WebStorage::ReplacementsSeen() { return State().replacements; }
bool WebStorage::CopyPending() { return State().schedule.Pending(); }
int WebStorage::WritesRefused() { return State().refused; }

}  // namespace engine
