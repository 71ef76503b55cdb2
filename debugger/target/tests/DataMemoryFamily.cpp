/*
 * Runs one set of data memory, SFR and fill cases against either a simulator or an emulator,
 * whichever the caller's factory supplies. For each row the factory builds a fresh probe from the
 * row's setup, and the row's check drives the data and SFR access objects and then looks at their
 * status, the memory behind them and, on the emulator, the command log. Both objects work on one
 * cache table and on global stale marks, so several rows test what one object does to bytes the
 * other has loaded. The parts must put the cache and change list into the globals before creating
 * the access objects, and remove them only after those are gone.
 */
#include "DataMemoryFamily.h"

#include <gtest/gtest.h>

#include "resources/VexoStrings.h"
#include "target/CacheMarks.h"
#include "target/DeviceAreas.h"
#include "target/TargetConnection.h"

// Sets up the globals first and creates the access objects last, so that cache, change list, block
// size and limits are in place whatever the constructors read from them.
DataMemoryParts::DataMemoryParts(const DataMemorySetup& setup) : maps({}, setup.map, {}) {
  // Each entry starts with the attribute MAP_NA, so the value 0 in it cannot pass for a byte of
  // mapped memory.
  for (std::size_t i = 0; i < kCacheTableEntries; ++i) cache[i].m_Cell = CCodeByteCell(0, MAP_NA);
  g_pDataCacheTable = cache.get();
  g_pChangeDataMem = &changes;
  g_dwWriteBlockSize = setup.writeBlock;
  DclLimits.dataStart = 0;
  DclLimits.dataEnd = setup.dataAreaEnd;
  // The SFR limits are fixed, whatever map a row brings. Some rows map an SFR area elsewhere, such
  // as 0x8800 to 0x88FF, and these limits do not follow it.
  DclLimits.sfrStart = 0xF800;
  DclLimits.sfrEnd = 0xF8FF;
  data = std::make_unique<CDataMemoryAccess>();
  sfr = std::make_unique<CSfrMemoryAccess>();
}

// The reverse of the set-up: the access objects go while the cache and change list they can reach
// still exist, and only then are the global pointers cleared, so none is left dangling.
DataMemoryParts::~DataMemoryParts() {
  data.reset();
  sfr.reset();
  g_pDataCacheTable = nullptr;
  g_pChangeDataMem = nullptr;
}

namespace {

using Pairs = std::vector<std::pair<DWORD, DWORD>>;

// The second number of a pair depends on the command: a fill gives its last address, the others a
// byte count. A fill of 256 bytes from 0x8700 is therefore {0x8700, 0x87FF}.
Pairs pieces(const std::vector<FakeMemoryCommand>& commands) {
  Pairs out;
  for (const FakeMemoryCommand& c : commands) out.emplace_back(c.address, c.name == "memfl_strt" ? c.end : c.count);
  return out;
}

// Returns only the value. The status stays in the data object, where a caller must look to tell a
// refused byte from a real one.
BYTE readData(DataProbe& p, DWORD address) {
  CByteCell cell;
  p.data().Seek(CDataAddress(address)).ReadByte(cell);
  return cell.m_nValue;
}

CDataAddress here(CDataMemoryAccess& data) {
  CDataAddress address;
  data.GetAddress(address);
  return address;
}

// A row marked emulatorOnly relies on commands, faults or caching that the simulator does not
// have. Rows for both kinds ask the probe wherever the two differ.
struct Case {
  const char* name;
  bool emulatorOnly;
  DataMemorySetup setup;
  std::function<void(DataProbe&)> check;
};

// The map and the end of the device's data area are separate limits, and a row can make them
// disagree by passing a lower end.
DataMemorySetup ramAt(MapTriples map, DWORD dataAreaEnd = 0xFFFF) {
  DataMemorySetup s;
  s.map = std::move(map);
  s.dataAreaEnd = dataAreaEnd;
  return s;
}

const Case kDataCases[] = {
    {"refusals by attribute",
     false,
     {},
     [](DataProbe& p) {
       p.put(0xF810, {0x5A});
       CByteCell cell;
       p.data().Seek(CDataAddress(0xF810)).ReadByte(cell);
       // The same address is readable on the simulator but refused on the emulator, where the cell
       // still brings back the attribute that explains the refusal.
       if (p.isSimulator()) {
         EXPECT_EQ(p.data().m_wStatus, TARGET_OK);
         EXPECT_EQ(cell.m_nValue, 0x5A);
       } else {
         EXPECT_EQ(p.data().m_wStatus, TARGET_OUTSIDE_MAP);
         EXPECT_EQ(cell.m_dwAttribute, MAP_SFR);
       }
       p.data().Seek(CDataAddress(0x10)).WriteByte(CByteCell(1, 0));
       EXPECT_EQ(p.data().m_wStatus, TARGET_ERROR);
       EXPECT_EQ(here(p.data()).GetLinear(), 0x11u) << "the ROM window is refused and the stream goes on";
       p.data().Seek(CDataAddress(0xFA10)).ReadByte(cell);
       EXPECT_EQ(p.data().m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(cell.m_dwAttribute, MAP_NA);
     }},
    {"the last byte of the segment", false, ramAt({{0, 0xFFFF, MAP_USER_DATA}}),
     [](DataProbe& p) {
       p.put(0xFFFF, {0x77});
       CByteCell cell;
       p.data().Seek(CDataAddress(0xFFFF)).ReadByte(cell);
       EXPECT_EQ(p.data().m_wStatus, TARGET_END);
       EXPECT_EQ(cell.m_nValue, 0x77);
       EXPECT_EQ(here(p.data()).GetLinear(), 0xFFFFu);
     }},
    {"the last byte outside the map", false, ramAt({{0, 0xFFFE, MAP_USER_DATA}}),
     [](DataProbe& p) {
       CByteCell cell;
       p.data().Seek(CDataAddress(0xFFFF)).ReadByte(cell);
       EXPECT_EQ(p.data().m_wStatus, TARGET_OUTSIDE_MAP_END);
     }},
    {"the first read after a break invalidates all but the SFR bytes",
     true,
     {},
     [](DataProbe& p) {
       p.put(0x8010, {1});
       p.put(0xF810, {1});
       CByteCell sfrByte;
       readData(p, 0x8010);
       // PeekByte is used because ReadByte refuses SFR addresses on the emulator. It puts the SFR
       // byte into the cache, so that the mark set below has something it must leave alone.
       p.data().Seek(CDataAddress(0xF810)).PeekByte(sfrByte);
       p.put(0x8010, {2});
       p.put(0xF810, {2});
       g_bDataCacheStale = 1;
       EXPECT_EQ(readData(p, 0x8010), 2);
       p.data().Seek(CDataAddress(0xF810)).PeekByte(sfrByte);
       EXPECT_EQ(sfrByte.m_nValue, 1) << "the SFR bytes are the SFR object's to invalidate";
       EXPECT_EQ(g_bDataCacheStale, 0);
     }},
    {"447 writes with block 895 send one block",
     true,
     {},
     [](DataProbe& p) {
       p.data().Seek(CDataAddress(0x8100));
       // Half of 895 is 447, rounded down. The 446 bytes written here stay pending, and the next
       // one sends the whole block, ending at 0x8100 + 446.
       for (int i = 0; i < 446; ++i) p.data().WriteByte(CByteCell(static_cast<BYTE>(i), 0));
       EXPECT_TRUE(p.heard("mem_wr").empty());
       p.data().WriteByte(CByteCell(0xEE, 0));
       EXPECT_EQ(pieces(p.heard("mem_wr")), (Pairs{{0x8100, 447}}));
       EXPECT_EQ(p.at(0x8100 + 446), 0xEE);
     }},
    {"a read after a write sends the pending byte first",
     true,
     {},
     [](DataProbe& p) {
       p.data().Seek(CDataAddress(0x8020)).WriteByte(CByteCell(0x42, 0));
       EXPECT_EQ(readData(p, 0x8020), 0x42);
       EXPECT_EQ(p.heard("mem_wr").size(), 1u);
     }},
    {"a load starting in CROM writes nothing", false,
     ramAt({{0x8000, 0x80FF, MAP_CROM}, {0x8100, 0xF7FF, MAP_USER_DATA}, {0xF800, 0xF8FF, MAP_SFR}}),
     [](DataProbe& p) {
       p.put(0x8010, {9});
       std::vector<CByteCell> cells(4, CByteCell(1, 0));
       p.data().LoadBlock(CDataAddress(0x8010), 4, cells.data());
       // The start address decides: CROM refuses the load as a whole, with one message, and the
       // byte already there keeps its value.
       EXPECT_EQ(p.data().m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(p.at(0x8010), 9);
       EXPECT_EQ(p.boxTexts(), std::vector<std::string>{p.text(IDS_LOAD_INVALID_REGION)});
     }},
    {"a load from RAM into the SFR area writes the RAM part",
     false,
     {},
     [](DataProbe& p) {
       p.put(0xF800, {9});
       std::vector<CByteCell> cells(0x20, CByteCell(3, 0));
       // The 0x20 bytes would run to 0xF80F. The first 16, up to 0xF7FF, are RAM and are written,
       // and the load then stops at the SFR area and reports it.
       p.data().LoadBlock(CDataAddress(0xF7F0), 0x20, cells.data());
       EXPECT_EQ(p.data().m_wStatus, TARGET_OUTSIDE_MAP);
       EXPECT_EQ(p.at(0xF7FF), 3);
       EXPECT_EQ(p.at(0xF800), 9);
       EXPECT_EQ(p.boxTexts(), std::vector<std::string>{p.text(IDS_LOAD_INVALID_REGION)});
     }},
    {"a block read stays in its range and leaves the window forward",
     false,
     {},
     [](DataProbe& p) {
       p.put(0xF7FE, {4, 5});
       CByteCell cells[4];
       // Only two of the four bytes lie in the range, which ends at 0xF7FF. The window is moved
       // back to end there too, so it starts 431 bytes lower, at 0xF650.
       p.data().ReadBlock(CDataAddress(0xF7FE), 4, cells);
       EXPECT_EQ(cells[1].m_nValue, 5);
       EXPECT_EQ(p.data().GetWindowMode(), WINDOW_FORWARD);
       if (!p.isSimulator()) {
         EXPECT_EQ(pieces(p.heard("mem_rd")), (Pairs{{0xF7FF - 431, 432}}));
       }
       // A block that starts in the SFR area is an error, whereas one that only runs up to it is
       // cut short.
       p.data().ReadBlock(CDataAddress(0xF810), 4, cells);
       EXPECT_EQ(p.data().m_wStatus, TARGET_ERROR);
     }},
    {"a fetch while the target runs",
     true,
     {},
     [](DataProbe& p) {
       p.app().m_bRunning = 1;
       readData(p, 0x10);
       // Nothing is loaded yet, so the byte would have to be fetched, and that is refused without
       // a command while the target runs.
       EXPECT_EQ(p.data().m_wStatus, TARGET_COMM_FAILED);
       EXPECT_TRUE(p.heard("mem_rd").empty());
       p.app().m_bRunning = 0;
     }},
};

const Case kSfrCases[] = {
    {"a Seek outside the SFR area keeps the SFR address",
     false,
     {},
     [](DataProbe& p) {
       // The second Seek is refused and must leave the first address in place, so that a later
       // read still goes to the SFR area.
       p.sfr().Seek(CDataAddress(0xF820)).Seek(CDataAddress(0x100));
       EXPECT_EQ(p.sfr().m_wStatus, TARGET_ERROR);
       CDataAddress address;
       p.sfr().GetAddress(address);
       EXPECT_EQ(address.GetLinear(), 0xF820u);
     }},
    {"a word whose bytes are loaded sends nothing",
     true,
     {},
     [](DataProbe& p) {
       p.put(0xF810, {0x34, 0x12});
       CByteCell cell;
       CMemWord word;
       p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
       // The count is taken after the first read, which also loaded the neighbouring byte. The
       // word then finds both its bytes in the cache, and the count must not change.
       const std::size_t reads = p.heard("mem_rd").size();
       p.sfr().Seek(CDataAddress(0xF810)).ReadWord(word);
       EXPECT_EQ(word.m_wValue, 0x1234);
       EXPECT_EQ(p.heard("mem_rd").size(), reads);
     }},
    {"a word at the end of the SFR range takes its high byte from beyond it",
     false,
     {},
     [](DataProbe& p) {
       // 0xF8FF is the last SFR byte, so the high byte comes from 0xF900, outside the area: 0xAB
       // above 0xCD gives 0xABCD.
       p.put(0xF8FF, {0xCD, 0xAB});
       CMemWord word;
       p.sfr().Seek(CDataAddress(0xF8FF)).ReadWord(word);
       EXPECT_EQ(word.m_wValue, 0xABCD);
     }},
    {"a register write makes the next read fetch again",
     true,
     {},
     [](DataProbe& p) {
       CByteCell cell;
       p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
       p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
       EXPECT_EQ(p.heard("mem_rd").size(), 1u);
       // Two reads so far have cost one command. The mark makes the third fetch again, and that
       // fetch clears it.
       g_bRegistersModified = 1;
       p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
       EXPECT_EQ(p.heard("mem_rd").size(), 2u);
       EXPECT_EQ(g_bRegistersModified, 0);
     }},
    {"a write marks the SFR bytes and the register image",
     false,
     {},
     [](DataProbe& p) {
       p.sfr().Seek(CDataAddress(0xF820)).WriteWord(CMemWord(0xBEEF, 0));
       EXPECT_EQ(p.sfr().m_wStatus, TARGET_OK);
       // The bytes are in memory without a flush, low byte first: an SFR write goes out directly
       // and does not wait in a change list.
       EXPECT_EQ(p.at(0xF820), 0xEF);
       EXPECT_EQ(p.at(0xF821), 0xBE);
       EXPECT_EQ(g_bRegisterImageStale, 1);
       CDataAddress address;
       p.sfr().GetAddress(address);
       EXPECT_EQ(address.GetLinear(), 0xF822u);
     }},
    {"a failed write leaves the cache and the mark",
     true,
     {},
     [](DataProbe& p) {
       CByteCell cell;
       p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
       g_bRegistersModified = 1;
       p.failNext(kFakeMemWr, 0x6201);
       p.sfr().Seek(CDataAddress(0xF810)).WriteByte(CByteCell(1, 0));
       EXPECT_EQ(p.sfr().m_wStatus, TARGET_ERROR);
       // Cache and mark change only when a write succeeds. Here the mark keeps its value, and the
       // neighbour loaded by the earlier read is still loaded.
       EXPECT_EQ(g_bRegistersModified, 1);
       EXPECT_EQ(p.parts->cache[0xF811].m_bLoaded, 1);
     }},
    {"the segment's last bytes end the stream", false, ramAt({{0, 0xFEFF, MAP_USER_DATA}, {0xFF00, 0xFFFF, MAP_SFR}}),
     [](DataProbe& p) {
       CByteCell cell;
       CMemWord word;
       p.sfr().Seek(CDataAddress(0xFFFF)).ReadByte(cell);
       EXPECT_EQ(p.sfr().m_wStatus, TARGET_END);
       // A word at 0xFFFE uses up the last two bytes, so it ends the stream just as the single
       // byte at 0xFFFF does.
       p.sfr().Seek(CDataAddress(0xFFFE)).ReadWord(word);
       EXPECT_EQ(p.sfr().m_wStatus, TARGET_END);
     }},
    {"a word at 0xFFFF takes offset 0 of the next segment", true,
     ramAt({{0, 0xFEFF, MAP_USER_DATA}, {0xFF00, 0xFFFF, MAP_SFR}, {0x10000, 0x1FFFF, MAP_USER_DATA}}),
     [](DataProbe& p) {
       p.put(0xFFFF, {0x22});
       p.put(0x10000, {0x11});
       CMemWord word;
       // The low byte 0x22 comes from 0xFFFF and the high byte 0x11 from 0x10000, giving 0x1122.
       // The offset does not wrap round to the start of the same segment.
       p.sfr().Seek(CDataAddress(0xFFFF)).ReadWord(word);
       EXPECT_EQ(word.m_wValue, 0x1122);
       EXPECT_EQ(p.sfr().m_wStatus, TARGET_END);
     }},
    {"a Refresh while running reads the value of that moment",
     true,
     {},
     [](DataProbe& p) {
       p.put(0xF810, {1});
       CByteCell cell;
       p.sfr().Seek(CDataAddress(0xF810)).PeekByte(cell);
       p.app().m_bRunning = 1;
       p.put(0xF810, {2});
       // No Seek is needed, as PeekByte leaves the address where it was. The cached 1 is returned
       // although the memory holds 2 by now, and only the refresh fetches it.
       p.sfr().PeekByte(cell);
       EXPECT_EQ(cell.m_nValue, 1);
       ApplySfrMemManipulator(p.sfr(), SfrMemRefresh).PeekByte(cell);
       EXPECT_EQ(cell.m_nValue, 2);
       p.app().m_bRunning = 0;
     }},
    {"an SFR write invalidates the SFR bytes the data object holds",
     true,
     {},
     [](DataProbe& p) {
       p.put(0xF830, {1});
       CByteCell cell;
       p.data().Seek(CDataAddress(0xF830)).PeekByte(cell);
       p.put(0xF830, {5});
       // The write goes to 0xF840, not to the byte being watched. It still drops 0xF830, because
       // writing one register can change others.
       p.sfr().Seek(CDataAddress(0xF840)).WriteByte(CByteCell(0, 0));
       p.data().Seek(CDataAddress(0xF830)).PeekByte(cell);
       EXPECT_EQ(cell.m_nValue, 5);
     }},
};

const Case kFillCases[] = {
    {"a fill over RAM, SFR area and RAM fills two parts", false,
     ramAt({{0x8000, 0x87FF, MAP_USER_DATA}, {0x8800, 0x88FF, MAP_SFR}, {0x8900, 0xEFFF, MAP_USER_DATA}}),
     [](DataProbe& p) {
       p.put(0x8850, {9});
       // The fill runs from 0x8700 to 0x89FF and is cut at the SFR area: 0x8700 to 0x87FF, then
       // 0x8900 to 0x89FF. Skipping the middle is no error, so the status is TARGET_OK.
       p.data().Seek(CDataAddress(0x8700)).Fill(CByteCell(0xAA, 0), 0x300);
       EXPECT_EQ(p.data().m_wStatus, TARGET_OK);
       EXPECT_EQ(p.at(0x8700), 0xAA);
       EXPECT_EQ(p.at(0x89FF), 0xAA);
       EXPECT_EQ(p.at(0x8850), 9);
       if (!p.isSimulator()) {
         EXPECT_EQ(pieces(p.heard("memfl_strt")), (Pairs{{0x8700, 0x87FF}, {0x8900, 0x89FF}}));
       }
     }},
    {"a map range outside the device's data area stops the fill", false,
     ramAt({{0x8000, 0xBFFF, MAP_USER_DATA}, {0xC000, 0xFFFF, MAP_USER_DATA}}, 0xBFFF),
     [](DataProbe& p) {
       p.put(0x8010, {0x44});
       // The four bytes lie in a valid range. What stops the fill is the other map range, which
       // starts at 0xC000, above the data area's end at 0xBFFF, and nothing is written.
       p.data().Seek(CDataAddress(0x8010)).Fill(CByteCell(1, 0), 4);
       EXPECT_EQ(p.data().m_wStatus, TARGET_ERROR);
       EXPECT_EQ(p.at(0x8010), 0x44);
     }},
    {"copies from and into the SFR area",
     false,
     {},
     [](DataProbe& p) {
       p.put(0xF810, {7, 8});
       p.put(0xF820, {0x66});
       // The SFR area may be the source of a copy but not its destination. The second copy, in the
       // other direction, is refused before its first byte.
       p.data().Copy(CDataAddress(0xF810), CDataAddress(0x8200), 2);
       EXPECT_EQ(p.data().m_wStatus, TARGET_OK);
       EXPECT_EQ(p.at(0x8201), 8);
       p.data().Copy(CDataAddress(0x8200), CDataAddress(0xF820), 2);
       EXPECT_EQ(p.data().m_wStatus, TARGET_ERROR) << "nothing may be copied there";
       EXPECT_EQ(p.at(0xF820), 0x66);
     }},
    {"an overlapping copy gives the source's old bytes",
     false,
     {},
     [](DataProbe& p) {
       p.put(0x8300, {0, 1, 2, 3, 4, 5, 6, 7});
       // Source and destination overlap by four bytes. Copying upwards one byte at a time would
       // reread what it had just written and give 0 1 0 1 0 1 instead of 0 to 5.
       p.data().Copy(CDataAddress(0x8300), CDataAddress(0x8302), 6);
       for (DWORD i = 0; i < 6; ++i) EXPECT_EQ(p.at(0x8302 + i), i) << i;
     }},
    {"a range fill ending at the segment's end reports it", false, ramAt({{0, 0xFFFF, MAP_USER_DATA}}),
     [](DataProbe& p) {
       // The last address is included in the fill. As it is also the segment's last byte, the
       // status is TARGET_END, which here means success.
       p.data().FillRange(CDataAddress(0xFFF0), CDataAddress(0xFFFF), CByteCell(3, 0));
       EXPECT_EQ(p.data().m_wStatus, TARGET_END);
       EXPECT_EQ(p.at(0xFFFF), 3);
       ApplyDataMemManipulator(p.data(), DataMemClear);
       EXPECT_EQ(p.at(0xFFFF), 0) << "clear reaches the last byte";
     }},
    {"a search past a false first byte",
     false,
     {},
     [](DataProbe& p) {
       p.put(0x8040, {'A', 'X'});
       // The first A, at 0x8040, is followed by X. The search must go on after such a half match
       // and stop at 0x8050, leaving the address on the first byte found.
       p.put(0x8050, {'A', 'B'});
       const CByteCell ab[2] = {CByteCell('A', 0), CByteCell('B', 0)};
       p.data().Seek(CDataAddress(0x8000)).Search(ab, 2, 1);
       EXPECT_EQ(p.data().m_wStatus, TARGET_OK);
       EXPECT_EQ(here(p.data()).GetLinear(), 0x8050u);
     }},
    {"the FPGA block",
     false,
     {},
     [](DataProbe& p) {
       const CByteCell cells[3] = {CByteCell(1, 0), CByteCell(2, 0), CByteCell(3, 0)};
       p.put(0x8040, {0x99});
       // The address is the same as that of the data byte set above, which must keep its value. On
       // the emulator only the kind of the mem_wr command tells the two memories apart.
       p.data().WriteFpgaBlock(CDataAddress(0x8040), 3, const_cast<CByteCell*>(cells));
       EXPECT_EQ(p.data().m_wStatus, TARGET_OK);
       EXPECT_EQ(p.at(0x8040), 0x99) << "not data memory";
       if (!p.isSimulator()) {
         const std::vector<FakeMemoryCommand> writes = p.heard("mem_wr");
         ASSERT_EQ(writes.size(), 1u);
         EXPECT_EQ(writes[0].kind, 0x3025);
       }
     }},
};

// The probe is built before the row can be skipped, because only the probe knows whether it is a
// simulator. A factory must therefore cope with the setups of emulator-only rows as well.
void runTable(const DataProbeFactory& factory, const char* table, std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(table) + ": " + c.name);
    std::unique_ptr<DataProbe> probe = factory(c.setup);
    if (c.emulatorOnly && probe->isSimulator()) continue;
    c.check(*probe);
  }
}

}  // namespace

// The table name goes into the trace in front of the row's name, so a failure tells which of the
// three tables it came from.
void RunDataMemoryCases(const DataProbeFactory& factory) {
  runTable(factory, "data", kDataCases);
  runTable(factory, "sfr", kSfrCases);
  runTable(factory, "fill", kFillCases);
}
