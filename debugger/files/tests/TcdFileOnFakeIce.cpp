// The emulator configuration file sent to the scripted in-circuit emulator, read with LF
// and with CR LF line ends: the record images that reach it, where the transfer ends and
// when the stop command follows.
#include <gtest/gtest.h>

#include <fstream>

#include "FakeIceConnection.h"
#include "ProgramLines.h"
#include "TargetBench.h"
#include "files/TcdFileLoader.h"

namespace {

// The images the emulator received: "value:bytes" each, " " between them.
std::string infoWrites(const FakeConnectionModel& model) {
  std::string all;
  for (const auto& [value, bytes] : model.infoWrites) {
    all += platform::format("%s%04X:", all.empty() ? "" : " ", static_cast<unsigned>(value));
    for (uint8_t b : bytes) all += platform::format("%02X", b);
  }
  return all;
}

TEST(TcdFileLoader, RecordsReachTheEmulator) {
  const std::string first = HexLine(0, 0x10, {0xAA, 0xBB}), last = HexLine(0, 0x20, {0x01});
  struct Case {
    const char* what;
    std::string name;
    std::string file;
    int result;  // 7008, 7012: not opened
    std::string writes;
    int stops = 0;
    std::string boxes = "";
  } cases[] = {
    {"records up to the one at 0x0020", "CONF.TCD", "header line\n" + first + "\n;text\n" + last + HexLine(0, 0x30, {2}), 1,
     "0010:3A02001000AABB89 0020:3A0100200001DE"},
    {"no record at 0x0020: to the end", "conf.tcd", first + kHexEnd, 1, "0010:3A02001000AABB89 0000:3A00000001FF"},
    {"a checksum error stops the transfer", "conf.tcd", first + ":0100300002CC\n" + last, 0, "0010:3A02001000AABB89", 1,
     "Checksum error"},
    {"a record of count 0 of another type", "conf.tcd", HexLine(2, 0, {}), 0, "", 1, "Error reading file"},
    {"a count the image cannot carry", "conf.tcd", ":FA001000" + std::string(500, '0') + "00\n", 0, "", 1,
     "Error reading file"},
    {"another extension", "conf.txt", first, 7008, "", 0, "Specified file extension not supported"},
    {"a file that is not there", "none.tcd", "", 7012, "", 0, "Error opening file"},
  };
  for (const char* lineEnd : {"\n", "\r\n"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)"));
      TargetBench b(2);
      b.useEmulator(2);
      if (c.result != 7012) {
        std::string text;
        for (char ch : c.file) text += ch == '\n' ? std::string(lineEnd) : std::string(1, ch);
        std::ofstream(b.f.dir / c.name, std::ios::binary) << text;
      }
      CTcdFileLoader loader(b.f.path(c.name));
      int result = loader.IsOpen() ? loader.Load() : c.result;
      EXPECT_EQ(result, c.result);
      const FakeConnectionModel& model = b.ice.model<FakeConnectionModel>();
      EXPECT_EQ(infoWrites(model), c.writes);
      EXPECT_EQ(model.infoWriteStops, c.stops);
      std::string boxes;
      for (const std::string& box : b.boxTexts()) boxes += (boxes.empty() ? "" : " | ") + box;
      EXPECT_EQ(boxes, c.boxes);
    }
}

}  // namespace
