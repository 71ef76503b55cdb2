// The small values the memory windows and their dialogs pass around: stepping, order and
// assignment of addresses, the ranges of the maps and the memory word.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "target/AddressRanges.h"

namespace {

// Checks address, range and memory word values through one table of small lambdas. A lambda builds
// its own values, does one operation and returns the outcome as text, and the loop at the end
// compares that text with the row's expected string. Addresses are rendered here as
// segment:offset/attribute in hex, so a single comparison covers all three parts; statuses and
// range attributes are appended in decimal.
std::string at(const CAddressValue& a) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X:%04X/%X", a.m_nSegment, static_cast<unsigned>(a.m_dwOffset), a.m_wKind);
  return text;
}

}  // namespace

TEST(AddressValues, SteppingOrderAssignmentAndRanges) {
  // A row holds a function, not a finished string, so its operation runs inside the loop, next to
  // the comparison that reports the row's name.
  struct Case {
    const char* name;
    std::function<std::string()> result;
    std::string expected;
  } cases[] = {
      {"code 00:FFFF + 1", [] { CCodeAddress a(0, 0xFFFF); return at(++a); }, "01:0000/2"},
      {"physical FF:FFFF + 1 wraps", [] { CGeneralAddress a(0xFFFFFFu); return at(++a); }, "00:0000/20"},
      {"01:0000 > 00:FFFF", [] { return std::to_string(CCodeAddress(1, 0) > CCodeAddress(0, 0xFFFF)); }, "1"},
      {"data order too", [] { return std::to_string(CDataAddress(1, 0) > CDataAddress(0, 0xFFFF)); }, "1"},
      {"equal values whatever their attributes: <=, >=, >",
       [] {
         // The two addresses differ only in attribute, 4H against 400H, so 110 shows that the
         // comparisons look at segment and offset alone.
         CCodeAddress a(2, 0x10, 0x4), b(2, 0x10, 0x400);
         return std::to_string(a <= b) + std::to_string(a >= b) + std::to_string(a > b);
       },
       "110"},
      {"physical <= ignores the attribute",
       [] {
         CGeneralAddress a(0x20010u), b(0x20010u);
         b.m_wKind = 0x1000;
         return std::to_string(a <= b);
       },
       "1"},
      {"a linear address above 24 bits keeps bits 0-23 and the attribute",
       [] {
         CGeneralAddress a;
         // The attribute is set before the assignment because the row checks that assigning a
         // number leaves it alone. 7F123456H loses its top byte and becomes 12:3456, still with
         // 10H.
         a.m_wKind = 0x10;
         a = 0x7F123456u;
         return at(a);
       },
       "12:3456/10"},
      {"physical from code copies segment, offset and attribute",
       [] {
         CGeneralAddress a;
         // Here the attribute does change: the 100H of the code address replaces the 20H a
         // physical address starts with.
         a = CCodeAddress(3, 0x44, 0x100);
         return at(a);
       },
       "03:0044/100"},
      {"a default code range spans 00:0000 to 00:0000",
       [] {
         CODERANGE r;
         return at(r.start) + " " + at(r.end);
       },
       "00:0000/2 00:0000/2"},
      {"a default physical range too",
       [] {
         GENERALRANGE r;
         return at(r.start) + " " + at(r.end);
       },
       "00:0000/20 00:0000/20"},
      {"range assignment copies both ends and the attribute, keeping its status",
       [] {
         GENERALRANGE r;
         // The status is set on the target before the assignment, so the final 4 can only be the
         // target's own status, while 16 is the attribute taken from the source.
         r.SetStatus(TARGET_ERROR);
         r = GENERALRANGE(CGeneralAddress(0x10000u), CGeneralAddress(0x1FFFFu), MAP_USER_DATA);
         return at(r.start) + " " + at(r.end) + " " + std::to_string(r.attribute) + " " + std::to_string(r.m_wStatus);
       },
       "01:0000/20 01:FFFF/20 16 4"},
      {"a copied range starts with status 0",
       [] {
         CODERANGE r(CCodeAddress(0x100u), CCodeAddress(0x1FFu), MAP_USER_CODE);
         r.SetStatus(TARGET_END);
         // Copy construction differs from the assignment above: the ends and the attribute come
         // across, but the status set on the source does not.
         CODERANGE copy(r);
         return at(copy.end) + " " + std::to_string(copy.attribute) + " " + std::to_string(copy.m_wStatus);
       },
       "00:01FF/2 4 0"},
      {"a memory word from value and attribute, status 0",
       [] {
         CMemWord w(0x1234, 0x20);
         return std::to_string(w.m_wValue) + " " + std::to_string(w.m_dwAttribute) + " " + std::to_string(w.m_wStatus);
       },
       "4660 32 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result(), c.expected) << c.name;
}
