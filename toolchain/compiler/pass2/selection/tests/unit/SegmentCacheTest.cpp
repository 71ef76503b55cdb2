// Accesses through far pointers store the pointer's segment byte into DSR once while
// nothing can have changed it: a label, a call, a far symbol or a write to either
// register makes the next access store it again.
#include <sstream>

#include "Emission.h"
#include "LoadsStores.h"
#include "SelectionContext.h"

namespace {

using namespace yorva;

// Holds a function with one far pointer, ready for emission. The registers are set up first, since
// the pointer's pair is made from them, and emission starts last.
struct SegmentCache {
  SegmentCache() {
    ctx.start_registers();
    pointer = new_registers(ctx.p, 2, 13);  // the offset word, then the segment byte
    start_emission(ctx.p);
  }
  // Loads one byte through the far pointer into a new temporary. The loads differ only in their
  // target, so whether DSR is stored again depends on what was emitted between them.
  void access() {
    OperandDescriptor through = make_operand(ctx.p, OK_Based);
    through.reg = pointer;
    through.ptr_class = 3;
    through.size = 1;
    OperandDescriptor t = make_operand(ctx.p, OK_Register);
    new_temp_operand(ctx.p, 14, nullptr, t);
    emit_instruction(ctx.p, IO_L, t, through);
  }
  int segmentStores() {
    std::istringstream lines(ctx.dump());
    int n = 0;
    // Counts the stores that name DSR. The prefix leaves out other instructions that mention it,
    // and each match adds 1.
    for (std::string l; std::getline(lines, l);) n += l.rfind("st ", 0) == 0 && l.find("DSR") != std::string::npos;
    return n;
  }
  yorva_test::SelectionContext ctx;
  std::uint16_t pointer = 0;
};

TEST(SegmentCache, StoredOnceUntilSomethingMayChangeIt) {
  // The count covers both accesses. The first has to store the segment, so 1 means that the second
  // relied on it and 2 that it stored the segment again.
  struct Case {
    const char* what;
    void (*between)(SegmentCache&);
    int stores;
  } cases[] = {
      {"nothing between", [](SegmentCache&) {}, 1},
      {"a label", [](SegmentCache& t) {
         OperandDescriptor l = t.ctx.p.descriptors.label;
         append_target_instruction(t.ctx.p, IO_NamedLabel, l, t.ctx.p.descriptors.none);
       }, 2},
      {"a call", [](SegmentCache& t) {
         OperandDescriptor f = make_operand(t.ctx.p, OK_Direct);
         append_target_instruction(t.ctx.p, IO_Bl, f, t.ctx.p.descriptors.none);
       }, 2},
      {"a run-time routine", [](SegmentCache& t) {
         OperandDescriptor f = make_operand(t.ctx.p, OK_Label);
         append_target_instruction(t.ctx.p, IO_RoutineCall, f, t.ctx.p.descriptors.none);
       }, 2},
      {"the pointer's segment written (p = q)", [](SegmentCache& t) {
         OperandDescriptor seg = make_operand(t.ctx.p, OK_Register);
         seg.reg = static_cast<std::uint16_t>(t.pointer + 1);
         seg.size = 1;
         OperandDescriptor q = make_operand(t.ctx.p, OK_Register);
         new_temp_operand(t.ctx.p, 14, nullptr, q);
         emit_instruction(t.ctx.p, IO_Mov, seg, q);
       }, 2},
      {"a far symbol", [](SegmentCache& t) {
         OperandDescriptor x = make_operand(t.ctx.p, OK_Direct);
         set_flag(x.flags, kSymbolicBit, true);
         x.model = 2;
         OperandDescriptor r = make_operand(t.ctx.p, OK_Register);
         new_temp_operand(t.ctx.p, 14, nullptr, r);
         emit_instruction(t.ctx.p, IO_L, r, x);
       }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own context: a segment remembered from the case before, or stores still
    // in its list, would change the count.
    SegmentCache fresh;
    fresh.access();
    c.between(fresh);
    fresh.access();
    EXPECT_EQ(fresh.segmentStores(), c.stores) << fresh.ctx.dump();
  }
}

}  // namespace
