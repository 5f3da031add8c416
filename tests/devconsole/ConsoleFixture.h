/*
 * Registers three small configuration types with the console's tables during static
 * initialization, so they are known before a test runs. ConsoleTest then redirects storage to
 * scratch folders, reloads the preferences from there, writes the console's settings and turns log
 * messages into searchable lines. TearDown undoes this, since the paths, preferences and culture
 * are global to the process. Tests create named instances with Asset and read the stored values
 * back as files.
 */
#pragma once
// What the console tests share: a configuration type with a field of each of
// the eight kinds (and one inherited), a scratch data folder and resources
// folder with the console's settings, and the log as text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "devconsole/GUISerializable.h"
#include "platform/core/Log.h"
#include "platform/device/Culture.h"
#include "platform/storage/Paths.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace consoletest {

class TuningBase : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "TuningBase";
  const char* ClassName() const override { return CLASS_NAME; }
  int32_t baseCount = 4;
  void ResetBase() { ++resets; }
  // Not entered in the table; it lets a test count calls of ResetBase.
  int resets = 0;
};

class Tuning : public TuningBase {
 public:
  static constexpr const char* CLASS_NAME = "Tuning";
  const char* ClassName() const override { return CLASS_NAME; }
  bool flag = true;
  float speed = 1.5f;
  int32_t count = 3;
  std::string title = "abc";
  engine::Vec2 offset{1, 2};
  engine::Vec2Int cell{1, 2};
  engine::Vec3 position{1, 2, 3};
  engine::Vec3Int size{1, 2, 3};
  // Registered as Conflict below, unlike the other fields.
  float lives = 2;  // Conflict
  void bump() { ++bumps; }
  void takeAmount(int amount) { bumps += amount; }
  int bumps = 0;
};

// A type whose marked field no editor serves.
class OddTuning : public Configuration {
 public:
  static constexpr const char* CLASS_NAME = "OddTuning";
  const char* ClassName() const override { return CLASS_NAME; }
  double ratio = 0.5;
};

// As an inline variable it exists once in the program however many test files include this header,
// so the types are registered once.
inline const bool registered = [] {
  using namespace KIVExtensions::ConfigGUI;
  GUISerializableTable<TuningBase>()
      .Field("baseCount", &TuningBase::baseCount)
      .Method("ResetBase", &TuningBase::ResetBase)
      .Register();
  GUISerializableTable<Tuning>()
      .Inherits(TuningBase::CLASS_NAME)
      .Field("flag", &Tuning::flag)
      .Field("speed", &Tuning::speed, NonNegative())
      .Field("count", &Tuning::count)
      .Field("title", &Tuning::title)
      .Field("offset", &Tuning::offset)
      .Field("cell", &Tuning::cell)
      .Field("position", &Tuning::position)
      .Field("size", &Tuning::size)
      .Field("lives", &Tuning::lives, VariableType::Conflict)
      .Method("bump", &Tuning::bump)
      .Method("takeAmount", &Tuning::takeAmount)
      .Register();
  GUISerializableTable<OddTuning>().Field("ratio", &OddTuning::ratio).Register();
  return true;
}();

inline const char* kAllEditors =
    R"({"SerializeChangesAfterBuild":true,"MainScene":"Main","ExtensionTypes":["BoolType",)"
    R"("FloatType","IntType","StringType","Vector2Type","Vector2IntType","Vector3Type","Vector3IntType"]})";

// The name is set by the caller, so two assets of one type can be told apart.
template <class T>
std::shared_ptr<T> Asset(const std::string& name) {
  auto asset = std::make_shared<T>();
  asset->SetName(name);
  return asset;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Paths::SetResourcesPath(resources.Path());
    // Has to follow the path change: only then does the reload read the empty scratch folder
    // instead of the previous location.
    engine::Preferences::Reload();
    resources.Write("GUIConfigSO.json", kAllEditors);
    logId = engine::Log::Subscribe([this](const engine::LogMessage& m) {
      logged.push_back(std::string(engine::LogTypeName(m.type)) + ": " + m.text);
    });
  }
  void TearDown() override {
    // The subscription captures this fixture, so it must end before the object is destroyed.
    engine::Log::Unsubscribe(logId);
    engine::Paths::SetPersistentDataPath("");
    engine::Paths::SetResourcesPath("");
    // Run after the path is cleared, so values from the scratch folder do not stay in memory for
    // the next test.
    engine::Preferences::Reload();
    engine::Culture::Reset();
  }
  std::string SaveFile(const std::string& key) const {
    return data.Read("GUI_CONFIG_DATA/SAVE/" + key);
  }
  std::string DefaultFile(const std::string& key) const {
    return data.Read("GUI_CONFIG_DATA/DEFAULT/" + key);
  }
  // Looks for a part of a line; lines have the form "type: text", so the type can be matched too.
  bool Logged(const std::string& part) const {
    for (const auto& line : logged)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  testsupport::ScratchDir data;
  testsupport::ScratchDir resources;
  std::vector<std::string> logged;
  int logId = 0;
};

}  // namespace consoletest
