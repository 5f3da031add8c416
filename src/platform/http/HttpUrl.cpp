// IsHttpUrl of HttpClient.h: the same answer whatever transport the backend has.
#include <cctype>
#include <string>

#include "platform/http/HttpClient.h"

namespace engine {

bool IsHttpUrl(const std::string& url) {
  std::string scheme;
  size_t at = 0;
  while (at < url.size() && std::isalpha(static_cast<unsigned char>(url[at])))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[at++])));
  if ((scheme != "http" && scheme != "https") || url.compare(at, 3, "://") != 0) return false;
  at += 3;
  size_t hostEnd = url.find_first_of("/?#", at);
  std::string authority =
      url.substr(at, hostEnd == std::string::npos ? std::string::npos : hostEnd - at);
  if (authority.empty() || authority.front() == ':' || authority.front() == '@') return false;
  // The unsigned cast keeps bytes from 0x80 up from comparing as negative and being refused as
  // control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace engine
