/*
 * Drives the disassembler over small word tables held in a TableDasm, whose map stands in for code
 * memory, and compares what each call leaves behind: text, count of words used and error code.
 * Most instruction cases go through expectTexts; invalid words, failed reads and the sweep over
 * the encoding table call Disassemble directly. The result getters report on the latest
 * Disassemble call, so each check follows its own call. The Stepping tests cover moving between
 * instruction starts in both directions.
 */
#include "tavika/CTavika.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableDasm.h"
#include "isa/J5Isa.h"

namespace {

struct Golden {
  std::vector<WORD> words;
  // Matters for relative branches, whose offset counts words from the following instruction:
  // 0xCE7F at 100H gives 100H + 2 + 2*7FH = 200H, and 0xC0FE gives 100H + 2 - 4 = 0FEH.
  DWORD address;
  const char* text;
  // Counted in words, not bytes, with a prefix included when it belongs to the instruction: E301
  // 9012 1234 uses 3.
  int used;
};

void expectTexts(CAsmDbgInfo* store, const std::vector<Golden>& cases) {
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.text);
    // A new object for each case keeps words of an earlier, longer case from being read as this
    // one's extension word.
    TableDasm dasm(store);
    dasm.place(c.address, c.words);
    // A failure here leaves the helper, so the remaining cases of the list do not run; a mismatch
    // in the checks below lets the loop go on.
    ASSERT_EQ(dasm.Disassemble(c.address), 1);
    EXPECT_EQ(dasm.text(), c.text);
    EXPECT_EQ(dasm.GetUsedCodeNum(), c.used);
    EXPECT_EQ(dasm.GetErrCode(), TAVIKA_ERR_NONE);
  }
}

TEST(CTavika, PrintsEachFormInTheAssemblersSyntax) {
  // Signed fields print as signed hex: the low seven bits of 0xE040 are 40H, shown as -40H, while
  // those of 0xE0BF are 3FH. A number that would begin with a letter gets a leading 0. Some cases
  // place more words than they use, to show that the following instruction is not consumed.
  expectTexts(nullptr, {
      {{0xFE8F}, 0, "NOP", 1},
      {{0xFF4F}, 0, "BRK", 1},
      {{0x9012, 0x1234}, 0, "L ER0,near 1234H", 2},
      {{0xE301, 0x9012, 0x1234}, 0, "L ER0,far 1H:1234H", 3},
      {{0xE300, 0x9010, 0x0012}, 0, "L R0,far 0012H", 3},
      {{0xFE9F, 0x9010, 0x1234}, 0, "L R0,DSR:1234H", 3},
      {{0x903F, 0x9011, 0x0AB0}, 0, "ST R0,R3:0AB0H", 3},
      {{0xD05F}, 0, "L R0,near 1FH[FP]", 1},
      {{0xD020}, 0, "L R0,near -20H[BP]", 1},
      {{0xB0C1}, 0, "ST ER0,near 1H[FP]", 1},
      {{0x90E8, 0x0020}, 0, "L R0,near 20H[ER14]", 2},
      {{0xA249, 0xFFF0}, 0, "ST ER2,near -10H[ER4]", 2},
      {{0xE302, 0x9028, 0xFFF0}, 0, "L R0,far 2H:-10H[ER2]", 3},
      {{0xE300, 0xD05F}, 0, "L R0,far 1FH[FP]", 2},
      {{0xE303, 0x9020}, 0, "L R0,3H:[ER2]", 2},
      {{0xFE9F, 0x9020}, 0, "L R0,DSR:[ER2]", 2},
      {{0x905F, 0x9151}, 0, "ST R1,R5:[EA+]", 2},
      {{0x9836, 0xE30A, 0xFE2F}, 0, "L QR8,[EA]", 1},
      {{0xE30A, 0xFE2F}, 0, "INC 0AH:[EA]", 2},
      {{0xE040}, 0, "MOV ER0,#-40H", 1},
      {{0xE0BF}, 0, "ADD ER0,#3FH", 1},
      {{0xE1FE}, 0, "ADD SP,#-2H", 1},
      {{0x43FF}, 0, "XOR R3,#0FFH", 1},
      {{0xE9C0}, 0, "MOV PSW,#0C0H", 1},
      {{0x913A}, 0, "SLL R1,#3H", 1},
      {{0xE53F}, 0, "SWI #3FH", 1},
      {{0xA1EA}, 0, "MOV SP,FP", 1},
      {{0xAE1A}, 0, "MOV FP,SP", 1},
      {{0xA12A}, 0, "MOV SP,ER2", 1},
      {{0xA40D}, 0, "MOV ELR,ER4", 1},
      {{0xA3E6}, 0, "MOV R3,CR14", 1},
      {{0xF08D}, 0, "MOV [EA],CR0", 1},
      {{0xF87D}, 0, "MOV CQR8,[EA+]", 1},
      {{0xF00E}, 0, "POP R0", 1},
      {{0xF87E}, 0, "PUSH QR8", 1},
      {{0x832F}, 0, "EXTBW ER2", 1},
      {{0x815F}, 0, "NEG R1", 1},
      {{0xF9CE}, 0, "PUSH EA, LR", 1},
      {{0xF68E}, 0, "POP PSW, PC", 1},
      {{0xF234}, 0, "MUL ER2,R3", 1},
      {{0xF02B, 0x0010}, 0, "LEA 10H[ER2]", 2},
      {{0xF00C, 0x1234}, 0, "LEA 1234H", 2},
      {{0xF062}, 0, "B ER6", 1},
      {{0xC0FE}, 0x100, "BGE 0FEH", 1},
      {{0xCE7F}, 0x100, "BAL 200H", 1},
      {{0xC8FF}, 0x100, "BNE 100H", 1},
      {{0xF100, 0x1234}, 0, "B 1H:1234H", 2},
      {{0xF001, 0x1234}, 0, "BL 0H:1234H", 2},
      {{0xA032}, 0, "RB R0.3", 1},
      {{0xA0A2, 0x1234}, 0, "RB near 1234H.2", 2},
      {{0xE301, 0xA0F0, 0x1234}, 0, "SB far 1H:1234H.7", 3},
      {{0xFE7F}, 0, "RTICEPSW", 1},
      {{0xFEFF}, 0, "ICESWI", 1},
      {{0xFE6F}, 0, "RTICE", 1},
  });
}

// Words whose free bits the core does not examine read as the table's word.
TEST(CTavika, ReadsWordsWiderThanTheEncodingTable) {
  // For example 0xA5A2 gives the same text as 0xA0A2 in the list above, because its second hex
  // digit plays no part.
  expectTexts(nullptr, {
      {{0xA5A2, 0x1234}, 0, "RB near 1234H.2", 2},
      {{0xA013}, 0, "MOV R0,PSW", 1},
      {{0xA3F7}, 0, "MOV R3,ECSR", 1},
      {{0xA75B}, 0, "MOV PSW,R5", 1},
      {{0xF7E2}, 0, "B ER14", 1},
      {{0xF12C, 0x1234}, 0, "LEA 1234H", 2},
      {{0xFF0F}, 0, "BRK", 1},
      {{0xF350, 0x0100}, 0, "B 3H:100H", 2},
      {{0x9090, 0x1234}, 0, "L R0,near 1234H", 2},
      {{0x92B2}, 0, "L ER2,[EA]", 1},
      {{0x91FA}, 0, "SLL R1,#7H", 1},
      {{0xF5FE}, 0, "PUSH EA, EPSW", 1},
      {{0xF29E}, 0, "POP PC", 1},
  });
}

// A prefix word before a word that takes none shows as the DSR move it performs.
TEST(CTavika, LonePrefixWordIsShownWithItsWarning) {
  // Only the prefix is counted, so a caller that advances by the used count meets the NOP next as
  // an instruction of its own.
  expectTexts(nullptr, {
      {{0xE3FF, 0xFE8F}, 0, "MOV DSR,#0FFH ;(Illegal DSR prefix code)", 1},
      {{0xFE9F, 0xFE8F}, 0, "EDSR ;(Illegal DSR prefix code)", 1},
      {{0x901F, 0xFE8F}, 0, "MOV DSR,R1 ;(Illegal DSR prefix code)", 1},
  });
}

TEST(CTavika, NamesAddressesFromTheStore) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  store.setPubSym(sym("MAIN", SYM_CODE, 1, 0x1234));
  store.setPubSym(sym("LOOP", SYM_CODE, 0, 0xFE));
  store.setPubSym(sym("VAR", SYM_DATA, 0, 0x1234));
  store.setPubSym(sym("TBL", SYM_TABLE, 2, 0x0010));
  // A bit symbol's value is byte address times 8 plus bit number, here 91A2H. Bit 3 of the same
  // byte has no symbol, so its text falls back to the byte's name, VAR.3.
  store.setRsrvSym(sym("FLAG", SYM_BIT, 0, 0x1234 * 8 + 2));
  store.addSymbol(sym("HERE", SYM_CODE, 0, 0x2000));
  store.endDbgInfo();
  // A name needs a matching segment as well as offset. Behind the DSR prefix the segment is
  // unknown from the words, so 1234H stays a number although VAR lies at that offset in segment 0.
  expectTexts(&store, {
      {{0xF100, 0x1234}, 0, "B MAIN ;1H:1234H", 2},
      {{0xF001, 0x2000}, 0, "BL HERE ;2000H", 2},
      {{0xC0FE}, 0x100, "BGE LOOP ;0FEH", 1},
      {{0x9012, 0x1234}, 0, "L ER0,near VAR ;1234H", 2},
      {{0xE302, 0x9013, 0x0010}, 0, "ST ER0,far TBL ;2H:0010H", 3},
      {{0xFE9F, 0x9012, 0x1234}, 0, "L ER0,DSR:1234H", 3},
      {{0xA0A2, 0x1234}, 0, "RB near FLAG ;1234H.2", 2},
      {{0xA0B2, 0x1234}, 0, "RB near VAR.3 ;1234H", 2},
      // A data address is not named by a code symbol, nor a branch by a data symbol.
      {{0xF000, 0x1234}, 0, "B 0H:1234H", 2},
      {{0x9012, 0x2000}, 0, "L ER0,near 2000H", 2},
  });
}

TEST(CTavika, RejectsWordsThatAreNoInstruction) {
  const WORD invalid[] = {0xE701, 0xE540, 0xE5C0, 0xCF00, 0xFE4F, 0x9070, 0x9134, 0x9302, 0x8F7F, 0xF318, 0xF08E, 0x921F};
  for (WORD word : invalid) {
    SCOPED_TRACE(word);
    TableDasm dasm;
    // The two further words are readable, so the failure comes from the word itself and not from a
    // failed read.
    dasm.place(0, {word, 0x1234, 0x1234});
    EXPECT_EQ(dasm.Disassemble(0), 0);
    EXPECT_EQ(dasm.GetErrCode(), TAVIKA_ERR_INVALID);
    EXPECT_EQ(dasm.GetUsedCodeNum(), 1);
  }
  // A prefix with an invalid instruction counts both words.
  TableDasm dasm;
  dasm.place(0, {0xE301, 0x9070});
  EXPECT_EQ(dasm.Disassemble(0), 0);
  EXPECT_EQ(dasm.GetErrCode(), TAVIKA_ERR_INVALID);
  EXPECT_EQ(dasm.GetUsedCodeNum(), 2);
}

TEST(CTavika, FailedReadKeepsThePreviousErrorCode) {
  TableDasm dasm;
  dasm.place(0, {0xE701});
  dasm.place(0x10, {0x9012});  // its extension word cannot be read
  dasm.place(0x20, {0xE301});  // nor the word after the prefix
  EXPECT_EQ(dasm.Disassemble(0), 0);
  ASSERT_EQ(dasm.GetErrCode(), TAVIKA_ERR_INVALID);
  // The last address holds no word at all, so even the first read fails. Since the code stays as
  // it was, a caller must look at Disassemble's return value before trusting GetErrCode.
  for (DWORD address : {0x10u, 0x20u, 0x30u}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(dasm.Disassemble(address), 0);
    EXPECT_EQ(dasm.GetErrCode(), TAVIKA_ERR_INVALID);
  }
}

TEST(CTavika, TextIsCutToTheBufferWithoutTerminator) {
  TableDasm dasm;
  dasm.place(0, {0xE3FF, 0xFE8F});
  ASSERT_EQ(dasm.Disassemble(0), 1);
  char buffer[8];
  // The filler makes untouched positions visible. The buffer gets no terminator, so the string
  // compared below is built with an explicit length.
  std::fill(std::begin(buffer), std::end(buffer), '*');
  EXPECT_EQ(dasm.GetDasmStr(buffer, 6), 0);
  EXPECT_EQ(std::string(buffer, 8), "MOV DS**");
  EXPECT_EQ(dasm.GetDasmStr(buffer, 0), 0);
}

// Every first word of the encoding table disassembles, with the word count its form gives.
TEST(CTavika, DecodesEveryWordOfTheEncodingTable) {
  const j5isa::InstructionEncoding& table = j5isa::instructionEncoding();
  TableDasm dasm;
  // The counter is wider than WORD: a 16-bit one would wrap from 0xFFFF to 0 and the loop would
  // not end.
  for (uint32_t w = 0; w <= 0xFFFF; ++w) {
    const j5isa::Row* row = table.rowOfWord(static_cast<WORD>(w));
    // Prefix words are left out because the word after them would decide how they are shown.
    if (!row || j5isa::prefixOf(static_cast<WORD>(w), nullptr) != j5isa::PrefixKind::None) continue;
    // Both words are rewritten on each pass, so one object can serve the whole sweep; the second
    // supplies the extension of two-word forms.
    dasm.place(0, {static_cast<WORD>(w), 0x0246});
    ASSERT_EQ(dasm.Disassemble(0), 1) << std::hex << w;
    ASSERT_EQ(dasm.GetUsedCodeNum(), row->words) << std::hex << w;
  }
}

// Code: 0 NOP; 2 a two-word load; 6 a prefixed two-word load; 0xC NOP.
struct Stepping : ::testing::Test {
  TableDasm dasm;
  // Runs before each Stepping test on a new fixture, so a test may erase words without affecting
  // another.
  void SetUp() override { dasm.place(0, {0xFE8F, 0x9012, 0x1234, 0xE301, 0x9012, 0x1234, 0xFE8F}); }
};

TEST_F(Stepping, NextAddressStepsOverTheExtensionWord) {
  // Going forward, a prefix is a step of its own: 6 leads to 8, and 8 to 0xC. At 0x100 no word can
  // be read, and the step is one word.
  const std::pair<DWORD, DWORD> cases[] = {{0, 2}, {2, 6}, {6, 8}, {8, 0xC}, {0xC, 0xE}, {0x100, 0x102}};
  for (auto [from, to] : cases) {
    SCOPED_TRACE(from);
    EXPECT_EQ(dasm.GetNextAdrs(from), to);
  }
  dasm.memory.erase(0xA);  // the extension word cannot be read
  EXPECT_EQ(dasm.GetNextAdrs(8), 0xAu);
}

TEST_F(Stepping, PreviousAddressFindsTheInstructionStart) {
  // Going back, a prefix and its instruction count as one: 0xC leads to 6, not 8. Address 0 stays
  // at 0, and unreadable memory gives a step of one word.
  const std::pair<DWORD, DWORD> cases[] = {{0xC, 6}, {6, 2}, {2, 0}, {0, 0}, {0x100, 0xFE}};
  for (auto [from, to] : cases) {
    SCOPED_TRACE(from);
    EXPECT_EQ(dasm.GetPrevAdrs(from), to);
  }
}

TEST_F(Stepping, PreviousAddressStopsAtACodeSymbolOneByteBack) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  store.setPubSym(sym("MARK", SYM_CODE, 0, 0xB));
  TableDasm named(&store);
  // The fixture's object was built without a store, so its code is copied into one that has the
  // symbol.
  named.memory = dasm.memory;
  // MARK at 0xB changes the answer from 6 to 0xA, inside the load. From 6 no symbol lies one byte
  // back, so the usual start at 2 is found.
  EXPECT_EQ(named.GetPrevAdrs(0xC), 0xAu);
  EXPECT_EQ(named.GetPrevAdrs(6), 2u);
}

}  // namespace
