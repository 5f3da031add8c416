/*
 * Turns the player's record into JSON wrapped as text on disk and back, and decides what happens
 * when the file is unusable. Loading runs a size-limited read, TrimEnd, Decode and FromJson, where
 * Reader checks members and throws BadField, which FromJson turns into a problem text.
 * ReadPlayerProgress may move a bad file aside and write a fresh one; PeekPlayerProgress only
 * reads, and UpdateFile, ExportCode and ImportCode start from it. The path held by Untouchable is
 * shared state: ReadPlayerProgress sets it, and saves to that path then do nothing until a later
 * read clears it.
 */
#include "persistence/PlayerProgressHelper.h"

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "persistence/Encryptor.h"
#include "persistence/ProgressCode.h"
#include "platform/core/Log.h"
#include "platform/storage/Base64.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Utf8Validator.h"

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside FromJson only; carries the field and what is wrong with it.
struct BadField : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Json Vec2IntJson(engine::Vec2Int v) { return Json{{"x", v.x}, {"y", v.y}}; }

Json EnemyJson(const EnemyData& e) {
  Json j;
  // Enums are stored by number, so renumbering an enumerator changes what files already written
  // mean.
  j["Type"] = static_cast<int32_t>(e.Type);
  j["Color"] = static_cast<int32_t>(e.Color);
  j["IsGrid"] = e.IsGrid;
  j["GridIndex"] = Vec2IntJson(e.GridIndex);
  j["QueueNumber"] = e.QueueNumber;
  j["QueueIndex"] = e.QueueIndex;
  return j;
}

Json BarricadeJson(const BarricadeData& b) {
  Json j;
  j["Index"] = Vec2IntJson(b.Index);
  j["HP"] = b.HP;
  return j;
}

Json GameDataJson(const GameData& g) {
  Json j;
  j["LevelName"] = g.LevelName;
  j["CastleHP"] = g.CastleHP;
  j["EnemiesLeft"] = g.EnemiesLeft;
  j["VikingsLeft"] = g.VikingsLeft;
  // Set before the loop so that an empty list still appears as []; the loop alone would leave the
  // key out.
  j["Enemies"] = Json::array();
  for (const auto& e : g.Enemies) j["Enemies"].push_back(EnemyJson(e));
  j["Barricades"] = Json::array();
  for (const auto& b : g.Barricades) j["Barricades"].push_back(BarricadeJson(b));
  return j;
}

// Reads members of one JSON object; an absent member leaves the target alone.
class Reader {
 public:
  // An empty path stands for the top-level record, which messages then call "the record". The JSON
  // is held by reference and must outlive the reader.
  Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) throw BadField(Where("") + "is not an object");
  }
  // Leaves `out` as it was unless the value passes all checks, so the caller's default survives an
  // absent key. A number written as 3.0 is refused, since JSON parsing makes it a float. `max`
  // must not be negative, because it is also compared as unsigned.
  void Int(const char* key, int32_t& out, int64_t min = std::numeric_limits<int32_t>::min(),
           int64_t max = std::numeric_limits<int32_t>::max()) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) throw BadField(Where(key) + "is not an integer");
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass the
    // default range.
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(max))
      throw BadField(Where(key) + "is out of range");
    int64_t n = v->get<int64_t>();
    if (n < min || n > max) {
      // With a lower bound of 0, a Level of -3 is reported as "Level is negative (-3)", which says
      // more than "out of range".
      if (min == 0 && n < 0) throw BadField(Where(key) + "is negative (" + std::to_string(n) + ")");
      throw BadField(Where(key) + "is out of range (" + std::to_string(n) + ")");
    }
    out = static_cast<int32_t>(n);
  }
  void Bool(const char* key, bool& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) throw BadField(Where(key) + "is not true or false");
    out = v->get<bool>();
  }
  void Double(const char* key, double& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) throw BadField(Where(key) + "is not a number");
    out = v->get<double>();
  }
  void String(const char* key, std::string& out) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) throw BadField(Where(key) + "is not a text");
    out = v->get<std::string>();
  }
  void Vec2Int(const char* key, engine::Vec2Int& out) {
    const Json* v = Find(key);
    if (!v) return;
    // The nested reader refuses anything but an object, null included. If only "x" is present, "y"
    // keeps the value `out` had.
    Reader inner(*v, Path(key));
    inner.Int("x", out.x);
    inner.Int("y", out.y);
  }
  // An absent key gives a null pointer, which callers take as "keep the empty list"; a JSON null
  // is present and therefore refused.
  const Json* Array(const char* key) {
    const Json* v = Find(key);
    if (v && !v->is_array()) throw BadField(Where(key) + "is not a list");
    return v;
  }
  // The pointer leads into the parsed document and holds only while that is alive and unchanged. A
  // key with a JSON null gives a pointer, not nullptr, so callers that accept null test for it
  // themselves.
  const Json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

 private:
  // Builds the start of a message and ends it with a space, ready for the complaint: path
  // "GameData.Enemies[2]" and key "Type" give "GameData.Enemies[2].Type ".
  std::string Where(const std::string& key) const {
    std::string p = key.empty() ? path_ : Path(key);
    return (p.empty() ? std::string("the record") : p) + " ";
  }
  const Json& object_;
  std::string path_;
};

EnemyData ReadEnemy(const Json& j, const std::string& path) {
  Reader r(j, path);
  EnemyData e;
  // The enums pass through integers so that the range is checked before the cast, and an absent
  // key keeps the default EnemyData came with.
  int32_t type = static_cast<int32_t>(e.Type), color = static_cast<int32_t>(e.Color);
  r.Int("Type", type, 0, static_cast<int32_t>(EnemyType::Viking));
  r.Int("Color", color, 0, static_cast<int32_t>(MatColor::None));
  e.Type = static_cast<EnemyType>(type);
  e.Color = static_cast<MatColor>(color);
  r.Bool("IsGrid", e.IsGrid);
  r.Vec2Int("GridIndex", e.GridIndex);
  r.Int("QueueNumber", e.QueueNumber);
  r.Int("QueueIndex", e.QueueIndex);
  return e;
}

BarricadeData ReadBarricade(const Json& j, const std::string& path) {
  Reader r(j, path);
  BarricadeData b;
  r.Vec2Int("Index", b.Index);
  r.Int("HP", b.HP);
  return b;
}

// One bad enemy or barricade gives up the whole snapshot: its BadField passes through here to
// FromJson, so a half-filled level is never returned.
GameData ReadGameData(const Json& j) {
  Reader r(j, "GameData");
  GameData g;
  r.String("LevelName", g.LevelName);
  r.Int("CastleHP", g.CastleHP);
  r.Int("EnemiesLeft", g.EnemiesLeft);
  r.Int("VikingsLeft", g.VikingsLeft);
  if (const Json* list = r.Array("Enemies"))
    for (size_t i = 0; i < list->size(); ++i)
      g.Enemies.push_back(ReadEnemy((*list)[i], "GameData.Enemies[" + std::to_string(i) + "]"));
  if (const Json* list = r.Array("Barricades"))
    for (size_t i = 0; i < list->size(); ++i)
      g.Barricades.push_back(
          ReadBarricade((*list)[i], "GameData.Barricades[" + std::to_string(i) + "]"));
  return g;
}

// A line break added by a hand edit or a shell tool is not damage.
void TrimEnd(std::string& text) {
  // A file holding nothing but these characters ends up empty, which the loaders treat like a
  // missing file. The emptiness test comes first because back() needs a character.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
}

// The progress file this run could not read (or set aside): never saved over.
std::string& Untouchable() {
  // Empty while no file is held back. It lives as long as the process, so the ban lasts until
  // ReadPlayerProgress runs again.
  static std::string path;
  return path;
}

// Written at once, so that the next start finds a file; play goes on without.
PlayerProgress FreshRecord() {
  PlayerProgress fresh;
  try {
    // Relies on ReadPlayerProgress having cleared Untouchable for this path; otherwise the save
    // would be skipped without a word.
    PlayerProgressHelper::SavePlayerProgress(fresh);
  } catch (const engine::FileError& e) {
    engine::Log::Warning(std::string("Fresh progress could not be saved: ") + e.what());
  }
  return fresh;
}

}  // namespace

std::string PlayerProgressHelper::SaveFilePath() {
  return engine::Paths::Join(engine::Paths::PersistentDataPath(), FILE_NAME);
}

// The JSON type keeps insertion order, so the order of these assignments is the order in the file.
// Text members must be valid UTF-8, as dump() throws on anything else.
std::string PlayerProgressHelper::ToJson(const PlayerProgress& p) {
  Json j;
  j["Level"] = p.Level;
  j["globalLevelDoneCount"] = p.globalLevelDoneCount;
  j["FirstTutorialShown"] = p.FirstTutorialShown;
  j["TutorialDone"] = p.TutorialDone;
  j["ModIntroduced"] = p.ModIntroduced;
  j["IsLevelSaved"] = p.IsLevelSaved;
  j["currency"] = p.currency;
  // No snapshot is written as null, which FromJson reads the same way as an absent key.
  j["GameData"] = p.GameData ? GameDataJson(*p.GameData) : Json(nullptr);
  j["musicOn"] = p.musicOn;
  j["sfxOn"] = p.sfxOn;
  j["hapticOn"] = p.hapticOn;
  j["appQuitTime"] = p.appQuitTime;
  j["finishedTutorials"] = p.finishedTutorials;
  j["colorBlindShapes"] = p.colorBlindShapes;
  j["BestStars"] = Json::object();
  for (const auto& [level, stars] : p.BestStars) j["BestStars"][level] = stars;
  j["Introduced"] = p.Introduced;
  return j.dump();
}

// Fills a local record and moves it to `out` at the very end, so a false return leaves `out`
// untouched. Damage is graded: a bad basic field fails the record, a bad snapshot costs the
// snapshot, and bad stars or cards are only left out with a warning.
bool PlayerProgressHelper::FromJson(const std::string& text, PlayerProgress& out,
                                    std::string& problem, std::string* snapshotProblem) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {
    // A syntax error, or a number that no type can hold (1e400).
    problem = std::string("not valid JSON: ") + e.what();
    return false;
  }
  try {
    Reader r(j, "");
    PlayerProgress p;
    r.Int("Level", p.Level, 0, PlayerProgress::MAX_LEVEL);
    r.Int("globalLevelDoneCount", p.globalLevelDoneCount, 0, PlayerProgress::MAX_LEVEL);
    r.Bool("FirstTutorialShown", p.FirstTutorialShown);
    r.Bool("TutorialDone", p.TutorialDone);
    r.Bool("ModIntroduced", p.ModIntroduced);
    r.Bool("IsLevelSaved", p.IsLevelSaved);
    r.Int("currency", p.currency);
    if (const Json* g = r.Find("GameData"); g && !g->is_null()) {
      try {
        // The pointer is assigned only after ReadGameData has returned, so on BadField the record
        // has no partial snapshot.
        p.GameData = std::make_shared<GameData>(ReadGameData(*g));
      } catch (const BadField& e) {
        if (snapshotProblem) *snapshotProblem = e.what();
        // Works because IsLevelSaved was read earlier; reading it after this block would bring the
        // true back without a level to resume.
        p.IsLevelSaved = false;
      }
    }
    r.Bool("musicOn", p.musicOn);
    r.Bool("sfxOn", p.sfxOn);
    r.Bool("hapticOn", p.hapticOn);
    r.Double("appQuitTime", p.appQuitTime);
    r.Int("finishedTutorials", p.finishedTutorials);
    r.Bool("colorBlindShapes", p.colorBlindShapes);
    // A damaged entry costs that level's stars only, never the record.
    if (const Json* best = r.Find("BestStars"); best && !best->is_null()) {
      try {
        // The outer try is for a BestStars that is not an object at all. Inside, an entry outside
        // 1 to 3 is dropped alone: {"a":2,"b":5} keeps 2 stars for "a" and warns about "b".
        Reader stars(*best, "BestStars");
        for (const auto& [level, value] : best->items()) {
          try {
            int32_t n = 0;
            stars.Int(level.c_str(), n, 1, 3);
            p.BestStars[level] = n;
          } catch (const BadField& e) {
            engine::Log::Warning(std::string("Progress record: ") + e.what() +
                                 "; that level's stars are left out");
          }
        }
      } catch (const BadField& e) {
        engine::Log::Warning(std::string("Progress record: ") + e.what() +
                             "; the stars are left out");
      }
    }
    if (const Json* seen = r.Find("Introduced"); seen && !seen->is_null()) {
      if (!seen->is_array()) {
        engine::Log::Warning(
            "Progress record: Introduced is not a list; the cards seen are left out");
      } else {
        // The result of Introduce is not looked at, so a name listed twice passes here without a
        // warning, whereas ProgressCode::Decode refuses it.
        for (size_t i = 0; i < seen->size(); ++i) {
          if ((*seen)[i].is_string())
            p.Introduce((*seen)[i].get<std::string>());
          else
            engine::Log::Warning("Progress record: Introduced[" + std::to_string(i) +
                                 "] is not a text; it is left out");
        }
      }
    }
    out = std::move(p);
    return true;
  } catch (const BadField& e) {
    problem = e.what();
    return false;
  } catch (const Json::exception& e) {
    problem = e.what();
    return false;
  }
}

bool PlayerProgressHelper::Decode(const std::string& text, PlayerProgress& out,
                                  std::string& problem, std::string* snapshotProblem) {
  std::string decoded;
  // `problem` first receives the Base64 error and is then wrapped in the fuller message.
  if (!engine::Base64::Decode(text, decoded, &problem)) {
    problem = "not Base64 (" + problem + ")";
    return false;
  }
  // The reported offset counts bytes of the decoded JSON, not characters of the Base64 text in the
  // file.
  if (size_t at = 0; !engine::Utf8Validator::IsValid(decoded, &at)) {
    problem = "not UTF-8 text (bad byte at offset " + std::to_string(at) + ")";
    return false;
  }
  return FromJson(decoded, out, problem, snapshotProblem);
}

void PlayerProgressHelper::SavePlayerProgress(const PlayerProgress* progress) {
  if (!progress) return;
  const std::string path = SaveFilePath();
  // Returns as if saved, with no exception. A caller that must report this has to look at
  // Untouchable itself, as ImportCode does.
  if (path == Untouchable()) return;  // said once, when the file was found unreadable
  engine::Files::WriteAllText(path, Encryptor::EncryptBase64(ToJson(*progress)));
}

PlayerProgress PlayerProgressHelper::ReadPlayerProgress() {
  const std::string path = SaveFilePath();
  if (Untouchable() == path) Untouchable().clear();  // a new start tries the file again
  // Marks the path before returning, so that later saves in this run pass the file by. The record
  // it returns lives in memory only.
  auto keepOff = [&path](const std::string& why) {
    Untouchable() = path;
    engine::Log::Warning("Progress file '" + path + "' " + why +
                         "; it is left as it is, and this run plays on fresh progress that is "
                         "not saved over it");
    return PlayerProgress();
  };

  std::string text, problem;
  try {
    text = engine::Files::ReadAllText(path, MAX_FILE_BYTES);
  } catch (const engine::FileError& e) {
    if (e.Code() == ENOENT) return FreshRecord();
    // EFBIG, a file above the 8 MiB limit, is not held back here: it goes on with `problem` set
    // and is moved aside like a damaged one. Other errors mean the content is unknown, so the file
    // stays where it is.
    if (e.Code() != EFBIG) return keepOff(std::string("cannot be read (") + e.what() + ")");
    problem = "too large";
  }
  TrimEnd(text);
  // The test of `problem` matters: an oversized file also leaves `text` empty, and without it
  // FreshRecord would write over that file.
  if (text.empty() && problem.empty()) return FreshRecord();

  std::string snapshotProblem;
  PlayerProgress progress;
  if (problem.empty() && Decode(text, progress, problem, &snapshotProblem)) {
    // FromJson has already cleared IsLevelSaved in this case, so the branch below is left with
    // files that mark a saved level but hold a null or absent GameData. Neither branch writes; the
    // corrected record reaches the disk with the next save.
    if (!snapshotProblem.empty()) {
      engine::Log::Warning("Progress file '" + path + "': the saved level cannot be used (" +
                           snapshotProblem + "); it starts afresh, the levels won are kept");
    } else if (progress.IsLevelSaved && !progress.GameData) {
      // Only the resume is lost; the levels won are kept.
      engine::Log::Warning("Progress file '" + path +
                           "' marks a saved level without its snapshot; starting the level afresh");
      progress.IsLevelSaved = false;
    }
    return progress;
  }
  std::string aside;
  try {
    // Has to succeed before FreshRecord, which writes to this same path and would replace the
    // player's damaged file.
    aside = engine::Files::MoveAside(path);
  } catch (const engine::FileError& e) {
    return keepOff("cannot be used (" + problem + ") nor moved aside (" + e.what() + ")");
  }
  engine::Log::Warning("Progress file '" + path + "' cannot be used: " + problem + "; moved to '" +
                       aside + "' and starting with fresh progress");
  return FreshRecord();
}

bool PlayerProgressHelper::PeekPlayerProgress(PlayerProgress& out, std::string& problem) {
  const std::string path = SaveFilePath();
  std::string text;
  try {
    text = engine::Files::ReadAllText(path, MAX_FILE_BYTES);
  } catch (const engine::FileError& e) {
    // A missing file falls through with empty text and so yields a default record. An oversized
    // one fails here, since nothing may be moved aside.
    if (e.Code() != ENOENT) {
      problem = "the progress file '" + path + "' cannot be read (" + e.what() + ")";
      return false;
    }
  }
  TrimEnd(text);
  PlayerProgress progress;
  std::string why, snapshotProblem;
  // An unreadable snapshot is no failure: the record comes back without it, and `snapshotProblem`
  // is not passed on. `out` is set only on success.
  if (!text.empty() && !Decode(text, progress, why, &snapshotProblem)) {
    problem = "the progress file '" + path + "' cannot be used (" + why + ")";
    return false;
  }
  out = std::move(progress);
  return true;
}

bool PlayerProgressHelper::UpdateFile(const std::function<void(PlayerProgress&)>& change,
                                      std::string& problem) {
  PlayerProgress record;
  if (!PeekPlayerProgress(record, problem)) return false;
  // Works on the file's record, not on the one the running game holds, so a caller that keeps its
  // own copy must make the same change there. It does not run when the file could not be read.
  change(record);
  try {
    SavePlayerProgress(record);
  } catch (const engine::FileError& e) {
    problem = e.what();
    return false;
  }
  return true;
}

// Encodes what the file holds, so progress not yet saved is not in the code.
bool PlayerProgressHelper::ExportCode(std::string& code, std::string& problem) {
  PlayerProgress progress;
  if (!PeekPlayerProgress(progress, problem)) return false;
  code = ProgressCode::Encode(progress);
  return true;
}

bool PlayerProgressHelper::ImportCode(const std::string& code, std::string& problem) {
  const std::string path = SaveFilePath();
  // Checked first because SavePlayerProgress would quietly skip this path and the import would
  // look successful.
  if (path == Untouchable()) {
    problem = "the progress file '" + path + "' could not be read at start and is not written over";
    return false;
  }
  PlayerProgress current;
  if (!PeekPlayerProgress(current, problem)) return false;
  // `current` supplies what a code does not carry, such as appQuitTime. Nothing is written until
  // the whole code has been accepted.
  std::optional<PlayerProgress> imported = ProgressCode::Decode(code, current, problem);
  if (!imported) return false;
  try {
    SavePlayerProgress(*imported);
  } catch (const engine::FileError& e) {
    problem = std::string("the progress could not be saved (") + e.what() + ")";
    return false;
  }
  return true;
}
