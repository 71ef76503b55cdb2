// The save mask holds one bit per register (PhysicalRegisters.h). Once the byte registers
// are folded into their words, the bits of r2, r1 and r0 are free and stand for lr (29),
// epsw (30) and elr (31); bit 3 marks ea as saved by an interrupt function.
#include "FunctionText.h"

#include "AsmText.h"
#include "FrameRelease.h"
#include "DebugDirectives.h"
#include "Diag.h"
#include "InstructionText.h"
#include "Pass2.h"
#include "RuntimeRoutines.h"
#include "Segments.h"
#include "StackReport.h"

namespace yorva {

namespace {

constexpr RegisterMask kEaBit = 1u << PR_Ea;
constexpr RegisterMask kLrBit = 1u << 29;
constexpr RegisterMask kEpswBit = 1u << 30;
constexpr RegisterMask kElrBit = 1u << 31;
// The cleared bits are r0 to r3, er0, er2 and xr0, which an ordinary function does not keep for
// its caller. Without the bits of r0 to r2 in the way, 29 to 31 can stand for lr, epsw and elr.
constexpr RegisterMask kOrdinaryKept = 0x0FFF3F7F;
constexpr RegisterMask kProbeScratch = 0x00C00800;  // er8, r9, r8

FunctionFacts& facts(Pass2& p) { return p.writer.function; }
bool has(RegisterMask mask, unsigned r) { return (mask >> r) & 1u; }
bool large(const Pass2& p) { return p.options.memory_model == 2; }
bool usesFp(const Pass2& p) { return has(p.writer.function.used_regs, PR_Fp); }
bool usesEa(const Pass2& p) { return has(p.writer.function.used_regs, PR_Ea); }
unsigned kind(const Pass2& p) { return p.writer.function.interrupt_kind; }

// Bytes become words first, then words become long registers, so the loops cannot change places.
// One used byte is enough to save its word, but a long register needs both of its words: r4 alone
// gives er4, while r4 with r6 gives er4 and er6 and so xr4.
void foldByteRegisters(RegisterMask& mask) {
  for (unsigned pair = 0; pair < 8; ++pair) {
    const unsigned lo = PR_R0 - 2 * pair, hi = lo - 1;
    if (!has(mask, lo) && !has(mask, hi)) continue;
    mask &= ~((1u << lo) | (1u << hi));
    mask |= 1u << (PR_Er0 - pair);
  }
  for (unsigned quad = 0; quad < 3; ++quad) {
    const unsigned lo = PR_Er0 - 2 * quad, hi = lo - 1;
    if (!has(mask, lo) || !has(mask, hi)) continue;
    mask &= ~((1u << lo) | (1u << hi));
    mask |= 1u << (PR_Xr0 - quad);
  }
}

// Counts the 2 bytes of ea once: when the mask already has the bit, the size stays as it is.
void saveEa(Pass2& p) {
  FunctionFacts& f = facts(p);
  if (!(f.save_mask & kEaBit)) f.saved_size = static_cast<std::uint16_t>(f.saved_size + 2);
  f.save_mask |= kEaBit;
}

}  // namespace

bool is_main_function(const Pass2& p) { return p.writer.function.name == "_main"; }
bool is_interrupt_function(const Pass2& p) { return p.writer.function.interrupt_kind != 0; }
std::uint16_t ReturnAddressSize(const Pass2& p) { return large(p) ? 4 : 2; }

// The sum is cut to 16 bits as in EmitStackProbe, which prints nothing for 0. The epilogue asks
// here whether the probe's pushes are on the stack.
bool probe_printed(const Pass2& p) {
  const FunctionFacts& f = p.writer.function;
  return f.stack_probe && static_cast<std::uint16_t>(f.extra_stack + f.saved_size + f.frame_size) != 0;
}

// The push routine's area is 10 bytes besides the return address. When lr was pushed on its own,
// FrameCorrection already counts it; otherwise its 2 or 4 bytes are added here, giving 12 or 14.
// Counting it in both places would shift each stack argument.
std::uint16_t PushRoutineCorrection(const Pass2& p) {
  const FunctionFacts& f = p.writer.function;
  if (!f.push_routine_mode) return 0;
  if (f.return_address_pushed) return 10;
  return large(p) ? 14 : 12;
}

// The distance from fp up to the stack arguments, made of what the entry pushes between them. An
// ordinary function that uses fp and calls others has 2 for fp and 2 for lr, so 4, or 6 in the
// large model. Interrupt kinds 3 and 4 add elr, epsw, ea and the er0 that the probe keeps until
// the return.
std::uint16_t FrameCorrection(const Pass2& p) {
  if (is_main_function(p)) return 0;
  const FunctionFacts& f = p.writer.function;
  const std::uint16_t ras = ReturnAddressSize(p);
  unsigned c = usesFp(p) ? 2 : 0;
  if (!is_interrupt_function(p)) {
    if ((f.save_mask & kLrBit) || probe_printed(p)) c += ras;
  } else if (kind(p) >= 3) {
    if (f.save_mask & kElrBit) c += ras;
    if (f.save_mask & kEpswBit) c += 2;
    if ((f.save_mask & kLrBit) || probe_printed(p)) c += ras;
    if ((f.save_mask & kEaBit) || usesEa(p)) c += 2;
    if (probe_printed(p) && !f.argument_base && !f.second_value) c += 2;
  }
  return static_cast<std::uint16_t>(c);
}

// Sets the mask and its size in bytes together; later steps that take a register out or push one
// more must keep both in line. Main saves nothing, so its mask stays as given and its size is 0.
// An ordinary function in the small model that uses r4, r5 and fp and makes calls gets er4, fp and
// lr, 6 bytes.
void SetSaveMask(Pass2& p, RegisterMask mask) {
  FunctionFacts& f = facts(p);
  f.saved_size = 0;
  f.save_mask = mask;
  if (is_main_function(p)) return;
  if (!is_interrupt_function(p)) mask &= kOrdinaryKept;
  foldByteRegisters(mask);
  unsigned size = 0;
  if (is_interrupt_function(p)) {
    if (kind(p) >= 3 && (f.argument_base || f.second_value)) mask &= kOrdinaryKept;
    if (mask & kEaBit) size += 2;
    if (kind(p) == 2 || kind(p) == 4) {
      // These two bits are only for the size and for FrameCorrection: the entry pushes both
      // registers in one instruction of its own, and PushSavedRegisters stops at er0.
      mask |= kEpswBit | kElrBit;
      size += ReturnAddressSize(p) + 2u;
    }
  }
  for (unsigned r = PR_Fp; r <= PR_Er0; ++r)
    if (has(mask, r)) size += 2;
  for (unsigned r = PR_Xr8; r <= PR_Xr0; ++r)
    if (has(mask, r)) size += 4;
  if (f.calls_seen) {
    mask |= kLrBit;
    size += ReturnAddressSize(p);
  }
  f.save_mask = mask;
  f.saved_size = static_cast<std::uint16_t>(size);
}

namespace {

// Registers 5 to 15 in ascending order; xr4 with xr0 is the one register qr0.
void PushSavedRegisters(Pass2& p) {
  // The bit of fp lies inside this range, so a prologue that has pushed fp clears it first;
  // otherwise fp would be pushed twice.
  const RegisterMask m = facts(p).save_mask;
  const bool qr0 = has(m, PR_Xr4) && has(m, PR_Xr0);
  for (unsigned r = PR_Xr8; r <= PR_Er0; ++r) {
    if (!has(m, r) || (qr0 && r == PR_Xr0)) continue;
    code_line(p, "\tpush\t%s\n", qr0 && r == PR_Xr4 ? "qr0" : register_name(r));
  }
}

void PopSavedRegisters(Pass2& p) {
  const FunctionFacts& f = facts(p);
  const RegisterMask m = f.save_mask;
  const bool qr0 = has(m, PR_Xr4) && has(m, PR_Xr0);
  // The exact reverse of PushSavedRegisters. The pair comes off at xr0's turn, which is next to
  // xr4's, so qr0 keeps its place in the order.
  for (unsigned r = PR_Er0; r >= PR_Xr8; --r) {
    if (!has(m, r) || (qr0 && r == PR_Xr4)) continue;
    code_line(p, "\tpop\t%s\n", qr0 && r == PR_Xr0 ? "qr0" : register_name(r));
  }
  // The slot that takeFrameRegister filled is the lowest word of the frame, just above the saved
  // registers, so sp points at it once they are popped.
  if (f.frame_r == PR_None) return;
  const bool borrowedByEntry = is_interrupt_function(p) && !f.argument_base && f.second_value;
  const bool borrowedByProbe = probe_printed(p) && !f.early_er0_pop;
  if (f.frame_r == PR_Er0 && (borrowedByEntry || borrowedByProbe)) return;
  code_line(p, "\tpop\t%s\n", register_name(f.frame_r));
}

// The frame register R when the prologue chose none and the frame is large: a saved
// register lends itself (a long one its low word), else a register of its own, stored
// below the frame.
PhysicalRegister takeFrameRegister(Pass2& p) {
  FunctionFacts& f = facts(p);
  for (unsigned r = PR_Xr8; r <= PR_Er0; ++r) {
    if (r == PR_Fp || !has(f.save_mask, r)) continue;
    f.save_mask &= ~(1u << r);
    f.saved_size = static_cast<std::uint16_t>(f.saved_size - 2);
    if (r >= PR_Xr8 && r <= PR_Xr0) {
      f.save_mask |= 1u << high_part_of(r);
      return low_word_of(r);
    }
    return static_cast<PhysicalRegister>(r);
  }
  if (is_interrupt_function(p) && !f.argument_base && f.second_value) return PR_Er0;
  const PhysicalRegister r = is_interrupt_function(p) ? PR_Er4 : PR_Er0;
  f.extra_stack = static_cast<std::uint16_t>(f.extra_stack + 2);
  // The slot lies right below the frame and the frame then grows by 2 to cover it. With a frame of
  // 600 bytes er0 goes to -602[fp] and the frame becomes 602.
  code_line(p, "\tst\t%s,\t%d[fp]\n", register_name(r), -2 - f.frame_size);
  f.frame_size = static_cast<std::uint16_t>(f.frame_size + 2);
  f.frame_r = r;
  return r;
}

// Takes the frame from sp, with r as a free word register for large sizes and s as a second one;
// PR_None means none is free. The size is first rounded up to an even number and stored back, so
// later readers see the rounded size.
void AllocateFrame(Pass2& p, PhysicalRegister r, PhysicalRegister s) {
  FunctionFacts& f = facts(p);
  f.frame_size = static_cast<std::uint16_t>((f.frame_size + 1) & ~1u);
  if (!f.frame_size) return;
  const unsigned steps = f.frame_size / 128 + (f.frame_size % 128 ? 1 : 0);
  // One add takes at most 128 bytes, so small frames use a chain of them: 300 gives -128, -128 and
  // -44. The limit is three adds, or four when a register would first have to be found.
  if (steps < 4 || (steps == 4 && r == PR_None)) {
    for (unsigned i = 0; i < f.frame_size / 128; ++i) code_line(p, "\tadd\tsp,\t#-128\n");
    if (f.frame_size % 128) code_line(p, "\tadd\tsp,\t#-0%d\n", f.frame_size % 128);
    return;
  }
  if (r == PR_None) r = takeFrameRegister(p);
  const char* rn = register_name(r);
  code_line(p, "\tmov\t%s,\tsp\n", rn);
  const char* rlo = register_name(low_byte_of(r));
  const char* rhi = register_name(high_part_of(r));
  // Read only now, because takeFrameRegister may have made the frame 2 bytes larger.
  const unsigned size = f.frame_size;
  if (size < 32768) {
    // Adds the negative size in two bytes, with the carry between them: 600 gives FDA8h, so A8h is
    // added to the low byte and FDh with carry to the high byte.
    const unsigned minus = (0x10000u - size) & 0xFFFF;
    code_line(p, "\tadd\t%s,\t#0%xh\n", rlo, minus & 0xFF);
    code_line(p, "\taddc\t%s,\t#0%xh\n", rhi, minus >> 8);
  } else if (s != PR_None) {
    const char* slo = register_name(low_byte_of(s));
    const char* shi = register_name(high_part_of(s));
    code_line(p, "\tmov\t%s,\t#0%xh\n", slo, size & 0xFF);
    code_line(p, "\tmov\t%s,\t#0%xh\n", shi, size >> 8);
    code_line(p, "\tsub\t%s,\t%s\n", rlo, slo);
    code_line(p, "\tsubc\t%s,\t%s\n", rhi, shi);
  } else {
    // With no second register the halves of fp hold the size for a moment. The last line gives fp
    // its value back from sp, which works only because sp has not moved yet.
    code_line(p, "\tmov\tr14,\t#0%xh\n", size & 0xFF);
    code_line(p, "\tmov\tr15,\t#0%xh\n", size >> 8);
    code_line(p, "\tsub\t%s,\tr14\n", rlo);
    code_line(p, "\tsubc\t%s,\tr15\n", rhi);
    code_line(p, "\tmov\tfp,\tsp\n");
  }
  code_line(p, "\tmov\tsp,\t%s\n", rn);
}

// The interrupt context that the probe pushes itself, with ea when the function uses it.
void pushProbeContext(Pass2& p) {
  // Each of the lists contains lr, because the probe's own bl overwrites it. interruptReturn must
  // pop the same registers, so a change here needs one there.
  const bool calls = facts(p).calls_seen != 0;
  const bool withElr = kind(p) == 2 || kind(p) == 4;
  if (calls) {
    code_line(p, withElr ? "\tpush\telr, epsw, lr, ea\n" : "\tpush\tlr, ea\n");
    saveEa(p);
    return;
  }
  std::string line = withElr ? "\tpush\telr, epsw, lr" : "\tpush\tlr";
  if (usesEa(p)) {
    line += ", ea";
    saveEa(p);
  }
  code_line(p, "%s\n", line.c_str());
}

// What the probe may leave out of its size: the interrupt context it pushes itself.
unsigned interruptProbeShrink(Pass2& p) {
  FunctionFacts& f = facts(p);
  const unsigned ras = ReturnAddressSize(p);
  unsigned shrink = 0;
  // The probe's entry pushes er0 itself. If er0 was not to be saved, that is 2 bytes more; if it
  // was, its bit goes so that it is not pushed again, and of xr0 only er2 is left to save.
  if (!has(f.save_mask, PR_Xr0) && !has(f.save_mask, PR_Er0)) {
    f.saved_size = static_cast<std::uint16_t>(f.saved_size + 2);
  } else {
    shrink += 2;
    if (has(f.save_mask, PR_Xr0)) f.save_mask = (f.save_mask & ~(1u << PR_Xr0)) | (1u << PR_Er2);
    else f.save_mask &= ~(1u << PR_Er0);
  }
  if (usesEa(p)) shrink += 2;
  const bool calls = f.calls_seen != 0;
  if (kind(p) == 3) {
    if (!calls) shrink += has(f.used_regs, PR_Er0) ? 2 : 0;
    else shrink += 2 + ras + (has(f.used_regs, PR_Er0) && !large(p) ? 2 : 0);
  } else if (kind(p) == 4) {
    shrink += (calls ? 10 : 8) + (large(p) ? 2 : 0);
  } else if (kind(p) == 2) {
    shrink += 2 + ras;
  }
  return shrink;
}

// The probe takes its byte count in er0: it keeps er0 when the allocator left it in use,
// or when register arguments arrive there (they are stored after the probe).
bool probeKeepsEr0(const FunctionFacts& f) { return (f.scratch_mask & kProbeScratch) || f.argument_base; }

void EmitStackProbe(Pass2& p) {
  FunctionFacts& f = facts(p);
  std::uint16_t size = static_cast<std::uint16_t>(f.extra_stack + f.saved_size + f.frame_size);
  // Clearing the flag lets interruptPrologue push the interrupt context, which it otherwise leaves
  // to the probe.
  if (!size) {
    f.stack_probe = false;
    return;
  }
  if (!is_main_function(p)) {
    const unsigned ras = ReturnAddressSize(p);
    size = static_cast<std::uint16_t>((size + 1) & ~1u);
    if (!f.calls_seen) {
      f.saved_size = static_cast<std::uint16_t>(f.saved_size + ras);
    } else {
      size = static_cast<std::uint16_t>(size - ras);
      // lr is pushed just below, before the call of the routine, so it leaves both the count and
      // the mask; with the bit still set ordinaryPrologue would push it again.
      f.save_mask &= ~kLrBit;
    }
    if (!is_interrupt_function(p)) {
      code_line(p, "\tpush\tlr\n");
      if (probeKeepsEr0(f)) {
        code_line(p, "\tpush\ter0\n");
        if (!f.extra_stack) f.extra_stack = 2;
      }
    } else {
      size = static_cast<std::uint16_t>(size - interruptProbeShrink(p));
      pushProbeContext(p);
      code_line(p, "\tpush\ter0\n");
    }
  }
  // A count of 0 to 3 is raised to 4. One of 8000h or more, which is also what a subtraction below
  // zero gives, becomes 0.
  if (size <= 3) size = 4;
  else if (static_cast<std::int16_t>(size) < 0) size = 0;
  if (f.push_routine_mode) size = static_cast<std::uint16_t>(f.extra_stack + f.frame_size + 12);
  // A word move takes a number only up to 63, so a larger count is loaded byte by byte.
  if (size < 64) {
    code_line(p, "\tmov\ter0,\t#0%hxh\n", size);
  } else {
    code_line(p, "\tmov\tr0,\t#0%hxh\n", static_cast<std::uint16_t>(size & 0xFF));
    code_line(p, "\tmov\tr1,\t#0%hxh\n", static_cast<std::uint16_t>(size >> 8));
  }
  code_line(p, "\tbl\t%s\n", HelperName(p, RR_Chst).c_str());
  // An ordinary function gets er0 back at once. An interrupt function of kind 3 or 4 does so only
  // if it has register arguments or a second value; otherwise er0 stays on the stack until
  // EmitEpilogue pops it.
  if (!is_interrupt_function(p) && !is_main_function(p) && probeKeepsEr0(f)) {
    code_line(p, "\tpop\ter0\n");
  } else if (kind(p) >= 3 && (f.argument_base || f.second_value)) {
    code_line(p, "\tpop\ter0\n");
    f.early_er0_pop = true;
  }
}

// Kinds 3 and 4 keep r0 to r3 for their own use, so DSR is saved through r4 and up.
void SaveDsr(Pass2& p) {
  FunctionFacts& f = facts(p);
  if (!f.calls_seen && !f.far_data) return;
  const unsigned model = kind(p) >= 3 ? 3 : 0;
  // Must run after PushSavedRegisters: a byte register whose word is already on the stack can
  // carry DSR without being saved again. Only the low 16 bits are passed, since the high ones
  // stand for lr, epsw and elr. If none fits, one is pushed first, and each byte push takes 2
  // bytes of stack.
  PhysicalRegister r = lowest_used_byte_register(f.save_mask & 0xFFFF, model);
  f.dsr_pushed_first = r == PR_None;
  if (r == PR_None) {
    r = model ? PR_R4 : PR_R0;
    code_line(p, "\tpush\t%s\n", register_name(r));
    f.saved_size = static_cast<std::uint16_t>(f.saved_size + 2);
  }
  f.dsr_register = r;
  code_line(p, "\tl\t%s,\tDSR\n", register_name(r));
  code_line(p, "\tpush\t%s\n", register_name(r));
  f.saved_size = static_cast<std::uint16_t>(f.saved_size + 2);
}

void RestoreDsr(Pass2& p) {
  const FunctionFacts& f = facts(p);
  // Without a register SaveDsr has pushed nothing. Otherwise the pops run before those of the
  // saved registers, as DSR was pushed last.
  if (f.dsr_register == PR_None) return;
  const char* r = register_name(f.dsr_register);
  code_line(p, "\tpop\t%s\n", r);
  code_line(p, "\tst\t%s,\tDSR\n", r);
  if (f.dsr_pushed_first) code_line(p, "\tpop\t%s\n", r);
}

void interruptPrologue(Pass2& p) {
  FunctionFacts& f = facts(p);
  // The probe has already pushed this context when it was printed. A function that makes calls
  // saves ea along with lr even if its own code does not use ea.
  if (!f.stack_probe) {
    const bool withElr = kind(p) == 2 || kind(p) == 4;
    if (withElr && f.calls_seen) {
      code_line(p, "\tpush\telr, epsw, lr, ea\n");
      saveEa(p);
    } else if (withElr) {
      code_line(p, "\tpush\telr, epsw%s\n", usesEa(p) ? ", ea" : "");
      if (usesEa(p)) saveEa(p);
    } else if (f.calls_seen) {
      code_line(p, "\tpush\tlr, ea\n");
      saveEa(p);
    } else if (usesEa(p)) {
      code_line(p, "\tpush\tea\n");
      saveEa(p);
    }
  }
  if (has(f.save_mask, PR_Fp) && usesFp(p)) {
    code_line(p, "\tpush\tfp\n");
    code_line(p, "\tmov\tfp,\tsp\n");
    // From here on used_regs, not the mask, tells releaseFrame to pop fp.
    f.save_mask &= ~(1u << PR_Fp);
  }
  // The frame comes before the saved registers, so these lie below it and must be popped before sp
  // goes back to fp.
  if (f.frame_size) AllocateFrame(p, PR_None, PR_None);
  PushSavedRegisters(p);
  if (!option_given(p, O_nofar)) SaveDsr(p);
}

void ordinaryPrologue(Pass2& p) {
  FunctionFacts& f = facts(p);
  if (is_main_function(p)) {
    // Main has no caller to keep registers for, so it pushes none, and er0 and er2 are free for
    // the frame's size.
    if (has(f.save_mask, PR_Fp)) code_line(p, "\tmov\tfp,\tsp\n");
    AllocateFrame(p, PR_Er0, PR_Er2);
    return;
  }
  if (f.calls_seen && (f.save_mask & kLrBit)) {
    code_line(p, "\tpush\tlr\n");
    f.return_address_pushed = true;
  }
  if (f.push_routine_mode) {
    // The bl to the routine overwrites lr, so the return address has to be on the stack by now.
    // The second test keeps a function whose probe has pushed it from pushing it twice.
    if (!(f.save_mask & kLrBit) && !f.return_address_pushed) code_line(p, "\tpush\tlr\n");
    code_line(p, "\tbl\t%s\n", HelperName(p, RR_Regpush).c_str());
    AllocateFrame(p, PR_None, PR_None);
    return;
  }
  if (has(f.save_mask, PR_Fp)) {
    code_line(p, "\tpush\tfp\n");
    code_line(p, "\tmov\tfp,\tsp\n");
    // This is the only place on this path that allocates the frame, so a function with a frame
    // must have fp in its save mask. With no scratch register in use both er0 and er2 serve;
    // otherwise one of them or none, and AllocateFrame finds its own way.
    if (f.frame_size) {
      PhysicalRegister r = PR_None, s = PR_None;
      if (!f.scratch_mask) {
        r = PR_Er0;
        s = PR_Er2;
      } else if (!(f.scratch_mask & 0x00C00800) && !(f.scratch_mask & 0x30004000)) {
        r = PR_Er0;
      } else if (!(f.scratch_mask & 0x00300400)) {
        r = PR_Er2;
      }
      AllocateFrame(p, r, s);
    }
    f.save_mask &= ~(1u << PR_Fp);
  }
  PushSavedRegisters(p);
}

// The probe goes first: it has to run before the frame is taken, and it changes the mask and sizes
// that the prologue then reads.
void EmitPrologue(Pass2& p) {
  if (facts(p).stack_probe) EmitStackProbe(p);
  if (is_interrupt_function(p)) interruptPrologue(p);
  else ordinaryPrologue(p);
}

// Each case pops what interruptPrologue or pushProbeContext pushed. For kinds 2 and 4 the saved
// epsw and elr go straight into psw and pc, which is the return itself; the other kinds left them
// in place and end with rti.
void interruptReturn(Pass2& p) {
  const FunctionFacts& f = facts(p);
  const bool probe = probe_printed(p);
  if (kind(p) == 2 || kind(p) == 4) {
    if (!f.calls_seen && !probe) code_line(p, "\tpop\tpsw, pc%s\n", usesEa(p) ? ", ea" : "");
    else if (!f.calls_seen && !usesEa(p)) code_line(p, "\tpop\tlr, psw, pc\n");
    else code_line(p, "\tpop\tea, lr, psw, pc\n");
    return;
  }
  if (f.calls_seen) code_line(p, "\tpop\tea, lr\n");
  else if (!probe && usesEa(p)) code_line(p, "\tpop\tea\n");
  else if (probe) code_line(p, usesEa(p) ? "\tpop\tea, lr\n" : "\tpop\tlr\n");
  code_line(p, "\trti\n");
}

// Runs after the saved registers are popped. The pop needs sp at the saved fp, so the move may be
// left out only when sp is already there.
void releaseFrame(Pass2& p) {
  if (!usesFp(p)) return;
  if (!facts(p).sp_at_fp_on_return) code_line(p, "\tmov\tsp,\tfp\n");
  code_line(p, "\tpop\tfp\n");
}

}  // namespace

void EmitEpilogue(Pass2& p) {
  const FunctionFacts& f = facts(p);
  if (is_main_function(p)) {
    // Main does not return: the branch to its own address stops the program here.
    code_line(p, "_$$end_of_main :\n\tbal\t$\n");
    return;
  }
  if (!is_interrupt_function(p)) {
    if (f.push_routine_mode) {
      // A jump and not a call: the routine restores the registers and returns to the caller
      // itself, so nothing is printed after it.
      code_line(p, "\tb\t%s\n", HelperName(p, RR_Regpop).c_str());
      return;
    }
    PopSavedRegisters(p);
    releaseFrame(p);
    // The return address is on the stack when the function makes calls or its probe pushed lr;
    // otherwise it is still in lr and rt uses it.
    code_line(p, f.calls_seen || probe_printed(p) ? "\tpop\tpc\n" : "\trt\n");
    return;
  }
  if (!option_given(p, O_nofar)) RestoreDsr(p);
  PopSavedRegisters(p);
  releaseFrame(p);
  // The probe pushed this er0 before fp, so it comes off after the frame is released.
  if (probe_printed(p) && !f.argument_base && !f.second_value) code_line(p, "\tpop\ter0\n");
  interruptReturn(p);
}

namespace {

// Under /Lv: where each named stack variable lives, as assembler symbols.
void emitFrameInformation(Pass2& p) {
  static const char kRule[] = ";;*****************************************\n";
  asm_printf(p, "%s;;\tregister/stack information\n%s", kRule, kRule);
  const std::uint16_t count = table_count(p, TK_Variables);
  for (std::uint16_t v = 1; v < count; ++v) {
    const VariableEntry* e = variable_entry(p, v);
    // Kind 255 marks a variable that lives in the frame; those in registers are left out. A local
    // at offset 6 is printed as -6, and an argument at offset 0 as 4 when only fp and a small
    // model's lr lie in between.
    if (!e->name || e->kind != 255) continue;
    if (e->name[0] == 'l')
      asm_printf(p, "\t_%s\tset\t%d\n", e->name + 1, -static_cast<int>(e->offset));
    else if (e->name[0] == 'a')
      asm_printf(p, "\t_%s\tset\t%d\n", e->name + 1, e->offset + FrameCorrection(p) + PushRoutineCorrection(p));
  }
  asm_printf(p, "%s\n", kRule);
}

// Whether the prologue and epilogue take 11 bytes or more, so that the register push
// routines are shorter.
bool wantsPushRoutines(Pass2& p) {
  // Counts 4 bytes for a register's push and pop, with qr0 as one register. A function with calls
  // and fp comes to 2 + 4 + 6 = 12 and takes the routines; without calls it has 10 and does not.
  const FunctionFacts& f = facts(p);
  if (is_main_function(p) || is_interrupt_function(p) || !option_given(p, O_Orp)) return false;
  unsigned bytes = 0;
  if (f.calls_seen && (f.save_mask & kLrBit)) bytes += 2;
  if (has(f.save_mask, PR_Fp)) bytes += 4;
  const bool qr0 = has(f.save_mask, PR_Xr4) && has(f.save_mask, PR_Xr0);
  for (unsigned r = PR_Xr8; r <= PR_Er0; ++r)
    if (r != PR_Fp && has(f.save_mask, r) && !(qr0 && r == PR_Xr0)) bytes += 4;
  bytes += usesFp(p) ? 6 : 2;
  return bytes >= 11;
}

// The line of the function's label, with the directives and lines that belong before it.
void EmitFunctionStart(Pass2& p) {
  FunctionFacts& f = facts(p);
  SwitchCodeSegment(p, is_interrupt_function(p) ? SK_InterruptCode : large(p) ? SK_Fcod : SK_Ncod);
  if (!p.options.debug_information) {
    asm_printf(p, "\n%s\t:\n", f.name.c_str());
    EchoIntermediateLine(p, f.source_position);
    return;
  }
  TargetInsn* directive = nullptr;
  for (TargetInsn* r = insn_first(p); r && !directive; r = insn_next(p, r))
    if (r->opcode == IO_Stasm && (r->flags & kEmitBit) && r->op1.text && std::string(r->op1.text).rfind("CFUNCTION", 0) == 0)
      directive = r;
  if (f.name.empty()) {
    asm_printf(p, "\trseg\t$$content_of_init\n");
    EchoIntermediateLine(p, f.source_position);
    return;
  }
  if (directive) {
    asm_printf(p, "%s\n", directive->op1.text);
    // EmitFunction's loop prints the records that still have this bit, so clearing it keeps the
    // directive from appearing twice.
    directive->flags &= ~kEmitBit;
  }
  asm_printf(p, "\n%s\t:\n", f.name.c_str());
  TargetInsn* r = directive;
  // Looks at no more than three records after the directive. The stasm lines among them come right
  // after the label, and a label record gives only the source line at its position.
  for (int i = 0; r && i < 3; ++i) {
    r = insn_next(p, r);
    if (!r) break;
    if (r->opcode == IO_Stasm && (r->flags & kEmitBit)) {
      asm_printf(p, "%s\n", r->op1.text ? r->op1.text : "");
      r->flags &= ~kEmitBit;
    } else if (r->opcode == IO_Label && (r->flags & kEmitBit)) {
      EchoIntermediateLine(p, static_cast<std::uint32_t>(r->op1.value));
      r->flags &= ~kEmitBit;
    }
  }
  EchoIntermediateLine(p, f.source_position);
}

// A word compare with a number is printed as a compare of its low byte and a compare with
// carry of its high byte; with 0 a move of the register to itself sets the same flags.
void splitWordCompare(Pass2& p, TargetInsn* r) {
  if (r->opcode != IO_Cmp || kind_of(r->op1) != OK_Register || kind_of(r->op2) != OK_Immediate || is_symbolic(r->op2))
    return;
  const unsigned reg = phys_of(r->op1);
  if (!is_word_register(reg)) return;
  const unsigned v = static_cast<unsigned>(r->op2.value) & 0xFFFF;
  if (!v) {
    r->opcode = IO_Mov;
    r->op2 = r->op1;
    return;
  }
  // The low bytes are compared first, because the second compare uses their carry: er0 with 1234h
  // becomes r0 with 34h, then r1 with 12h. The copy is printed here and the record itself turns
  // into the second half, which the caller prints.
  TargetInsn low = *r;
  low.op1.reg = (low.op1.reg & ~kRegMask) | low_byte_of(reg);
  low.op2.value = static_cast<std::int32_t>(v & 0xFF);
  EmitInstruction(p, &low);
  r->opcode = IO_Cmpc;
  r->op1.reg = (r->op1.reg & ~kRegMask) | high_part_of(reg);
  r->op2.value = static_cast<std::int32_t>(v >> 8);
}

}  // namespace

void EmitFunction(Pass2& p) {
  FunctionFacts& f = facts(p);
  const WorkStream stream = f.placement != CP_Absolute ? p.writer.current
                            : is_interrupt_function(p) ? WS_Absolute2
                                                       : WS_Absolute1;
  switch_stream(p, stream);
  EmitFunctionStart(p);
  f.push_routine_mode = wantsPushRoutines(p);
  // Set before the prologue, because the frame information printed next already needs the right
  // correction, and ordinaryPrologue must know that a probe has pushed lr.
  if (f.push_routine_mode) f.return_address_pushed = (f.calls_seen && (f.save_mask & kLrBit)) || probe_printed(p);
  if (option_given(p, O_Lv)) emitFrameInformation(p);
  EmitPrologue(p);
  f.sp_at_fp_on_return = stack_at_frame_pointer_on_return(p);
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (r->opcode == IO_Empty || !(r->flags & kEmitBit)) continue;
    splitWordCompare(p, r);
    EmitInstruction(p, r);
  }
  asm_printf(p, "\n");
  CompleteFunctionDirective(p);
  // From here the size is a fixed number, whatever the mask holds. It is set after the function's
  // directive, which still uses the counted size, and before the stack use is recorded.
  if (f.push_routine_mode) f.saved_size = large(p) ? 16 : 14;
  if (option_given(p, O_LE)) RecordStackUse(p);
  f.push_routine_mode = false;
  f.return_address_pushed = false;
  restore_stream(p);
}

// Without this, values such as frame_r, early_er0_pop or extra_stack would carry over from the
// function before.
void reset_function_facts(Pass2& p) { p.writer.function = FunctionFacts{}; }

}  // namespace yorva
