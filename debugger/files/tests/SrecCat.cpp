#include "SrecCat.h"

#include <gtest/gtest.h>

#include <cstdio>

std::map<uint32_t, uint8_t> ReadBackBySrecCat(const std::string& path, const char* form) {
  // One byte a record: "S205" address, byte, checksum.
  std::string command = "srec_cat '" + path + "' " + form +
                        " -o - -Motorola -address-length=3 -obs=1 -disable=header -disable=exec-start-address"
                        " -disable=data-count 2>/dev/null";
  std::map<uint32_t, uint8_t> bytes;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "srec_cat did not start";
    return bytes;
  }
  char line[64];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (text.rfind("S205", 0) == 0)
      bytes[std::stoul(text.substr(4, 6), nullptr, 16)] = static_cast<uint8_t>(std::stoul(text.substr(10, 2), nullptr, 16));
  }
  EXPECT_EQ(::pclose(pipe), 0) << "srec_cat refused " << path;
  return bytes;
}
