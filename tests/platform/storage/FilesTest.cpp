// Whole-file storage: atomic writes that keep the old file when they fail,
// errors that name the path, and the data folder chosen from the environment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "platform/storage/Files.h"
#include "platform/storage/MappedFile.h"
#include "platform/storage/Paths.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchDir.h"

using engine::FileError;
using engine::Files;
using engine::Paths;
using testsupport::FileSizeLimit;

namespace {

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(FilesTest, FailedWriteKeepsThePreviousFileWholeAndLeavesNoTemporary) {
  testsupport::ScratchDir dir;
  const std::string path = dir.File("kivpp");
  Files::WriteAllText(path, "previous contents");
  {
    FileSizeLimit limit(64);
    EXPECT_THROW(Files::WriteAllText(path, std::string(4096, 'x')), FileError);
  }
  EXPECT_EQ(Files::ReadAllText(path), "previous contents");
  EXPECT_EQ(Files::List(dir.Path()), std::vector<std::string>{"kivpp"});

  Files::WriteAllText(path, "next");
  EXPECT_EQ(Files::ReadAllText(path), "next");
}

TEST(FilesTest, FailuresNameThePath) {
  testsupport::ScratchDir dir;
  const std::string missing = dir.File("nope/inner.txt");
  auto expectPath = [&](const std::string& path, auto operation) {
    try {
      operation();
      ADD_FAILURE() << "expected a FileError for " << path;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  };
  expectPath(missing, [&] { Files::ReadAllText(missing); });
  expectPath(missing, [&] { Files::WriteAllText(missing, "x"); });
  expectPath(missing, [&] { Files::Move(missing, dir.File("b")); });
  expectPath(missing, [&] { Files::Size(missing); });
  expectPath(missing, [&] { Files::WriteAt(missing, 0, "x"); });
  expectPath(dir.File("nope"), [&] { Files::List(dir.File("nope")); });
  dir.Write("plain", "file");
  expectPath(dir.File("plain"), [&] { Files::CreateDirectories(dir.File("plain")); });
  expectPath(dir.Path(), [&] { Files::ReadAllText(dir.Path()); });
}

TEST(FilesTest, FolderOperations) {
  testsupport::ScratchDir dir;
  Files::CreateDirectories(dir.File("a/b/c"));
  EXPECT_TRUE(Files::IsDirectory(dir.File("a/b/c")));
  Files::WriteAllText(dir.File("a/x.txt"), "1");
  Files::AppendText(dir.File("a/x.txt"), "2\n");
  Files::AppendText(dir.File("a/new.txt"), "fresh");
  EXPECT_EQ(Files::ReadAllText(dir.File("a/x.txt")), "12\n");
  EXPECT_EQ(Files::List(dir.File("a")), (std::vector<std::string>{"b", "new.txt", "x.txt"}));

  Files::Move(dir.File("a/x.txt"), dir.File("a/new.txt"));  // replaces the target
  EXPECT_EQ(Files::ReadAllText(dir.File("a/new.txt")), "12\n");
  EXPECT_FALSE(Files::Exists(dir.File("a/x.txt")));
  EXPECT_TRUE(Files::Delete(dir.File("a/new.txt")));
  EXPECT_FALSE(Files::Delete(dir.File("a/new.txt")));
}

TEST(FilesTest, WriteAtUpdatesTheFileInPlace) {
  testsupport::ScratchDir dir;
  const std::string path = dir.File("log");
  struct Case {
    uint64_t offset;
    const char* text;
    const char* after;
  };
  const Case cases[] = {
      {0, "Q", "Qbcdef"},     // the rest stays
      {4, "XYZ", "abcdXYZ"},  // over the end and beyond it
      {6, "gh", "abcdefgh"},  // at the end: an append
      {2, "", "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    Files::WriteAllText(path, "abcdef");
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    Files::WriteAt(path, c.offset, c.text);
    EXPECT_EQ(Files::ReadAllText(path), c.after);
    EXPECT_EQ(Files::Size(path), std::string(c.after).size());
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a replacement
  }

  // Past the end would leave a hole: refused, and the file is as it was.
  Files::WriteAllText(path, "abc");
  EXPECT_THROW(Files::WriteAt(path, 4, "x"), FileError);
  EXPECT_EQ(Files::ReadAllText(path), "abc");
  // It never creates a file, and a folder has no size.
  EXPECT_THROW(Files::WriteAt(dir.File("absent"), 0, "x"), FileError);
  EXPECT_FALSE(Files::Exists(dir.File("absent")));
  EXPECT_THROW(Files::Size(dir.Path()), FileError);
  // A write the disk cannot take is reported, not cut short in silence.
  {
    FileSizeLimit limit(8);
    EXPECT_THROW(Files::WriteAt(path, 3, std::string(16, 'x')), FileError);
  }
}

// What a reader needs to keep every file: a bounded read that refuses a huge
// file before reading it, numbered copies that never overwrite each other,
// and the temporaries of an interrupted write removed once they are stale.
TEST(FilesTest, BoundedReadsNumberedCopiesAndStaleTemporaries) {
  testsupport::ScratchDir dir;
  dir.Write("big", std::string(100, 'x'));
  EXPECT_EQ(Files::ReadAllText(dir.File("big"), 100).size(), 100u);
  try {
    Files::ReadAllText(dir.File("big"), 99);
    ADD_FAILURE() << "read past its bound";
  } catch (const engine::FileError& e) {
    EXPECT_EQ(e.Code(), EFBIG);
  }

  for (const char* text : {"first", "second", "third"}) {
    dir.Write("kept", text);
    Files::MoveAside(dir.File("kept"));
  }
  EXPECT_EQ(dir.Read("kept.corrupt"), "first");
  EXPECT_EQ(dir.Read("kept.corrupt.2"), "second");
  EXPECT_EQ(dir.Read("kept.corrupt.3"), "third");

  // Left by a kill between the temporary's creation and its rename.
  dir.Write(".kivpp.tmp-Ab12Cd", "half");
  dir.Write(".kivpp.tmp-Ef34Gh", "a write going on now");
  dir.Write(".hidden", "not ours");
  dir.Write("kivpp.tmp-Ab12Cd", "not ours either");
  const std::filesystem::file_time_type old =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {".kivpp.tmp-Ab12Cd", ".hidden", "kivpp.tmp-Ab12Cd"})
    std::filesystem::last_write_time(dir.File(name), old);
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir.Path()),
            (std::vector<std::string>{".kivpp.tmp-Ab12Cd"}));
  EXPECT_TRUE(dir.Has(".kivpp.tmp-Ef34Gh"));
  EXPECT_TRUE(dir.Has(".hidden"));
  EXPECT_TRUE(dir.Has("kivpp.tmp-Ab12Cd"));
}

TEST(PathsTest, DataFolderFollowsTheEnvironmentUnlessSet) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/tapfort"},
      {"/xdg/data/", "/home/p", "/xdg/data/tapfort"},
      {"relative/data", "/home/p", "/home/p/.local/share/tapfort"},  // not absolute: ignored
      {"", "/home/p", "/home/p/.local/share/tapfort"},
      {nullptr, "/home/p/", "/home/p/.local/share/tapfort"},
  };
  Paths::SetApplicationName("tapfort");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }

  testsupport::ScratchDir dir;
  Paths::SetPersistentDataPath(dir.File("data/"));
  EXPECT_EQ(Paths::PersistentDataPath(), dir.File("data"));
  EXPECT_TRUE(Files::IsDirectory(dir.File("data")));  // made on demand
  Paths::SetPersistentDataPath("");
}

TEST(PathsTest, PathPieces) {
  EXPECT_EQ(Paths::Join("a/", "/b"), "a/b");
  EXPECT_EQ(Paths::Join("a", "b"), "a/b");
  EXPECT_EQ(Paths::Join("", "b"), "b");
  EXPECT_EQ(Paths::Stem("x/Levels/Level_03.json"), "Level_03");
  EXPECT_EQ(Paths::FileName("x/Levels/Level_03.json"), "Level_03.json");
  EXPECT_EQ(Paths::Parent("x/Levels/Level_03.json"), "x/Levels");
  EXPECT_EQ(Paths::Stem(".hidden"), ".hidden");
}

// The browser copies the data folder to IndexedDB after changes: every change
// that succeeded is reported with its kind, and a failed one is not.
TEST(FilesTest, SuccessfulChangesAreReportedWithTheirKind) {
  testsupport::ScratchDir dir;
  std::vector<std::pair<std::string, Files::Change>> seen;
  Files::SetChangeListener(
      [&seen](const std::string& path, Files::Change change) { seen.emplace_back(path, change); });
  const std::string a = dir.File("a"), b = dir.File("b");
  Files::WriteAllText(a, "one");
  Files::AppendText(a, "two");
  Files::WriteAt(a, 0, "O");
  Files::Move(a, b);
  EXPECT_FALSE(Files::Delete(a));  // nothing there: no change
  EXPECT_TRUE(Files::Delete(b));
  EXPECT_THROW(Files::WriteAllText(dir.File("missing/c"), "x"), FileError);
  Files::SetChangeListener({});
  Files::WriteAllText(a, "unheard");

  const std::vector<std::pair<std::string, Files::Change>> expected = {
      {a, Files::Change::Replaced},
      {a, Files::Change::Appended},
      {a, Files::Change::Appended},
      {b, Files::Change::Replaced},
      {b, Files::Change::Replaced}};
  EXPECT_EQ(seen, expected);
}

// A mapped file shows the file's bytes, keeps them when moved, and fails as
// the readers do: with the path and the system's reason.
TEST(MappedFileTest, ShowsTheBytesAndNamesThePathOnFailure) {
  testsupport::ScratchDir dir;
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  Files::WriteAllText(dir.File("font.ttf"), bytes);
  engine::MappedFile moved;
  {
    engine::MappedFile file = engine::MappedFile::Open(dir.File("font.ttf"));
    ASSERT_EQ(file.Size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), bytes);
    moved = std::move(file);
    EXPECT_TRUE(file.Empty());
  }
  ASSERT_EQ(moved.Size(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.Data()), moved.Size()), bytes);

  Files::WriteAllText(dir.File("empty"), "");
  EXPECT_TRUE(engine::MappedFile::Open(dir.File("empty")).Empty());
  try {
    engine::MappedFile::Open(dir.File("missing.ttf"));
    ADD_FAILURE() << "a missing file opened";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_EQ(e.Path(), dir.File("missing.ttf"));
  }
  EXPECT_THROW(engine::MappedFile::Open(dir.Path()), FileError);  // a folder
}

// Every way the game opens a data file, against what may stand at its path
// instead of a small regular file: each is refused at once (a FIFO's open()
// would wait for its other end), with a code the readers tell apart, and a
// huge file is refused before any of it is read.
TEST(FilesTest, EveryOpenRefusesFifosFoldersAndDevicesWithoutWaiting) {
  testsupport::ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.File("folder"));
  dir.Write("huge", "");
  std::filesystem::resize_file(dir.File("huge"), uint64_t{3} << 30);  // sparse

  using Use = std::function<void(const std::string&)>;
  const std::pair<const char*, Use> uses[] = {
      {"ReadAllText", [](const std::string& p) { Files::ReadAllText(p, 1 << 20); }},
      {"ReadAllText (default bound)", [](const std::string& p) { Files::ReadAllText(p); }},
      {"ReadTail", [](const std::string& p) { Files::ReadTail(p, 100); }},
      {"AppendText", [](const std::string& p) { Files::AppendText(p, "x"); }},
      {"WriteAt", [](const std::string& p) { Files::WriteAt(p, 0, "x"); }},
      {"Truncate", [](const std::string& p) { Files::Truncate(p, 0); }},
      {"MappedFile", [](const std::string& p) { engine::MappedFile::Open(p); }},
  };
  const std::pair<const char*, int> hostile[] = {
      {"fifo", ENOTSUP}, {"folder", EISDIR}, {"/dev/null", ENOTSUP}};
  for (const auto& [name, use] : uses) {
    for (const auto& [what, code] : hostile) {
      const std::string path = what[0] == '/' ? std::string(what) : dir.File(what);
      SCOPED_TRACE(std::string(name) + " on " + path);
      try {
        use(path);
        ADD_FAILURE() << "accepted";
      } catch (const FileError& e) {
        EXPECT_EQ(e.Code(), code) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      }
    }
  }
  // A huge regular file: whole reads are refused by size, before reading.
  for (const auto& [name, use] : {uses[0], uses[1]}) {
    SCOPED_TRACE(name);
    try {
      use(dir.File("huge"));
      ADD_FAILURE() << "read a 3 GB file whole";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Code(), EFBIG) << e.what();
    }
  }
  EXPECT_EQ(Files::ReadTail(dir.File("huge"), 4), std::string(4, '\0'));
  EXPECT_EQ(Files::Size(dir.File("huge")), uint64_t{3} << 30);
}
