// The memory maps and the breakpoints on the simulator: what is written comes back, and
// the code under a breakpoint is the simulator's own again after the clear.
#include <gtest/gtest.h>

#include <utility>

#include "MapFixtures.h"
#include "SimTarget.h"

namespace {

// A simulator that reports one code range more than a read holds.
int32_t GetMappingMIOTooMany(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  // Sixteen entries are filled although 17 are reported, so the caller's arrays are not overrun.
  for (int i = 0; i < 16; ++i) first[i] = last[i] = attribute[i] = 0;
  *count = 17;
  // The call itself succeeds, which leaves the count as the only ground for the failure status
  // below.
  return 0;
}

// The two 16-bit words at the address, low byte first: bytes 34 12 78 56 give {0x1234, 0x5678}.
std::pair<uint16_t, uint16_t> codeWords(CNqBaseApp::SimEntryPoints& sim, uint32_t address) {
  uint8_t bytes[4] = {};
  EXPECT_EQ(sim.ReadCodeMemory(address, 4, bytes), 0);
  return {static_cast<uint16_t>(bytes[0] | bytes[1] << 8), static_cast<uint16_t>(bytes[2] | bytes[3] << 8)};
}

}  // namespace

TEST(SimLists, MapsWrittenComeBack) {
  SimTarget b;
  const MapTriples code = {{0, 0x3FFF, 4}, {0x4000, 0x7FFF, 2}};
  const MapTriples data = {{0, 0xEFFF, 16}, {0xF000, 0xFFFF, 0x1000}};
  const MapTriples general = {{0x10000, 0x1FFFF, 8}};
  CCodeMemMapCollection codeMap;
  CDataMemMapCollection dataMap;
  CGeneralMemMapCollection generalMap;
  FillMap(codeMap, code);
  FillMap(dataMap, data);
  FillMap(generalMap, general);
  codeMap.WriteToTarget();
  dataMap.WriteToTarget();
  generalMap.WriteToTarget();
  // Emptied first, so that the ranges compared below can only have come from the simulator.
  codeMap.RemoveAll();
  dataMap.RemoveAll();
  generalMap.RemoveAll();
  codeMap.ReadFromTarget();
  dataMap.ReadFromTarget();
  generalMap.ReadFromTarget();
  EXPECT_EQ(TriplesOf(codeMap), code);
  EXPECT_EQ(TriplesOf(dataMap), data);
  EXPECT_EQ(TriplesOf(generalMap), general);
  EXPECT_TRUE(codeMap.m_Command.IsOk());

  b.sim().GetMappingMIO = GetMappingMIOTooMany;
  codeMap.ReadFromTarget();
  EXPECT_EQ(codeMap.m_Command.m_wStatus, TARGET_COMM_FAILED);
  // The two ranges of the earlier good read are gone too: a failed read does not leave the old map
  // standing.
  EXPECT_TRUE(codeMap.IsEmpty());
}

TEST(SimLists, BreakpointsHoldTheSavedCodeAndGiveItBack) {
  SimTarget b;
  // Taken before a breakpoint is set; the words at 0x200 and 0x202 are the reference for the rest
  // of the test.
  const auto [atStart, afterIt] = codeWords(b.sim(), 0x200);
  CPermBrkPointCollection list;
  // The nodes start with zero bytes as their code, so a matching target number must have been read
  // from the simulator by the set.
  const BYTE none[4] = {};
  list.SetAt(CPermBrkPointNode(CCodeAddress(0x200), none, 2, 1, 0));
  list.SetAt(CPermBrkPointNode(CCodeAddress(0x202), none, 2, 0, 0));
  list.SetAllToTarget();
  EXPECT_EQ(list.GetHead().GetTargetNumber(), atStart);
  EXPECT_EQ(list.GetTail().GetTargetNumber(), 0) << "a disabled breakpoint is not set";
  // Only the word under the enabled breakpoint differs; the one at 0x202 belongs to the disabled
  // node and stays.
  EXPECT_NE(codeWords(b.sim(), 0x200).first, atStart);
  EXPECT_EQ(codeWords(b.sim(), 0x200).second, afterIt);
  list.ClearAllFromTarget();
  EXPECT_EQ(codeWords(b.sim(), 0x200), std::make_pair(atStart, afterIt));

  CBrkStatCollection causes;
  causes.ReadFromTarget();
  EXPECT_TRUE(causes.m_Command.IsOk());
  EXPECT_TRUE(causes.IsEmpty()) << "no run, no cause";
}
