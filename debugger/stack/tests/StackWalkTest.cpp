// The call-stack walk over hand-made frames: each frame kind of both memory models, the
// program counter before and inside the function's body, and the ways a walk must end.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "stack/StackWalk.h"

namespace {

struct Function {
  DWORD start, end;
  StackFunctionFacts facts;
};

class FakeSource : public StackWalkSource {
 public:
  bool large = false;
  WORD fp = 0, lr = 0, top = 0x0FFF;
  BYTE lcsr = 0;
  std::vector<Function> functions;
  std::map<DWORD, BYTE> memory;
  std::map<DWORD, WORD> code;  // words never written read as an erased word
  std::vector<DWORD> reads;

  std::optional<StackFunctionFacts> FunctionAt(DWORD pc) override {
    for (const Function& f : functions)
      if (f.start <= pc && pc <= f.end) return f.facts;
    return std::nullopt;
  }
  WORD FP() override { return fp; }
  WORD LR() override { return lr; }
  BYTE LCSR() override { return lcsr; }
  BYTE DataByte(DWORD address) override {
    reads.push_back(address);
    auto it = memory.find(address);
    return it == memory.end() ? 0 : it->second;
  }
  WORD CodeWord(DWORD address) override {
    auto it = code.find(address);
    return it == code.end() ? 0xFFFF : it->second;
  }
  WORD StackTop() override { return top; }
  bool LargeModel() const override { return large; }

  void word(DWORD at, WORD value) {
    memory[at] = static_cast<BYTE>(value);
    memory[at + 1] = static_cast<BYTE>(value >> 8);
  }
  void far(DWORD at, DWORD address) {
    word(at, static_cast<WORD>(address));
    memory[at + 2] = static_cast<BYTE>(0xF0 | address >> 16);  // the high nibble is not the segment's
  }
};

// main at 0x1000-0x10FF (segment 0) and 0x11000-0x110FF (segment 1); f and g elsewhere.
Function mainAt(DWORD start) {
  StackFunctionFacts facts;
  facts.name = "main";
  return {start, start + 0xFF, facts};
}
Function function(const char* name, DWORD start, BYTE kind, WORD frameSize, WORD argumentSize = 0) {
  StackFunctionFacts facts;
  facts.name = name;
  facts.frameKind = kind;
  facts.frameSize = frameSize;
  facts.argumentSize = argumentSize;
  facts.block1 = std::pair(start, start + 0x3F);
  facts.block2 = std::pair(start + 8, start + 0x37);
  return {start, start + 0x3F, facts};
}

using Names = std::vector<std::string>;

}  // namespace

TEST(StackWalk, LargeModelFrameKindsInTheBodyAndInThePrologue) {
  struct Case {
    const char* what;
    BYTE kind;
    DWORD pcOffset;  // from the function's start: 8 is the body's first address
    WORD fp;
    Names chain;
    std::vector<DWORD> firstReads;
  };
  const Case cases[] = {
      // Saved FP at FP, then the return address from FP + 2 to FP + 4.
      {"kind 3 in the body", 3, 0x10, 0x0E00, {"f", "main"}, {0x0E00, 0x0E01, 0x0E02, 0x0E03, 0x0E04}},
      // At the first instruction: LR and LCSR, and FP itself is the caller's frame.
      {"kind 3 at its first instruction", 3, 0, 0x0E00, {"f", "main"}, {}},
      {"kind 3 past the prologue's saves", 3, 7, 0x0E00, {"f", "main"}, {0x0E00, 0x0E01}},
      {"kind 2 in the body", 2, 0x10, 0x0E00, {"f", "main"}, {0x0E00, 0x0E01}},
      {"kind 2 before its saves", 2, 4, 0x0E00, {"f", "main"}, {}},
      {"kind 1 with a frame pointer", 1, 0x10, 0x0E20, {"f", "main"}, {0x0E20, 0x0E21, 0x0E22}},
      {"kind 1 without one: the stack top", 1, 0x10, 0, {"f", "main"}, {0x0FFB, 0x0FFC, 0x0FFD}},
      {"kind 0 from the link register", 0, 0x10, 0x0E00, {"f", "main"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSource s;
    s.large = true;
    s.fp = c.fp;
    s.functions = {mainAt(0x11000), function("f", 0x2000, c.kind, 8)};
    s.lcsr = 1;
    s.lr = 0x1004;
    s.far(0x0E02, 0x11010);
    s.far(0x0E20, 0x11020);
    s.far(0x0FFB, 0x11030);
    const CallChain chain = WalkCallChain(s, 0x2000 + c.pcOffset, 0x0D00);
    EXPECT_EQ(chain.names, c.chain);
    EXPECT_TRUE(chain.reachedMain);
    EXPECT_EQ(std::vector<DWORD>(s.reads.begin(), s.reads.begin() + std::min(s.reads.size(), c.firstReads.size())),
              c.firstReads);
    EXPECT_EQ(s.reads.size(), c.firstReads.size());
  }
}

TEST(StackWalk, LargeModelOuterFramesFollowTheSavedFramePointers) {
  // h (innermost, kind 3) called by g (kind 3) called by f (kind 1) called by main.
  FakeSource s;
  s.large = true;
  s.fp = 0x0E00;
  s.functions = {mainAt(0x11000), function("f", 0x2000, 1, 6), function("g", 0x3000, 3, 6),
                 function("h", 0x4000, 3, 6)};
  s.word(0x0E00, 0x0E10);
  s.far(0x0E02, 0x13010);  // into g
  s.word(0x0E10, 0x0E20);
  s.far(0x0E12, 0x12010);  // into f
  s.far(0x0E20, 0x11010);  // f's frame holds its return into main
  s.functions[1].start = s.functions[1].facts.block1->first = 0x12000;
  s.functions[1].end = 0x1203F;
  s.functions[2].start = 0x13000, s.functions[2].end = 0x1303F;
  const CallChain chain = WalkCallChain(s, 0x4010, 0x0D00);
  EXPECT_EQ(chain.names, (Names{"h", "g", "f", "main"}));
}

TEST(StackWalk, SmallModelFramesFromTheStackPointer) {
  // SP 0E00, frame size 6, arguments 4: the return address at 0E04, the caller's frame
  // at 0E0A, where g (frame size 4) keeps its return at 0E0C.
  FakeSource s;
  s.functions = {mainAt(0x1000), function("f", 0x2000, 3, 6, 4), function("g", 0x3000, 3, 4)};
  s.word(0x0E04, 0x3010);
  s.word(0x0E0C, 0x1010);
  const CallChain chain = WalkCallChain(s, 0x2010, 0x0E00);
  EXPECT_EQ(chain.names, (Names{"f", "g", "main"}));
  EXPECT_EQ(s.reads, (std::vector<DWORD>{0x0E04, 0x0E05, 0x0E0C, 0x0E0D}));

  // Kinds 0 and 2 return through LR; kind 1 without a frame reads below the stack top.
  FakeSource leaf;
  leaf.functions = {mainAt(0x1000), function("f", 0x2000, 2, 2)};
  leaf.lr = 0x1020;
  EXPECT_EQ(WalkCallChain(leaf, 0x2010, 0x0E00).names, (Names{"f", "main"}));
  FakeSource bare;
  bare.functions = {mainAt(0x1000), function("f", 0x2000, 1, 2)};
  bare.word(0x0FFB, 0x1030);
  EXPECT_EQ(WalkCallChain(bare, 0x2010, 0).names, (Names{"f", "main"}));
}

TEST(StackWalk, RecursionKeepsEveryFrameThoughTheReturnAddressRepeats) {
  // f called by f called by f called by main: the two inner frames return to the same
  // address, at frames that move up the stack.
  FakeSource s;
  s.functions = {mainAt(0x1000), function("f", 0x2000, 3, 4, 2)};
  s.word(0x0E02, 0x2020);
  s.word(0x0E08, 0x2020);
  s.word(0x0E0E, 0x1010);
  EXPECT_EQ(WalkCallChain(s, 0x2010, 0x0E00).names, (Names{"f", "f", "f", "main"}));
}

TEST(StackWalk, EndsWhereTheFramesCannotBeFollowed) {
  struct Case {
    const char* what;
    bool large;
    DWORD pc;
    Names chain;
  };
  const Case cases[] = {
      {"the program counter in main", false, 0x1010, {"main"}},
      {"code of no function", false, 0x5000, {"????????"}},
      {"a return address into no function", false, 0x2010, {"f", "????????"}},
      {"no block for a large-model frame: nothing shown", true, 0x6010, {}},
      {"no frame in the function's record", false, 0x7010, {"nofr"}},
      {"a frame that gives itself back", false, 0x8010, {"self", "????????"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSource s;
    s.large = c.large;
    Function noBlocks = function("noblk", 0x6000, 3, 4);
    noBlocks.facts.block1.reset();
    noBlocks.facts.block2.reset();
    Function noFrame = function("nofr", 0x7000, 3, 4);
    noFrame.facts.frameKind.reset();
    // Kind 0 with no frame size: LR back into itself at the same frame.
    Function self = function("self", 0x8000, 0, 0);
    s.functions = {mainAt(0x1000), function("f", 0x2000, 3, 4), noBlocks, noFrame, self};
    s.word(0x0E02, 0x5000);
    s.lr = 0x8010;
    const CallChain chain = WalkCallChain(s, c.pc, 0x0E00);
    EXPECT_EQ(chain.names, c.chain);
    EXPECT_EQ(chain.reachedMain, c.chain == Names{"main"});
  }
}

TEST(StackWalk, AStackThatNeverReachesMainEndsWithinTheStacksSize) {
  // Every frame returns into f again, one word further up: a damaged stack.
  FakeSource s;
  s.top = 0x40;
  s.functions = {mainAt(0x1000), function("f", 0x2000, 3, 2)};
  for (DWORD at = 0; at < 0x200; at += 2) s.word(at, 0x2010);
  const CallChain chain = WalkCallChain(s, 0x2010, 0);
  ASSERT_FALSE(chain.names.empty());
  EXPECT_EQ(chain.names.back(), "????????");
  EXPECT_LE(chain.names.size(), 0x40u / 2 + 2);
  EXPECT_FALSE(chain.reachedMain);
}

namespace {

// The compiler's prologue as it builds a frame: the words, each at the offset the
// function's start plus two bytes per word.
constexpr WORD kPushLr = 0xF8CE, kPushFp = 0xFE5E, kMovFpSp = 0xAE1A, kReserve8 = 0xE1F8, kStoreEr0 = 0xB0FE;
constexpr WORD kMovSpEr0 = 0xA10A;

Function withPrologue(FakeSource& s, const char* name, DWORD start, BYTE kind, WORD frameSize, WORD argumentSize,
                      const std::vector<WORD>& prologue) {
  Function f = function(name, start, kind, frameSize, argumentSize);
  for (std::size_t i = 0; i < prologue.size(); ++i) s.code[start + 2 * i] = prologue[i];
  f.facts.block2->first = start + 2 * static_cast<DWORD>(prologue.size());
  return f;
}

}  // namespace

// Small model: g's body (frame 0E20, frame size 4) called f, which takes a stacked
// argument of 2 bytes and builds a frame of 12 (LR, FP, 8 bytes). From f's first
// instruction to the end of its prologue the return address is still in LR and SP has
// moved only by the prologue's instructions before the program counter; in the body the
// frame holds it. A leaf keeps it in LR throughout and moves SP by its own prologue.
TEST(StackWalk, SmallModelAtTheEntryThroughThePrologueAndInTheBody) {
  struct Case {
    const char* what;
    DWORD pcOffset;
    DWORD depth;  // what f's instructions before the program counter took from SP
  };
  const Case cases[] = {
      {"at the entry, before PUSH LR", 0, 0},  {"after PUSH LR", 2, 2},    {"after PUSH FP", 4, 4},
      {"after MOV FP, SP", 6, 4},             {"after ADD SP, #-8", 8, 12}, {"first instruction of the body", 10, 12},
  };
  constexpr DWORD kCallerFrame = 0x0E20, kArguments = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSource s;
    s.functions = {mainAt(0x1000), function("g", 0x3000, 3, 4),
                   withPrologue(s, "f", 0x2000, 3, 12, kArguments, {kPushLr, kPushFp, kMovFpSp, kReserve8, kStoreEr0})};
    const DWORD sp = kCallerFrame - kArguments - c.depth;
    s.lr = 0x3010;
    // In the body LR may hold anything: the frame's slot says where f returns.
    if (c.pcOffset == 10) {
      s.lr = 0x5000;
      s.word(sp + 12 - 2, 0x3010);
    }
    s.word(kCallerFrame + 4 - 2, 0x1010);
    EXPECT_EQ(WalkCallChain(s, 0x2000 + c.pcOffset, sp).names, (Names{"f", "g", "main"}));
  }

  struct LeafCase {
    const char* what;
    DWORD pcOffset, depth;
  } leaves[] = {{"a leaf at its entry", 0, 0}, {"a leaf after PUSH FP", 2, 2}, {"a leaf in its body", 6, 4}};
  for (const LeafCase& c : leaves) {
    SCOPED_TRACE(c.what);
    FakeSource s;
    s.functions = {mainAt(0x1000), function("g", 0x3000, 3, 4),
                   withPrologue(s, "leaf", 0x2000, 2, 4, 0, {kPushFp, kMovFpSp, 0xE1FE})};
    s.lr = 0x3010;
    s.word(kCallerFrame + 4 - 2, 0x1010);
    EXPECT_EQ(WalkCallChain(s, 0x2000 + c.pcOffset, kCallerFrame - c.depth).names, (Names{"leaf", "g", "main"}));
  }
}

// A prologue that moves SP in a way the walk does not follow leaves the rule of the body:
// the frame size from SP.
TEST(StackWalk, APrologueTheWalkCannotFollowFallsBackToTheFrameSize) {
  FakeSource s;
  s.functions = {mainAt(0x1000), withPrologue(s, "f", 0x2000, 3, 6, 0, {kMovSpEr0, kPushLr, kReserve8})};
  s.lr = 0x5000;
  s.word(0x0E00 + 6 - 2, 0x1010);
  EXPECT_EQ(WalkCallChain(s, 0x2002, 0x0E00).names, (Names{"f", "main"}));
}
