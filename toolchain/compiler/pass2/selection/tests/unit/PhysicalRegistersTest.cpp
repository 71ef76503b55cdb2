// The register numbering's overlap and structure tables, generated from the byte sets.
#include <gtest/gtest.h>

#include <initializer_list>

#include "PhysicalRegisters.h"

namespace {

using namespace yorva;

// Sets just the one bit of each name and adds nothing for the registers that share bytes with it.
// A row of the overlap table must therefore spell out the whole overlap, as xr0 does with its two
// words and four bytes. An empty list gives 0, which is what the DSR row expects.
RegisterMask maskOf(std::initializer_list<const char*> names) {
  RegisterMask m = 0;
  for (const char* n : names) m |= single_mask(register_by_name(n));
  return m;
}

TEST(PhysicalRegisters, OverlapMasks) {
  struct Case {
    const char* reg;
    std::initializer_list<const char*> overlap;
  } cases[] = {
      {"xr0", {"xr0", "er2", "er0", "r3", "r2", "r1", "r0"}},
      {"er2", {"xr0", "er2", "r3", "r2"}},
      {"r2", {"xr0", "er2", "r2"}},
      {"fp", {"fp", "r15", "r14"}},
      {"r15", {"fp", "r15"}},
      {"bp", {"bp", "r13", "r12"}},
      {"er10", {"xr8", "er10", "r11", "r10"}},
      {"DSR", {}},
      {"psw", {"psw"}},
      {"sp", {"sp"}},
      {"ea", {"ea"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reg);
    EXPECT_EQ(overlap_mask(register_by_name(c.reg)), maskOf(c.overlap));
  }
  // Every other register: overlap is symmetric and holds the register itself.
  for (unsigned a = 1; a < 32; ++a)
    for (unsigned b = 1; b < 32; ++b) {
      // The mask of DSR is empty, so the check that a register overlaps itself would fail for it.
      if (a == PR_Dsr || b == PR_Dsr) continue;
      EXPECT_EQ(reg_in_mask(b, overlap_mask(a)), reg_in_mask(a, overlap_mask(b))) << a << " " << b;
      if (a == b) {
        EXPECT_TRUE(reg_in_mask(a, overlap_mask(a))) << a;
      }
    }
}

TEST(PhysicalRegisters, StructureTables) {
  struct Case {
    // The low part goes by width: a word for xr8 (er8), a byte for fp (r14), and for a single byte
    // the word that holds it, so r13 gives bp.
    const char *reg, *low_word, *high, *low_byte, *low_part, *xr;
  } cases[] = {
      {"xr8", "er8", "er10", "r8", "er8", ""},
      {"xr0", "er0", "er2", "r0", "er0", ""},
      {"fp", "", "r15", "r14", "r14", ""},
      {"bp", "", "r13", "r12", "r12", ""},
      {"er6", "", "r7", "r6", "r6", "xr4"},
      {"r9", "", "", "r9", "er8", "xr8"},
      {"r13", "", "", "r13", "bp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reg);
    const PhysicalRegister r = register_by_name(c.reg);
    EXPECT_STREQ(register_name(low_word_of(r)), c.low_word);
    EXPECT_STREQ(register_name(high_part_of(r)), c.high);
    EXPECT_STREQ(register_name(low_byte_of(r)), c.low_byte);
    EXPECT_STREQ(register_name(low_part_of(r)), c.low_part);
    EXPECT_STREQ(register_name(xr_of(r)), c.xr);
  }
  EXPECT_EQ(er_byte(PR_Er4, 1), PR_R5);
  // bp has a low byte in the table above (r12), yet er_byte answers -1 for it.
  EXPECT_EQ(er_byte(PR_Bp, 0), -1);
  EXPECT_EQ(mask_add(PR_Qr0, 0), single_mask(PR_Xr4) | single_mask(PR_Xr0));
}

}  // namespace
