// The flags column: every instruction form of the table has a flags string (none stops
// the assembler), and a data-segment prefix is looked through.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Asm.h"
#include "ListoutFlags.h"
#include "isa/J5Isa.h"

namespace {

std::string objectText(const j5isa::EncodedWords& w) {
  std::string s;
  char buf[8];
  for (int i = 0; i < w.count; ++i) {
    std::snprintf(buf, sizeof buf, "%02X-%02X ", w.word[static_cast<std::size_t>(i)] & 0xFF,
                  w.word[static_cast<std::size_t>(i)] >> 8);
    s += buf;
  }
  return s;
}

TEST(ListoutFlags, EveryFormHasAFlagsString) {
  kasmo::Asm a;
  std::FILE* sink = std::tmpfile();
  a.console = sink;
  for (const j5isa::Row& row : j5isa::instructionEncoding().rows()) {
    if (row.has(j5isa::kFlagAlias)) continue;
    SCOPED_TRACE(j5isa::syntax(row));
    std::vector<std::int32_t> values;
    for (const j5isa::Field& f : row.fieldList()) {
      std::int32_t v = 0;
      while (!j5isa::fieldAccepts(f.kind, v)) ++v;
      values.push_back(v);
    }
    std::string text = objectText(j5isa::encode(row, values));
    std::string flags;
    EXPECT_NO_THROW(flags = kasmo::flagString(a, text));
    EXPECT_EQ(flags.size(), 11u);
  }
  std::fclose(sink);
}

TEST(ListoutFlags, ClassesAndPrefixes) {
  struct Case {
    const char* text;
    const char* flags;
  } cases[] = {
      {"8F-FE ", "[------]   "},        // NOP
      {"9F-FE ", "[------]   "},        // EDSR alone
      {"9F-FE 30-91 ", "[-ZS---]   "},  // DSR: prefix, then L R1, [EA]
      {"00-E9 ", "[CZSOMH]   "},        // MOV PSW, #0
      {"29-F0 ", "[CZ----]   "},        // DIV
      {"8E-F6 ", "[CZSOMH]   "},        // POP PC, PSW: PSW in the list
      {"8E-F9 ", "[------]   "},        // POP EA, LR
      {"1E-F0 ", "[------]   "},        // POP ER0
  };
  kasmo::Asm a;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kasmo::flagString(a, c.text), c.flags);
  }
}

}  // namespace
