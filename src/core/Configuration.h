#pragma once
// Common base of the configuration assets. One instance of each exists per
// run, shared by reference; the console edits them in place. The static loads
// read the resources folder for code that is not wired by the composition root.
#include <memory>
#include <string>

#include "core/ConfigurationRequest.h"

class Configuration {
 public:
  static constexpr const char* RESOURCES_FOLDER = "_Configuration";

  virtual ~Configuration() = default;

  // The asset's own name (its file's stem, e.g. "GameplayConfiguration").
  const std::string& Name() const { return name; }
  void SetName(std::string assetName) { name = std::move(assetName); }
  // The class name, e.g. "GameplayConfiguration".
  virtual const char* ClassName() const = 0;

  // The first asset of that class in the resources, or none (also none for a
  // class that is not a configuration asset, and when the content does not load:
  // then the problems are logged as errors).
  static std::shared_ptr<Configuration> Load(const std::string& className);
  template <class T>
  static std::shared_ptr<T> Load() {
    return std::dynamic_pointer_cast<T>(Load(T::CLASS_NAME));
  }
  template <class T>
  static ConfigurationRequest LoadAsync() {
    ConfigurationRequest request;
    request.path = ResourcePath(T::CLASS_NAME);
    request.asset = Load(T::CLASS_NAME);
    request.isDone = true;
    return request;
  }
  // "_Configuration/" + the class name without the word "Configuration".
  static std::string ResourcePath(const std::string& className);

 private:
  std::string name;
};
