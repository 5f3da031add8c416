/*
 * Mirrors the data folder between memory and IndexedDB. Mount listens for file changes and starts
 * the load, whose end JavaScript reports through tapfort_storage_loaded. Changes then feed the
 * SyncSchedule, and StartDueCopy is the one place that starts a copy, whether called by a
 * replacement, a poll, a flush or the end of the previous copy.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/SyncSchedule.h"

namespace engine {

namespace {

struct StorageState {
  SyncSchedule schedule;
  std::string dir;
  // Set once loading has ended either way, so a refusal does not hold up the start; lasting tells
  // whether it succeeded.
  bool ready = false;
  bool lasting = false;
  int changes = 0;
  int replacements = 0;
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
EM_JS(void, tapfort_idb_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  try {
    // Made before IndexedDB is tested, so the folder exists in memory even when the mount is
    // refused.
    FS.mkdirTree(path);
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB in this browser');
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('tapfort: IndexedDB refused: ' + e);
    _tapfort_storage_loaded(0);
    return;
  }
  FS.syncfs(true, function(err) {
    // Passing true to syncfs loads IndexedDB into memory; tapfort_idb_copy passes false for the
    // other direction.
    if (err) console.warn('tapfort: IndexedDB could not be read: ' + err);
    _tapfort_storage_loaded(err ? 0 : 1);
  });
  // Ask the browser not to evict the saves; the answer is only logged.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function(granted) {
      console.log('tapfort: lasting storage ' + (granted ? 'granted' : 'not granted'));
    }, function() {});
  }
});

EM_JS(void, tapfort_idb_copy, (), {
  FS.syncfs(false, function(err) {
    if (err) console.warn('tapfort: IndexedDB copy failed: ' + err);
    _tapfort_storage_copied(err ? 0 : 1);
  });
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

void WebStorage::Mount(const std::string& dir) {
  StorageState& s = State();
  s.dir = dir;
  Files::SetChangeListener([](const std::string& path, Files::Change change) {
    StorageState& st = State();
    if (!Inside(path, st.dir)) return;
    ++st.changes;
    if (change == Files::Change::Replaced) ++st.replacements;
    st.schedule.Changed(change, Now());
    // Only replacements try to copy at once; other changes wait for a later Poll or Flush, or for
    // a running copy to end.
    if (change == Files::Change::Replaced) StartDueCopy();
  });
  tapfort_idb_mount(dir.c_str());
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

}  // namespace engine
