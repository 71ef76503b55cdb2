// The memory maps: editing by range on small maps, the lookups, and the exchange with the
// scripted emulator.
#include <gtest/gtest.h>

#include "FakeIceTargetLists.h"
#include "MapFixtures.h"
#include "TargetBench.h"
#include "target/DeviceAreas.h"

namespace {

void setDeviceAreas() {
  DclLimits.codeStart = 0x0000;
  DclLimits.codeEnd = 0x7FFF;
  DclLimits.dataStart = 0x8000;
  DclLimits.dataEnd = 0xFFFF;
  g_GeneralAreaStart = CGeneralAddress(0x10000);
  g_GeneralAreaEnd = CGeneralAddress(0x3FFFF);
}

// Sorted, without gaps or overlaps, and no two neighbours of one attribute.
void expectInvariants(const MapTriples& map) {
  for (std::size_t i = 1; i < map.size(); ++i) {
    EXPECT_EQ(map[i].first, map[i - 1].last + 1) << "node " << i << " does not follow its predecessor";
    EXPECT_NE(map[i].attribute, map[i - 1].attribute) << "nodes " << i - 1 << " and " << i << " were not merged";
  }
  for (const MapTriple& t : map) EXPECT_LE(t.first, t.last);
}

}  // namespace

TEST(MemoryMap, SetRangeKeepsTheMapSortedContiguousAndMerged) {
  const MapTriples three = {{0, 0xFF, 2}, {0x100, 0x1FF, 4}, {0x200, 0x2FF, 8}};
  const MapTriples four = {{0, 0xFF, 2}, {0x100, 0x1FF, 4}, {0x200, 0x2FF, 8}, {0x300, 0x3FF, 16}};
  const MapTriples one = {{0, 0xFFF, 2}};
  const MapTriples twoSegments = {{0, 0x1FFFF, 2}};
  struct Case {
    const char* name;
    MapTriples before;
    MapTriple range;
    MapTriples after;
  } cases[] = {
      {"an empty map takes the range", {}, {0x100, 0x1FF, 4}, {{0x100, 0x1FF, 4}}},
      {"an equal range changes only the attribute", three, {0x100, 0x1FF, 16}, {{0, 0xFF, 2}, {0x100, 0x1FF, 16}, {0x200, 0x2FF, 8}}},
      {"an equal range joins an equal neighbour", three, {0x100, 0x1FF, 8}, {{0, 0xFF, 2}, {0x100, 0x2FF, 8}}},
      {"an inner range makes three nodes", one, {0x100, 0x1FF, 4}, {{0, 0xFF, 2}, {0x100, 0x1FF, 4}, {0x200, 0xFFF, 2}}},
      {"an inner range of the same attribute stays one node", one, {0x100, 0x1FF, 2}, one},
      {"a range at the node's start", one, {0, 0xFF, 4}, {{0, 0xFF, 4}, {0x100, 0xFFF, 2}}},
      {"a range at the node's end", one, {0xF00, 0xFFF, 4}, {{0, 0xEFF, 2}, {0xF00, 0xFFF, 4}}},
      {"a range over several nodes", four, {0x80, 0x37F, 32}, {{0, 0x7F, 2}, {0x80, 0x37F, 32}, {0x380, 0x3FF, 16}}},
      {"a range over whole nodes joins the first", four, {0x100, 0x2FF, 2}, {{0, 0x2FF, 2}, {0x300, 0x3FF, 16}}},
      {"a range just after the end is appended", one, {0x1000, 0x1FFF, 4}, {{0, 0xFFF, 2}, {0x1000, 0x1FFF, 4}}},
      {"a range two after the end changes nothing", one, {0x1001, 0x1FFF, 4}, one},
      {"a range just before the head is added there", {{0x100, 0x1FF, 2}}, {0, 0xFF, 4}, {{0, 0xFF, 4}, {0x100, 0x1FF, 2}}},
      {"a range two before the head changes nothing", {{0x100, 0x1FF, 2}}, {0, 0xFE, 4}, {{0x100, 0x1FF, 2}}},
      {"a covering range replaces the map", three, {0, 0xFFFF, 64}, {{0, 0xFFFF, 64}}},
      {"a range from a node past the end", three, {0x180, 0x3FF, 32}, {{0, 0xFF, 2}, {0x100, 0x17F, 4}, {0x180, 0x3FF, 32}}},
      {"a range from a node's start past the end", three, {0x100, 0x3FF, 32}, {{0, 0xFF, 2}, {0x100, 0x3FF, 32}}},
      {"a range from before the head into a node", {{0x100, 0x1FF, 2}, {0x200, 0x2FF, 4}}, {0, 0x27F, 8},
       {{0, 0x27F, 8}, {0x280, 0x2FF, 4}}},
      {"a range from before the head to a node's end", {{0x100, 0x1FF, 2}, {0x200, 0x2FF, 4}}, {0, 0x1FF, 8},
       {{0, 0x1FF, 8}, {0x200, 0x2FF, 4}}},
      {"address 0 alone", one, {0, 0, 4}, {{0, 0, 4}, {1, 0xFFF, 2}}},
      {"a start after offset 0 steps back into segment 0", twoSegments, {0x10000, 0x107FF, 4},
       {{0, 0xFFFF, 2}, {0x10000, 0x107FF, 4}, {0x10800, 0x1FFFF, 2}}},
      {"an end at offset 0xFFFF steps into segment 1", twoSegments, {0x8000, 0xFFFF, 4},
       {{0, 0x7FFF, 2}, {0x8000, 0xFFFF, 4}, {0x10000, 0x1FFFF, 2}}},
      {"the last address of the space", {{0xFF0000, 0xFFFFFF, 2}}, {0xFFFFFF, 0xFFFFFF, 4},
       {{0xFF0000, 0xFFFFFE, 2}, {0xFFFFFF, 0xFFFFFF, 4}}},
      {"the last segment appended", {{0, 0xFEFFFF, 2}}, {0xFF0000, 0xFFFFFF, 4}, {{0, 0xFEFFFF, 2}, {0xFF0000, 0xFFFFFF, 4}}},
      {"a start above the end changes nothing", one, {0x200, 0x100, 4}, one},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGeneralMemMapCollection map;
    FillMap(map, c.before);
    map.SetRange(GENERALRANGE(CGeneralAddress(c.range.first), CGeneralAddress(c.range.last), c.range.attribute));
    EXPECT_EQ(TriplesOf(map), c.after);
    expectInvariants(TriplesOf(map));
  }
}

TEST(MemoryMap, MergesJoinEqualNeighboursAndTheAdjacentTestKeepsGaps) {
  const MapTriples collected = {{0, 0xFF, 2}, {0x100, 0x1FF, 2}, {0x300, 0x3FF, 2}, {0x400, 0x4FF, 4}};
  CGeneralMemMapCollection map;
  FillMap(map, collected);
  map.MergeAdjacentEqual();
  EXPECT_EQ(TriplesOf(map), (MapTriples{{0, 0x1FF, 2}, {0x300, 0x3FF, 2}, {0x400, 0x4FF, 4}}));
  FillMap(map, collected);
  map.MergeEqualNeighbours();
  EXPECT_EQ(TriplesOf(map), (MapTriples{{0, 0x3FF, 2}, {0x400, 0x4FF, 4}}));
  CGeneralMemMapCollection empty;
  empty.MergeAdjacentEqual();
  EXPECT_TRUE(empty.IsEmpty());
}

// The lookups walk in list order: the first range that holds the address answers, with
// both ends inclusive; no range leaves the outputs as they were.
TEST(MemoryMap, LookupsFindTheFirstRangeThatHoldsTheAddress) {
  ScopedMaps maps({{0, 0xFFF, 4}, {0x800, 0x1FFF, 2}}, {{0, 0xEFFF, 16}, {0xF000, 0xFFFF, 0x1000}},
                  {{0x10000, 0xFFFFFF, 8}});
  struct Case {
    DWORD linear;
    BOOL found;
    DWORD attribute;
  } code[] = {{0, TRUE, 4}, {0xFFF, TRUE, 4}, {0x900, TRUE, 4}, {0x1000, TRUE, 2}, {0x1FFF, TRUE, 2}, {0x2000, FALSE, 0xAA}};
  for (const Case& c : code) {
    DWORD attribute = 0xAA;
    CODERANGE range(CCodeAddress(0x55), CCodeAddress(0x55), 0xAA);
    EXPECT_EQ(CTargetCommand::FindCodeMapRange(CCodeAddress(c.linear), &attribute, &range), c.found) << c.linear;
    EXPECT_EQ(attribute, c.attribute) << c.linear;
    EXPECT_EQ(range.attribute, c.attribute) << c.linear;
  }
  DWORD attribute = 0;
  CDataMemMapNode dataRange;
  ASSERT_TRUE(CTargetCommand::FindDataMapRange(CDataAddress(0xF000), &attribute, &dataRange));
  EXPECT_EQ(dataRange.start.GetLinear(), 0xF000u);
  EXPECT_EQ(dataRange.end.GetLinear(), 0xFFFFu);
  GENERALRANGE generalRange;
  EXPECT_TRUE(CTargetCommand::FindGeneralMapRange(CGeneralAddress(0xFFFFFF), &attribute, &generalRange));
  EXPECT_FALSE(CTargetCommand::FindGeneralMapRange(CGeneralAddress(0xFFFF), &attribute, &generalRange));
}

TEST(MemoryMap, LookupsWithoutMapsFindNothing) {
  DWORD attribute = 7;
  CODERANGE range;
  EXPECT_FALSE(CTargetCommand::FindCodeMapRange(CCodeAddress(0), &attribute, &range));
  EXPECT_EQ(attribute, 7u);
}

TEST(MemoryMap, AttributeCodes) {
  for (unsigned code = 0; code < 14; ++code) {
    EXPECT_EQ(MapAttributeFromCode(code), DWORD{1} << code);
    EXPECT_EQ(MapAttributeCode(DWORD{1} << code), code);
  }
  for (unsigned code : {14u, 15u, 255u}) EXPECT_EQ(MapAttributeFromCode(code), MAP_NA);
  for (DWORD attribute : {0u, 6u, 0x4000u}) EXPECT_EQ(MapAttributeCode(attribute), 0u);
}

TEST(MemoryMap, CompareAddressNotLess) {
  EXPECT_TRUE(CompareAddressNotLess(CGeneralAddress(0x10000), CGeneralAddress(0xFFFF)));
  EXPECT_TRUE(CompareAddressNotLess(CCodeAddress(0x1234), CCodeAddress(0x1234)));
  EXPECT_FALSE(CompareAddressNotLess(CDataAddress(0x1233), CDataAddress(0x1234)));
}

// The three maps from the scripted emulator: as it holds them, attribute codes of 14 and
// more as N/A, none as the device definition's area, too many refused.
TEST(MemoryMap, ReadFromTheEmulator) {
  struct Case {
    const char* name;
    std::vector<FakeMapRange> reply;
    int extra;  // ranges beyond the read's capacity
    WORD status;
    MapTriples code, data, general;
  } cases[] = {
      {"as held", {{0, 0x3FFF, 2}, {0x4000, 0x7FFF, 14}, {0x8000, 0xFFFF, 255}}, 0, TARGET_OK,
       {{0, 0x3FFF, 4}, {0x4000, 0x7FFF, 1}, {0x8000, 0xFFFF, 1}}, {{0, 0x3FFF, 4}, {0x4000, 0x7FFF, 1}, {0x8000, 0xFFFF, 1}},
       {{0, 0x3FFF, 4}, {0x4000, 0x7FFF, 1}, {0x8000, 0xFFFF, 1}}},
      {"none", {}, 0, TARGET_OK, {{0, 0x7FFF, 1}}, {{0x8000, 0xFFFF, 1}}, {{0x10000, 0x3FFFF, 1}}},
      {"one more than the read holds", {}, 1, TARGET_COMM_FAILED, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TargetBench b(7);
    b.useEmulator(7);
    setDeviceAreas();
    FakeTargetListModel& m = b.ice.model<FakeTargetListModel>();
    const std::size_t capacity[] = {16, 256, 512};
    for (int space = 0; space < 3; ++space) {
      m.maps[space] = c.reply;
      m.maps[space].resize(c.extra ? capacity[space] + c.extra : c.reply.size());
    }
    CCodeMemMapCollection code;
    CDataMemMapCollection data;
    CGeneralMemMapCollection general;
    FillMap(code, {{0, 1, 2}});  // what a read replaces
    code.ReadFromTarget();
    data.ReadFromTarget();
    general.ReadFromTarget();
    EXPECT_EQ(code.m_Command.m_wStatus, c.status);
    EXPECT_EQ(data.m_Command.m_wStatus, c.status);
    EXPECT_EQ(general.m_Command.m_wStatus, c.status);
    EXPECT_EQ(TriplesOf(code), c.code);
    EXPECT_EQ(TriplesOf(data), c.data);
    EXPECT_EQ(TriplesOf(general), c.general);
  }
}

TEST(MemoryMap, WrittenToTheEmulatorAndFailures) {
  TargetBench b(7);
  b.useEmulator(7);
  CGeneralMemMapCollection general;
  FillMap(general, {{0x10000, 0x1FFFF, 4}, {0x20000, 0xFFFFFF, 0x2000}});
  general.WriteToTarget();
  EXPECT_TRUE(general.m_Command.IsOk());
  EXPECT_EQ(b.ice.model<FakeTargetListModel>().maps[kFakeGeneralMap],
            (std::vector<FakeMapRange>{{0x10000, 0x1FFFF, 2}, {0x20000, 0xFFFFFF, 13}}));
  general.ReadFromTarget();
  EXPECT_EQ(TriplesOf(general), (MapTriples{{0x10000, 0x1FFFF, 4}, {0x20000, 0xFFFFFF, 0x2000}}));

  b.ice.fail(kFakeGiomapWr, FakeFault::statusWord(0x6001));
  general.WriteToTarget();
  EXPECT_EQ(general.m_Command.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(general.GetCount(), 2) << "a failed write leaves the list";
  b.ice.fail(kFakeGiomapRd, FakeFault::of(FakeFault::ErrorReply));
  general.ReadFromTarget();
  EXPECT_EQ(general.m_Command.m_wStatus, TARGET_COMM_FAILED);
  EXPECT_TRUE(general.IsEmpty()) << "a failed read leaves the list empty";
}
