// The registers an instruction reads and writes, which every liveness walk stands on: a
// write counts every register sharing a byte with its register, a read the registers
// inside it; memory operands read their base, calls their arguments, a return the result.
#include <gtest/gtest.h>

#include <sstream>

#include "InsnText.h"
#include "Pass2.h"
#include "RegisterUse.h"

namespace {

using namespace yorva;

RegisterMask named(const std::string& names) {
  RegisterMask m = 0;
  std::istringstream in(names);
  for (std::string n; in >> n;) m |= single_mask(register_by_name(n.c_str()));
  return m;
}

TEST(RegisterUse, ReadsAndWritesOfInstructions) {
  struct Case {
    const char* insn;
    std::uint32_t arguments;  // aux32 of a call
    std::uint16_t result;     // bytes of the function's result
    const char* uses;
    const char* defs;
  } cases[] = {
      {"mov r0, #1", 0, 0, "", "r0 er0 xr0"},
      {"st [er4], r0", 0, 0, "er4 r5 r4 r0", ""},
      {"add er0, er2", 0, 0, "er0 r1 r0 er2 r3 r2", "er0 r1 r0 xr0"},
      {"l r0, [ea+]", 0, 0, "ea", "r0 er0 xr0 ea"},
      {"l xr0, _x", 0, 0, "", "xr0 er2 er0 r3 r2 r1 r0"},
      {"sllc r1, #1", 0, 0, "r1 r0", "r1 er0 xr0"},
      {"srlc r0, #1", 0, 0, "r0 r1", "r0 er0 xr0"},
      {"div er0, r2", 0, 0, "er0 r1 r0 r2", "er0 r1 r0 xr0 r2 er2"},
      {"rt", 0, 2, "er0 r1 r0", ""},
      {"rt", 0, 3, "er0 r1 r0 r2", ""},
      {"push er2", 0, 0, "er2 r3 r2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insn);
    Pass2 p;
    start_arenas(p);
    insn_list_start(p);
    InsnText text;
    TargetInsn* r = insn_at(p, build_insns(p, text, c.insn));
    p.reader.return_value_size = c.result;
    EXPECT_EQ(insn_uses(p, r), named(c.uses));
    EXPECT_EQ(insn_defs(p, r), named(c.defs));
  }
}

TEST(RegisterUse, CallsReadTheirArgumentsAndChangeWhatACalleeMay) {
  Pass2 p;
  start_arenas(p);
  insn_list_start(p);
  InsnText text;
  TargetInsn* call = insn_at(p, build_insns(p, text, "bl _g\nb er0\n"));
  call->op1.aux32 = 3;
  EXPECT_EQ(insn_uses(p, call), named("r0 r1"));
  EXPECT_EQ(insn_defs(p, call) & kCallClobbered, kCallClobbered & ~1u);
  EXPECT_EQ(insn_uses(p, insn_next(p, call)), 0xFFFFFFFEu);
}

}  // namespace
