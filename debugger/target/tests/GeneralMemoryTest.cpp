// The general memory object on the emulator: the memory kind each range calls for, its
// refusals and segment ends, the cache by segment and in whole-memory mode, and the
// pending writes, each row read off the scripted emulator's memory and command log.
#include <gtest/gtest.h>

#include <functional>

#include "CodeMemoryBench.h"
#include "GeneralMemoryBench.h"
#include "resources/VexoStrings.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;
using Kinds = std::vector<std::pair<WORD, DWORD>>;

// One row: setup shapes the bench before it is built, check runs against it. Rows with an empty
// setup use the bench's default map, which changes from general to data memory at 0x18000 and back
// at 0x20000.
struct Case {
  const char* name;
  GeneralMemorySetup setup;
  std::function<void(GeneralMemoryBench&)> check;
};

GeneralMemorySetup withMap(MapTriples map) {
  GeneralMemorySetup s;
  s.map = std::move(map);
  return s;
}
GeneralMemorySetup flashTarget() {
  GeneralMemorySetup s;
  s.flash = 1;
  return s;
}
GeneralMemorySetup wholeMemory() {
  GeneralMemorySetup s;
  s.wholeMemory = 1;
  return s;
}
// Sets the largest transfer in each direction. The write size also decides when pending bytes go
// out by themselves.
GeneralMemorySetup withBlocks(DWORD read, DWORD write) {
  GeneralMemorySetup s;
  s.readBlock = read, s.writeBlock = write;
  return s;
}

const Case kCases[] = {
    {"code-type ranges read and write general memory, data-type ranges data memory",
     {},
     [](GeneralMemoryBench& b) {
       // The two kinds are separate memories in the emulator, so a byte put under one is not seen
       // under the other.
       b.put(0x3021, 0x10010, {0x21});
       b.put(0x3011, 0x18010, {0x11});
       EXPECT_EQ(b.read(0x10010), 0x21);
       EXPECT_EQ(b.read(0x18010), 0x11);
       b.mem.Seek(CGeneralAddress(0x10100)).WriteByte(CCodeByteCell(1, 4));
       // The flush sends this byte and the one left pending by the line before. PokeByte below
       // needs no flush: its write is in the log without one.
       b.mem.Seek(CGeneralAddress(0x18100)).WriteByte(CCodeByteCell(2, 4)).FlushChanges();
       b.mem.Seek(CGeneralAddress(0x10200)).PokeByte(CCodeByteCell(3, 4));
       // Reads fetch a window that begins below the requested byte, hence 0x10000 for a read of
       // 0x10010.
       EXPECT_EQ(KindsOf(b.heard("mem_rd")), (Kinds{{0x3021, 0x10000}, {0x3011, 0x18000}}));
       EXPECT_EQ(KindsOf(b.heard("mem_wr")), (Kinds{{0x3021, 0x10100}, {0x3011, 0x18100}, {0x3021, 0x10200}}));
       EXPECT_EQ(b.at(0x3011, 0x18100), 2);
     }},
    {"in flash mode general flash replaces general memory, data memory stays", flashTarget(),
     [](GeneralMemoryBench& b) {
       b.read(0x10010);
       b.read(0x18010);
       EXPECT_EQ(KindsOf(b.heard("mem_rd")), (Kinds{{0x302B, 0x10000}, {0x3011, 0x18000}}));
     }},
    {"the last byte of a segment reads twice with status 1 and the address stays",
     {},
     [](GeneralMemoryBench& b) {
       b.put(0x3011, 0x1FFFF, {0x5A});
       for (int i = 0; i < 2; ++i) {
         CCodeByteCell cell;
         // Seeking on the first pass only is the point: the second pass reads 0x5A again just
         // because the first left the address where it was.
         if (i == 0) b.mem.Seek(CGeneralAddress(0x1FFFF));
         b.mem.ReadByte(cell);
         EXPECT_EQ(b.mem.m_wStatus, TARGET_END);
         EXPECT_EQ(cell.m_nValue, 0x5A);
         EXPECT_EQ(b.here(), 0x1FFFFu);
       }
     }},
    {"an unmapped address gives 20 and attribute 1 and advances; at the segment's end 21",
     withMap({{0x10000, 0x1FFFD, MAP_USER_CODE}}),
     [](GeneralMemoryBench& b) {
       CCodeByteCell cell;
       // The map ends at 0x1FFFD, which leaves two unmapped addresses in the segment. The first
       // read can step from 0x1FFFE to 0x1FFFF; the second has nowhere to go and reports the end
       // variant.
       b.mem.Seek(CGeneralAddress(0x1FFFE));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       b.mem.ReadByte(cell);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(cell.m_dwAttribute, MAP_NA);
       EXPECT_EQ(b.here(), 0x1FFFFu);
       b.mem.ReadByte(cell);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP_END);
       EXPECT_EQ(b.here(), 0x1FFFFu);
       // The refusal is decided from the map alone, before a command is sent.
       EXPECT_TRUE(b.heard("mem_rd").empty());
     }},
    {"a word at an odd address is the word of the even address below, which becomes current",
     {},
     [](GeneralMemoryBench& b) {
       b.put(0x3021, 0x10100, {0x34, 0x12});
       CMemWord word;
       // 0x10101 drops to 0x10100, and after the two bytes the address is 0x10102, not 0x10103.
       b.mem.Seek(CGeneralAddress(0x10101)).ReadWord(word);
       EXPECT_EQ(word.m_wValue, 0x1234);
       EXPECT_EQ(b.here(), 0x10102u);
       b.mem.ReadWordAt(CGeneralAddress(0x10101), word);
       EXPECT_EQ(word.m_wValue, 0x1234);
       EXPECT_EQ(b.here(), 0x10102u) << "the At form leaves the current address";
     }},
    {"a seek into an unusable range sets the address and keeps the cached segment",
     withMap({{0x10000, 0x1FFFF, MAP_USER_CODE}, {0x20000, 0x2FFFF, MAP_CROM}}),
     [](GeneralMemoryBench& b) {
       b.mem.Seek(CGeneralAddress(0x20010));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(b.here(), 0x20010u);
       // The current address is in segment 2 while the cache still holds segment 1, so code must
       // not take the one for the other.
       EXPECT_EQ(b.mem.GetCacheSegment(), 1);
     }},
    {"after a run the first read fetches again; during it the mark stays and fetches are refused",
     {},
     [](GeneralMemoryBench& b) {
       b.put(0x3021, 0x10010, {1});
       EXPECT_EQ(b.read(0x10010), 1);
       // Changes the emulator's memory behind the cache, so the value read tells whether it came
       // from the cache or the target.
       b.put(0x3021, 0x10010, {2});
       b.app().m_bRunning = 1;
       // The stale mark has to survive reads during the run. If such a read cleared it, the first
       // read after the stop would still serve the old 1.
       g_bGeneralCacheStale = 1;
       EXPECT_EQ(b.read(0x10010), 1) << "a loaded byte is served while the target runs";
       EXPECT_EQ(g_bGeneralCacheStale, 1);
       // Moves to a window that is not loaded, so FetchWindow can't be satisfied from the cache
       // and has to refuse.
       b.mem.PlaceWindow(0x12000);
       b.mem.FetchWindow();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       b.app().m_bRunning = 0;
       EXPECT_EQ(b.read(0x10010), 2);
       EXPECT_EQ(g_bGeneralCacheStale, 0);
       // One fetch before the run and one after it: the refused fetch sent no command.
       EXPECT_EQ(b.heard("mem_rd").size(), 2u);
     }},
    {"a byte of another segment switches the cache: no entry serves the wrong segment",
     {},
     [](GeneralMemoryBench& b) {
       // Both bytes have the same offset, 0x0010, in their segments. A cache that matched on the
       // offset alone would serve 0xA1 for the second one.
       b.put(0x3021, 0x10010, {0xA1});
       b.put(0x3021, 0x20010, {0xB2});
       EXPECT_EQ(b.read(0x10010), 0xA1);
       CCodeByteCell cell;
       // Even the At form, which leaves the current address alone, replaces the cached segment, so
       // reads that alternate between segments cost a fetch each time.
       b.mem.ReadByteAt(CGeneralAddress(0x20010), cell);
       EXPECT_EQ(cell.m_nValue, 0xB2);
       EXPECT_EQ(b.mem.GetCacheSegment(), 2);
       EXPECT_EQ(b.read(0x10010), 0xA1);
       EXPECT_EQ(b.heard("mem_rd").size(), 3u) << "segment 1 is fetched again after the switch";
     }},
    {"whole-memory mode fetches data-type ranges only", wholeMemory(),
     [](GeneralMemoryBench& b) {
       b.put(0x3021, 0x20010, {7});
       b.put(0x3011, 0x18010, {8});
       // The 7 in the emulator is not seen: a code-type byte comes from the cache, which holds 0
       // until a load, copy or clear sets it, and the status is still OK.
       EXPECT_EQ(b.read(0x20010), 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.read(0x18010), 8);
       EXPECT_EQ(KindsOf(b.heard("mem_rd")), (Kinds{{0x3011, 0x18000}}));
       b.mem.Seek(CGeneralAddress(0x20020)).WriteByte(CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR) << "code-type memory has no target in this mode";
       // The refused write must not stay in the list, or a later flush would try to send it.
       EXPECT_TRUE(b.parts.changes.IsEmpty());
     }},
    {"one address written twice keeps one pending entry with the second value",
     {},
     [](GeneralMemoryBench& b) {
       b.mem.Seek(CGeneralAddress(0x10040)).WriteByte(CCodeByteCell(1, 4));
       b.mem.Seek(CGeneralAddress(0x10040)).WriteByte(CCodeByteCell(2, 4));
       // The second write replaces the entry for its address instead of adding one, so a single
       // command carries the final value.
       EXPECT_EQ(b.parts.changes.GetCount(), 1);
       b.mem.FlushChanges();
       EXPECT_EQ(b.at(0x3021, 0x10040), 2);
       EXPECT_EQ(b.heard("mem_wr").size(), 1u);
     }},
    {"a block read across the end of the segment is refused with 4 and reads nothing",
     {},
     [](GeneralMemoryBench& b) {
       CCodeByteCell cells[0x20];
       // 0x20 bytes from 0x1FFF0 would run to 0x2000F. The check covers the whole request first,
       // so not even the half that fits is read.
       b.mem.ReadBlock(CGeneralAddress(0x1FFF0), 0x20, cells, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
       b.mem.ReadBlock(CGeneralAddress(0x1FFF0), 0x10, nullptr, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
       EXPECT_TRUE(b.heard("mem_rd").empty());
       b.put(0x3011, 0x1FFF0, {9});
       // Exactly 0x10 bytes reach 0x1FFFF, which is allowed. Unlike ReadByte, a block that ends on
       // the segment's last byte gives OK, and the fetch starts at the requested address rather
       // than at a window.
       b.mem.ReadBlock(CGeneralAddress(0x1FFF0), 0x10, cells, 0);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(cells[0].m_nValue, 9);
       EXPECT_EQ(KindsOf(b.heard("mem_rd")), (Kinds{{0x3011, 0x1FFF0}}));
     }},
    {"a reply of no bytes ends the fetch with status 2",
     {},
     [](GeneralMemoryBench& b) {
       // The emulator answers but delivers nothing. The fetch must stop on that, since asking for
       // the remainder again would never make progress.
       b.target().readLimit = 0;
       b.read(0x10010);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       EXPECT_EQ(b.heard("mem_rd").size(), 1u);
     }},
    {"a failed flush keeps the pending list", {},
     [](GeneralMemoryBench& b) {
       // WriteByte advances the address, so the chain leaves two entries, at 0x10010 and 0x10011.
       b.mem.Seek(CGeneralAddress(0x10010)).WriteByte(CCodeByteCell(1, 4)).WriteByte(CCodeByteCell(2, 4));
       b.ice.fail(kFakeMemWr, FakeFault::statusWord(0x6201));
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
       EXPECT_EQ(b.parts.changes.GetCount(), 2);
       // The fault is used up, so the same entries go out now without being written again.
       b.mem.FlushChanges();
       EXPECT_EQ(b.at(0x3021, 0x10011), 2);
       EXPECT_TRUE(b.parts.changes.IsEmpty());
     }},
    {"a write outside the device's general area is refused with 7002 and status 20",
     [] {
       GeneralMemorySetup s;
       // The device area ends below the written address, so the write is refused at once and not
       // first at the flush.
       s.areaEnd = 0x1FFFF;
       return s;
     }(),
     [](GeneralMemoryBench& b) {
       b.mem.Seek(CGeneralAddress(0x20010)).WriteByte(CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ADDRESS_OUT_OF_RANGE)});
       EXPECT_TRUE(b.parts.changes.IsEmpty());
     }},
    {"half the write block size of pending bytes goes out in runs of one memory kind", withBlocks(895, 16),
     [](GeneralMemoryBench& b) {
       b.mem.Seek(CGeneralAddress(0x17FFC));
       // No flush is called: the eighth byte reaches half of the write block of 16 and sends the
       // list. The bytes run from 0x17FFC to 0x18003 and cross into data memory at 0x18000, so
       // they split 4 and 4, and the value 7 lands on 0x18003.
       for (int i = 0; i < 8; ++i) b.mem.WriteByte(CCodeByteCell(static_cast<BYTE>(i), 4));
       EXPECT_EQ(KindsOf(b.heard("mem_wr")), (Kinds{{0x3021, 0x17FFC}, {0x3011, 0x18000}}));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x17FFC, 4}, {0x18000, 4}}));
       EXPECT_EQ(b.at(0x3011, 0x18003), 7);
     }},
};

}  // namespace

TEST(GeneralMemory, EmulatorCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row has its own bench, with its own cache, pending list and command log.
    GeneralMemoryBench b(c.setup);
    c.check(b);
  }
}

// Scattered edits: each pending byte lands at its own address, and nothing between them
// is written.
TEST(GeneralMemory, ScatteredPendingBytesLandAtTheirOwnAddresses) {
  GeneralMemoryBench b;
  const DWORD addresses[] = {0x10010, 0x10020, 0x10030};
  // Surrounds the three targets with 0xEE, one byte beyond them on each side. A run merged from
  // 0x10010 to 0x10030 would overwrite the guard bytes between them.
  for (DWORD at = 0x1000F; at <= 0x10031; ++at) b.put(0x3021, at, {0xEE});
  for (DWORD i = 0; i < 3; ++i) b.mem.Seek(CGeneralAddress(addresses[i])).WriteByte(CCodeByteCell(BYTE(i + 1), 4));
  b.mem.WriteThrough();
  EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x10010, 1}, {0x10020, 1}, {0x10030, 1}}));
  for (DWORD at = 0x1000F; at <= 0x10031; ++at) {
    SCOPED_TRACE(at);
    const BYTE expected = at == 0x10010 ? 1 : at == 0x10020 ? 2 : at == 0x10030 ? 3 : 0xEE;
    EXPECT_EQ(b.at(0x3021, at), expected);
  }
}

// Whole-memory mode after each event that can change target memory: the break of a run,
// the end of a step and a reset set the stale mark, a load invalidates the cache itself.
// A data byte the program changed reads its new value; a code byte keeps what the load
// left; while the target runs the old value serves and nothing is fetched.
TEST(GeneralMemory, WholeMemoryModeReadsChangedDataAfterEveryStop) {
  // The three stops share one action, setting the mark; the load row calls InvalidateCache
  // instead, so both ways of making the cache refetch go through the same checks.
  const std::pair<const char*, std::function<void(GeneralMemoryBench&)>> events[] = {
      {"break", [](GeneralMemoryBench&) { g_bGeneralCacheStale = 1; }},
      {"step end", [](GeneralMemoryBench&) { g_bGeneralCacheStale = 1; }},
      {"reset", [](GeneralMemoryBench&) { g_bGeneralCacheStale = 1; }},
      {"load", [](GeneralMemoryBench& b) { EXPECT_TRUE(b.mem.InvalidateCache()); }},
  };
  for (const auto& [name, event] : events) {
    SCOPED_TRACE(name);
    GeneralMemorySetup setup;
    setup.wholeMemory = 1;
    GeneralMemoryBench b(setup);
    CCodeByteCell code(0x5C, 4);
    // In this mode the load places the code byte in the cache and nowhere else, so an invalidation
    // that wiped code entries would lose it.
    b.mem.LoadBlock(CGeneralAddress(0x20010), 1, &code);
    b.put(0x3011, 0x18010, {1});
    EXPECT_EQ(b.read(0x18010), 1);
    b.put(0x3011, 0x18010, {2});
    b.app().m_bRunning = 1;
    g_bGeneralCacheStale = 1;
    EXPECT_EQ(b.read(0x18010), 1) << "while running";
    b.app().m_bRunning = 0;
    // The mark set for the running check is cleared by hand so that the event alone causes the
    // refetch; a leftover mark would let the load row pass even if InvalidateCache did nothing.
    g_bGeneralCacheStale = 0;
    event(b);
    EXPECT_EQ(b.read(0x18010), 2);
    EXPECT_EQ(g_bGeneralCacheStale, 0);
    EXPECT_EQ(b.read(0x20010), 0x5C) << "the code byte the load left";
    // Two fetches in all: the first data read and the one after the event. Neither the read while
    // running nor the code read adds one.
    EXPECT_EQ(KindsOf(b.heard("mem_rd")), (Kinds{{0x3011, 0x18000}, {0x3011, 0x18000}}));
  }
}
