#pragma once
// A tunable method of a configuration asset type: its declared name, how many
// parameters it takes, calling it on an asset (parameterless ones only), and
// for one that destroys data the question its button asks first.
#include <functional>
#include <string>
#include <vector>

class Configuration;

namespace KIVExtensions::ConfigGUI {

struct TunableMethod {
  std::string Name;
  int ParameterCount = 0;
  // The fields the method takes as its input: the console hands the values
  // typed into their rows to the asset before it calls the method.
  std::vector<std::string> Reads;
  // Asked on the button at the first tap; a second tap runs it. Empty: runs at once.
  std::string Confirm;
  std::function<void(Configuration&)> invoker;  // empty for a method with parameters

  void Invoke(Configuration& asset) const {
    if (invoker) invoker(asset);
  }
};

}  // namespace KIVExtensions::ConfigGUI
