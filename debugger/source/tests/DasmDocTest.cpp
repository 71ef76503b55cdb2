// The disassembly document on a small code image behind the scripted emulator: the two
// line builders over the edge cases of their kinds and failures, the stepping, the line
// count and the alignment of a word to the line that shows it.
#include <gtest/gtest.h>

#include <map>

#include "DasmBench.h"
#include "DasmLineCases.h"

using namespace dasm;

TEST(DasmDoc, LineBuildersOverTheEdgeCases) {
  for (const LineCase& c : kLineCases) {
    for (const bool withCode : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withCode ? " (with object code)" : ""));
      DasmBench b;
      CDasmDoc doc;
      if (c.failReads) b.ice.fail(kFakeMemRd, FakeFault::statusWord(0x6201), 100);
      b.ice.clearCounts();
      ExpectLine(doc, c, withCode);
      if (c.readFailed) EXPECT_EQ(b.ice.count(kFakeMemRd), 0) << "the flag keeps the window from reading";
    }
  }
}

TEST(DasmDoc, ObjectCodeTextOfTheCodeChangeDialog) {
  DasmBench b;
  CDasmDoc doc;
  CString text;
  EXPECT_TRUE(doc.GetObjectCodeText(CCodeAddress(0x0004), text, FALSE));
  EXPECT_EQ(text, "9012H 1234H ");
  EXPECT_TRUE(doc.GetObjectCodeText(CCodeAddress(kDataStart), text, FALSE));
  EXPECT_EQ(text, "0ABCDH");
  EXPECT_FALSE(doc.GetObjectCodeText(CCodeAddress(0x1000), text, FALSE));
  EXPECT_EQ(text, "N/A");
}

TEST(DasmDoc, SteppingAndCountingLines) {
  DasmBench b;
  CDasmDoc doc;
  CDasmVexo& dasm = *doc.GetDisassembler();
  struct Step {
    DWORD from;
    int back;
    DWORD backTo;
  };
  // Back over a two-word instruction, over one word, and the first words of memory.
  for (const Step& s : {Step{0x0008, 4, 0x0004}, Step{0x0004, 2, 0x0002}, Step{0x0003, 2, 0x0001},
                        Step{0x0002, 2, 0x0000}, Step{0x0001, 0, 0x0001}, Step{0x0000, 0, 0x0000}}) {
    SCOPED_TRACE(s.from);
    DWORD address = s.from;
    EXPECT_EQ(dasm.StepBackward(address), s.back);
    EXPECT_EQ(address, s.backTo);
  }
  struct Forward {
    DWORD from;
    WORD step;
  };
  for (const Forward& f : {Forward{0x0000, 2}, Forward{0x0004, 4}, Forward{0x0008, 2}, Forward{0x000A, 2}}) {
    SCOPED_TRACE(f.from);
    DWORD address = f.from;
    EXPECT_EQ(dasm.StepForward(address), f.step);
    EXPECT_EQ(address, f.from + f.step);
  }
  EXPECT_EQ(doc.CountLines(CCodeAddress(0), CCodeAddress(0x0010), FALSE), 6);
  // With the vector flag every word of 2-0xFE is one line; 0x100 decodes again.
  EXPECT_EQ(doc.CountLines(CCodeAddress(0), CCodeAddress(0x0104), TRUE), 130);
  CCodeAddress back;
  EXPECT_EQ(doc.StepBackward(back, CCodeAddress(0x000A), 2).GetLinear(), 0x0004u);
  EXPECT_EQ(doc.BytesBackward(3, CCodeAddress(0x000A)), 8);
  EXPECT_EQ(doc.BytesForward(3, CCodeAddress(0x0002)), 8);
  EXPECT_EQ(doc.LinesForward(10, CCodeAddress(kCodeEnd - 1)), 1) << "stops at the code end";
  EXPECT_EQ(doc.PrevInstructionBytes(CCodeAddress(0x0008)), 4);
  EXPECT_EQ(doc.InstructionBytes(CCodeAddress(0x000C)), 4);
}

// For every word of the image, the line AlignToInstruction starts at is the line a walk
// from a known instruction start shows that word on.
TEST(DasmDoc, AlignmentAgreesWithAWalkOverTheLines) {
  DasmBench b;
  CDasmDoc doc;
  for (const BOOL vector : {FALSE, TRUE}) {
    for (const DWORD start : {DWORD{0}, DWORD{0x0100}, kDataStart}) {
      const DWORD end = start + 0x12;
      std::map<DWORD, DWORD> lineOf;  // word address -> start of its line
      for (DWORD a = start; a < end;) {
        CString text, label;
        int length = 0;
        doc.BuildLine(CCodeAddress(a), text, label, length, 0, vector, FALSE);
        for (int i = 0; i < length; i += 2) lineOf[a + static_cast<DWORD>(i)] = a;
        a += static_cast<DWORD>(length);
      }
      for (const auto& [word, line] : lineOf) {
        SCOPED_TRACE(testing::Message() << std::hex << "word at " << word << (vector ? " with the vector flag" : ""));
        CCodeAddress top;
        doc.AlignToInstruction(word / 2, top, vector);
        EXPECT_EQ(top.GetLinear(), line);
      }
    }
  }
}

TEST(DasmDoc, TitleCarriesTheSerialAndTheProgram) {
  DasmBench b;
  g_strProgramName = "";
  CDasmDoc first;
  EXPECT_EQ(first.GetTitle(), "Disassembly");
  g_nDasmSerial = 2;
  g_strProgramName = "call";
  CDasmDoc third;
  EXPECT_EQ(third.GetTitle(), "Disassembly3 : call");
  third.SetTitleWithProgram("other");
  EXPECT_EQ(third.GetTitle(), "Disassembly3 : other");
  g_strProgramName = "";
  third.SetTitleWithProgram("other");
  EXPECT_EQ(third.GetTitle(), "Disassembly3");
  g_nDasmSerial = 0;
}
