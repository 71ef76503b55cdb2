// Reads an object file back record by record, for tests that check its bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "objtools/ObjectRecord.h"

namespace kasmo::test {

// Owns a copy of the body, so it outlives the buffer that records() reads into.
struct Record {
  std::uint8_t type;
  std::vector<std::uint8_t> body;
};

// Stops at the first status other than Ok. Anything but End, such as a damaged record, fails the
// calling test, yet the records read until then are still returned.
inline std::vector<Record> records(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<Record> out;
  objtools::RecordReader reader(bytes);
  objtools::RecordView view;
  objtools::RecordStatus status;
  while ((status = reader.next(view)) == objtools::RecordStatus::Ok)
    out.push_back({view.type, std::vector<std::uint8_t>(view.body.begin(), view.body.end())});
  EXPECT_EQ(status, objtools::RecordStatus::End);
  return out;
}

// Writes two digits per byte, separated by spaces: {2, 128} becomes "02 80", and an empty body "".
inline std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char buf[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

}  // namespace kasmo::test
