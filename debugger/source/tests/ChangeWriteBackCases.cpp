/*
 * Runs one table of data writes through ApplyDataChange on whatever target the caller's factory
 * builds, so that each target must leave the same bytes. Every row gets a new probe, fills the
 * compared bytes with a marker, applies the change and reads them back. On a target other than the
 * simulator the commands heard are counted as well, which pins down how the bytes were sent.
 */
#include "ChangeWriteBackCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "source/ChangeValue.h"

namespace {

// Data memory 8000H-8FFFH (the simulator's chip has its RAM from 8000H), nothing mapped
// above: the map ends at 8FFFH.
DataMemorySetup ramTo8FFF() {
  DataMemorySetup setup;
  setup.map = {{0x8000, 0x8FFF, MAP_USER_DATA}};
  return setup;
}

MemoryChange change(DWORD start, std::optional<DWORD> end, std::vector<DWORD> values) {
  MemoryChange c;
  c.start = start;
  // Without an end, c.end is only a filler 0, so hasEnd has to be looked at first.
  c.hasEnd = end.has_value();
  c.end = end.value_or(0);
  c.values = std::move(values);
  return c;
}

struct Case {
  const char* name;
  const char* ice;
  MemoryChange change;
  BOOL written;
  DWORD first;                // the bytes from here on are compared
  std::vector<BYTE> bytes;    // what they hold after the write (0xEE untouched)
  // On the emulator: the count of block writes (one mem_wr of more than one byte), single
  // byte writes and fills heard.
  int blocks, singles, fills;
};

std::vector<BYTE> repeat(BYTE value, size_t count) { return std::vector<BYTE>(count, value); }

// The marker on both sides shows a write that strays by one byte; first is therefore one below the
// start, 80FF for 8100.
std::vector<BYTE> withEdges(std::vector<BYTE> inside) {
  inside.insert(inside.begin(), 0xEE);
  inside.push_back(0xEE);
  return inside;
}

}  // namespace

void RunWriteBackCases(const DataProbeFactory& factory) {
  std::vector<BYTE> alternating;
  // Sixteen bytes fill 8FF0 to 8FFF, where the range to FFFFFF is cut off; 7 falls on the even
  // addresses.
  for (int i = 0; i < 16; ++i) alternating.push_back(i % 2 ? 8 : 7);
  const Case cases[] = {
      {"1,2 over 8100H-8104H", "", change(0x8100, 0x8104, {1, 2}), TRUE, 0x80FF, withEdges({1, 2, 1, 2, 1}), 1, 0, 0},
      {"55H over 8100H-81FFH is one fill", "", change(0x8100, 0x81FF, {0x55}), TRUE, 0x80FF,
       withEdges(repeat(0x55, 0x100)), 0, 0, 1},
      {"55H over 8100H-81FFH on Belvoran is one block", "Belvoran", change(0x8100, 0x81FF, {0x55}), TRUE, 0x80FF,
       withEdges(repeat(0x55, 0x100)), 1, 0, 0},
      {"1,2,3 without an end", "", change(0x8200, std::nullopt, {1, 2, 3}), TRUE, 0x81FF, withEdges({1, 2, 3}), 0, 3, 0},
      {"a list running past the data map", "", change(0x8FFE, std::nullopt, {1, 2, 3, 4}), TRUE, 0x8FFD,
       {0xEE, 1, 2, 0xEE}, 0, 2, 0},
      {"a start outside the map", "", change(0x9800, std::nullopt, {1}), FALSE, 0x9800, {0xEE}, 0, 0, 0},
      {"a range to FF:FFFF ends at the map's end", "", change(0x8FF0, 0xFFFFFF, {7, 8}), TRUE, 0x8FEF,
       withEdges(alternating), 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DataProbe> p = factory(ramTo8FFF());
    CNqBaseApp& app = p->app();
    app.m_pDataMem = &p->data();
    app.m_strIceName = c.ice;
    p->put(c.first, repeat(0xEE, c.bytes.size()));
    EXPECT_EQ(ApplyDataChange(c.change), c.written);
    std::vector<BYTE> now;
    for (DWORD a = c.first; a < c.first + c.bytes.size(); ++a) now.push_back(p->at(a));
    EXPECT_EQ(now, c.bytes);
    if (!p->isSimulator()) {
      int blocks = 0, singles = 0;
      // A list without an end counts once per value: 1, 2, 3 makes three singles and no block.
      for (const FakeMemoryCommand& write : p->heard("mem_wr")) (write.count > 1 ? blocks : singles)++;
      EXPECT_EQ(blocks, c.blocks);
      EXPECT_EQ(singles, c.singles);
      EXPECT_EQ(static_cast<int>(p->heard("memfl_strt").size()), c.fills);
    }
    EXPECT_TRUE(p->boxTexts().empty());
    // The probe dies at the end of this pass, so the application must not keep a pointer to its
    // memory.
    app.m_pDataMem = nullptr;
  }
}
