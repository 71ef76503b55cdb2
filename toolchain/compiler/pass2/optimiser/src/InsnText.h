// A text form of target instruction lists, for tests: build a list from lines of
// instructions with virtual or physical registers, and dump a list as readable lines.
//
// One instruction a line, "mnemonic op1, op2", or a pseudo line: "line N" (a label record
// of statement N), "stasm F text" (a stasm line of form F), "name :" (a named label).
// Operands:
//   v3:11   virtual register 3 (the text's own number), made of class 11 where first named
//   v3.2    part 2 of it
//   er0     a physical register (its fixed virtual register)
//   er4!2   a register that holds program variable 2 ("er4!" variable 1); dumps leave the mark out
//   #100 #-5 #0x1f   immediates;  #_sym  the address of a symbol;  #SEG _sym
//   #BYTE1 OFFSET _sym  #BYTE2 200   a byte of an address or a number
//   _x  _x+2         direct memory of a symbol
//   [er0]  4[v2]  -4[fp]  [ea+]   memory at a register plus a number
//   _x[er0]  _x+2[er0]            a symbol indexed by a register
//   DSR:[er0]  r2:4[er0]   the same through a segment register
//   (stack)          the stack
// A run-time routine is dumped by its number, "routine 17".
// The dump prints the same forms, with physical registers where bound and the virtual
// registers renumbered v1, v2 ... in order of first appearance; immediates are hexadecimal
// as "#0fbh", small negative ones decimal; byte selectors as "#BYTE1 OFFSET _x" or
// "#BYTE2 200"; killed records and block markers are left out.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace yorva {

struct Pass2;
struct TargetInsn;

struct InsnText {
  std::map<unsigned, std::uint16_t> registers;  // the text's numbers to register numbers
};

// Appends the lines to the current list; a malformed line throws std::invalid_argument.
// Returns the number of the first record appended (0 for none).
std::uint16_t build_insns(Pass2& p, InsnText& text, const std::string& lines);
// The register number that the text's vN stands for.
std::uint16_t text_register(const InsnText& text, unsigned n);

std::string dump_insn(Pass2& p, const TargetInsn* r);
// The records after the head, one line each.
std::string dump_insns(Pass2& p);

}  // namespace yorva
