// The command line: every option with its value, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/LaunchOptions.h"

namespace {

// Hands Parse a list of argument words, without the program's name, and checks what it leaves
// behind: filled fields when it returns true, an error text when it returns false. Accepted
// command lines are compared field by field, including options that were not given. Refused ones
// run through tables that pair the words with a fragment the error must contain. No game is
// started, so a failure here points at Parse itself.
TEST(LaunchOptions, ReadsEveryOption) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless", "--frames", "120", "--seed", "4294967295", "--data-dir",
                       "/tmp/d", "--content-dir", "c", "--scene", "GUIConfiguratorSettingsScene",
                       "--size", "720x1280", "--check-content"},
                      error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  // The largest seed 32 bits can hold; one more, 4294967296, is among the refused values below.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.contentDir, "c");
  EXPECT_EQ(o.scene, "GUIConfiguratorSettingsScene");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.checkContent);
  EXPECT_FALSE(o.help);
}

TEST(LaunchOptions, DefaultsArePortraitMainWithAWindowForever) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({}, error));
  EXPECT_FALSE(o.headless);
  // Options without a default stay empty, so a caller can tell "not given" from any number given.
  EXPECT_FALSE(o.frames.has_value());
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.dataDir.has_value());
  EXPECT_EQ(o.scene, "Main");
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
}

TEST(LaunchOptions, RefusesWhatItCannotUseAndSaysWhat) {
  // The quoted fragments hold the whole offending value: '12x' must be refused, not read as 12.
  // The two --safe-area cases fail for different reasons: 2147483647 is out of range, while 8192
  // is within it but leaves nothing of the default 540x960.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "'--bogus'"},
      {{"headless"}, "'headless'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "'ten'"},
      {{"--frames", "-3"}, "'-3'"},
      {{"--frames", "12x"}, "'12x'"},
      {{"--seed", "-1"}, "'-1'"},
      {{"--seed", "4294967296"}, "'4294967296'"},
      {{"--size", "540"}, "'540'"},
      {{"--size", "0x960"}, "'0x960'"},
      {{"--size", "540x"}, "'540x'"},
      {{"--size", "100000x100000"}, "from 1 to 8192"},
      {{"--size", "8193x960"}, "'8193x960'"},
      {{"--safe-area", "2147483647,2147483647,0,0"}, "0 to 8192"},
      {{"--safe-area", "8192,8192,0,0"}, "leaves nothing"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--scene"}, "--scene needs a value"},
  };
  for (const Case& c : cases) {
    // A lone option such as --frames has no second word, so the size is checked before args[1] is
    // read.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(o.Parse(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace

TEST(LaunchOptions, TheBalanceReportAndItsOwnOptions) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--balance", "40", "--levels", "3-9", "--bot", "both", "--plot", "c.png",
                       "--processes", "4"},
                      error))
      << error;
  EXPECT_EQ(o.balance, 40);
  EXPECT_EQ(o.levels, std::make_pair(3, 9));
  EXPECT_EQ(o.bot, "both");
  EXPECT_EQ(o.plot, "c.png");
  EXPECT_EQ(o.processes, 4);
  LaunchOptions one;
  ASSERT_TRUE(one.Parse({"--balance", "1", "--levels", "7"}, error)) << error;
  // A single number is a range of one level, with both ends equal.
  EXPECT_EQ(one.levels, std::make_pair(7, 7));
  EXPECT_EQ(one.bot, "greedy");

  // Without a number: the default, or as many starts as --seeds names.
  LaunchOptions plain;
  // The word after --balance is another option, so it is not taken as the count.
  ASSERT_TRUE(plain.Parse({"--balance", "--levels", "2"}, error)) << error;
  EXPECT_EQ(plain.balance, LaunchOptions::DEFAULT_BALANCE_STARTS);
  EXPECT_FALSE(plain.seeds.has_value());
  LaunchOptions fresh;
  ASSERT_TRUE(fresh.Parse({"--balance", "--seeds", "201-400"}, error)) << error;
  // Both ends count: 201-400 is 400 - 201 + 1 = 200 starts.
  EXPECT_EQ(fresh.balance, 200);
  EXPECT_EQ(fresh.seeds, std::make_pair(201u, 400u));
  LaunchOptions both;
  // --seeds may come before --balance, so it cannot be refused as soon as it is read. The range
  // 5-5 is one start, which agrees with the count of 1.
  ASSERT_TRUE(both.Parse({"--seeds", "5-5", "--balance", "1"}, error)) << error;
  EXPECT_EQ(both.balance, 1);
  EXPECT_EQ(both.seeds, std::make_pair(5u, 5u));

  // The limits are tested one step outside: 1-10001 is 10001 starts, and 1-40 is 40 starts against
  // the 50 asked for. Unlike --levels, --seeds takes no single number.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--balance", "0"}, "'0'"},
      {{"--balance", "many"}, "'many'"},
      {{"--balance", "--seeds", "9-3"}, "'9-3'"},
      {{"--balance", "--seeds", "7"}, "'7'"},
      {{"--balance", "--seeds", "1-10001"}, "at most 10000"},
      {{"--balance", "50", "--seeds", "1-40"}, "disagree"},
      {{"--seeds", "1-40"}, "--seeds belongs to --balance"},
      {{"--balance", "10001"}, "from 1 to 10000"},
      {{"--balance", "40", "--levels", "9-3"}, "'9-3'"},
      {{"--balance", "40", "--levels", "-1"}, "'-1'"},
      {{"--balance", "40", "--levels", "2-x"}, "'2-x'"},
      {{"--balance", "40", "--bot", "clever"}, "'clever'"},
      {{"--balance", "40", "--processes", "0"}, "'0'"},
      {{"--levels", "1-2"}, "--levels belongs to --balance"},
      {{"--plot", "c.png"}, "--plot belongs to --balance"},
      {{"--balance", "4", "--headless", "--autoplay", "2"}, "drop --autoplay"},
  };
  for (const Case& c : cases) {
    // Prints all the words, as the one that decides is often the third or fourth.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    LaunchOptions bad;
    EXPECT_FALSE(bad.Parse(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}
