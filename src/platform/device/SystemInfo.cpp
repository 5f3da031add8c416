/*
 * The model is read from the kernel's DMI entry in sysfs and trimmed; when that is missing or
 * blank, the system name and architecture stand in for it.
 */
#include "platform/device/SystemInfo.h"

#include <fstream>
#include <string>

#if __has_include(<sys/utsname.h>)
#include <sys/utsname.h>
#define ENGINE_HAS_UTSNAME 1
#endif

namespace engine {

namespace {

std::string Trim(const std::string& text) {
  const char* space = " \t\r\n";
  auto first = text.find_first_not_of(space);
  // Text of white space alone has no first character to keep; without this return, npos would
  // reach substr, which throws std::out_of_range.
  if (first == std::string::npos) return std::string();
  auto last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::string ProductName() {
  std::ifstream in("/sys/class/dmi/id/product_name");
  if (!in) return std::string();
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

}  // namespace

std::string SystemInfo::OperatingSystem() {
#ifdef ENGINE_HAS_UTSNAME
  utsname names{};
  // uname gives 0 on success; otherwise control falls through to the name chosen at compile time.
  if (uname(&names) == 0) return std::string(names.sysname) + " " + names.machine;
#endif
#if defined(__EMSCRIPTEN__)
  return "Web";
#elif defined(__linux__)
  return "Linux";
#else
  return "Unknown";
#endif
}

std::string SystemInfo::DeviceModel() {
  // The machine does not change while the game runs.
  static const std::string model = [] {
    std::string product = ProductName();
    return product.empty() ? OperatingSystem() : product;
  }();
  return model;
}

}  // namespace engine
