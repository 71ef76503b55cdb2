/*
 * Checks the ordered collections of address ranges and build macros by inserting entries out of
 * order and walking the list from its head. Both keep their order at insertion, so the tests
 * compare positions as well as contents.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ostra/SetCollections.h"

namespace {

using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// GetNext returns the current node and moves pos on, so the loop has no step of its own; an empty
// list gives an empty result.
Ranges contents(const ostra::CAdrsRangeCollection& list) {
  Ranges out;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const ostra::CAdrsRangeNode& n = list.GetNext(pos);
    out.emplace_back(n.m_dwStart, n.m_dwEnd);
  }
  return out;
}

TEST(AddressRanges, InsertKeepsStartOrderAndPlacesEqualStartsByEnd) {
  ostra::CAdrsRangeCollection list;
  for (auto [start, end] : Ranges{{0x10, 0x20}, {0x00, 0x05}, {0x10, 0x18}, {0x10, 0x30}})
    list.InsertInOrder({start, end});
  // Among equal starts, 0x18 goes before the 0x20 already there, and 0x30 then lands between the
  // two.
  EXPECT_EQ(contents(list), (Ranges{{0x00, 0x05}, {0x10, 0x18}, {0x10, 0x30}, {0x10, 0x20}}));

  // An exact duplicate leaves the list unchanged.
  list.InsertInOrder({0x10, 0x18});
  EXPECT_EQ(contents(list), (Ranges{{0x00, 0x05}, {0x10, 0x18}, {0x10, 0x30}, {0x10, 0x20}}));
  list.InsertInOrder({0x40, 0x41});
  EXPECT_EQ(contents(list).back(), std::make_pair(0x40u, 0x41u));
}

TEST(AddressRanges, FindAndRemoveMatchBothEnds) {
  ostra::CAdrsRangeCollection list;
  list.InsertInOrder({0x10, 0x20});
  list.InsertInOrder({0x10, 0x30});
  ostra::CAdrsRangeNode found;
  EXPECT_TRUE(list.FindRange({0x10, 0x30}, found));
  EXPECT_EQ(found.m_dwEnd, 0x30u);
  EXPECT_FALSE(list.FindRange({0x10, 0x25}, found));
  // Removing a range that matches only by its start does nothing.
  list.RemoveRange({0x10, 0x25});
  list.RemoveRange({0x10, 0x20});
  EXPECT_EQ(contents(list), (Ranges{{0x10, 0x30}}));
}

TEST(BuildMacros, SortedByNameAndReplacedByName) {
  ostra::CProjectMacroCollection macros;
  macros.InsertOrReplace({"B", "1", 0});
  macros.InsertOrReplace({"A", "2", 0});
  macros.InsertOrReplace({"B", "", 1});
  macros.InsertOrReplace({"a", "3", 0});  // lower case sorts after upper case
  std::vector<ostra::CBuildMacroNode> order;
  for (POSITION pos = macros.GetHeadPosition(); pos;) order.push_back(macros.GetNext(pos));
  // Stops the test before the indexing below could run past the end. Four insertions leave three
  // entries because the second B replaces the first one's other two fields.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].m_strName, "A");
  EXPECT_EQ(order[1], (ostra::CBuildMacroNode{"B", "", 1}));
  EXPECT_EQ(order[2].m_strName, "a");
}

}  // namespace
