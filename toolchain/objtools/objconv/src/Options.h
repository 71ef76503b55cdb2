// What the command line of Wyst asks for, and the console it talks to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wyst {

struct Range {
  std::uint32_t start = 0;  // linear addresses, inclusive
  std::uint32_t end = 0;
  bool present() const { return end != 0; }
};

struct Options {
  std::string input;   // as typed, ".abs" added when it had no extension
  std::string output;  // as typed; empty when none was given
  bool debugSymbols = false;
  bool formatChosen = false;
  bool sRecords = false;
  Range range;
  std::vector<std::string> responseFiles;  // read for the command; no output may replace them
};

struct Console {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
};

}  // namespace wyst
