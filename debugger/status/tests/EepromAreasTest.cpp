// The execution prohibition areas of the EEPROM settings: how an added area joins the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "status/EepromDialogs.h"

TEST(EepromAreas, AnAddedAreaJoinsTheListInAddressOrder) {
  using Areas = std::vector<EepromArea>;
  const Areas listed = {{0x10000, 0x1007F}, {0x10200, 0x102FF}, {0x10400, 0x1047F}};
  struct Case {
    const char* name;
    EepromArea added;
    bool changed;
    Areas after;
  } cases[] = {
      {"into an empty list", {0x10100, 0x1017F}, true, {}},
      {"before the first", {0x0FF00, 0x0FF7F}, true, {{0x0FF00, 0x0FF7F}, {0x10000, 0x1007F}, {0x10200, 0x102FF}, {0x10400, 0x1047F}}},
      {"in a gap", {0x10100, 0x1017F}, true, {{0x10000, 0x1007F}, {0x10100, 0x1017F}, {0x10200, 0x102FF}, {0x10400, 0x1047F}}},
      {"after the last", {0x10500, 0x1057F}, true, {{0x10000, 0x1007F}, {0x10200, 0x102FF}, {0x10400, 0x1047F}, {0x10500, 0x1057F}}},
      {"inside a listed one", {0x10280, 0x102FF}, false, listed},
      {"over the end of one and the start of the next", {0x10000, 0x1027F}, true, {{0x10000, 0x102FF}, {0x10400, 0x1047F}}},
      {"around a listed one", {0x10180, 0x1037F}, true, {{0x10000, 0x1007F}, {0x10180, 0x1037F}, {0x10400, 0x1047F}}},
      {"bordering one stays apart", {0x10080, 0x100FF}, true, {{0x10000, 0x1007F}, {0x10080, 0x100FF}, {0x10200, 0x102FF}, {0x10400, 0x1047F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Areas areas = std::string(c.name) == "into an empty list" ? Areas{} : listed;
    EXPECT_EQ(MergeEepromArea(areas, c.added), c.changed);
    EXPECT_EQ(areas, c.after.empty() ? Areas{c.added} : c.after);
  }
  EXPECT_EQ(EepromAreaText({0x10000, 0x1007F}).str(), "01:0000H - 01:007FH");
}
