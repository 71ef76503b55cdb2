// The disassembler writes what the assembler reads: every form of the instruction
// table, with field values from both ends of their ranges and behind each kind of
// data-segment prefix, disassembles to a line that Kasmo and the one-line assembler
// both turn into the same words.
// The lines form one program at 1000H of the large test chip, so branch targets and
// addresses are the ones the disassembler saw.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../TableDasm.h"
#include "SourceRun.h"
#include "isa/J5Isa.h"
#include "lumevo/OneLineAsm.h"

namespace {

using j5isa::FieldKind;

constexpr DWORD kOrigin = 0x1000;

// Field values valid on the chip (data memory from 8000H, RAM in segment 2, code in
// segments 0 and 1, SWI vectors 0..7FH): variant 0 and variant 1 of each kind.
int32_t sampleValue(FieldKind kind, int variant) {
  switch (kind) {
    case FieldKind::R:
    case FieldKind::CR: return variant ? 15 : 0;
    case FieldKind::ER:
    case FieldKind::CER: return variant ? 14 : 2;
    case FieldKind::XR:
    case FieldKind::CXR: return variant ? 12 : 4;
    case FieldKind::QR:
    case FieldKind::CQR: return variant ? 8 : 0;
    case FieldKind::BitNo:
    case FieldKind::Width: return variant ? 7 : 0;
    case FieldKind::Imm8:
    case FieldKind::UImm8: return variant ? 0xFF : 0;
    case FieldKind::SImm8: return variant ? 127 : -128;
    case FieldKind::SImm7: return variant ? 63 : -64;
    case FieldKind::Disp6: return variant ? 31 : -32;
    case FieldKind::Disp16: return variant ? 0x1234 : -0x10;
    case FieldKind::Dadr: return variant ? 0xEFFE : 0x8010;
    case FieldKind::Dbit: return variant ? 0xEFFE * 8 + 7 : 0x8010 * 8;
    case FieldKind::Far: return variant ? 0x11234 : 0x2000;
    case FieldKind::Rel8: return variant ? 254 : -256;
    case FieldKind::SwiNumber: return variant ? 63 : 0;
    case FieldKind::PushList:
    case FieldKind::PopList: return variant ? 15 : 1;
    default: return 0;
  }
}

// Both assemblers read the sign of a displacement behind a segment before the segment
// (-2:10H[ER2]); the disassembler prints it after (2H:-10H[ER2]).
bool negativeDisplacement(const j5isa::Row& row, const std::array<int32_t, j5isa::kMaxFields>& values) {
  for (int i = 0; i < row.fieldCount; ++i)
    if ((row.fields[i].kind == FieldKind::Disp16 || row.fields[i].kind == FieldKind::Disp6) && values[i] < 0)
      return true;
  return false;
}

std::vector<std::vector<WORD>> sampleInstructions() {
  const WORD prefixes[] = {0xE302, 0xE300, 0xFE9F, 0x905F};
  std::vector<std::vector<WORD>> out;
  for (const j5isa::Row& row : j5isa::instructionEncoding().rows()) {
    if (row.has(j5isa::kFlagAlias)) continue;
    for (int variant = 0; variant < 2; ++variant) {
      std::array<int32_t, j5isa::kMaxFields> values{};
      for (int i = 0; i < row.fieldCount; ++i) values[i] = sampleValue(row.fields[i].kind, variant);
      const j5isa::EncodedWords e = j5isa::encode(row, values);
      const std::vector<WORD> words(e.word.begin(), e.word.begin() + e.count);
      if (j5isa::prefixOf(words[0], nullptr) != j5isa::PrefixKind::None) continue;  // EDSR: a prefix word
      out.push_back(words);
      if (row.memOperand == j5isa::kNone) continue;
      for (WORD p : prefixes) {
        if (p == 0xE302 && negativeDisplacement(row, values)) continue;
        std::vector<WORD> prefixed{p};
        prefixed.insert(prefixed.end(), words.begin(), words.end());
        out.push_back(prefixed);
      }
    }
  }
  return out;
}

std::vector<WORD> writtenWords(kasmo::test::SourceRun& run) {
  std::vector<std::uint8_t> bytes;
  for (const kasmo::ContentRecord& r : run.a.content.finished)
    bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
  std::vector<WORD> words;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(static_cast<WORD>(bytes[i] | (bytes[i + 1] << 8)));
  return words;
}

TEST(KasmoRoundTrip, DisassembledLinesAssembleIntoTheSameWords) {
  const std::vector<std::vector<WORD>> instructions = sampleInstructions();
  TableDasm dasm;
  DWORD address = kOrigin;
  for (const auto& words : instructions) dasm.place(address, words), address += 2 * static_cast<DWORD>(words.size());
  std::string source = "        TYPE (M620)\n        MODEL LARGE\n        NOROMWIN\n        CSEG AT 1000H\n";
  std::vector<std::string> lines;
  address = kOrigin;
  for (const auto& words : instructions) {
    ASSERT_EQ(dasm.Disassemble(address), 1) << hex(words);
    ASSERT_EQ(dasm.GetUsedCodeNum(), static_cast<int>(words.size())) << hex(words);
    lines.push_back(dasm.text());
    source += "        " + lines.back() + "\n";
    address += 2 * static_cast<DWORD>(words.size());
  }
  source += "        END\n";
  kasmo::test::SourceRun run(source, {"/NPR", "/NO", "/F", "/ZE0"});
  // Line n of the source holds instruction n - 5.
  const std::string messages = run.messages();
  std::regex message(R"(([EW][0-9]+)@([0-9]+))");
  for (std::sregex_iterator it(messages.begin(), messages.end(), message), end; it != end; ++it) {
    const size_t index = std::stoul((*it)[2]) - 5;
    ADD_FAILURE() << (*it)[1] << " on \"" << (index < lines.size() ? lines[index] : "?") << "\"";
  }
  const std::vector<WORD> written = writtenWords(run);
  size_t at = 0;
  for (size_t i = 0; i < instructions.size(); ++i) {
    const auto& words = instructions[i];
    const std::vector<WORD> got(written.begin() + std::min(at, written.size()),
                                written.begin() + std::min(at + words.size(), written.size()));
    ASSERT_EQ(hex(got), hex(words)) << "\"" << lines[i] << "\"";
    at += words.size();
  }
  EXPECT_EQ(at, written.size());
  EXPECT_GT(instructions.size(), 400u);
}

TEST(KasmoRoundTrip, OneLineAssemblerGivesTheSameWordsForTheSameLines) {
  const std::vector<std::vector<WORD>> instructions = sampleInstructions();
  TableDasm dasm;
  COneLineAsm assembler(nullptr);
  DWORD address = kOrigin;
  for (const auto& words : instructions) {
    dasm.place(address, words);
    ASSERT_EQ(dasm.Disassemble(address), 1) << hex(words);
    const bool prefixed = j5isa::prefixOf(words[0], nullptr) != j5isa::PrefixKind::None;
    const j5isa::Row* row = j5isa::instructionEncoding().rowOfWord(words[prefixed ? 1 : 0]);
    CDWordArray back;
    const int error = assembler.Assemble(dasm.text().c_str(), address, 10, 8, back);
    address += 2 * static_cast<DWORD>(words.size());
    if (row && row->has(j5isa::kFlagEmulatorOnly)) {
      EXPECT_EQ(error, COneLineAsm::kErrSyntax) << "the one-line assembler has no RTICE, RTICEPSW or ICESWI";
      continue;
    }
    std::vector<WORD> got;
    for (int i = 0; i < back.GetSize(); ++i) got.push_back(static_cast<WORD>(back[i]));
    EXPECT_EQ(error, 0) << dasm.text();
    EXPECT_EQ(hex(got), hex(words)) << dasm.text();
  }
}

}  // namespace
