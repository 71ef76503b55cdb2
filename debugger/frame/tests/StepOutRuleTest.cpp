// Step out's choice of the return address and its enable rule over every branch, with
// hand-made function records: the attribute byte, the return-address offset (-1: none in
// the frame), the outermost block, the line starts and the exception level.
#include <gtest/gtest.h>

#include "frame/StepOutRule.h"

namespace {

constexpr DWORD kNoSlot = 0xFFFFFFFF;
constexpr DWORD kInBlock = 0x1010, kBeforeBlock = 0x1002;

// A function whose outermost block runs from 0x1008 to 0x1038.
std::optional<StepOutRecord> record(DWORD retOffset, bool withBlock = true) {
  StepOutRecord r;
  r.retOffset = retOffset;
  if (withBlock) r.outermostBlock = std::pair<DWORD, DWORD>(0x1008, 0x1038);
  return r;
}

const char* sourceName(ReturnSource s) {
  switch (s) {
    case ReturnSource::None: return "none";
    case ReturnSource::Link: return "LR";
    case ReturnSource::Frame: return "frame";
    case ReturnSource::Exception: return "ELR";
  }
  return "?";
}

}  // namespace

TEST(StepOutRule, TheReturnAddressComesFromWhereTheFunctionKeepsIt) {
  const auto framed = record(4), unframed = record(kNoSlot), blockless = record(4, false);
  const std::optional<StepOutRecord> none;
  struct Case {
    const char* what;
    BYTE attributes;
    std::optional<StepOutRecord> record;
    DWORD pc;
    ReturnSource expected;
  } cases[] = {
      {"plain function: LR", 0x80, framed, kInBlock, ReturnSource::Link},
      {"plain function without a record: LR", 0x80, none, kInBlock, ReturnSource::Link},
      {"saved return address, inside block 2: the frame", 0x81, framed, kInBlock, ReturnSource::Frame},
      {"saved return address, before block 2 (not pushed yet): LR", 0x81, framed, kBeforeBlock,
       ReturnSource::Link},
      {"saved return address, no record", 0x81, none, kInBlock, ReturnSource::None},
      {"saved return address, no block 2", 0x81, blockless, kInBlock, ReturnSource::None},
      {"saved return address but no slot in the frame: LR", 0x81, unframed, kInBlock, ReturnSource::Link},
      {"interrupt function without a slot: ELR", 0x90, unframed, kInBlock, ReturnSource::Exception},
      {"interrupt function with a slot, inside block 2: the frame", 0x90, framed, kInBlock,
       ReturnSource::Frame},
      {"interrupt function with a slot, outside block 2: ELR", 0x90, framed, kBeforeBlock,
       ReturnSource::Exception},
      {"interrupt function, no record", 0x90, none, kInBlock, ReturnSource::None},
      {"interrupt function, no block 2", 0x91, blockless, kInBlock, ReturnSource::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(sourceName(ChooseReturnSource(c.attributes, c.record, c.pc)), sourceName(c.expected));
  }
}

TEST(StepOutRule, OfferedWhereTheRuleSays) {
  const auto framed = record(4), unframed = record(kNoSlot), blockless = record(4, false);
  const std::optional<StepOutRecord> none;
  auto facts = [](BYTE attributes, std::optional<StepOutRecord> record, DWORD pc, bool lineStart, std::optional<int> level,
                  const char* name = "weigh") {
    StepOutFacts f;
    f.pc = pc, f.functionFound = true, f.name = name, f.attributes = attributes, f.record = record;
    f.firstAddressOfLine = lineStart, f.exceptionLevel = level;
    return f;
  };
  StepOutFacts outside;
  outside.pc = kInBlock;
  struct Case {
    const char* what;
    StepOutFacts facts;
    bool offered;
  } cases[] = {
      {"no function at the program counter", outside, false},
      {"without attribute 0x80", facts(0x01, framed, kInBlock, true, 0), false},
      {"a plain function", facts(0x80, none, kInBlock, false, std::nullopt), true},
      {"main is never left", facts(0x80, framed, kInBlock, true, 0, "main"), false},
      {"main with 0x01 neither", facts(0x81, framed, kInBlock, true, 0, "main"), false},
      {"saved return address, at a line start", facts(0x81, framed, kInBlock, true, std::nullopt), true},
      {"saved return address, inside a line", facts(0x81, framed, kInBlock + 2, false, std::nullopt), false},
      {"interrupt function without a slot, level 1", facts(0x90, unframed, kInBlock, false, 1), true},
      {"... level 2", facts(0x90, unframed, kInBlock, false, 2), true},
      {"... level 0", facts(0x90, unframed, kInBlock, false, 0), false},
      {"... PSW unread", facts(0x90, unframed, kInBlock, false, std::nullopt), false},
      {"interrupt function named main still goes by its level", facts(0x90, unframed, kInBlock, false, 1, "main"),
       true},
      {"interrupt function with a slot, in block 2 at a line start", facts(0x90, framed, kInBlock, true, 0),
       true},
      {"... in block 2 inside a line", facts(0x90, framed, kInBlock, false, 1), false},
      {"... outside block 2 at level 1", facts(0x90, framed, kBeforeBlock, true, 1), true},
      {"... outside block 2 at level 0", facts(0x90, framed, kBeforeBlock, true, 0), false},
      {"... no block 2", facts(0x90, blockless, kInBlock, true, 1), false},
      {"interrupt function without a record", facts(0x90, none, kInBlock, true, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StepOutOffered(c.facts), c.offered);
  }
}
