// The disassembler, the one-line assembler and the instruction table agree: every word
// the table defines, alone or behind a data-segment prefix, disassembles to a text that
// the one-line assembler turns back into the same words. The forms where the two
// deliberately differ are listed with their reason.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../TableDasm.h"
#include "isa/J5Isa.h"
#include "lumevo/OneLineAsm.h"

namespace {

constexpr DWORD kAt = 0x1000;  // relative branches reach both ways from here

constexpr const char* kNegativeAfterSegment =
    "a negative displacement prints its sign after the segment (2H:-10H), "
    "the one-line assembler reads it before (-2H:10H)";

// Why the one-line assembler refuses the text of these words, or nullptr.
const char* deliberateDifference(const std::vector<WORD>& words, const j5isa::Row& row) {
  if (row.has(j5isa::kFlagEmulatorOnly)) return "the one-line assembler has no RTICE, RTICEPSW or ICESWI";
  const bool segmentPrefix = words.size() > 1 && (words[0] & 0xFF00) == 0xE300 && (words[0] & 0xFF) != 0;
  if (segmentPrefix) {
    const j5isa::Decoded d = j5isa::instructionEncoding().decode(words);
    for (int i = 0; i < row.fieldCount; ++i) {
      const j5isa::FieldKind k = row.fields[i].kind;
      if ((k == j5isa::FieldKind::Disp16 || k == j5isa::FieldKind::Disp6) && d.values[i] < 0)
        return kNegativeAfterSegment;
    }
  }
  return nullptr;
}

struct RoundTrip {
  explicit RoundTrip(CAsmDbgInfo* names) : store(names) {}
  CAsmDbgInfo* store;
  int checked = 0;
  std::map<std::string, int> differing;  // reason -> count

  // Returns the failure text, or empty when the words come back (or differ on purpose).
  std::string check(const std::vector<WORD>& words, const j5isa::Row& row) {
    TableDasm dasm(store);
    dasm.place(kAt, words);
    if (!dasm.Disassemble(kAt)) return "not disassembled";
    if (dasm.GetUsedCodeNum() != static_cast<int>(words.size()))
      return "word count " + std::to_string(dasm.GetUsedCodeNum());
    std::string line = dasm.text();
    if (size_t comment = line.find(" ;"); comment != std::string::npos) line.erase(comment);
    ++checked;
    COneLineAsm assembler(store);
    CDWordArray back;
    const int error = assembler.Assemble(line.c_str(), kAt, 10, 8, back);
    std::vector<WORD> got;
    for (int i = 0; i < back.GetSize(); ++i) got.push_back(static_cast<WORD>(back[i]));
    if (error == 0 && got == words) return {};
    if (const char* reason = deliberateDifference(words, row)) {
      ++differing[reason];
      return {};
    }
    return "\"" + line + "\" gives error " + std::to_string(error) + " and " + std::to_string(got.size()) + " words";
  }
};

TEST(RoundTrip, EveryWordOfTheTableComesBackThroughItsText) {
  const j5isa::InstructionEncoding& table = j5isa::instructionEncoding();
  const WORD prefixes[] = {0xE300, 0xE302, 0xFE9F, 0x905F};
  RoundTrip trip(nullptr);
  int failures = 0;
  for (uint32_t w = 0; w <= 0xFFFF && failures < 20; ++w) {
    const j5isa::Row* row = table.rowOfWord(static_cast<WORD>(w));
    if (!row || j5isa::prefixOf(static_cast<WORD>(w), nullptr) != j5isa::PrefixKind::None) continue;
    std::vector<std::vector<WORD>> cases;
    for (WORD ext : row->words == 2 ? std::vector<WORD>{0x1234, 0xFFF0, 0x0000} : std::vector<WORD>{0}) {
      std::vector<WORD> words{static_cast<WORD>(w)};
      if (row->words == 2) words.push_back(ext);
      cases.push_back(words);
      if (row->memOperand == j5isa::kNone) continue;
      for (WORD p : prefixes) {
        std::vector<WORD> prefixed{p};
        prefixed.insert(prefixed.end(), words.begin(), words.end());
        cases.push_back(prefixed);
      }
    }
    for (const auto& words : cases) {
      const std::string failure = trip.check(words, *row);
      if (failure.empty()) continue;
      ADD_FAILURE() << hex(words) << "(" << j5isa::syntax(*row) << "): " << failure;
      ++failures;
    }
  }
  EXPECT_GT(trip.checked, 60000);
  std::set<std::string> reasons;
  for (const auto& [reason, count] : trip.differing) reasons.insert(reason);
  EXPECT_EQ(reasons.size(), 2u) << "the deliberate differences are the two listed";
  EXPECT_LT(trip.differing[kNegativeAfterSegment], trip.checked / 10);
}

// Named addresses come back through the store's symbols; the comment is dropped.
TEST(RoundTrip, SymbolNamesResolveToTheSameWords) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  auto add = [&](const char* name, BYTE type, BYTE segment, DWORD value) {
    store.setPubSym(sym(name, type, segment, value));
  };
  add("VAR", SYM_DATA, 0, 0x1234);
  add("TBL", SYM_TABLE, 2, 0x0010);
  add("FLAG", SYM_BIT, 0, 0x1234 * 8 + 2);
  add("LOOP", SYM_CODE, 0, 0x0FF0);
  add("HERE", SYM_CODE, 0, 0x2000);
  add("MAIN", SYM_CODE, 1, 0x1234);
  store.endDbgInfo();
  const std::vector<std::vector<WORD>> named = {
      {0x9012, 0x1234}, {0xE302, 0x9013, 0x0010}, {0xA0A2, 0x1234},        {0xA0B2, 0x1234},
      {0xC0F7},         {0xF001, 0x2000},         {0xE300, 0x9010, 0x1234}};
  const j5isa::InstructionEncoding& table = j5isa::instructionEncoding();
  RoundTrip trip(&store);
  for (const auto& words : named) {
    SCOPED_TRACE(hex(words));
    const WORD first = (words[0] & 0xFF00) == 0xE300 ? words[1] : words[0];
    EXPECT_EQ(trip.check(words, *table.rowOfWord(first)), "");
  }
  // A far branch into another segment names its target, but a symbol operand of B
  // must lie in segment 0: the one-line assembler refuses it (1027).
  EXPECT_EQ(trip.check({0xF100, 0x1234}, *table.rowOfWord(0xF100)), "\"B MAIN\" gives error 1027 and 0 words");
}

}  // namespace
