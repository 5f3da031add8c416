// Which addresses are http(s) server addresses, whatever the transport.
#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"

namespace {

TEST(HttpUrlTest, OnlyAbsoluteHttpAddressesWithAHostAreServerAddresses) {
  // The scheme is matched without regard to case, and a bare host is enough.
  for (const char* good : {"http://127.0.0.1:8080", "https://logs.example/api", "HTTP://h"})
    EXPECT_TRUE(engine::IsHttpUrl(good)) << good;
  for (const char* bad : {"", "logs.example", "ftp://h", "http:/h", "http://", "http:///x",
                          "http://h st", "https://:80", "/api/log"})
    EXPECT_FALSE(engine::IsHttpUrl(bad)) << bad;
}

}  // namespace
