// The line builders' edge cases on the image of DasmBench.h, one table for every target
// the image stands on.
#pragma once

#include <gtest/gtest.h>

#include "DasmImage.h"
#include "source/DasmDoc.h"

namespace dasm {

// Runs a table of addresses and flags through the two line builders of CDasmDoc and compares text,
// label, length and result with what a row expects. ExpectLine takes one row and picks
// BuildLineWithCode or BuildLine by its flag, and the object code is compared only for the first.
// The caller sets up the image and its symbols beforehand and acts on failReads, which ExpectLine
// doesn't look at.
struct LineCase {
  const char* name;
  DWORD address;
  BOOL vectorAsData;
  BOOL readFailed;
  bool failReads;  // the emulator refuses every memory read
  const char* text;
  const char* label;
  const char* code;
  int length;
  BOOL result;
};

// A number that would begin with a letter gets a leading 0, so 0xABCD shows as 0ABCDH while 0x1234
// shows as 1234H. The texts stand here without the trailing blanks, which ExpectLine adds.
inline const LineCase kLineCases[] = {
    {"outside the map", 0x1000, FALSE, FALSE, false, "????", "  ", "N/A", 2, TRUE},
    {"a read the emulator refuses", 0x0002, FALSE, FALSE, true, "????", "  ", "N/A", 2, FALSE},
    {"after a failed line nothing is read", 0x0004, FALSE, TRUE, false, "????", "_main: ", "N/A", 2, FALSE},
    {"address 0 is a data word though it decodes", 0x0000, FALSE, FALSE, false, "DW 0FE8FH", "  ", "FE8F ", 2, TRUE},
    {"one-word instruction", 0x0002, FALSE, FALSE, false, "NOP", "  ", "FE8F ", 2, TRUE},
    {"the vector region as data", 0x0002, TRUE, FALSE, false, "DW 0FE8FH", "  ", "FE8F ", 2, TRUE},
    {"0x100 decodes again with the vector flag", 0x0100, TRUE, FALSE, false, "NOP", "  ", "FE8F ", 2, TRUE},
    {"two-word instruction with a public label", 0x0004, FALSE, FALSE, false, "L ER0,near 1234H", "_main: ",
     "9012 1234 ", 4, TRUE},
    {"a word that does not decode", 0x0008, FALSE, FALSE, false, "DW 0E701H", "  ", "E701 ", 2, TRUE},
    {"a local label over a public of the same value", 0x000A, FALSE, FALSE, false, "MOV ER0,#-40H", "call::loop: ",
     "E040 ", 2, TRUE},
    {"a leading zero before a letter", kDataStart, FALSE, FALSE, false, "DW 0ABCDH", "  ", "ABCD ", 2, TRUE},
    {"a data word starting with a digit", kDataStart + 2, FALSE, FALSE, false, "DW 1234H", "  ", "1234 ", 2, TRUE},
    {"an instruction outside executable code is data", kDataStart + 4, FALSE, FALSE, false, "DW 9012H", "  ",
     "9012 ", 2, TRUE},
};

constexpr int kPad = 3;

// The line at the case's address as both builders give it.
inline void ExpectLine(CDasmDoc& doc, const LineCase& c, bool withCode) {
  // The three blanks added to the expected text match kPad, so the two must change together.
  CString text, label, code = "", expectedText = CString(c.text) + "   ";
  int length = 0;
  const BOOL result =
      withCode ? doc.BuildLineWithCode(CCodeAddress(c.address), text, label, code, length, kPad, c.vectorAsData,
                                       c.readFailed)
               : doc.BuildLine(CCodeAddress(c.address), text, label, length, kPad, c.vectorAsData, c.readFailed);
  EXPECT_EQ(text, expectedText);
  EXPECT_EQ(label, c.label);
  if (withCode) EXPECT_EQ(code, c.code);
  EXPECT_EQ(length, c.length);
  EXPECT_EQ(result, c.result);
}

}  // namespace dasm
