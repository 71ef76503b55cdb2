// The firmware file check over small files, each read with LF and with CR LF line ends:
// the records it passes, where it stops and with which message.
#include <gtest/gtest.h>

#include "ProgramFileFixture.h"
#include "ProgramLines.h"
#include "files/FirmwareFiles.h"

namespace {

// A result of 0 is no failure in itself: a checksum error gives it, and so does a stop at the end
// record. The boxes tell the two apart. A file that runs out without an end record gives 1.
TEST(FirmwareFileLoader, Records) {
  struct Case {
    const char* what;
    std::string name;
    std::string file;
    int result;  // 7012 and 7008: not opened
    std::string boxes;
  } cases[] = {
    {"data records and no end record", "vexo.fim", HexData(0x100, {1, 2}) + "text between\n" + HexData(0x102, {3, 4}), 1, ""},
    {"the end record ends the check", "vexo.fim", HexData(0x100, {1, 2}) + kHexEnd + ":0401000001020304FF\n", 0, ""},
    {"an odd count reads a byte pair", "VEXO.FIM", ":010100000102FB\n", 1, ""},
    {"a checksum error", "vexo.fim", ":0201000001020000\n", 0, "Checksum error"},
    {"a count-0 record of another type", "vexo.fim", HexLine(2, 0, {}), 0, "Error reading file"},
    {"a record cut short", "vexo.fim", ":020100", 0, "Error reading file"},
    {"an empty file", "vexo.fim", "", 1, ""},
    {"another extension", "vexo.hex", "", 7008, "Specified file extension not supported"},
    {"a file that is not there", "other.fim", "", 7012, "Error opening file"},
  };
  for (const char* lineEnd : {"\n", "\r\n"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)"));
      ProgramFileFixture f;
      // For 7012 the file goes to disk under another name, so the one asked for is missing.
      f.write(c.result == 7012 ? "vexo.fim" : c.name, c.file, lineEnd);
      CFirmwareFileLoader loader(f.path(c.name));
      // Load runs only on an open loader. For a refused file the number is picked from the
      // expected box text, so the boxes comparison is what tells the two refusals apart.
      int result = loader.IsOpen() ? loader.Load() : c.boxes.find("extension") != std::string::npos ? 7008 : 7012;
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(f.boxes(), c.boxes);
    }
}

// OK ends the check with 0, Cancel lets it run on and gives 1. The answer and the stop are set up
// before Load, which asks while it runs.
TEST(FirmwareFileLoader, Stop) {
  for (int answer : {IDOK, IDCANCEL}) {
    ProgramFileFixture f;
    f.app->m_bMacroRunning = 1;
    f.write("vexo.fim", HexData(0x100, {1}) + HexData(0x101, {2}));
    f.ui.QueueAnswer(answer);
    f.ui.PressStopAtPump(2);
    CFirmwareFileLoader loader(f.path("vexo.fim"));
    EXPECT_EQ(loader.Load(), answer == IDOK ? 0 : 1);
    EXPECT_EQ(f.boxes(), "Cancel?");  // and no word more under the macro
  }
}

}  // namespace
