#include <gtest/gtest.h>

#include "target/TargetAddress.h"

namespace {

struct Expect {
  BYTE segment;
  DWORD offset;
};

void expectAt(const CAddressValue& a, Expect e) {
  EXPECT_EQ(a.m_nSegment, e.segment);
  EXPECT_EQ(a.m_dwOffset, e.offset);
}

// What a table row keeps of an address value of any type.
struct Snapshot {
  BYTE segment;
  DWORD offset;
  WORD kind;
  DWORD linear;
  WORD status;
};
Snapshot of(const CAddressValue& a) { return {a.m_nSegment, a.m_dwOffset, a.m_wKind, a.GetLinear(), a.m_wStatus}; }

}  // namespace

TEST(TargetResult, StatusBitsAndSetStatus) {
  struct Case {
    WORD status;
    bool ok, bit0, bit4;
  } cases[] = {
      {TARGET_OK, true, false, false},          {TARGET_END, false, true, false},
      {TARGET_COMM_FAILED, false, false, false}, {TARGET_ERROR, false, false, false},
      {TARGET_OUTSIDE_MAP, false, false, true},  {TARGET_OUTSIDE_MAP_END, false, true, true},
      {TARGET_RUNNING, false, false, false},     {TARGET_BREAK, false, false, false},
  };
  CTargetResult r;
  WORD previous = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(r.SetStatus(c.status), previous);
    previous = c.status;
    EXPECT_EQ(r.IsOk(), c.ok);
    EXPECT_EQ(r.TestStatusBit0(), c.bit0);
    EXPECT_EQ(r.TestStatusBit4(), c.bit4);
  }
}

TEST(TargetAddress, StepsCarryAcrossSegmentsAndWrap) {
  struct Case {
    const char* name;
    CCodeAddress start;
    int steps;  // positive: ++, negative: --
    Expect end;
  } cases[] = {
      {"0x0FFFF + 1 is segment 1", CCodeAddress(0x0FFFFu), 1, {1, 0}},
      {"and back again", CCodeAddress(1, 0), -1, {0, 0xFFFF}},
      {"FF:FFFF + 1 wraps to 0:0000", CCodeAddress(0xFF, 0xFFFF), 1, {0, 0}},
      {"0:0000 - 1 wraps to FF:FFFF", CCodeAddress(0, 0), -1, {0xFF, 0xFFFF}},
      {"within a segment", CCodeAddress(2, 0x10), 3, {2, 0x13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCodeAddress a = c.start;
    for (int i = 0; i < c.steps; ++i) ++a;
    for (int i = 0; i > c.steps; --i) --a;
    expectAt(a, c.end);
  }
  CDataAddress d(0, 0xFFFF);
  CDataAddress before = d++;
  expectAt(before, {0, 0xFFFF});
  expectAt(d, {1, 0});
  CGeneralAddress g(0x20000u);
  expectAt(--g, {1, 0xFFFF});
}

TEST(TargetAddress, ConstructionSetsKindAndDropsHighBits) {
  struct Case {
    const char* name;
    Snapshot value;
    Expect at;
    WORD kind;
    DWORD linear;
  } cases[] = {
      {"code from linear, bits above 23 dropped", of(CCodeAddress(0xAB123456u)), {0x12, 0x3456}, 2, 0x123456},
      {"data from linear", of(CDataAddress(0xFF00FF12u)), {0x00, 0xFF12}, 8, 0xFF12},
      {"general from linear", of(CGeneralAddress(0x7FFFFu)), {0x07, 0xFFFF}, 32, 0x7FFFF},
      {"code with its own kind", of(CCodeAddress(3, 0x10, 0x1000)), {3, 0x10}, 0x1000, 0x30010},
      {"program counter from (offset, segment)", of(CPcAddress(0x1234, 1)), {1, 0x1234}, 2, 0x11234},
      {"general from data keeps kind 8", of(CGeneralAddress(CDataAddress(2, 0x40))), {2, 0x40}, 8, 0x20040},
      {"an offset above 0xFFFF adds in full", of(CCodeAddress(1, 0x10010)), {1, 0x10010}, 2, 0x20010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.segment, c.at.segment);
    EXPECT_EQ(c.value.offset, c.at.offset);
    EXPECT_EQ(c.value.kind, c.kind);
    EXPECT_EQ(c.value.linear, c.linear);
    EXPECT_EQ(c.value.status, TARGET_OK);
  }
  EXPECT_EQ(static_cast<DWORD>(CDataAddress(1, 2)), 0x10002u);  // data converts implicitly
}

TEST(TargetAddress, OrderIsBySegmentThenOffset) {
  CCodeAddress low(0, 0xFFFF), high(1, 0), big(0, 0x20000);
  EXPECT_TRUE(high > low);
  EXPECT_TRUE(low < high);
  EXPECT_TRUE(big < high);  // the segment decides even when the linear value is larger
  EXPECT_TRUE(low <= CCodeAddress(0, 0xFFFF));
  EXPECT_TRUE(low >= CCodeAddress(0, 0xFFFF));
  EXPECT_TRUE(low != high);
  EXPECT_TRUE(CCodeAddress(1, 0, 0x40) == CCodeAddress(1, 0));  // kind and status take no part
  EXPECT_TRUE(high > 0xFFFFu);
  EXPECT_FALSE(high > 0x10000u);
  EXPECT_TRUE(CDataAddress(1, 0) > 0xFFFFu);

  CCodeAddress sum = CCodeAddress(0x0FFF0u) + CCodeAddress(0x00020u);
  expectAt(sum, {0, 0x10010});
  EXPECT_EQ(sum.GetLinear(), 0x10010u);
}

TEST(TargetAddress, AssignmentNeverCopiesTheStatusWord) {
  CCodeAddress target(5, 5);
  target.SetStatus(TARGET_OUTSIDE_MAP);
  CCodeAddress source(1, 0x20, 0x4);
  source.SetStatus(TARGET_END);

  target = source;
  expectAt(target, {1, 0x20});
  EXPECT_EQ(target.m_wKind, 0x4);
  EXPECT_EQ(target.m_wStatus, TARGET_OUTSIDE_MAP);

  target = 0x123456u;  // from a linear value: the kind stays too
  expectAt(target, {0x12, 0x3456});
  EXPECT_EQ(target.m_wKind, 0x4);
  EXPECT_EQ(target.m_wStatus, TARGET_OUTSIDE_MAP);

  CDataAddress data(3, 3);
  data.SetStatus(TARGET_ERROR);
  target = data;  // another address type of the same layout
  EXPECT_EQ(target.m_wKind, ADDRESS_KIND_DATA);
  EXPECT_EQ(target.m_wStatus, TARGET_OUTSIDE_MAP);

  CCodeAddress copy(source);  // copies start with status 0
  EXPECT_EQ(copy.m_wStatus, TARGET_OK);
  expectAt(copy, {1, 0x20});

  DATARANGE range(CDataAddress(0, 0x100), CDataAddress(0, 0x1FF));
  range.SetStatus(TARGET_ERROR);
  range.start.SetStatus(TARGET_END);
  range = DATARANGE(CDataAddress(1, 0), CDataAddress(1, 0xFF));
  EXPECT_EQ(range.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(range.start.m_wStatus, TARGET_END);
  EXPECT_EQ(range.end.GetLinear(), 0x100FFu);
  EXPECT_EQ(DATARANGE(range).m_wStatus, TARGET_OK);
}

TEST(TargetAddress, CellsAndRecords) {
  CCodeByteCell blank;
  EXPECT_EQ(blank.m_nValue, 0);
  EXPECT_EQ(blank.m_dwAttribute, 0x20u);
  CCodeByteCell cell(0xA5, 0x4);
  cell.SetStatus(TARGET_END);
  CCodeByteCell copy(cell);
  EXPECT_EQ(copy.m_nValue, 0xA5);
  EXPECT_EQ(copy.m_dwAttribute, 0x4u);
  EXPECT_EQ(copy.m_wStatus, TARGET_OK);

  CDataAccessRecord record(CDataAddress(0, 0xF000), 0x1234, 7, 9);
  record.SetStatus(TARGET_END);
  CDataAccessRecord again(record);
  EXPECT_EQ(again.GetLinear(), 0xF000u);
  EXPECT_EQ(again.m_wKind, ADDRESS_KIND_DATA);
  EXPECT_EQ(again.m_wValue, 0x1234);
  EXPECT_EQ(again.m_nByte1, 7);
  EXPECT_EQ(again.m_nByte2, 9);
  EXPECT_EQ(again.m_wStatus, TARGET_OK);
}
