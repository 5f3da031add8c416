// The progress code a player copies between devices: what it carries survives
// the trip, and anything not made by Encode (a typo, a cut, a forged payload)
// is refused with a reason and gives no record. Import into the progress file
// is all or nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "persistence/PlayerProgressHelper.h"
#include "persistence/ProgressCode.h"
#include "platform/core/Log.h"
#include "platform/storage/Base64.h"
#include "platform/storage/Paths.h"
#include "support/ScratchDir.h"

namespace {

// Checks progress codes in two layers. The first tests call ProgressCode directly: Encode turns a
// record into text, and Decode lays that text over a base record or reports a problem. The fixture
// tests go through PlayerProgressHelper, which works on a real progress file. The folder of that
// file is a process-wide setting in Paths, so a test has to switch it before a call meant for
// another folder.
PlayerProgress Record(int32_t level, int32_t done, int32_t coins, int32_t tutorials, bool flag) {
  PlayerProgress p;
  p.Level = level;
  p.globalLevelDoneCount = done;
  p.currency = coins;
  p.finishedTutorials = tutorials;
  // The flags alternate, so a code that swaps two neighbouring ones fails the comparison.
  p.FirstTutorialShown = flag;
  p.TutorialDone = !flag;
  p.ModIntroduced = flag;
  p.musicOn = !flag;
  p.sfxOn = flag;
  p.hapticOn = !flag;
  p.colorBlindShapes = flag;
  return p;
}

// A record with a snapshot and a quit time: what a code lands on.
PlayerProgress Base() {
  PlayerProgress base = Record(3, 3, 10, 1, false);
  base.appQuitTime = 1064954887.5;
  base.IsLevelSaved = true;
  base.GameData = std::make_shared<GameData>("Level_04", 7, 12, 0);
  base.BestStars = {{"Level_01", 3}, {"Level_02", 1}};
  base.Introduced = {"Barricades"};
  return base;
}

// A record that has won `levels` levels ("Level_01", ...), with 1, 2, 3, 1, ...
// stars, and has seen `cards`.
PlayerProgress Starred(int32_t levels, std::vector<std::string> cards) {
  PlayerProgress p = Record(levels, levels, 40, 2, true);
  for (int32_t i = 1; i <= levels; ++i) {
    const std::string number = std::to_string(i);
    p.BestStars["Level_" + std::string(number.size() < 2 ? 1 : 0, '0') + number] = 1 + (i - 1) % 3;
  }
  p.Introduced = std::move(cards);
  return p;
}

void ExpectCarried(const PlayerProgress& from, const PlayerProgress& to) {
  EXPECT_EQ(to.Level, from.Level);
  EXPECT_EQ(to.globalLevelDoneCount, from.globalLevelDoneCount);
  EXPECT_EQ(to.currency, from.currency);
  EXPECT_EQ(to.finishedTutorials, from.finishedTutorials);
  EXPECT_EQ(to.FirstTutorialShown, from.FirstTutorialShown);
  EXPECT_EQ(to.TutorialDone, from.TutorialDone);
  EXPECT_EQ(to.ModIntroduced, from.ModIntroduced);
  EXPECT_EQ(to.musicOn, from.musicOn);
  EXPECT_EQ(to.sfxOn, from.sfxOn);
  EXPECT_EQ(to.hapticOn, from.hapticOn);
  EXPECT_EQ(to.colorBlindShapes, from.colorBlindShapes);
  EXPECT_EQ(to.BestStars, from.BestStars);
  EXPECT_EQ(to.Introduced, from.Introduced);
}

constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();
constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();

}  // namespace

TEST(ProgressCodeTest, RecordsSurviveTheTripAndTheCodeStaysShortAndUrlSafe) {
  const std::vector<PlayerProgress> records = {
      PlayerProgress(),
      Record(9, 7, 120, 2, true),
      Record(PlayerProgress::MAX_LEVEL, PlayerProgress::MAX_LEVEL, INT_MAX32, INT_MAX32, false),
      Record(0, 0, 0, 0, true),
  };
  for (const PlayerProgress& record : records) {
    const std::string code = ProgressCode::Encode(record);
    SCOPED_TRACE(code);
    ASSERT_EQ(code.rfind(ProgressCode::PREFIX, 0), 0u);
    EXPECT_LE(code.size(), 40u);
    for (char c : code.substr(4))
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;

    std::string problem;
    auto decoded = ProgressCode::Decode(" \n" + code + "\r\n", Base(), problem);
    ASSERT_TRUE(decoded) << problem;
    ExpectCarried(record, *decoded);
    // The rest comes from the record it lands on, but an old level's snapshot
    // does not belong to the imported progress.
    EXPECT_EQ(decoded->appQuitTime, Base().appQuitTime);
    EXPECT_FALSE(decoded->IsLevelSaved);
    EXPECT_EQ(decoded->GameData, nullptr);
  }
}

// The stars and the cards seen travel too, in the order the cards came; a
// code written before they existed (or by a record without them) still
// imports, with none of either whatever the device had.
TEST(ProgressCodeTest, StarsAndCardsSeenTravelAndCodesWithoutThemStillImport) {
  PlayerProgress prefixes = Record(4, 4, 0, 0, false);
  // Names that are prefixes of each other, and a lone one.
  prefixes.BestStars = {{"Level_1", 2}, {"Level_10", 3}, {"Level_100", 1}, {"Tutorial", 3}};
  prefixes.Introduced = {"Ice"};
  struct Case {
    std::string name;
    PlayerProgress record;
    std::string code;  // as a game once wrote it, or empty: Encode(record)
    size_t maxLength;
  };
  const std::vector<Case> cases = {
      {"a code from before the stars", Record(9, 7, 120, 2, true), "TF1-AQkHVfABBPlVIAo", 40},
      {"a code with stars and a card", Starred(2, {"Fire"}),
       "TF1-AQICVVAEAgEITGV2ZWxfMDEeATIBAARGaXJlWpCZlg", 60},
      {"one level, no card", Starred(1, {}), "", 60},
      {"cards, no stars", Starred(0, {"Vikings", "Barricades", "FiveColours", "Fire"}), "", 80},
      {"names within names", prefixes, "", 80},
      // The whole curve won: three bytes, four characters a level.
      {"120 levels and every card",
       Starred(120,
               {"Barricades", "Vikings", "FourColours", "FiveColours", "Fire", "Lightning", "Ice"}),
       "", 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = c.code.empty() ? ProgressCode::Encode(c.record) : c.code;
    EXPECT_LE(code.size(), c.maxLength) << code;
    // Codes once written stay what the game makes of their record.
    if (!c.code.empty()) {
      EXPECT_EQ(ProgressCode::Encode(c.record), c.code);
    }
    std::string problem;
    auto decoded = ProgressCode::Decode(code, Base(), problem);
    ASSERT_TRUE(decoded) << problem;
    ExpectCarried(c.record, *decoded);
  }
}

TEST(ProgressCodeTest, EveryOneCharacterSlipIsRefused) {
  const std::string code = ProgressCode::Encode(Record(57, 41, 9000, 3, true));
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  int tried = 0;
  for (size_t at = 0; at < code.size(); ++at) {
    for (char c : alphabet) {
      if (c == code[at]) continue;
      std::string slipped = code;
      slipped[at] = c;
      std::string problem;
      EXPECT_FALSE(ProgressCode::Decode(slipped, Base(), problem)) << slipped;
      EXPECT_FALSE(problem.empty());
      ++tried;
    }
    std::string dropped = code;
    dropped.erase(at, 1);
    std::string problem;
    EXPECT_FALSE(ProgressCode::Decode(dropped, Base(), problem)) << dropped;
  }
  EXPECT_GT(tried, 1000);
}

TEST(ProgressCodeTest, BadCodesAreNamed) {
  const std::string good = ProgressCode::Encode(Record(5, 5, 1, 1, true));
  // A payload in the shape Encode writes: version, levels won, levels done,
  // flags, coins, finished tutorials.
  auto sealed = [](std::vector<int> bytes) {
    std::string payload;
    for (int b : bytes) payload.push_back(static_cast<char>(b));
    return ProgressCode::Seal(payload);
  };
  struct Case {
    std::string code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", "empty"},
      {"   ", "empty"},
      {"TF2-" + good.substr(4), "does not start with TF1-"},
      {good.substr(4), "does not start with TF1-"},
      {good + "=", "character it cannot hold ('=' at position " + std::to_string(good.size() + 1)},
      {"TF1-ab+c", "character it cannot hold ('+'"},
      {"TF1-ab c", "character it cannot hold (' '"},
      {"TF1-A", "cut short"},
      {"TF1-AAAA", "cut short"},
      {good.substr(0, good.size() - 2), "checksum"},
      {sealed({2, 5, 5, 0, 0, 0}), "version 2, this game reads version 1"},
      {sealed({1}), "levels won is missing"},
      {sealed({1, 5, 5, 0, 0}), "finished tutorials is missing"},
      {sealed({1, 5, 5, 0, 0, 0, 0}), "count of cards seen is missing"},
      {sealed({1, 5, 5, 128, 0, 0}), "unknown bits"},
      {sealed({1, 0x85, 0x00, 5, 0, 0, 0}), "levels won is not in its shortest form"},
      {sealed({1, 0x81, 0x94, 0xEB, 0xDC, 0x03, 0, 0, 0, 0}), "levels won is out of range"},
      {sealed({1, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 0, 0}), "levels done is too large"},
      {sealed({1, 5, 5, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0}), "coins is too large"},
      // Well-formed, but what the game never makes.
      {sealed({1, 5, 5, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0}), "coins are negative (-2147483648)"},
      {sealed({1, 5, 5, 0, 1, 0}), "coins are negative (-1)"},
      {sealed({1, 5, 5, 0, 0, 1}), "finished tutorials are negative (-1)"},
      {sealed({1, 5, 6, 0, 0, 0}), "more levels done (6) than won (5)"},
      // The stars (each name: shared characters << 2 | stars, length of the
      // rest, the rest) and the cards seen (shared, length, rest).
      {sealed({1, 5, 5, 0, 0, 0, 0, 0}), "written but empty"},
      {sealed({1, 5, 5, 0, 0, 0, 1}), "level with stars is missing"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 0, 1, 'A', 0}), "level with stars has no stars"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 5, 1, 'A', 0}), "shares more than the name before it"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 1, 0, 0}), "is empty or the same as the name before it"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 1, 5, 'A', 0}), "level with stars is cut short"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 1, 1, 0x01, 0}), "has a character no name has"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 1, 1, 0xC3, 0}), "has a character no name has"},
      {sealed({1, 5, 5, 0, 0, 0, 2, 1, 2, 'A', 'B', 1, 2, 'A', 'C', 0}),
       "shares less than the name before it"},
      {sealed({1, 5, 5, 0, 0, 0, 2, 1, 1, 'B', 1, 1, 'A', 0}), "out of order (\"A\" after \"B\")"},
      {sealed({1, 5, 5, 0, 0, 0, 1, 1, 1, 'A'}), "count of cards seen is missing"},
      {sealed({1, 5, 5, 0, 0, 0, 0, 3, 0, 1, 'A', 0, 1, 'B', 0, 1, 'A'}), "name \"A\" twice"},
      {sealed({1, 5, 5, 0, 0, 0, 0, 1, 0, 1, 'A', 7}), "bytes after its last value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string problem;
    EXPECT_FALSE(ProgressCode::Decode(c.code, Base(), problem));
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
  // The edge of the range itself is accepted (1,000,000,000 in its shortest form).
  std::string problem;
  auto atEdge = ProgressCode::Decode(sealed({1, 0x80, 0x94, 0xEB, 0xDC, 0x03, 0, 0, 0, 0}),
                                     PlayerProgress(), problem);
  ASSERT_TRUE(atEdge) << problem;
  EXPECT_EQ(atEdge->Level, PlayerProgress::MAX_LEVEL);
}

// Payloads near the real ones, damaged byte by byte under a valid checksum:
// whatever decodes is a record whose code is exactly the one decoded (one
// code per record), and holds what the game keeps to.
TEST(ProgressCodeTest, EveryPayloadThatDecodesIsTheCodeOfItsRecord) {
  const std::vector<PlayerProgress> seeds = {Record(5, 5, 1, 1, true),
                                             Starred(3, {"Vikings", "Barricades"}),
                                             Starred(12, {"Fire", "FiveColours", "FourColours"})};
  std::mt19937 random(20270103);
  int decoded = 0, tried = 0;
  for (const PlayerProgress& seed : seeds) {
    std::string good;
    ASSERT_TRUE(engine::Base64::Decode(
        [](std::string text) {
          for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
          return text.append((4 - text.size() % 4) % 4, '=');
        }(ProgressCode::Encode(seed).substr(4)),
        good));
    const std::string payload = good.substr(0, good.size() - 4);
    for (int round = 0; round < 3000; ++round) {
      std::string bytes = payload;
      const int changes = 1 + static_cast<int>(random() % 3);
      for (int k = 0; k < changes && !bytes.empty(); ++k) {
        const size_t at = random() % bytes.size();
        switch (random() % 4) {
          case 0:
            bytes[at] = static_cast<char>(random() % 256);
            break;
          case 1:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
            break;
          case 2:
            bytes.erase(at, 1);
            break;
          default:
            bytes.insert(at, 1, static_cast<char>(random() % 128));
        }
      }
      const std::string code = ProgressCode::Seal(bytes);
      std::string problem;
      const auto record = ProgressCode::Decode(code, Base(), problem);
      ++tried;
      if (!record) {
        EXPECT_FALSE(problem.empty()) << code;
        continue;
      }
      ++decoded;
      EXPECT_EQ(ProgressCode::Encode(*record), code);
      for (const auto& [level, stars] : record->BestStars) {
        EXPECT_FALSE(level.empty()) << code;
        EXPECT_TRUE(stars >= 1 && stars <= 3) << code;
      }
      EXPECT_LE(record->globalLevelDoneCount, record->Level) << code;
    }
  }
  // Damage that still reads (a changed level, star or letter) is common.
  EXPECT_GT(decoded, tried / 20);
}

// A record outside the code's bounds (only old files or hand edits hold one)
// still exports, as the nearest record inside them, and that code imports.
TEST(ProgressCodeTest, ARecordOutsideTheCodesBoundsExportsInsideThem) {
  std::string problem;
  auto decoded = ProgressCode::Decode(ProgressCode::Encode(Record(2, 9, INT_MIN32, -1, true)),
                                      Base(), problem);
  ASSERT_TRUE(decoded) << problem;
  EXPECT_EQ(decoded->Level, 2);
  EXPECT_EQ(decoded->globalLevelDoneCount, 2);
  EXPECT_EQ(decoded->currency, 0);
  EXPECT_EQ(decoded->finishedTutorials, 0);

  // Stars are carried as 1 to 3; what a code cannot name is left out.
  PlayerProgress odd = Record(3, 3, 0, 0, false);
  odd.BestStars = {{"", 2}, {"Level_01", 0}, {"Level_02", 7}, {"Niveau_\xC3\xA9", 2}};
  odd.Introduced = {"Fire", "", "Fire", "Ice"};
  decoded = ProgressCode::Decode(ProgressCode::Encode(odd), Base(), problem);
  ASSERT_TRUE(decoded) << problem;
  EXPECT_EQ(decoded->BestStars, (std::map<std::string, int32_t>{{"Level_02", 3}}));
  EXPECT_EQ(decoded->Introduced, (std::vector<std::string>{"Fire", "Ice"}));
}

class ProgressCodeFileTest : public ::testing::Test {
 protected:
  // Both settings are static and outlive the test, so TearDown has to put them back.
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    engine::Paths::SetPersistentDataPath(dir.Path());
  }
  void TearDown() override {
    engine::Paths::SetPersistentDataPath("");
    engine::Log::SetMirrorToStderr(true);
  }
  testsupport::ScratchDir dir;
};

TEST_F(ProgressCodeFileTest, ExportedProgressImportsIntoAnotherDataFolder) {
  PlayerProgress played = Record(14, 12, 300, 2, false);
  played.IsLevelSaved = true;
  played.GameData = std::make_shared<GameData>("Level_13", 5, 20, 1);
  played.BestStars = {{"Level_01", 3}, {"Level_13", 2}, {"Level_14", 1}};
  played.Introduced = {"Barricades", "Vikings"};
  PlayerProgressHelper::SavePlayerProgress(played);
  std::string code, problem;
  ASSERT_TRUE(PlayerProgressHelper::ExportCode(code, problem)) << problem;

  // A new device: an empty data folder, where even export makes no file.
  testsupport::ScratchDir other;
  engine::Paths::SetPersistentDataPath(other.Path());
  std::string freshCode;
  ASSERT_TRUE(PlayerProgressHelper::ExportCode(freshCode, problem)) << problem;
  EXPECT_EQ(freshCode, ProgressCode::Encode(PlayerProgress()));
  EXPECT_FALSE(other.Has(PlayerProgressHelper::FILE_NAME));

  ASSERT_TRUE(PlayerProgressHelper::ImportCode(code, problem)) << problem;
  PlayerProgress loaded = PlayerProgressHelper::ReadPlayerProgress();
  ExpectCarried(played, loaded);
  EXPECT_FALSE(loaded.IsLevelSaved);
}

TEST_F(ProgressCodeFileTest, AFailedImportLeavesTheFileAsItWas) {
  PlayerProgressHelper::SavePlayerProgress(Record(4, 4, 50, 1, true));
  const std::string before = dir.Read(PlayerProgressHelper::FILE_NAME);
  std::string code = ProgressCode::Encode(Record(30, 30, 0, 2, false));
  // Index 6 is the third character after the prefix. Choosing between A and B changes it whatever
  // it was and stays inside the alphabet, so the checksum has to catch it, not the character
  // check.
  code[6] = code[6] == 'A' ? 'B' : 'A';
  std::string problem;
  EXPECT_FALSE(PlayerProgressHelper::ImportCode(code, problem));
  EXPECT_NE(problem.find("checksum"), std::string::npos) << problem;
  EXPECT_EQ(dir.Read(PlayerProgressHelper::FILE_NAME), before);

  // A progress file that cannot be used is neither exported nor written over.
  dir.Write(PlayerProgressHelper::FILE_NAME, "not base64!");
  problem.clear();
  EXPECT_FALSE(PlayerProgressHelper::ExportCode(code, problem));
  EXPECT_NE(problem.find("cannot be used"), std::string::npos) << problem;
  // Without this, the text left by the failed export would satisfy the check on the import.
  problem.clear();
  // The code itself is valid, so the refusal comes from the file already there.
  EXPECT_FALSE(
      PlayerProgressHelper::ImportCode(ProgressCode::Encode(Record(1, 1, 1, 1, true)), problem));
  EXPECT_NE(problem.find("cannot be used"), std::string::npos) << problem;
  EXPECT_EQ(dir.Read(PlayerProgressHelper::FILE_NAME), "not base64!");
}
