// Registers for the variables of a function over its whole body. After code selection
// every local, argument and temporary of the intermediate code lives in its frame slot and
// is loaded and stored around each use; this pass finds the slots that are only ever
// loaded and stored whole (or by their bytes and words), computes their liveness over the
// function's flow, builds their interference with each other and with the registers the
// selected code uses, colours them by priority (the number of accesses, loop depth between
// equals; under /Ot uses weighted by loop depth) with a register of their width, and turns
// their loads and stores into register moves. A slot whose address is taken, that is
// volatile, that is reached in any other way, or that finds no free register keeps its
// memory. The slots of registers that code selection spilled are candidates too, when only
// plain loads and stores reach them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;
struct TargetInsn;

// One variable that could live in a register, and what the allocation decided.
struct VariableCandidate {
  std::uint16_t var = 0;
  std::string name;
  std::int32_t base = 0;        // its slot: the displacement from fp of its first byte
  std::uint16_t frame = 0;      // the displacement is corrected by the frame offset (arguments)
  std::uint16_t width = 0;      // 1, 2 or 4
  std::uint32_t weight = 0;     // uses weighted by loop depth
  PhysicalRegister reg = PR_None;  // PR_None: it keeps its slot
  std::uint16_t blocked = 0;    // the bytes r0-r15 its interferences excluded when it was coloured
  bool spill_slot = false;      // no variable: a register that code selection spilled (var 0)
};

struct VariableAllocation {
  std::vector<VariableCandidate> candidates;
  bool matrix_failed = false;
};

// Byte registers r0-r15 of a register, bit n for rn (none for psw, sp, ea, DSR).
std::uint16_t register_bytes(unsigned reg);

// The physical registers an instruction reads and writes, as bytes r0-r15; calls read the
// argument registers and change what their callee may change, a return reads the result
// registers.
struct InsnRegisterEffect {
  std::uint16_t reads = 0;
  std::uint16_t writes = 0;
};
InsnRegisterEffect insn_register_effect(Pass2& p, const TargetInsn* r);

// Runs the allocation on the current function's list; returns what it decided.
VariableAllocation allocate_variable_registers(Pass2& p);
// Test hook: the interference matrix cannot be made.
void set_interference_matrix_failure(Pass2& p, bool fail);

}  // namespace yorva
