// Fill, copy and search of general memory on the emulator, read off the scripted
// emulator's memory, clock and command log.
#include <gtest/gtest.h>

#include <functional>

#include "CodeMemoryBench.h"
#include "GeneralMemoryBench.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;
using Kinds = std::vector<std::pair<WORD, DWORD>>;

// One row of the table: setup configures the bench that the loop at the end builds for this row,
// and check drives that bench and holds the row's assertions.
struct Case {
  const char* name;
  GeneralMemorySetup setup;
  std::function<void(GeneralMemoryBench&)> check;
};

// Each map triple is first address, last address (inclusive) and kind. The default areaEnd stops
// at the end of segment 2, so a map that reaches segment 3 has to pass a higher one, as the
// segment fill row does with 0x3FFFF.
GeneralMemorySetup withMap(MapTriples map, DWORD areaEnd = 0x2FFFF) {
  GeneralMemorySetup s;
  s.map = std::move(map);
  s.areaEnd = areaEnd;
  return s;
}
// A 0x100-byte CROM hole at 0x10100 between two usable ranges. An operation that runs across it
// has to split in two.
GeneralMemorySetup codeCromCode() {
  return withMap({{0x10000, 0x100FF, MAP_USER_CODE}, {0x10100, 0x101FF, MAP_CROM}, {0x10200, 0x2FFFF, MAP_USER_CODE}});
}
GeneralMemorySetup wholeMemory() {
  GeneralMemorySetup s;
  s.wholeMemory = 1;
  return s;
}

const Case kCases[] = {
    {"a fill over usable, CROM and usable memory starts one fill per usable part", codeCromCode(),
     [](GeneralMemoryBench& b) {
       // Planted directly in the emulator's memory inside the CROM hole, so a fill that ran
       // straight through would show up as 0xAA here.
       b.put(0x3021, 0x10150, {0x77});
       // The skipped bytes count towards the length: 0x80 up to 0x100FF, 0x100 of CROM and 0x80
       // from 0x10200 make up the 0x200, so the last byte filled is 0x1027F.
       b.mem.Seek(CGeneralAddress(0x10080)).Fill(CCodeByteCell(0xAA, 4), 0x200);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       // For fill commands the pairs are first and last address. For mem_rd and mem_wr they are
       // first address and byte count.
       EXPECT_EQ(Pieces(b.heard("memfl_strt")), (Pairs{{0x10080, 0x100FF}, {0x10200, 0x1027F}}));
       EXPECT_EQ(b.at(0x3021, 0x10150), 0x77) << "CROM stays as it was";
       // A ranged fill leaves the address on the last byte it filled, not one past it.
       EXPECT_EQ(b.here(), 0x1027Fu);
     }},
    {"a word fill of 3 from an odd address fills 4 bytes from the even one below",
     {},
     [](GeneralMemoryBench& b) {
       // Words start at even addresses, so the start drops from 0x10011 to 0x10010. The request
       // reaches up to 0x10013, which makes two whole words.
       b.mem.Seek(CGeneralAddress(0x10011)).FillWord(CMemWord(0x1234, 4), 3);
       const std::vector<FakeMemoryCommand> fills = b.heard("memfl_strt");
       ASSERT_EQ(fills.size(), 1u);
       EXPECT_EQ(fills[0].unit, FILL_WORDS);
       EXPECT_EQ(Pieces(fills), (Pairs{{0x10010, 0x10013}}));
       // The low byte of 0x1234 lies at the even address and the high byte above it.
       EXPECT_EQ(b.at(0x3021, 0x10012), 0x34);
       EXPECT_EQ(b.at(0x3021, 0x10013), 0x12);
     }},
    {"each range piece is filled in its own memory kind; whole fills leave the address after the last",
     {},
     [](GeneralMemoryBench& b) {
       b.mem.FillAll(CCodeByteCell(1, 4));
       // The kind changes at 0x18000 and again at 0x20000, so one call has to start three fills,
       // in address order.
       EXPECT_EQ(KindsOf(b.heard("memfl_strt")), (Kinds{{0x3021, 0x10000}, {0x3011, 0x18000}, {0x3021, 0x20000}}));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.here(), 0x30000u);
     }},
    {"the data fill goes to data memory only, in flash mode too",
     [] {
       GeneralMemorySetup s;
       s.flash = 1;
       return s;
     }(),
     [](GeneralMemoryBench& b) {
       // This read brings the byte into the cache before the fill. Without it the last read would
       // fetch from the target anyway and prove nothing about the cache being dropped.
       b.read(0x18010);
       b.mem.FillAllData(CCodeByteCell(0x42, 4));
       EXPECT_EQ(KindsOf(b.heard("memfl_strt")), (Kinds{{0x3011, 0x18000}}));
       EXPECT_EQ(b.read(0x18010), 0x42) << "the filled bytes are fetched again";
     }},
    {"a segment fill fills only the segment's part of a range over three segments, polled every second",
     withMap({{0x10000, 0x3FFFF, MAP_USER_CODE}}, 0x3FFFF),
     [](GeneralMemoryBench& b) {
       // The emulator reports the fill done on the second poll, so the scripted clock shows the
       // poll interval: 2 x 1000 ms here, then 2 x 500 ms more for the word fill, 3000 ms in
       // total.
       b.target().pollsUntilDone = 2;
       b.mem.FillSegment(2, CCodeByteCell(0x55, 4));
       EXPECT_EQ(Pieces(b.heard("memfl_strt")), (Pairs{{0x20000, 0x2FFFF}}));
       EXPECT_EQ(b.f.ui.NowMs(), 2000u);
       // The cache has moved to the filled segment although the current address is still in
       // segment 1; the two are tracked separately.
       EXPECT_EQ(b.mem.GetCacheSegment(), 2);
       EXPECT_EQ(b.here(), 0x10000u) << "the current address stays";
       b.mem.FillSegmentWord(3, CMemWord(0x1234, 4));
       EXPECT_EQ(b.f.ui.NowMs(), 3000u) << "the word fill polls every 500 ms";
     }},
    {"whole-memory mode: fills send nothing; Clear makes every entry a loaded 0 of attribute 1", wholeMemory(),
     [](GeneralMemoryBench& b) {
       b.mem.Seek(CGeneralAddress(0x10000)).Fill(CCodeByteCell(1, 4), 0x10).FillAll(CCodeByteCell(1, 4));
       b.mem.FillSegment(1, CCodeByteCell(1, 4)).FillAllData(CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_TRUE(b.target().log.empty());
       // Clear follows another path than the fills above: it rewrites the cache entries
       // themselves, still without a command to the emulator.
       ApplyGeneralMemManipulator(b.mem, GeneralMemClear);
       // The samples lie in both segments, on the first and last address among others, because in
       // this mode the cache spans more than one segment.
       for (DWORD at : {0x10000u, 0x1FFFFu, 0x2FFFFu}) {
         const CMemCacheEntry* e = b.mem.CacheEntryOf(at);
         ASSERT_NE(e, nullptr);
         EXPECT_EQ(e->m_Cell.m_nValue, 0);
         EXPECT_EQ(e->m_Cell.m_dwAttribute, MAP_NA);
         EXPECT_EQ(e->m_bLoaded, 1);
       }
       EXPECT_TRUE(b.target().log.empty());
     }},
    {"a fill makes the next read fetch the filled byte",
     {},
     [](GeneralMemoryBench& b) {
       EXPECT_EQ(b.read(0x10010), 0);
       b.mem.FillRange(CGeneralAddress(0x10000), CGeneralAddress(0x1001F), CCodeByteCell(0x99, 4));
       EXPECT_EQ(b.read(0x10010), 0x99);
     }},
    {"clear fills every usable range with zeros", codeCromCode(),
     [](GeneralMemoryBench& b) {
       // A nonzero byte on the very last usable address shows that the clear includes the end of
       // the range.
       b.put(0x3021, 0x2FFFF, {7});
       ApplyGeneralMemManipulator(b.mem, GeneralMemClear);
       EXPECT_EQ(Pieces(b.heard("memfl_strt")), (Pairs{{0x10000, 0x100FF}, {0x10200, 0x2FFFF}}));
       EXPECT_EQ(b.at(0x3021, 0x2FFFF), 0);
     }},
    {"an overlapping copy gives the source's old bytes",
     [] {
       GeneralMemorySetup s;
       // A block smaller than the 12 bytes forces the copy into several transfers; with a single
       // one the overlap could do no harm.
       s.writeBlock = 8;
       return s;
     }(),
     [](GeneralMemoryBench& b) {
       b.put(0x3021, 0x10100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
       // Puts the old 4 into the cache, so that the final read can tell a new fetch from a stale
       // entry.
       EXPECT_EQ(b.read(0x10104), 4);
       // The destination starts 4 bytes into the source. If the first 8 bytes were written to
       // 0x10104 before the tail at 0x10108 was read, that tail would hold 4 to 7 instead of 8 to
       // 11.
       b.mem.Copy(CGeneralAddress(0x10100), CGeneralAddress(0x10104), 12);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       for (DWORD i = 0; i < 12; ++i) EXPECT_EQ(b.at(0x3021, 0x10104 + i), i) << i;
       EXPECT_EQ(Pieces(b.heard("mem_rd")).back(), (std::pair<DWORD, DWORD>{0x10108, 4}));
       EXPECT_EQ(b.read(0x10104), 0) << "the copied bytes are fetched again";
     }},
    {"a copy whose part ends on the segment's last byte stops there with status 1",
     withMap({{0x10000, 0x1FFFF, MAP_USER_CODE}, {0x20000, 0x2FFFF, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       b.put(0x3021, 0x10000, std::vector<BYTE>(0x20, 0x5C));
       // Only 0x10 of the 0x20 bytes fit from 0x1FFF0 to 0x1FFFF. The rest would go to 0x20000,
       // which is mapped and usable, so it is the segment end that stops the copy and not the map.
       b.mem.Copy(CGeneralAddress(0x10000), CGeneralAddress(0x1FFF0), 0x20);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_END);
       EXPECT_EQ(b.here(), 0x1FFFFu);
       EXPECT_EQ(b.at(0x3021, 0x1FFFF), 0x5C);
       EXPECT_EQ(b.at(0x3021, 0x20000), 0) << "the part in the next segment is not copied";
     }},
    {"whole-memory mode copies inside the cache: code-type bytes keep the copy, data-type bytes the target's",
     wholeMemory(),
     [](GeneralMemoryBench& b) {
       b.put(0x3011, 0x18000, {0x11, 0x22});
       // The same two source bytes go first to a code-type address, then to a data-type one. The
       // first copy lives in the cache; the second is lost at the next read, which fetches data
       // memory.
       b.mem.Copy(CGeneralAddress(0x18000), CGeneralAddress(0x20000), 2);
       b.mem.Copy(CGeneralAddress(0x18000), CGeneralAddress(0x18100), 2);
       EXPECT_TRUE(b.heard("mem_wr").empty());
       EXPECT_EQ(b.read(0x20001), 0x22);
       EXPECT_EQ(b.read(0x18100), 0) << "data memory itself was not written";
     }},
    {"a search finds the match past a false first byte, forward and backward",
     {},
     [](GeneralMemoryBench& b) {
       // A lone first byte followed by the wrong second one: the search must reject it and go on
       // from there.
       b.put(0x3021, 0x10010, {'A', 'X'});
       b.put(0x3021, 0x20020, {'A', 'B'});
       const std::vector<CCodeByteCell> ab = PatternCells({'A', 'B'});
       b.mem.Search(ab.data(), 2, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.here(), 0x20020u) << "across a segment boundary";
       // Direction 2 searches backward, so the start is placed above the match.
       b.mem.Seek(CGeneralAddress(0x2FFF0)).Search(ab.data(), 2, 2);
       EXPECT_EQ(b.here(), 0x20020u);
       const std::vector<CCodeByteCell> none = PatternCells({'Q', 'Q'});
       b.mem.Search(none.data(), 2, 3);
       // A pattern that is not found and an unknown direction end with the same status, so the
       // status alone can't tell them apart.
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       b.mem.Search(ab.data(), 2, 4);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED) << "no such direction";
     }},
    {"a match may end on the last address, not past it",
     {},
     [](GeneralMemoryBench& b) {
       b.put(0x3021, 0x2FFFE, {'A', 'B'});
       const std::vector<CCodeByteCell> ab = PatternCells({'A', 'B'}), bc = PatternCells({'B', 'C'});
       b.mem.Search(ab.data(), 2, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.here(), 0x2FFFEu);
       // The last argument is the highest address a match may use. One cell at 0x2FFFF fits; two
       // cells would need 0x30000, so the second call fails although its first cell matches.
       EXPECT_TRUE(b.mem.MatchAt(ab.data() + 1, 1, CGeneralAddress(0x2FFFF), CGeneralAddress(0x2FFFF)));
       EXPECT_FALSE(b.mem.MatchAt(bc.data(), 2, CGeneralAddress(0x2FFFF), CGeneralAddress(0x2FFFF)));
     }},
};

}  // namespace

TEST(GeneralMemoryFill, EmulatorCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new bench per row keeps memory, clock and log apart. A failed ASSERT leaves only the row's
    // lambda, so the rows after it still run.
    GeneralMemoryBench b(c.setup);
    c.check(b);
  }
}

// The fills that run to a range's end from the current address report the segment's last
// byte; the whole and segment fills never do.
TEST(GeneralMemoryFill, EndStatusOfEachVariant) {
  struct Row {
    const char* name;
    std::function<void(CGeneralMemoryAccess&)> fill;
    WORD status;
  };
  const CCodeByteCell byte(1, 4);
  const CMemWord word(0x0102, 4);
  // The border is the last byte touched: 0x1FFF0 with 0x10 bytes ends on 0x1FFFF and gives the end
  // status, with 0xF bytes it ends on 0x1FFFE and gives OK. The word range to 0x1FFFE also counts
  // as reaching the end, since its last word covers 0x1FFFF.
  const Row rows[] = {
      {"Fill", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFF0)).Fill(byte, 0x10); }, TARGET_END},
      {"FillWord", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFF1)).FillWord(word, 0xF); }, TARGET_END},
      {"FillRange",
       [&](CGeneralMemoryAccess& m) { m.FillRange(CGeneralAddress(0x1FF00), CGeneralAddress(0x1FFFF), byte); },
       TARGET_END},
      {"FillRangeWord",
       [&](CGeneralMemoryAccess& m) { m.FillRangeWord(CGeneralAddress(0x1FF01), CGeneralAddress(0x1FFFE), word); },
       TARGET_END},
      {"Fill inside the segment", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFF0)).Fill(byte, 0xF); },
       TARGET_OK},
      {"FillAll", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFFF)).FillAll(byte); }, TARGET_OK},
      {"FillAllWord", [&](CGeneralMemoryAccess& m) { m.FillAllWord(word); }, TARGET_OK},
      {"FillSegment", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFFF)).FillSegment(1, byte); },
       TARGET_OK},
      {"FillSegmentWord", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFFF)).FillSegmentWord(1, word); },
       TARGET_OK},
      {"FillAllData", [&](CGeneralMemoryAccess& m) { m.Seek(CGeneralAddress(0x1FFFF)).FillAllData(byte); }, TARGET_OK},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GeneralMemoryBench b;
    row.fill(b.mem);
    EXPECT_EQ(b.mem.m_wStatus, row.status);
    // Rules out a fill that returned the expected status without sending anything.
    EXPECT_FALSE(b.heard("memfl_strt").empty());
  }
}
