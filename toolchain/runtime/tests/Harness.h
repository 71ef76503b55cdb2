// Runs one run-time routine over a table of cases in one program, through the exact
// call sequence of the conventions table: the operands pushed or loaded, every other
// register, ea and DSR set to a pattern of the case, the call, and a record of what the
// routine left: every register, ea, DSR, psw, sp right after the call, and the result
// after the caller's own steps. For fcmp and dcmp the record also holds which of the
// branches (after "mov psw, r0") were taken.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Conventions.h"
#include "Workspace.h"

namespace runtime_test {

using Bytes = std::vector<uint8_t>;

struct Case {
  std::vector<Bytes> operands;  // in the order of the table's "in" column
  uint8_t control = 0;          // the caller's MIE (psw bit 3) and ELEVEL (bits 1 and 0)
};

struct Record {
  std::array<uint8_t, 16> r{};
  uint16_t ea = 0, sp = 0;
  uint8_t dsr = 0, psw = 0;
  Bytes result;  // the result's bytes (the register's for a register result)
  uint16_t branches = 0;  // bit per branch: blt ble bgt bge beq bne blts bles bgts bges
};

// What the registers, ea and DSR hold before the call of case k (operand registers
// hold their operands instead).
uint8_t registerPattern(int reg, int k);
uint16_t eaPattern(int k);
uint8_t dsrPattern(int k);
// sp at the call of every case.
uint16_t callSp(const Routine& routine, const Variant& variant);
// The bytes of an operand or result place (a register's by its name).
int placeSize(const Place& place, const Variant& variant);

// The cases of one routine within a program.
struct Group {
  const Routine* routine = nullptr;
  std::vector<Case> cases;
};

// Builds and runs one program over the groups; fills `records` (one list per group, one
// record per case) or returns the failure.
std::string runGroups(const std::vector<Group>& groups, const Variant& variant,
                      std::vector<std::vector<Record>>& records);

}  // namespace runtime_test
