// Program file verification over small files, each read with LF and with CR LF line ends:
// the listing in the log, the result, the boxes, and what was not compared.
#include <gtest/gtest.h>

#include "ProgramFileFixture.h"
#include "ProgramLines.h"
#include "files/ProgramFileVerifiers.h"

namespace {

const char* const kLineEnds[] = {"\n", "\r\n"};
// Expected only ahead of a first mismatch; a file that matches logs "Complete" without it.
const std::string kHeading = "Address     File     Code\r\n-------------------------\r\n";

struct VerifyCase {
  const char* what;
  bool sRecords;
  std::string file;
  // 1 means that the comparison ran to its end, even with differing bytes; 0 means a damaged file,
  // too many mismatches or a stop.
  int result;
  std::string listing;  // the log after the start line
  std::string boxes = "";
  // Bytes of the file outside this range are passed over without a box or a mismatch.
  DWORD start = 0, end = 0xFFFFF;
};

// The target holds 0x10 + n at 0x1230 + n and 0x20 + n at 1:0000 + n; 1:8000-1:8FFF is a
// data area ("SD") of the physical-segment memory.
void prepareTarget(ProgramFileFixture& f) {
  // Offsets stay below 0x10, so each byte tells its place; 0x1234 holds 0x14. The addresses around
  // them read as 0xFF, which mismatchLines relies on.
  for (DWORD n = 0; n < 0x10; ++n) f.code.target[0x1230 + n] = static_cast<BYTE>(0x10 + n);
  for (DWORD n = 0; n < 0x10; ++n) f.general.target[0x10000 + n] = static_cast<BYTE>(0x20 + n);
  f.general.areas = {{0x10000, 0x17FFF, 2}, {0x18000, 0x18FFF, 8}, {0x19000, 0xFFFFF, 2}};
}

// 0xEE is neither one of the prepared values nor 0xFF, so each byte is sure to differ.
std::vector<unsigned> mismatching(unsigned n) { return std::vector<unsigned>(n, 0xEE); }

// The target value is worked out from the index, so first has to be 0x1230: index 4 gives 14 at
// 1234, and from index 0x10, address 1240, it is FF. The fixed "00:" limits it to segment 0.
std::string mismatchLines(unsigned first, unsigned n) {
  std::string lines;
  for (unsigned i = 0; i < n; ++i)
    lines += platform::format("00:%04X  :   EE   -   %02X\r\n", first + i, i < 0x10 ? 0x10 + i : 0xFF);
  return lines;
}

TEST(ProgramFileVerifiers, Listings) {
  // The paragraph 0x1000 stands for address 0x10000, so a data record at offset 1 after it is
  // listed as 01:0001.
  const std::string segment1 = HexLine(2, 0, {0x10, 0});
  // In a listing the file's byte comes first and the target's second. The limit of 100 is checked
  // after a whole record: all 120 lines of the first are logged, then the abort comes before the
  // record at 0x1300. The checksum row has 01 + 12 + 30 + 00 + 10 = 53, which would need AD and
  // not FF.
  const std::vector<VerifyCase> cases = {
      {"a file that matches", false, HexData(0x1230, {0x10, 0x11}) + kHexEnd, 1, "Complete\r\n"},
      {"one differing byte", false, HexData(0x1234, {0x12}), 1, kHeading + "00:1234  :   12   -   14\r\n"},
      {"120 differing bytes in one record", false, HexData(0x1230, mismatching(120)) + HexData(0x1300, {1}), 0,
       kHeading + mismatchLines(0x1230, 120) + "Aborting after 100 mismatches\r\n", "Aborting after 100 mismatches"},
      {"bytes outside the range", false, HexData(0x1200, Bytes(0x30, 0x80)), 1, "Complete\r\n", "", 0x1230, 0x1231},
      {"a file wholly outside the range", false, HexData(0x100, {1}), 1, "Complete\r\n", "", 0x1000},
      {"segment 1", false, segment1 + HexData(0, {0x20, 0x99}), 1, kHeading + "01:0001  :   99   -   21\r\n"},
      {"a byte in a data area of segment 1", false, segment1 + HexData(0x8000, {0x55}), 1, "Complete\r\n",
       "This file include invalid areas.\r\nThey were skipped."},
      {"symbol lines are passed over", false, "0 START 100H 0 C\n $\n" + HexData(0x1230, {0x10}), 1, "Complete\r\n"},
      {"a checksum error", false, ":0112300010FF\n", 0, "", "Checksum error"},
      {"a checksum cut by the end of the file", false, ":011230001", 0, "", "Error reading file"},
      {"an unknown record type", false, HexLine(7, 0, {1}), 0, "", "Error reading file"},
      {"an empty data record compares nothing", false, HexData(0x1230, {}), 1, "Complete\r\n"},
      {"S-records that match", true, kS0 + S2Line(0x1230, {0x10, 0x11}) + S2Line(0x10000, {0x20}) + kS8, 1,
       "Complete\r\n"},
      {"S-records with one differing byte", true, kS0 + S2Line(0x10002, {0x77}) + kS8, 1,
       kHeading + "01:0002  :   77   -   22\r\n"},
      {"S2 before S0", true, S2Line(0x1230, {0x10}) + kS8, 0, "",
       "Invalid S2 record encountered. Object file may be damaged. Check version number of generating program."},
      {"no S8", true, kS0 + S2Line(0x1230, {0x10}), 1, "Complete\r\n", "File ends in middle of record."},
      {"a wrong S2 checksum outside the range", true, kS0 + "S2060001000100\n" + kS8, 1, "Complete\r\n", "", 0x1000},
  };
  for (const char* lineEnd : kLineEnds)
    for (const VerifyCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)"));
      ProgramFileFixture f;
      prepareTarget(f);
      std::string name = f.write(c.sRecords ? "prog.s" : "prog.hex", c.file, lineEnd);
      std::unique_ptr<CProgramFileVerifier> verifier;
      if (c.sRecords)
        verifier = std::make_unique<CSRecordFileVerifier>(name, CCodeAddress(c.start), CCodeAddress(c.end), f.memories());
      else
        verifier = std::make_unique<CHexFileVerifier>(name, CCodeAddress(c.start), CCodeAddress(c.end), f.memories());
      ASSERT_TRUE(verifier->IsOpen());
      EXPECT_EQ(verifier->Verify(), c.result);
      // Only the HEX verifier starts with an empty line. The parentheses make a std::string first;
      // without them two plain character pointers would be added, which does not compile.
      std::string start = (c.sRecords ? "" : "\r\n") + ("\"" + name + "\"compare result\r\n");
      EXPECT_EQ(f.textLog.text, start + c.listing);
      EXPECT_EQ(f.boxes(), c.boxes);
      // The sum over both memories, whichever range the row compares.
      EXPECT_EQ(f.code.prepared + f.general.prepared, 2);
      EXPECT_TRUE(f.code.blocks.empty() && f.general.blocks.empty());
    }
}

// The box: "Comparing", its progress, and the count of mismatches as it grows.
TEST(ProgramFileVerifiers, Box) {
  ProgramFileFixture f;
  prepareTarget(f);
  // The target holds 14, 15 and 16 here, so the first and third records differ and the second
  // matches.
  std::string name = f.write("prog.hex", HexData(0x1234, {0x12}) + HexData(0x1235, {0x15}) + HexData(0x1236, {0x77}));
  EXPECT_EQ(CHexFileVerifier(name, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories()).Verify(), 1);
  // The count is written anew only when it changes, so the matching record at 35% brings no text.
  // Each record takes 14 characters with its line end, 42 in all, and the percentages fit the
  // places just after each colon: 1, 15 and 29 of 42 give 2, 35 and 69.
  std::vector<std::string> expected = {
      "open 207 Comparing: Comparing program file...", "percent 0%", "text Comparing program file...\nNumber of unmatch: 0",
      "percent 02%", "text Comparing program file...\nNumber of unmatch: 1", "percent 35%", "percent 69%",
      "text Comparing program file...\nNumber of unmatch: 2", "close 207"};
  std::vector<std::string> events = f.ui.Events();
  // The bar moves with the percentage; only the texts are checked here.
  std::erase_if(events, [](const std::string& e) { return e.starts_with("bar "); });
  EXPECT_EQ(events, expected);
}

TEST(ProgramFileVerifiers, RefusedNames) {
  ProgramFileFixture f;
  f.write("prog.txt", kHexEnd);
  f.write("prog.HEX", kHexEnd);
  // The file exists, so it is the extension that is refused, before any opening.
  EXPECT_FALSE(CHexFileVerifier(f.path("prog.txt"), CCodeAddress(0), CCodeAddress(0xFFFF), f.memories()).IsOpen());
  EXPECT_FALSE(CSRecordFileVerifier(f.path("prog.hex"), CCodeAddress(0), CCodeAddress(0xFFFF), f.memories()).IsOpen());
  // A name without an extension passes that check and fails only at opening, hence the different
  // box.
  EXPECT_FALSE(CHexFileVerifier(f.path("none"), CCodeAddress(0), CCodeAddress(0xFFFF), f.memories()).IsOpen());
  // "prog" has no extension either, and finds the file written as prog.HEX.
  EXPECT_TRUE(CHexFileVerifier(f.path("prog"), CCodeAddress(0), CCodeAddress(0xFFFF), f.memories()).IsOpen());
  EXPECT_EQ(f.boxes(), "Specified file extension not supported | Specified file extension not supported | "
                       "Error opening file");
}

// Stop: under a macro the comparison ends at once; else "Cancel?" decides. A failed read
// of the target ends it too. None of them writes "Complete".
TEST(ProgramFileVerifiers, StopAndFailedRead) {
  struct Case {
    const char* what;
    bool macro;
    int answer;  // 0: no question
    bool failRead;
    int result;
    std::string boxes;
  } cases[] = {
      {"Stop under a macro", true, 0, false, 0, ""},
      {"Stop and OK", false, IDOK, false, 0, "Cancel?"},
      {"Stop and Cancel", false, IDCANCEL, false, 1, "Cancel?"},
      {"a failed read", false, 0, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFileFixture f;
    prepareTarget(f);
    f.app->m_bMacroRunning = c.macro;
    // The address lies in the first record, so the failure comes before anything has been compared
    // to the end.
    if (c.failRead) f.code.failReadAt = 0x1231;
    std::string name = f.write("prog.hex", HexData(0x1230, {0x10, 0x11}) + HexData(0x1232, {0x12}));
    CHexFileVerifier verifier(name, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    // Stop comes at the first pump, with a second record still to compare. Cancel must carry on
    // through it to "Complete".
    if (!c.failRead) f.ui.PressStopAtPump(1);
    if (c.answer) f.ui.QueueAnswer(c.answer);
    EXPECT_EQ(verifier.Verify(), c.result);
    EXPECT_EQ(f.boxes(), c.boxes);
    // "Complete" must be in the log exactly when the result is 1, so both a missing and a wrongly
    // written one fail.
    EXPECT_EQ(f.textLog.text.find("Complete") != std::string::npos, c.result == 1);
  }
}

}  // namespace
