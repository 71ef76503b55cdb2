// Test programs: a source assembled by Kasmo in process for a chip of tests/chips (M610
// unless named), written as an Intel HEX file, with the addresses of its labels.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct SivroProgram {
  // Assembles `source` (without TYPE and END) in process and writes `hexPath`.
  SivroProgram(const std::string& source, const std::string& hexPath, const std::string& chip = "M610");
  uint32_t at(const std::string& label) const { return labels.at(label); }

  std::string messages;  // Kasmo's output when it found errors, else empty
  std::map<std::string, uint32_t> labels;
};

// Builds `source` (without TYPE and END) as the user does: Kasmo, Trel and Wyst of the
// build's bin folder, run in `folder`, leave `name`.hex there. Empty on success, else the
// output of the tool that failed.
std::string buildWithTools(const std::string& source, const std::string& folder, const std::string& name,
                           const std::string& chip = "M610");

// Intel HEX lines of `bytes` at `address`: 16 bytes a data record, an end record.
std::string intelHex(uint32_t address, const std::string& bytes);
