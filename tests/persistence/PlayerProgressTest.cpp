// The progress record and its file: a fresh record on first start, a faithful
// round trip, the file's format, and damaged files set aside with nothing lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "persistence/Encryptor.h"
#include "persistence/PlayerProgressHelper.h"
#include "platform/core/Log.h"
#include "platform/storage/Base64.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"

namespace {

// Runs the player's record through its file and back: to JSON, to Base64, to disk in a scratch
// folder, and in again. The fixture points the persistent data path at that folder and gathers
// logged warnings. Its tests write good or damaged bytes, read them through PlayerProgressHelper,
// then compare the record, the file left on disk and the warnings. Warnings pile up for the length
// of a test, so the tests that loop over cases clear them before each one. The tests without the
// fixture check Encryptor and the record's own arithmetic in memory.
class PlayerProgressFileTest : public ::testing::Test {
 protected:
  // The data path has to be set before the first read or save, which would otherwise use a path
  // outside the scratch folder. The listener keeps messages of type Warning alone, so an empty
  // list says nothing about other log types.
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir.Path());
    logId = engine::Log::Subscribe([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
    });
  }
  // The listener captures this fixture, so it must be gone before the fixture is destroyed. The
  // data path and the stderr mirror are static settings and would otherwise carry over into the
  // next test.
  void TearDown() override {
    engine::Log::Unsubscribe(logId);
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  std::string DecodedFile() {
    std::string json;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this method
    // returns a string. After a failed decode the caller still gets whatever the string holds.
    EXPECT_TRUE(engine::Base64::Decode(dir.Read(PlayerProgressHelper::FILE_NAME), json));
    return json;
  }

  // googletest builds a new fixture object for each test, so a test starts with its own folder and
  // an empty warning list.
  testsupport::ScratchDir dir;
  std::vector<std::string> warnings;
  int logId = 0;
};

// Builds a record whose values mostly differ from those of a fresh one, so a field that is dropped
// on the way out or in shows up as a difference instead of matching its default.
PlayerProgress Played() {
  PlayerProgress p;
  p.Level = 7;
  p.globalLevelDoneCount = 9;
  p.FirstTutorialShown = true;
  p.TutorialDone = true;
  p.ModIntroduced = true;
  p.IsLevelSaved = true;
  p.currency = 120;
  p.musicOn = false;
  p.hapticOn = false;
  // The fraction matters: the value is compared with plain equality after the round trip, so the
  // JSON must carry enough digits to give back the very same double.
  p.appQuitTime = 1064954887.123456;
  p.finishedTutorials = 2;
  p.colorBlindShapes = true;
  p.GameData = std::make_shared<GameData>("Level_08", 6, 31, 2);
  // Covers both places an enemy can be saved in: two on the grid with queue numbers of -1, and one
  // off the grid at place 3 of queue 1.
  p.GameData->Enemies = {
      EnemyData(EnemyType::Viking, MatColor::Red, true, {2, 5}, -1, -1),
      EnemyData(EnemyType::Ice, MatColor::None, true, {0, 0}, -1, -1),
      EnemyData(EnemyType::Regular, MatColor::Yellow, false, {0, 0}, 1, 3),
  };
  p.GameData->Barricades = {BarricadeData({1, 6}, 2), BarricadeData({4, 6}, 3)};
  // Level_05 goes in before Level_02 on purpose. The file is expected to list Level_02 first, so
  // the stars are ordered by level name and not by when they were won.
  p.RecordStars("Level_05", 1);
  p.RecordStars("Level_02", 3);
  p.Introduce("Barricades");
  p.Introduce("Fire");
  return p;
}

// The JSON comparison covers whatever ToJson writes. The direct comparisons after it catch what
// equal text could hide, such as a time rounded the same way on both sides.
void ExpectSameRecord(const PlayerProgress& a, const PlayerProgress& b) {
  EXPECT_EQ(PlayerProgressHelper::ToJson(a), PlayerProgressHelper::ToJson(b));
  EXPECT_EQ(a.Level, b.Level);
  EXPECT_EQ(a.appQuitTime, b.appQuitTime);
  // Both records must agree on having a snapshot before either is dereferenced. A failure here
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.GameData == nullptr, b.GameData == nullptr);
  if (a.GameData) {
    EXPECT_EQ(*a.GameData, *b.GameData);
  }
}

}  // namespace

TEST_F(PlayerProgressFileTest, FirstStartGivesAFreshRecordAndWritesIt) {
  PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(p.Level, 0);
  EXPECT_FALSE(p.FirstTutorialShown || p.TutorialDone || p.ModIntroduced || p.IsLevelSaved);
  EXPECT_TRUE(p.musicOn && p.sfxOn && p.hapticOn);
  EXPECT_EQ(p.GameData, nullptr);
  // The shown level number counts from one while Level counts levels won from zero: Level 0 shows
  // as 1, and the next one as 2.
  EXPECT_EQ(p.GUILevel(), 1);
  EXPECT_EQ(p.NextGUILevel(), 2);
  ASSERT_TRUE(dir.Has(PlayerProgressHelper::FILE_NAME));
  EXPECT_EQ(PlayerProgressHelper::SaveFilePath(), dir.File(PlayerProgressHelper::FILE_NAME));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PlayerProgressFileTest, RecordRoundTripsThroughOneLineOfBase64JsonInFieldOrder) {
  PlayerProgress saved = Played();
  PlayerProgressHelper::SavePlayerProgress(saved);
  const std::string raw = dir.Read(PlayerProgressHelper::FILE_NAME);
  EXPECT_EQ(raw.find_first_of("\r\n"), std::string::npos);

  // ordered_json keeps the keys as they stand in the file. The plain json type sorts them by name,
  // which would make the order check below meaningless.
  auto json = nlohmann::ordered_json::parse(DecodedFile());
  std::vector<std::string> keys;
  for (auto& [key, value] : json.items()) keys.push_back(key);
  // The extra parentheses keep the commas of the braced list from being taken as separators
  // between macro arguments.
  EXPECT_EQ(keys, (std::vector<std::string>{"Level", "globalLevelDoneCount", "FirstTutorialShown",
                                            "TutorialDone", "ModIntroduced", "IsLevelSaved",
                                            "currency", "GameData", "musicOn", "sfxOn", "hapticOn",
                                            "appQuitTime", "finishedTutorials", "colorBlindShapes",
                                            "BestStars", "Introduced"}));
  EXPECT_EQ(json["BestStars"].dump(), R"({"Level_02":3,"Level_05":1})");
  EXPECT_EQ(json["Introduced"].dump(), R"(["Barricades","Fire"])");
  // Enums are stored as their numbers, here 4 for Viking and 3 for Red. Reordering either enum
  // would change the meaning of files already saved, and this line would fail.
  EXPECT_EQ(
      json["GameData"]["Enemies"][0].dump(),
      R"({"Type":4,"Color":3,"IsGrid":true,"GridIndex":{"x":2,"y":5},"QueueNumber":-1,"QueueIndex":-1})");
  EXPECT_EQ(json["GameData"]["Barricades"][0].dump(), R"({"Index":{"x":1,"y":6},"HP":2})");

  PlayerProgress read = PlayerProgressHelper::ReadPlayerProgress();
  ExpectSameRecord(read, saved);
  EXPECT_EQ(dir.Read(PlayerProgressHelper::FILE_NAME),
            raw);  // reading does not rewrite a good file

  // No snapshot is written as null and read back as none.
  saved.GameData.reset();
  // The flag is cleared together with the snapshot, because a saved flag with no snapshot is
  // itself treated as a fault on reading and costs a warning.
  saved.IsLevelSaved = false;
  PlayerProgressHelper::SavePlayerProgress(saved);
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().GameData, nullptr);
  PlayerProgressHelper::SavePlayerProgress(nullptr);  // a missing record changes nothing
  // Level 7 comes from the save before the null one, which shows that the null save neither
  // emptied nor replaced the file.
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 7);
}

TEST_F(PlayerProgressFileTest, AbsentKeysKeepFreshValues) {
  // sfxOn is given the opposite of its fresh value, which proves the key is read, while the absent
  // musicOn must stay true. Missing keys are normal and raise no warning.
  dir.Write(PlayerProgressHelper::FILE_NAME,
            Encryptor::EncryptBase64(R"({"Level":3,"sfxOn":false})"));
  PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(p.Level, 3);
  EXPECT_FALSE(p.sfxOn);
  EXPECT_TRUE(p.musicOn);
  EXPECT_EQ(p.currency, 0);
  EXPECT_FALSE(p.colorBlindShapes);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PlayerProgressFileTest, AFileFromBeforeTheShapesSwitchLoadsWhole) {
  PlayerProgress older = Played();
  std::string json = PlayerProgressHelper::ToJson(older);
  // The leading comma belongs to the cut, so that the JSON left after the erase is still valid.
  const std::string field = R"(,"colorBlindShapes":true)";
  // This must stop the test on failure: erase with npos as its position throws std::out_of_range.
  ASSERT_NE(json.find(field), std::string::npos);
  json.erase(json.find(field), field.size());
  dir.Write(PlayerProgressHelper::FILE_NAME, Encryptor::EncryptBase64(json));
  const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_FALSE(p.colorBlindShapes);
  // The expected record takes the fresh value for the missing key; everything else must match what
  // was played.
  older.colorBlindShapes = false;
  ExpectSameRecord(p, older);
  EXPECT_TRUE(warnings.empty());
}

// The stars came last: a file from before them loads whole with none, and a
// damaged entry costs only that level's stars, with a warning naming it.
TEST_F(PlayerProgressFileTest, StarsAreLastAndADamagedEntryCostsOnlyItself) {
  PlayerProgress older = Played();
  // Both collections are emptied so that their text is the fixed tail searched for below. The
  // search also fails if another key is ever written between the two.
  older.BestStars.clear();
  older.Introduced.clear();
  std::string json = PlayerProgressHelper::ToJson(older);
  const std::string field = R"(,"BestStars":{},"Introduced":[])";
  ASSERT_NE(json.find(field), std::string::npos);
  json.erase(json.find(field), field.size());
  dir.Write(PlayerProgressHelper::FILE_NAME, Encryptor::EncryptBase64(json));
  ExpectSameRecord(PlayerProgressHelper::ReadPlayerProgress(), older);
  EXPECT_TRUE(warnings.empty());

  // A null warning means the case must be read without any; otherwise exactly one is expected,
  // containing this text.
  struct Case {
    const char* what;
    const char* stars;
    std::map<std::string, int32_t> kept;
    const char* warning;
  };
  // Stars in a file must be 1 to 3, and a value outside that is dropped, not clamped: A with 4
  // disappears while B with 2 stays. RecordStars differs, as it lowers 9 to 3. A null in place of
  // the object counts as no stars and is no damage.
  const Case cases[] = {
      {"three good ones", R"({"A":1,"B":2,"C":3})", {{"A", 1}, {"B", 2}, {"C", 3}}, nullptr},
      {"none at all", "null", {}, nullptr},
      {"four stars", R"({"A":4,"B":2})", {{"B", 2}}, "BestStars.A is out of range"},
      {"no stars", R"({"A":0})", {}, "BestStars.A is out of range"},
      {"a text", R"({"A":"three","B":1})", {{"B", 1}}, "BestStars.A is not an integer"},
      {"a list", R"([3,2])", {}, "BestStars is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    // The case's text is spliced in unquoted, so it can be any JSON value, including null or a
    // list. Level sits beside it to show that the damage does not spread.
    dir.Write(PlayerProgressHelper::FILE_NAME,
              Encryptor::EncryptBase64(std::string(R"({"Level":4,"BestStars":)") + c.stars + "}"));
    const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
    EXPECT_EQ(p.Level, 4) << "the rest of the record is kept";
    EXPECT_EQ(p.BestStars, c.kept);
    if (c.warning) {
      // The count is asserted first because the next line reads warnings[0], which does not exist
      // in an empty list.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
}

// The cards seen: kept once each in the order they came; a damaged list, or
// an entry that is not a text, costs only itself.
TEST_F(PlayerProgressFileTest, TheCardsSeenAreKeptAndADamagedEntryCostsOnlyItself) {
  struct Case {
    const char* what;
    const char* seen;
    std::vector<std::string> kept;
    const char* warning;
  };
  // A repeated name is dropped silently, while an entry of the wrong type is dropped with a
  // warning. The index in the warning is the zero-based place in the file's list, so the 3 between
  // Ice and Fire is Introduced[1].
  const Case cases[] = {
      {"two", R"(["Vikings","Ice"])", {"Vikings", "Ice"}, nullptr},
      {"twice the same", R"(["Ice","Ice"])", {"Ice"}, nullptr},
      {"a number among them",
       R"(["Ice",3,"Fire"])",
       {"Ice", "Fire"},
       "Introduced[1] is not a text"},
      {"not a list", R"({"Ice":true})", {}, "Introduced is not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    dir.Write(PlayerProgressHelper::FILE_NAME,
              Encryptor::EncryptBase64(std::string(R"({"Level":2,"Introduced":)") + c.seen + "}"));
    const PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
    EXPECT_EQ(p.Level, 2);
    EXPECT_EQ(p.Introduced, c.kept);
    if (c.warning) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
}

// UpdateFile changes the file's record and nothing of this run's: a saved
// level in memory stays out of the file.
TEST_F(PlayerProgressFileTest, UpdatingTheFileKeepsEverythingElseAsItWasWritten) {
  PlayerProgress written = Played();
  PlayerProgressHelper::SavePlayerProgress(written);
  std::string problem;
  ASSERT_TRUE(
      PlayerProgressHelper::UpdateFile([](PlayerProgress& p) { p.Introduce("Ice"); }, problem))
      << problem;
  PlayerProgress read = PlayerProgressHelper::ReadPlayerProgress();
  // The same change is made to the copy in memory, so the comparison holds only if the update kept
  // the snapshot, stars and settings that were already in the file.
  written.Introduce("Ice");
  ExpectSameRecord(read, written);

  dir.Write(PlayerProgressHelper::FILE_NAME, "not base64 at all!");
  // Unlike ReadPlayerProgress, UpdateFile does not set a damaged file aside or start afresh: it
  // returns false, explains why in the string, and leaves the bytes in place.
  EXPECT_FALSE(PlayerProgressHelper::UpdateFile([](PlayerProgress&) {}, problem));
  EXPECT_NE(problem.find("cannot be used"), std::string::npos) << problem;
  EXPECT_EQ(dir.Read(PlayerProgressHelper::FILE_NAME), "not base64 at all!") << "left as it was";
}

// RecordStars returns the best count after the call, not the one passed in: 1 after 2 gives 2. A
// level never recorded has 0.
TEST(PlayerProgressTest, TheBestStarsOfALevelOnlyRise) {
  PlayerProgress p;
  EXPECT_EQ(p.StarsOf("Level_01"), 0);
  EXPECT_EQ(p.RecordStars("Level_01", 2), 2);
  EXPECT_EQ(p.RecordStars("Level_01", 1), 2);
  EXPECT_EQ(p.RecordStars("Level_01", 3), 3);
  EXPECT_EQ(p.RecordStars("Level_02", 9), 3) << "at most three";
  EXPECT_EQ(p.StarsOf("Level_01"), 3);
}

TEST_F(PlayerProgressFileTest, UnusableFileIsSetAsideAndPlayGoesOnFresh) {
  struct Case {
    const char* what;
    std::string contents;
    const char* problem;
  };
  // The cases fail at successive stages of reading: Base64, UTF-8, JSON, the outer object, then a
  // field's type and range. The number 1e309 is beyond the largest double, about 1.8e308, so the
  // parser rejects the whole text and no single field is named.
  const Case cases[] = {
      {"not Base64", "this is not base64!", "not Base64"},
      {"Base64 of non-JSON", Encryptor::EncryptBase64("Level=3"), "not valid JSON"},
      {"Base64 of bytes that are not UTF-8", engine::Base64::Encode("{\"Level\":\xff}"),
       "not UTF-8"},
      {"JSON that is not an object", Encryptor::EncryptBase64("[1,2]"), "not an object"},
      {"wrong type", Encryptor::EncryptBase64(R"({"Level":"three"})"), "Level is not an integer"},
      {"decimal level", Encryptor::EncryptBase64(R"({"Level":2.5})"), "Level is not an integer"},
      {"negative level", Encryptor::EncryptBase64(R"({"Level":-1})"), "Level is negative"},
      {"bool as text", Encryptor::EncryptBase64(R"({"musicOn":"yes"})"),
       "musicOn is not true or false"},
      {"a number no type can hold", Encryptor::EncryptBase64(R"({"Level":3,"currency":1e309})"),
       "not valid JSON"},
      {"a level past the most a record holds", Encryptor::EncryptBase64(R"({"Level":2147483647})"),
       "Level is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case, since a second damaged file in the same folder would be set aside
    // under a numbered name and not as kivpp.corrupt.
    testsupport::ScratchDir caseDir;
    engine::Paths::SetPersistentDataPath(caseDir.Path());
    warnings.clear();
    caseDir.Write(PlayerProgressHelper::FILE_NAME, c.contents);

    PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
    EXPECT_EQ(p.Level, 0);
    // The player's bytes are kept as they were; a fresh, readable file takes the place.
    EXPECT_EQ(caseDir.Read("kivpp.corrupt"), c.contents);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(caseDir.File("kivpp")), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    warnings.clear();
    // The second read must be silent: it finds the fresh file written by the first, so the player
    // is warned once and not at each start.
    EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 0);
    EXPECT_TRUE(warnings.empty());
  }
}

// When kivpp.corrupt is taken, the next damaged file gets a number, starting at 2, so the bytes
// from both incidents survive.
TEST_F(PlayerProgressFileTest, EarlierSetAsideFilesAreNeverOverwritten) {
  dir.Write("kivpp.corrupt", "first damage");
  dir.Write(PlayerProgressHelper::FILE_NAME, "second damage");
  PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(dir.Read("kivpp.corrupt"), "first damage");
  EXPECT_EQ(dir.Read("kivpp.corrupt.2"), "second damage");
}

TEST_F(PlayerProgressFileTest, EmptyFileOrTrailingLineBreakIsNoDamage) {
  dir.Write(PlayerProgressHelper::FILE_NAME, "");
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 0);
  // A line break after the Base64 text must not make it undecodable; otherwise a file that merely
  // gained a final newline would cost the player the record.
  dir.Write(PlayerProgressHelper::FILE_NAME, Encryptor::EncryptBase64(R"({"Level":4})") + "\n");
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 4);
  EXPECT_FALSE(dir.Has("kivpp.corrupt"));
  EXPECT_TRUE(warnings.empty());
}

// The flag promises a level to resume that is not there. Reading clears the flag and warns once
// instead of rejecting the file, so Level stays 5.
TEST_F(PlayerProgressFileTest, SavedFlagWithoutSnapshotKeepsTheLevelsWon) {
  dir.Write(PlayerProgressHelper::FILE_NAME,
            Encryptor::EncryptBase64(R"({"Level":5,"IsLevelSaved":true,"GameData":null})"));
  PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
  EXPECT_EQ(p.Level, 5);
  EXPECT_FALSE(p.IsLevelSaved);
  EXPECT_EQ(warnings.size(), 1u);
}

// Decoding signals failure by an empty string, so a caller cannot tell damaged input from empty
// input by the result alone.
TEST(EncryptorTest, EmptyForEmptyAbsentOrUndecodableInput) {
  EXPECT_EQ(Encryptor::EncryptBase64("abc"), "YWJj");
  EXPECT_EQ(Encryptor::DecryptBase64("YWJj"), "abc");
  EXPECT_EQ(Encryptor::EncryptBase64(""), "");
  EXPECT_EQ(Encryptor::EncryptBase64(std::nullopt), "");
  EXPECT_EQ(Encryptor::DecryptBase64(std::nullopt), "");
  // Three characters without padding are not a complete Base64 group of four, so the text is
  // refused and not decoded in part.
  EXPECT_EQ(Encryptor::DecryptBase64("YWJ"), "");
  EXPECT_EQ(Encryptor::DecryptBase64("#!"), "");
  // This is valid Base64, but the byte 0xC3 opens a two-byte UTF-8 sequence and the bracket cannot
  // continue it, so the decoded bytes are not text.
  EXPECT_EQ(Encryptor::DecryptBase64(engine::Base64::Encode("\xc3(")), "");
  EXPECT_EQ(Encryptor::DecryptBase64(Encryptor::EncryptBase64("château 🏰")), "château 🏰");
}

TEST(PlayerProgressTest, CoinsNeverGoBelowZero) {
  PlayerProgress p;
  p.AddCoins(30);
  p.SpendCoins(12);
  EXPECT_EQ(p.currency, 18);
  p.SpendCoins(100);
  EXPECT_EQ(p.currency, 0);
}

TEST(PlayerProgressTest, FillDataRebuildsTheQuitDateFromMinutes) {
  using namespace std::chrono;
  PlayerProgress p;
  p.FillData();
  EXPECT_EQ(p.appQuitDateTime, PlayerProgress::ZeroDate());
  // 2024-03-05 07:08 local: days from 0001-01-01 times 1440, plus 428 minutes.
  auto day = local_days(year(2024) / March / 5);
  // There are 738949 days between the two dates, so the sum is 738949 * 1440 + 428 = 1064086988
  // minutes. The variable hides the chrono type of the same name from here on, which is why that
  // type is written with its full qualification.
  double minutes =
      duration_cast<std::chrono::minutes>(day - local_days(year(1) / January / 1)).count() +
      7 * 60 + 8;
  p.appQuitTime = minutes;
  p.FillData();
  EXPECT_EQ(p.appQuitDateTime,
            PlayerProgress::DateTime(day.time_since_epoch() + hours(7) + std::chrono::minutes(8)));
}

// A snapshot that cannot be read costs the snapshot and nothing else: the
// levels won, coins and settings stay, and the file is not set aside.
TEST_F(PlayerProgressFileTest, AnUnreadableSnapshotCostsOnlyTheSnapshot) {
  const struct {
    const char* what;
    const char* snapshot;
    const char* problem;
  } cases[] = {
      {"unknown enemy kind", R"({"Enemies":[{"Type":9}]})",
       "GameData.Enemies[0].Type is out of range"},
      {"colour past None", R"({"Enemies":[{"Color":6}]})",
       "GameData.Enemies[0].Color is out of range"},
      {"wrong shape", R"({"Barricades":{"HP":1}})", "GameData.Barricades is not a list"},
      {"not an object", R"(17)", "GameData is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    const std::string file = Encryptor::EncryptBase64(
        std::string(R"({"Level":6,"currency":40,"musicOn":false,"IsLevelSaved":true,"GameData":)") +
        c.snapshot + "}");
    dir.Write(PlayerProgressHelper::FILE_NAME, file);
    PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
    EXPECT_EQ(p.Level, 6);
    EXPECT_EQ(p.currency, 40);
    EXPECT_FALSE(p.musicOn);
    EXPECT_FALSE(p.IsLevelSaved);
    EXPECT_EQ(p.GameData, nullptr);
    EXPECT_FALSE(dir.Has("kivpp.corrupt"));
    // One warning covers both effects, the dropped snapshot and the cleared saved flag; the flag
    // must not add a second one.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("levels won are kept"), std::string::npos) << warnings[0];
  }
}

// A progress file that is there but cannot be read is never written over:
// play goes on with a fresh record in memory, saving it leaves the file alone,
// and the next start (the file readable again) finds the levels won.
TEST_F(PlayerProgressFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  // The lambdas below hold this string by reference, so it has to outlive the case table.
  const std::string path = dir.File(PlayerProgressHelper::FILE_NAME);
  // Each case puts something unreadable at the file's path and later takes it away. The link's
  // target is its own name, relative to the same folder, so following it never reaches a file.
  // remove deletes the link itself and does not follow it.
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<void()> mend;
  } cases[] = {
      {"a folder in its place", [&] { std::filesystem::create_directory(path); },
       [&] { std::filesystem::remove(path); }},
      {"a symbolic link loop",
       [&] { ASSERT_EQ(::symlink(PlayerProgressHelper::FILE_NAME, path.c_str()), 0); },
       [&] { std::filesystem::remove(path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    warnings.clear();
    c.make();
    PlayerProgress p = PlayerProgressHelper::ReadPlayerProgress();
    EXPECT_EQ(p.Level, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not saved over it"), std::string::npos) << warnings[0];
    p.Level = 3;
    // Level 3 is expected to be lost: the save must do nothing while the path is blocked.
    PlayerProgressHelper::SavePlayerProgress(p);
    // symlink_status looks at the link itself, where status would try to follow the loop. A
    // regular file here would mean the save had replaced what stood in its place.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_FALSE(dir.Has("kivpp.corrupt"));
    c.mend();
  }
  // Readable again: the next start reads and saves as usual.
  dir.Write(PlayerProgressHelper::FILE_NAME, Encryptor::EncryptBase64(R"({"Level":8})"));
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 8);
  PlayerProgress later;
  later.Level = 9;
  PlayerProgressHelper::SavePlayerProgress(later);
  EXPECT_EQ(PlayerProgressHelper::ReadPlayerProgress().Level, 9);
}

TEST(PlayerProgressTest, WinningStopsCountingAtTheMostARecordHolds) {
  PlayerProgress p;
  // Starts one below the limit, so the first win reaches it and the second must change nothing,
  // while the other counter starts at the limit and must not move at all.
  p.Level = PlayerProgress::MAX_LEVEL - 1;
  p.globalLevelDoneCount = PlayerProgress::MAX_LEVEL;
  p.CountLevelWon();
  p.CountLevelWon();
  EXPECT_EQ(p.Level, PlayerProgress::MAX_LEVEL);
  EXPECT_EQ(p.globalLevelDoneCount, PlayerProgress::MAX_LEVEL);
  // The next level's number is larger than Level, so the limit has to leave room for the addition;
  // a sum that wrapped round would come out smaller.
  EXPECT_GT(p.NextGUILevel(), p.Level);
  std::string problem;
  PlayerProgress read;
  // The reader must accept the limit itself. If it did not, a player who reached it would have a
  // valid record refused at the next start.
  EXPECT_TRUE(PlayerProgressHelper::FromJson(PlayerProgressHelper::ToJson(p), read, problem))
      << problem;
  EXPECT_EQ(read.Level, PlayerProgress::MAX_LEVEL);
}
