// The console holds every tunable number to the bounds the content checker
// holds the content's files to (one table, ContentRanges): a value the
// content would refuse is refused when typed, saved or found in a file, and
// the field keeps the value it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "core/content/ContentRanges.h"
#include "devconsole/ConsoleFixture.h"
#include "devconsole/GUISerializable.h"
#include "devconsole/ValueRecord.h"

namespace consoletest {
namespace {

using namespace KIVExtensions::ConfigGUI;

// The game's configuration assets as the console finds them.
std::vector<std::shared_ptr<Configuration>> GameAssets() {
  auto levels = std::make_shared<LevelsConfiguration>();
  levels->Levels.resize(5);
  levels->LevelRepeatStartIndex = 2;
  levels->MaxHP = 10;
  auto gameplay = std::make_shared<GameplayConfiguration>();
  gameplay->SpawnInterval = 0.08f;
  gameplay->FlyightDuration = 0.3f;
  gameplay->RunSpeedMultiplier = 8;
  gameplay->WalkSpeedMultiplier = 4;
  gameplay->MinComboToShow = 3;
  gameplay->MinComboForModifier = 5;
  return {gameplay, levels, std::make_shared<GUIConfiguration>()};
}

bool IsNumber(TunableKind kind) {
  return kind != TunableKind::Bool && kind != TunableKind::String && kind != TunableKind::Other;
}
bool IsVector(TunableKind kind) {
  return kind == TunableKind::Vector2 || kind == TunableKind::Vector2Int ||
         kind == TunableKind::Vector3 || kind == TunableKind::Vector3Int;
}
bool IsFloat(TunableKind kind) {
  return kind == TunableKind::Float || kind == TunableKind::Vector2 || kind == TunableKind::Vector3;
}

// Fields whose rule depends on other fields, checked by the table's own rule
// as the content reader checks them.
const std::vector<std::string> kCrossFieldRules = {"LevelRepeatStartIndex"};

// A value of the field's kind with `v` in the component `axis` (0 for a plain
// number) and the field's current value in the others.
TunableValue With(const TunableValue& current, int axis, double v) {
  switch (current.Kind()) {
    case TunableKind::Float:
      return TunableValue(static_cast<float>(v));
    case TunableKind::Int:
      return TunableValue(static_cast<int32_t>(v));
    case TunableKind::Vector3: {
      engine::Vec3 vec = current.Get<engine::Vec3>();
      vec[axis] = static_cast<float>(v);
      return TunableValue(vec);
    }
    case TunableKind::Vector2: {
      engine::Vec2 vec = current.Get<engine::Vec2>();
      vec[axis] = static_cast<float>(v);
      return TunableValue(vec);
    }
    default:
      ADD_FAILURE() << "no test values for kind " << TunableKindName(current.Kind());
      return current;
  }
}

TEST(TunableBoundsTest, EveryTunableNumberHasTheContentsBound) {
  int numbers = 0;
  for (const auto& asset : GameAssets()) {
    for (const TunableField& field : GUISerializable::FieldsOf(*asset)) {
      if (!IsNumber(field.Kind)) continue;
      ++numbers;
      if (std::find(kCrossFieldRules.begin(), kCrossFieldRules.end(), field.Name) !=
          kCrossFieldRules.end())
        continue;
      std::vector<std::string> paths;
      if (IsVector(field.Kind)) {
        const int n =
            field.Kind == TunableKind::Vector3 || field.Kind == TunableKind::Vector3Int ? 3 : 2;
        for (int i = 0; i < n; ++i) paths.push_back(field.Name + "." + "xyz"[i]);
      } else {
        paths.push_back(field.Name);
      }
      for (const std::string& path : paths)
        EXPECT_NE(ContentRanges::Find(asset->ClassName(), path), nullptr)
            << asset->ClassName() << "." << path << " is tunable but has no bound in ContentRanges";
    }
  }
  EXPECT_GE(numbers, 14);
}

// For every tunable number with a bound: just outside each end is refused with
// the bound named and the field unchanged, each end itself (when inside) is
// taken, and a float that is not a finite number is refused.
TEST(TunableBoundsTest, ValuesOutsideTheContentsBoundsAreRefusedForEveryTunableNumber) {
  int refused = 0;
  for (const auto& asset : GameAssets()) {
    for (const TunableField& field : GUISerializable::FieldsOf(*asset)) {
      if (!IsNumber(field.Kind)) continue;
      const int axes = !IsVector(field.Kind) ? 1 : field.Kind == TunableKind::Vector2 ? 2 : 3;
      for (int axis = 0; axis < axes; ++axis) {
        const std::string path = IsVector(field.Kind) ? field.Name + "." + "xyz"[axis] : field.Name;
        const ContentRange* range = ContentRanges::Find(asset->ClassName(), path);
        if (!range) continue;
        SCOPED_TRACE(std::string(asset->ClassName()) + "." + path);
        const TunableValue before = field.Read(*asset);
        const bool isFloat = IsFloat(field.Kind);
        const double step = isFloat ? 1e-3 : 1;
        std::vector<double> outside = {range->minExclusive ? range->min : range->min - step};
        if (std::isfinite(range->max)) outside.push_back(range->max + step);
        if (isFloat) {
          outside.push_back(3e38);
          outside.push_back(-3e38);
          outside.push_back(std::numeric_limits<double>::infinity());
          outside.push_back(std::nan(""));
        }
        for (double v : outside) {
          const TunableValue value = With(before, axis, v);
          const auto why = field.Refusal(*asset, value);
          EXPECT_TRUE(why.has_value()) << ValueRecord::ToJson(value) << " was taken";
          if (why && std::isfinite(v)) {
            EXPECT_NE(why->find(path), std::string::npos) << *why;
          }
          EXPECT_FALSE(field.Write(*asset, value));
          EXPECT_EQ(field.Read(*asset), before);
          ++refused;
        }
        std::vector<double> inside;
        if (!range->minExclusive) inside.push_back(range->min);
        if (std::isfinite(range->max)) inside.push_back(range->max);
        for (double v : inside) {
          const TunableValue value = With(before, axis, v);
          EXPECT_TRUE(field.Write(*asset, value)) << ValueRecord::ToJson(value);
          EXPECT_TRUE(field.Write(*asset, before));
        }
      }
    }
  }
  EXPECT_GT(refused, 40);
}

// The values a tester met, by name, and the level list's own rule.
TEST(TunableBoundsTest, TheValuesThatMadeTheGameStuckAreRefused) {
  const auto assets = GameAssets();
  struct Case {
    const char* field;
    TunableValue value;
    const char* says;
  };
  const Case cases[] = {
      {"FlyightDuration", TunableValue(0.0f), "FlyightDuration must be positive, is 0"},
      {"FlyightDuration", TunableValue(3e38f), "FlyightDuration must be at most 60"},
      {"SpawnInterval", TunableValue(1000.0f), "SpawnInterval must be at most 60, is 1000"},
      {"SpawnInterval", TunableValue(3e38f), "SpawnInterval must be at most 60"},
      {"SpawnInterval", TunableValue(-1.0f), "SpawnInterval must not be negative"},
      {"MinComboForModifier", TunableValue(int32_t{0}), "must be at least 1, is 0"},
      {"MaxHP", TunableValue(int32_t{0}), "MaxHP must be positive, is 0"},
      {"LevelRepeatStartIndex", TunableValue(int32_t{5}), "inside the 5 levels, is 5"},
      {"LevelRepeatStartIndex", TunableValue(int32_t{-1}), "inside the 5 levels, is -1"},
      {"CameraOffset", TunableValue(engine::Vec3(0, 1e6f, 0)), "CameraOffset.y must be at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + ValueRecord::ToJson(c.value));
    bool found = false;
    for (const auto& asset : assets) {
      for (const TunableField& field : GUISerializable::FieldsOf(*asset)) {
        if (field.Name != c.field) continue;
        found = true;
        const auto why = field.Refusal(*asset, c.value);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
      }
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace consoletest
