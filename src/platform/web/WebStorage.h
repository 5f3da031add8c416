#pragma once
// The data folder in the browser: IndexedDB (emscripten's IDBFS) mounted at
// the persistent data path and loaded before the game reads anything; copied
// back after changes on the SyncSchedule (a save at once, log and analytics
// appends within two seconds, everything when the page is hidden or left),
// one copy at a time. Whole-file writes stay atomic in memory (temporary file
// and rename), and a copy carries whole files, so a page closed at any moment
// never leaves a torn progress file in IndexedDB.
//
// The small files named at Mount (the progress record) are written through at
// every save: to the page's local storage, synchronously, so a reload or a
// closed page straight after a save still finds it, and to IndexedDB on their
// own at once. At the next load the newer of the two wins. Each such write
// carries a number one above the last one this page read or wrote; a stored
// record with a higher number was written by another tab of the game since,
// and this page then never writes over it (it stops saving and the page says
// the game is open elsewhere).
//
// A refused write (the quota, storage cleared, a private mode) is logged and
// told to the player once, and tried again at the next save; nothing stays
// "busy": a copy that neither completes nor fails within a few seconds counts
// as failed. Where IndexedDB is refused altogether the game runs on the
// memory copy and says once that progress will not be kept.
#include <string>
#include <vector>

namespace engine {

class WebStorage {
 public:
  // Starts mounting and loading; Ready() turns true when done (or refused).
  // `writeThrough`: the files written through at every save.
  static void Mount(const std::string& dir, const std::vector<std::string>& writeThrough = {});
  static bool Ready();
  // IndexedDB holds the data (false: memory only, lost with the page).
  static bool Lasting();
  // Once a frame: starts a copy that is due.
  static void Poll();
  // The page is being hidden or left: copy now.
  static void Flush();
  // Copies started, changes to files in the folder seen, and of those the
  // whole-file replacements (saves), so far; whether a copy is due or running;
  // the writes refused so far (tests).
  static int CopiesStarted();
  static int ChangesSeen();
  static int ReplacementsSeen();
  static bool CopyPending();
  static int WritesRefused();
};

}  // namespace engine
