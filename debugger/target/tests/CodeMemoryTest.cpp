// The code memory object on the emulator: its windows, refusals, word order, pending
// writes and cache marks, each row read off the scripted emulator's command log.
#include <gtest/gtest.h>

#include <functional>

#include "CodeMemoryBench.h"
#include "resources/VexoStrings.h"

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;

// One row of the table. The setup is what the bench is built from, and the check drives that bench
// and holds the expectations, so a row carries all it needs and leans on no other row.
struct Case {
  const char* name;
  CodeMemorySetup setup;
  std::function<void(CodeMemoryBench&)> check;
};

// Replaces only the map and keeps the other defaults. A triple is first address, last address and
// attribute, both ends included, so {0, 432, 4} covers 433 bytes.
CodeMemorySetup withMap(MapTriples map) {
  CodeMemorySetup s;
  s.map = std::move(map);
  return s;
}
CodeMemorySetup withBlocks(DWORD read, DWORD write) {
  CodeMemorySetup s;
  s.readBlock = read, s.writeBlock = write;
  return s;
}

// Read block 895 makes windows of 432 bytes (centred: 216 on each side).
const Case kCases[] = {
    {"a range of P + 1 bytes comes in one window", withMap({{0, 432, 4}, {433, 0xFFFF, 4}}),
     [](CodeMemoryBench& b) {
       // The range 0 to 432 is one byte longer than the window of 432. It has to arrive as a
       // single command of 433 bytes, not as a window and a second command for one left-over byte.
       b.read(0x10);
       EXPECT_EQ(Pieces(b.heard("mem_rd")), (Pairs{{0, 433}}));
     }},
    {"a range of P + 2 bytes places the window by the mode", withMap({{0, 433, 4}, {434, 0xFFFF, 4}}),
     [](CodeMemoryBench& b) {
       // Centring would start 216 bytes below 0x10, under the start of the range, so the window is
       // pushed up to 0 and still has its full 432 bytes.
       b.read(0x10);  // centred, near the start
       b.mem.SetWindowMode(WINDOW_FORWARD);
       // 0x1B0 is 432 and the range ends at 433, so a forward window from there would hold two
       // bytes. It is moved back to start at 434 - 432 = 2.
       b.parts.cache[0x1B0].m_bLoaded = 0;
       b.read(0x1B0);  // forward, near the end: the window ends with the range
       b.mem.SetWindowMode(WINDOW_BACKWARD);
       // The window before this one has loaded 0x100. Clearing its mark forces a command, without
       // which the backward placement would not show in the log.
       b.parts.cache[0x100].m_bLoaded = 0;
       b.read(0x100);  // backward, near the start: the window starts with it
       EXPECT_EQ(Pieces(b.heard("mem_rd")), (Pairs{{0, 432}, {2, 432}, {0, 432}}));
     }},
    {"the last byte of a mapped segment is read and ends the stream",
     {},
     [](CodeMemoryBench& b) {
       b.put(0xFFFF, {0x5A});
       CCodeByteCell cell;
       b.mem.Seek(CCodeAddress(0xFFFF)).ReadByte(cell);
       // The end has its own status because the address cannot show it: it stays at 0xFFFF and
       // does not step into the next segment. The byte read is valid all the same.
       EXPECT_EQ(b.mem.m_wStatus, TARGET_END);
       EXPECT_EQ(cell.m_nValue, 0x5A);
       CCodeAddress here;
       b.mem.GetAddress(here);
       EXPECT_EQ(here.GetLinear(), 0xFFFFu);
     }},
    {"the last byte outside the map is refused and ends the stream", withMap({{0, 0xFFFE, 4}}),
     [](CodeMemoryBench& b) {
       CCodeByteCell cell;
       b.mem.Seek(CCodeAddress(0xFFFF)).ReadByte(cell);
       // Both conditions hold here, outside the map and at the end, and one status reports both. A
       // loop that tests only for TARGET_END would miss this one.
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP_END);
       EXPECT_EQ(cell.m_dwAttribute, MAP_NA);
       EXPECT_TRUE(b.heard("mem_rd").empty());
     }},
    {"CROM and test areas are refused with their attribute, and the stream goes on",
     withMap({{0, 0xFF, MAP_CROM}, {0x100, 0x1FF, MAP_TEST}, {0x200, 0xFFFF, 4}}),
     [](CodeMemoryBench& b) {
       for (DWORD address : {0x10u, 0x110u}) {
         CCodeByteCell cell;
         b.mem.Seek(CCodeAddress(address)).ReadByte(cell);
         EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
         EXPECT_EQ(cell.m_dwAttribute, address < 0x100 ? MAP_CROM : MAP_TEST);
         CCodeAddress here;
         b.mem.GetAddress(here);
         // A refused byte still moves the address on by one, so a caller that reads in sequence
         // gets across the area instead of hanging at its first byte.
         EXPECT_EQ(here.GetLinear(), address + 1);
       }
       EXPECT_TRUE(b.heard("mem_rd").empty());
     }},
    {"a word at an odd address is the word of the even address below",
     {},
     [](CodeMemoryBench& b) {
       b.put(0x100, {0x34, 0x12});
       CMemWord word;
       b.mem.Seek(CCodeAddress(0x101)).ReadWord(word);
       EXPECT_EQ(word.m_wValue, 0x1234);
       CCodeAddress here;
       b.mem.GetAddress(here);
       // The address goes on from the even address that was used, 0x100 + 2, and not from the odd
       // one that was sought, which would give 0x103.
       EXPECT_EQ(here.GetLinear(), 0x102u);
     }},
    {"a word is written low byte first",
     {},
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x100)).WriteWord(CMemWord(0x1234, 4)).FlushChanges();
       // An explicit flush sends each pending byte as a command of its own, even where the
       // addresses follow one another.
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x100, 1}, {0x101, 1}}));
       EXPECT_EQ(b.at(0x100), 0x34);
       EXPECT_EQ(b.at(0x101), 0x12);
     }},
    {"a read after a write sends the pending byte first",
     {},
     [](CodeMemoryBench& b) {
       // The byte is only pending after WriteByte. If the read fetched its window before sending
       // it, the cache would fill with the old value.
       b.mem.Seek(CCodeAddress(0x200)).WriteByte(CCodeByteCell(0x55, 4));
       EXPECT_EQ(b.read(0x200), 0x55);
       std::vector<std::string> order;
       for (const FakeMemoryCommand& c : b.target().log) order.push_back(c.name);
       EXPECT_EQ(order, (std::vector<std::string>{"mem_wr", "mem_rd"}));
     }},
    {"the write of half the write block size sends one block", withBlocks(1920, 1920),
     [](CodeMemoryBench& b) {
       // Half of 1920 is 960. The first 959 bytes stay pending, and the 960th sends them all as
       // one block and empties the list with no call to FlushChanges.
       b.mem.Seek(CCodeAddress(0x1000));
       for (int i = 0; i < 959; ++i) b.mem.WriteByte(CCodeByteCell(static_cast<BYTE>(i), 4));
       EXPECT_TRUE(b.heard("mem_wr").empty());
       b.mem.WriteByte(CCodeByteCell(0xEE, 4));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x1000, 960}}));
       EXPECT_EQ(b.at(0x1000 + 959), 0xEE);
       EXPECT_TRUE(b.parts.changes.IsEmpty());
     }},
    {"a word write that steps over the threshold waits for the next flush", withBlocks(1920, 1920),
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x1000));
       for (int i = 0; i < 959; ++i) b.mem.WriteByte(CCodeByteCell(1, 4));
       // The word adds two bytes at once, so the count goes from 959 to 961 and never equals 960.
       // Nothing is sent until the explicit flush, which then takes one command for each of the
       // 961 bytes.
       b.mem.Seek(CCodeAddress(0x2000)).WriteWord(CMemWord(0x0202, 4));
       EXPECT_TRUE(b.heard("mem_wr").empty());
       EXPECT_EQ(b.parts.changes.GetCount(), 961);
       b.mem.FlushChanges();
       EXPECT_EQ(b.heard("mem_wr").size(), 961u);
     }},
    {"scattered pending bytes go out one command per run", withBlocks(895, 8),
     [](CodeMemoryBench& b) {
       // With a write block of 8 the threshold is 4, so the fourth byte sends the list. The
       // neighbours 0x10 and 0x11 share a command, and each gap starts a new one.
       for (DWORD address : {0x10u, 0x11u, 0x20u, 0x30u})
         b.mem.Seek(CCodeAddress(address)).WriteByte(CCodeByteCell(7, 4));
       EXPECT_EQ(Pieces(b.heard("mem_wr")), (Pairs{{0x10, 2}, {0x20, 1}, {0x30, 1}}));
     }},
    {"a changed map makes the next read fetch again",
     {},
     [](CodeMemoryBench& b) {
       b.put(0x10, {1});
       EXPECT_EQ(b.read(0x10), 1);
       // This changes the emulator's memory without the cache learning of it, so the value
       // returned tells whether a read was served from the cache or fetched.
       b.put(0x10, {2});
       EXPECT_EQ(b.read(0x10), 1) << "served from the cache";
       g_bCodeCacheStale = 1;
       EXPECT_EQ(b.read(0x10), 2);
       EXPECT_EQ(g_bCodeCacheStale, 0);
       EXPECT_EQ(b.heard("mem_rd").size(), 2u);
     }},
    {"the Mapping page's mark makes the next read fetch again and is cleared",
     {},
     [](CodeMemoryBench& b) {
       b.put(0x10, {1});
       EXPECT_EQ(b.read(0x10), 1);
       b.put(0x10, {2});
       CCodeMemoryAccess::s_bMapChanged = 1;
       EXPECT_EQ(b.read(0x10), 2);
       EXPECT_EQ(CCodeMemoryAccess::s_bMapChanged, 0);
       // The second read after the mark is what shows that it was cleared: had it stayed set, the
       // log would hold a third mem_rd.
       EXPECT_EQ(b.read(0x10), 2);
       EXPECT_EQ(b.heard("mem_rd").size(), 2u);
     }},
    {"while the target runs loaded bytes are served and others refused",
     {},
     [](CodeMemoryBench& b) {
       b.put(0x10, {9});
       b.read(0x10);
       b.app().m_bRunning = 1;
       // The mark is set while the target runs, yet the loaded byte is still served. Dropping the
       // cache now would leave nothing to show, since a byte that is not loaded is refused without
       // a command.
       g_bCodeCacheStale = 1;
       EXPECT_EQ(b.read(0x10), 9);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       b.read(0x4000);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       EXPECT_EQ(b.heard("mem_rd").size(), 1u);
       EXPECT_EQ(g_bCodeCacheStale, 1) << "invalidation waits for the stop";
       b.app().m_bRunning = 0;
     }},
    {"a failed flush keeps the pending list",
     {},
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x10)).WriteByte(CCodeByteCell(1, 4)).WriteByte(CCodeByteCell(2, 4));
       // The fault hits the first flush only. Both bytes must outlive it, because the second flush
       // has nothing but the list to send them from.
       b.ice.fail(kFakeMemWr, FakeFault::statusWord(0x6201));
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
       EXPECT_EQ(b.parts.changes.GetCount(), 2);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ICE_ERROR_6201)});
       b.mem.FlushChanges();
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_EQ(b.at(0x11), 2);
       EXPECT_TRUE(b.parts.changes.IsEmpty());
     }},
    {"a write the change list refuses reports it",
     [] {
       CodeMemorySetup s;
       // The map is left alone and only the code area ends at 0x7FFF, so it is the change list
       // that turns 0x9000 down.
       s.codeAreaEnd = 0x7FFF;
       return s;
     }(),
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x9000)).WriteByte(CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ADDRESS_OUT_OF_RANGE)});
     }},
    {"without the target a write reports that it was not carried out",
     [] {
       CodeMemorySetup s;
       s.debugMode = 1;
       return s;
     }(),
     [](CodeMemoryBench& b) {
       b.mem.Seek(CCodeAddress(0x10)).WriteByte(CCodeByteCell(1, 4)).FlushChanges();
       b.mem.Seek(CCodeAddress(0x10)).WriteByte(CCodeByteCell(1, 4));
       EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
       // The status belongs to the latest operation: the read sets it back to TARGET_OK after the
       // refused write, though no command went out for either.
       b.read(0x20);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_OK);
       EXPECT_TRUE(b.target().log.empty());
     }},
    {"a reply of no bytes ends the read",
     {},
     [](CodeMemoryBench& b) {
       // An empty reply makes no progress, so continuing after it would ask for the same bytes for
       // ever. One command and one message are expected.
       b.target().readLimit = 0;
       b.read(0x10);
       EXPECT_EQ(b.mem.m_wStatus, TARGET_COMM_FAILED);
       EXPECT_EQ(b.heard("mem_rd").size(), 1u);
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_COMM_CHECKSUM_ERROR)});
     }},
    {"a short reply is continued where it stopped",
     {},
     [](CodeMemoryBench& b) {
       b.target().readLimit = 300;
       b.put(0x10, {0x77});
       EXPECT_EQ(b.read(0x10), 0x77);
       // The first reply covers 0 to 299, and the second command asks for the rest, 432 - 300 =
       // 132 bytes from 300.
       EXPECT_EQ(Pieces(b.heard("mem_rd")), (Pairs{{0, 432}, {300, 132}}));
     }},
    {"a word's high byte beyond its window is fetched too", withMap({{0, 0x100, 4}, {0x101, 0xFFFF, 4}}),
     [](CodeMemoryBench& b) {
       // The map splits the word: 0x100 ends the first range and 0x101 starts the next. A window
       // stays within its range, so the high byte costs a second command.
       b.put(0x100, {0xCD, 0xAB});
       CMemWord word;
       b.mem.Seek(CCodeAddress(0x100)).ReadWord(word);
       EXPECT_EQ(word.m_wValue, 0xABCD);
       EXPECT_EQ(b.heard("mem_rd").size(), 2u);
     }},
    {"a block of another segment leaves the cache to the current one", withMap({{0, 0x1FFFF, 4}}),
     [](CodeMemoryBench& b) {
       b.put(0x10, {1, 2});
       b.put(0x10010, {0xA1, 0xA2});
       EXPECT_EQ(b.read(0x10), 1);
       CCodeByteCell cells[2];
       // Offset 0x10 exists in both segments. The block is fetched as exactly two bytes, and the
       // read of 0x11 afterwards must give 2 from the cache, not the 0xA2 of the other segment.
       b.mem.ReadBlock(CCodeAddress(0x10010), 2, cells, WINDOW_FORWARD, TRUE);
       EXPECT_EQ(cells[0].m_nValue, 0xA1);
       EXPECT_EQ(cells[1].m_nValue, 0xA2);
       EXPECT_EQ(b.read(0x11), 2);
       EXPECT_EQ(Pieces(b.heard("mem_rd")), (Pairs{{0, 432}, {0x10010, 2}}));
     }},
    {"a poke goes out at once and the address stays",
     {},
     [](CodeMemoryBench& b) {
       // Unlike WriteByte, a poke does not go through the change list and does not advance the
       // address.
       b.mem.Seek(CCodeAddress(0x40)).PokeByte(CCodeByteCell(0x99, 4));
       EXPECT_EQ(b.at(0x40), 0x99);
       EXPECT_TRUE(b.parts.changes.IsEmpty());
       CCodeAddress here;
       b.mem.GetAddress(here);
       EXPECT_EQ(here.GetLinear(), 0x40u);
     }},
};

}  // namespace

// Each row gets a bench of its own, so command counts start from nothing and no pending write
// carries over into the next row.
TEST(CodeMemory, EmulatorCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CodeMemoryBench b(c.setup);
    c.check(b);
  }
}

// Half the block is rounded down to a multiple of 16: 895 gives 447 and then 432, 1920 gives 960
// exactly, and 3961 gives 1980 and then 1968.
TEST(CodeMemory, WindowSizeIsHalfTheReadBlockInSixteens) {
  for (auto [block, window] : {std::pair{895u, 432u}, {1920u, 960u}, {3961u, 1968u}})
    EXPECT_EQ(CacheWindowSize(block), window);
}
