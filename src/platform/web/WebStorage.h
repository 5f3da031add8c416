#pragma once
// The data folder in the browser: IndexedDB (emscripten's IDBFS) mounted at
// the persistent data path and loaded before the game reads anything; copied
// back after changes on the SyncSchedule (a save at once, log and analytics
// appends within two seconds, everything when the page is hidden or left),
// one copy at a time. Whole-file writes stay atomic in memory (temporary file
// and rename), and a copy carries whole files, so a page closed at any moment
// never leaves a torn progress file in IndexedDB.
//
// Where IndexedDB is refused (some private modes) the game runs on the memory
// copy and says once that progress will not be kept.
#include <string>

namespace engine {

class WebStorage {
 public:
  // Starts mounting and loading; Ready() turns true when done (or refused).
  static void Mount(const std::string& dir);
  static bool Ready();
  // IndexedDB holds the data (false: memory only, lost with the page).
  static bool Lasting();
  // Once a frame: starts a copy that is due.
  static void Poll();
  // The page is being hidden or left: copy now.
  static void Flush();
  // Copies started, changes to files in the folder seen, and of those the
  // whole-file replacements (saves), so far; whether a copy is due or running (tests).
  static int CopiesStarted();
  static int ChangesSeen();
  static int ReplacementsSeen();
  static bool CopyPending();
};

}  // namespace engine
