#include "lumevo/OneLineAsm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

symInfo sym(const char* name, BYTE type, BYTE segment, DWORD value) {
  symInfo s;
  s.name = name;
  s.type = type;
  s.segment = segment;
  s.value = value;
  return s;
}

std::vector<DWORD> wordsOf(const CDWordArray& a) {
  std::vector<DWORD> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

struct Case {
  const char* line;
  std::vector<DWORD> words;
  DWORD address = 0x100;
};

struct ErrorCase {
  const char* line;
  int error;
  DWORD address = 0x100;
};

struct OneLineAsm : ::testing::Test {
  CAsmDbgInfo store;
  COneLineAsm asm_{&store};
  CDWordArray words;

  int assemble(const char* line, DWORD address = 0x100, int radix = 10, int dot = 8) {
    return asm_.Assemble(line, address, radix, dot, words);
  }
  void expectWords(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      ASSERT_EQ(assemble(c.line, c.address), 0);
      EXPECT_EQ(wordsOf(words), c.words);
    }
  }
  void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
      SCOPED_TRACE(c.line);
      words.RemoveAll();
      words.Add(0xABCD);
      EXPECT_EQ(assemble(c.line, c.address), c.error);
      EXPECT_EQ(wordsOf(words), std::vector<DWORD>{0xABCD});  // kept on failure
    }
  }
};

TEST_F(OneLineAsm, AssemblesEachFormIntoTheAssemblersWords) {
  expectWords({
      {"", {}},
      {"NOP", {0xFE8F}},
      {"BRK", {0xFFFF}},
      {"nop", {0xFE8F}},
      {"L R0, 31[FP]", {0xD05F}},
      {"L R0, 32[FP]", {0x90E8, 0x0020}},
      {"L R0, -32[BP]", {0xD020}},
      {"ST ER0, 1H[FP]", {0xB0C1}},
      {"L R0,-33[BP]", {0x90C8, 0xFFDF}},
      {"L ER0, 2:1234H", {0xE302, 0x9012, 0x1234}},
      {"L ER0, 0:1234H", {0x9012, 0x1234}},
      {"L ER0, FAR 0:1234H", {0xE300, 0x9012, 0x1234}},
      {"L ER0, FAR 1234H", {0xE300, 0x9012, 0x1234}},
      {"L ER0, NEAR 1234H", {0x9012, 0x1234}},
      {"L ER0, 1234H", {0x9012, 0x1234}},
      {"L R0, DSR:1234H", {0xFE9F, 0x9010, 0x1234}},
      {"ST R0, R3:0AB0H", {0x903F, 0x9011, 0x0AB0}},
      {"L R0, 3:[ER2]", {0xE303, 0x9020}},
      {"L R0, 0:[ER2]", {0xE300, 0x9020}},
      {"L R0, DSR:[ER2]", {0xFE9F, 0x9020}},
      {"ST R1, R5:[EA+]", {0x905F, 0x9151}},
      {"L QR8, [EA]", {0x9836}},
      {"ST XR4, [EA+]", {0x9455}},
      {"L R0, -10H[ER2]", {0x9028, 0xFFF0}},
      {"L R0, -2:10H[ER2]", {0xE302, 0x9028, 0xFFF0}},
      {"L R0, FAR 10H[ER2]", {0xE300, 0x9028, 0x0010}},
      {"L R0, FAR 2:1FH[FP]", {0xE302, 0xD05F}},
      {"L R0, DSR:-10H[ER2]", {0xFE9F, 0x9028, 0xFFF0}},
      {"ADD R0, #255", {0x10FF}},
      {"ADD R0, #-128", {0x1080}},
      {"ADD ER2, ER4", {0xF246}},
      {"ADD ER0, #3FH", {0xE0BF}},
      {"ADD SP, #-2", {0xE1FE}},
      {"CMP ER0, ER2", {0xF027}},
      {"SUBC R1, R2", {0x8129}},
      {"SLL R1, #3", {0x913A}},
      {"SRA R1, R2", {0x812E}},
      {"MUL ER2, R3", {0xF234}},
      {"DIV ER2, R3", {0xF239}},
      {"CPL R3", {0x43FF}},
      {"NEG R1", {0x815F}},
      {"EXTBW ER14", {0x8FEF}},
      {"EXTBW ER0", {0x810F}},
      {"MOV ER0, #-64", {0xE040}},
      {"MOV ER0, #63", {0xE03F}},
      {"MOV R0, #0FFH", {0x00FF}},
      {"MOV PSW, #0C0H", {0xE9C0}},
      {"MOV PSW, R5", {0xA05B}},
      {"MOV R3, EPSW", {0xA304}},
      {"MOV ECSR, R2", {0xA02F}},
      {"MOV ELR, ER4", {0xA40D}},
      {"MOV ER2, ELR", {0xA205}},
      {"MOV SP, FP", {0xA1EA}},
      {"MOV FP, SP", {0xAE1A}},
      {"MOV SP, ER2", {0xA12A}},
      {"MOV R3, CR14", {0xA3E6}},
      {"MOV CR1, R2", {0xA12E}},
      {"MOV CR1, [EA+]", {0xF11D}},
      {"MOV [EA], CQR8", {0xF8ED}},
      {"MOV CER2, 3:[EA]", {0xE303, 0xF22D}},
      {"INC [EA]", {0xFE2F}},
      {"DEC DSR:[EA]", {0xFE9F, 0xFE3F}},
      {"PUSH LR, EA", {0xF9CE}},
      {"PUSH EA, EA", {0xF1CE}},
      {"POP PC, PSW", {0xF68E}},
      {"POP R0", {0xF00E}},
      {"PUSH QR8", {0xF87E}},
      {"LEA 10H[ER2]", {0xF02B, 0x0010}},
      {"LEA [ER4]", {0xF04A}},
      {"LEA 1234H", {0xF00C, 0x1234}},
      {"B ER6", {0xF062}},
      {"BL 0FFFFH", {0xF001, 0xFFFF}},
      {"B 1:100H", {0xF100, 0x0100}},
      {"BNE $", {0xC8FF}},
      {"BZ $+2", {0xC900}},
      {"BC zf, $", {0xC9FF}},
      {"BAL $+256", {0xCE7F}},
      {"BGE $-254", {0xC080}},
      {"RB R0.3", {0xA032}},
      {"SB 1234H.7", {0xA0F0, 0x1234}},
      {"SB FAR 1234H.7", {0xE300, 0xA0F0, 0x1234}},
      {"TB 2:1234H.0", {0xE302, 0xA081, 0x1234}},
      {"RB 91A2H", {0xA0A2, 0x1234}},
      {"RB DSR:91A2H", {0xFE9F, 0xA0A2, 0x1234}},
      {"SWI #63", {0xE53F}},
      {"DI", {0xEBF7}},
      {"L ER0, 1_000", {0x9012, 0x03E8}},
      {"L ER0, 11B", {0x9012, 0x0003}},
      {"L ER0, 17Q", {0x9012, 0x000F}},
      {"L ER0, 0000FH", {0x9012, 0x000F}},
  });
}

TEST_F(OneLineAsm, RadixSettingReadsNumbersWithoutSuffix) {
  ASSERT_EQ(assemble("L ER0, 11B", 0, 16), 0);
  EXPECT_EQ(wordsOf(words), (std::vector<DWORD>{0x9012, 0x011B}));
  ASSERT_EQ(assemble("L ER0, 1Z", 0, 36), 0);
  EXPECT_EQ(wordsOf(words), (std::vector<DWORD>{0x9012, 71}));
  EXPECT_EQ(assemble("L ER0, 19", 0, 8), COneLineAsm::kErrOctal);
  EXPECT_EQ(assemble("L ER0, 1C", 0, 12), COneLineAsm::kErrRadix);
}

TEST_F(OneLineAsm, DotValueSplitsBitAddresses) {
  ASSERT_EQ(assemble("SB 0A3H", 0, 10, 16), 0);  // byte 0AH, bit 3
  EXPECT_EQ(wordsOf(words), (std::vector<DWORD>{0xA0B0, 0x000A}));
  EXPECT_EQ(assemble("SB 0A8H", 0, 10, 16), COneLineAsm::kErrBit);  // bit 8 of a 16-bit unit
  EXPECT_EQ(assemble("SB 0A8H", 0, 10, 0), COneLineAsm::kErrBit);
}

TEST_F(OneLineAsm, RefusesWhatTheFormsDoNotAllow) {
  expectErrors({
      {"ADD R0, #256", 1023},
      {"ADD R0, #-129", 1023},
      {"MOV ER0, #64", 1022},
      {"ADD SP, #128", 1024},
      {"MOV PSW, #-1", 1025},
      {"B 16:0", 1026},
      {"B 10000H", 1027},
      {"L R0, NEAR 10000H", 1028},
      {"L R0, DSR:10000H", 1028},
      {"L R0, 10000H", 1036},
      {"L ER0, NEAR 2:1234H", 1036},
      {"L R0, 10000H[ER2]", 1036},
      {"L R0, NEAR 10000H[ER2]", 1029},
      {"BNE $+258", 1031},
      {"BNE $-256", 1031},
      {"SB 1234H.8", 1032},
      {"RB R0.8", 1032},
      {"SB 1000000H", 1032},
      {"SLL R0, #8", 1033},
      {"SWI #64", 1034},
      {"L R0, 256:[ER2]", 1023},
      {"NOP ;", 1000},
      {"SUB R1, #1", 1000},
      {"L", 1000},
      {"NOP R0", 1000},
      {"L R0, ZF", 1000},
      {"L R0, NEAR", 1000},
      {"L R0, L", 1000},
      {"NEAR: NOP", 1000},
      {"L R0, [ER1]", 1000},
      {"L R0, [FP]", 1000},
      {"L XR0, [ER0]", 1000},
      {"PUSH PSW", 1000},
      {"POP EPSW, LR", 1000},
      {"PUSH", 1000},
      {"MOV R0, [EA]", 1000},
      {"MOV ER2, FP", 1000},
      {"MOV SP, BP", 1000},
      {"BC Z, $", 1000},
      {"LEA DSR:1234H", 1000},
      {"LEA 10H[FP]", 1000},
      {"B NEAR 100H", 1000},
      {"INC [EA+]", 1000},
      {"L R0, NEAR [ER2]", 1000},
      {"SB 1+2+3", 1000},
      {"L R0, -2:1234H", 1000},
      {"L R0, missing", 1003},
      {"L R0, 12G", 1011},
      {"L R0, 19B", 1009},
      {"L R0, 8O", 1010},
      {"L R0, 0GH", 1012},
      {"L R0, 0GH ;", 1012},  // the lexical error found first stands
  });
}

// A store with symbols of every kind the operands name.
struct WithSymbols : OneLineAsm {
  void SetUp() override {
    store.startDbgInfo();
    store.startUnit("main");
    store.setContent(0x100, 0x1FF);
    store.setLocalSym(sym("LOCAL", SYM_DATA, 0, 0x0E00));
    store.endUnit();
    store.setPubSym(sym("VAR", SYM_DATA, 0, 0x1234));
    store.setPubSym(sym("FARVAR", SYM_DATA, 2, 0x1234));
    store.setPubSym(sym("FLAG", SYM_BIT, 0, 0x91A2));
    store.setPubSym(sym("LOOP", SYM_CODE, 0, 0xFE));
    store.setPubSym(sym("MAIN", SYM_CODE, 1, 0x1234));
    store.setPubSym(sym("COUNT", SYM_NUMBER, 0, 7));
    store.setSegSym(sym("DSEG", SYM_DATA, 0, 0x0800));
    store.setRsrvSym(sym("SFR", SYM_DATA, 0, 0xF000));
    store.endDbgInfo();
  }
};

TEST_F(WithSymbols, SymbolsResolveThroughTheStore) {
  expectWords({
      {"L ER0, VAR", {0x9012, 0x1234}},
      {"L ER0, FARVAR", {0xE302, 0x9012, 0x1234}},
      {"L ER0, FAR VAR", {0xE300, 0x9012, 0x1234}},
      {"L R0, FARVAR[ER2]", {0xE302, 0x9028, 0x1234}},
      {"L R0, SFR", {0x9010, 0xF000}},
      {"L R0, VAR+2", {0x9010, 0x1236}},
      {"L R0, VAR&0FFH", {0x9010, 0x0034}},
      {"L R0, VA?", {0x9010, 0x1234}},
      {"L R0, LOCAL", {0x9010, 0x0E00}},
      {"L R0, main::LOCAL", {0x9010, 0x0E00}, 0x5000},
      {"L R0, @DSEG", {0x9010, 0x0800}},
      {"MOV R0, #COUNT", {0x0007}},
      {"RB FLAG", {0xA0A2, 0x1234}},
      {"RB NEAR FLAG", {0xA0A2, 0x1234}},
      {"BGE LOOP", {0xC0FE}},
      {"B 1:LOOP", {0xF100, 0x00FE}},
  });
  expectErrors({
      {"L R0, LOCAL", 1003, 0x5000},  // outside the unit's code its locals are not in scope
      {"L R0, -VAR", 1036},
      {"L ER0, NEAR FARVAR", 1028},
      {"B MAIN", 1027},
      {"L R0, other::LOCAL", 1003},
  });
}

TEST_F(WithSymbols, LabelBecomesAUserSymbolAtTheCodeAddress) {
  // The label is defined once the line is through, so its own line cannot name it.
  EXPECT_EQ(assemble("again: BNE again", 0x21000), COneLineAsm::kErrSymbol);
  ASSERT_EQ(assemble("again: NOP", 0x21000), 0);
  ASSERT_EQ(store.findFirstSymName("again", SYM_CLASS_USER | 0xFFFF, "*"), 1);
  const symInfo label = store.getSymNameInfo();
  EXPECT_EQ(label.type, SYM_CODE);
  EXPECT_EQ(label.segment, 2);
  EXPECT_EQ(label.value, 0x1000u);
  ASSERT_EQ(assemble("BNE again", 0x21002), 0);
  EXPECT_EQ(wordsOf(words), std::vector<DWORD>{0xC8FE});
}

TEST_F(WithSymbols, LabelLinesDefineBeforeTheWordsAreKept) {
  ASSERT_EQ(assemble("start:", 0x120), 0);
  EXPECT_EQ(words.GetSize(), 0);
  ASSERT_EQ(assemble("next: NOP", 0x122), 0);
  EXPECT_EQ(wordsOf(words), std::vector<DWORD>{0xFE8F});
  EXPECT_EQ(assemble("start: DI", 0x124), COneLineAsm::kErrLabel);
  EXPECT_EQ(assemble("VAR: DI", 0x124), COneLineAsm::kErrLabel);
  EXPECT_EQ(wordsOf(words), std::vector<DWORD>{0xFE8F});
  // A line that fails defines no label.
  EXPECT_EQ(assemble("later: ADD R0, #256", 0x126), COneLineAsm::kErrImm8);
  EXPECT_EQ(store.findFirstSymName("later", 0xFFFFFFFF, "*"), 0);
}

}  // namespace
