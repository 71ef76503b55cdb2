// A firmware update image sent to the scripted on-chip debug emulator and read back: the
// pieces it goes out in, the comparison from behind the header, a differing byte and the
// failures of a transfer and of the file.
#include <gtest/gtest.h>

#include <fstream>

#include "FakeIceMemory.h"
#include "TargetBench.h"
#include "files/FirmwareFiles.h"
#include "target/TargetSettingCommand.h"

namespace {

struct FirmwareBench : TargetBench {
  CTargetSettingCommand command;
  FirmwareBench() : TargetBench(5) {
    useEmulator(5);
    app().m_pSettingCmd = &command;
  }
  ~FirmwareBench() { app().m_pSettingCmd = nullptr; }
  FakeMemoryModel& memory() { return ice.model<FakeMemoryModel>(); }
  // An image of `size` bytes counting from 1, and its path.
  std::string image(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(1 + i * 7);
    std::ofstream(f.dir / "update.bin", std::ios::binary) << bytes;
    return f.path("update.bin");
  }
};

TEST(FirmwareUpdateFile, PiecesAndComparison) {
  struct Case {
    std::size_t size;
    std::vector<std::pair<uint32_t, std::size_t>> pieces;  // address, words
    std::vector<std::pair<uint32_t, uint16_t>> readBack;   // address, words asked for
  } cases[] = {
    {1024, {{0, 512}}, {{0, 504}}},
    {100, {{0, 50}}, {{0, 42}}},
    {2050, {{0, 512}, {1008, 512}, {2032, 1}}, {{0, 512}, {1024, 505}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    FirmwareBench b;
    CFirmwareUpdateFile file(b.image(c.size), 0);
    ASSERT_TRUE(file.IsOk());
    EXPECT_EQ(file.WriteToTarget(), 1);
    std::vector<std::pair<uint32_t, std::size_t>> pieces;
    for (const FakeMemoryWrite& w : b.memory().writes) {
      EXPECT_EQ(w.kind, kFakeFirmwareKind);
      pieces.push_back({w.address, w.values.size()});
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(file.VerifyTarget(), 1);
    std::vector<std::pair<uint32_t, uint16_t>> reads;
    for (const FakeMemoryReadRequest& r : b.memory().reads) reads.push_back({r.address, r.count});
    EXPECT_EQ(reads, c.readBack);
    EXPECT_TRUE(file.IsOk());
  }
}

TEST(FirmwareUpdateFile, DifferencesAndFailures) {
  {
    SCOPED_TRACE("the first byte differs");
    FirmwareBench b;
    CFirmwareUpdateFile file(b.image(2050), 0);
    ASSERT_EQ(file.WriteToTarget(), 1);
    b.memory().set(kFakeFirmwareKind, 1, 0xEE);  // the high byte of the first word
    EXPECT_EQ(file.VerifyTarget(), 0);
    EXPECT_EQ(b.memory().reads.size(), 1u);
  }
  {
    SCOPED_TRACE("a failed transfer");
    FirmwareBench b;
    b.ice.fail(kFakeMemWr, FakeFault::statusWord(0x6001));
    CFirmwareUpdateFile file(b.image(2050), 0);
    EXPECT_EQ(file.WriteToTarget(), 0);
    EXPECT_FALSE(file.IsOk());
  }
  {
    SCOPED_TRACE("a file that does not open");
    FirmwareBench b;
    CFirmwareUpdateFile file(b.f.path("none.bin"), 0);
    EXPECT_FALSE(file.IsOk());
    EXPECT_EQ(file.WriteToTarget(), 0);
    EXPECT_TRUE(b.memory().writes.empty());
  }
}

}  // namespace
