// A function's code selection context without an intermediate file: a fresh pass, its
// variables made by the test, registers set up, and a target list built from text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BlockAllocation.h"
#include "InsnText.h"
#include "Pass2.h"

namespace yorva_test {

class SelectionContext {
 public:
  SelectionContext() {
    yorva::start_arenas(p);
    yorva::table_new(p, yorva::TK_Variables);  // variable 0 is none
    yorva::insn_list_start(p);
    yorva::start_descriptors(p);
    // As a head line of four register-argument bytes says.
    p.writer.function.argument_base = 4;
  }
  // A variable of the function, before the registers are set up.
  std::uint16_t variable(const char* name, std::uint16_t width, std::uint16_t size_class, std::uint8_t kind, std::uint8_t mark = 0) {
    const std::uint16_t v = yorva::variable_of(p, name);
    yorva::VariableEntry* e = yorva::variable_entry(p, v);
    e->width = width;
    e->size_class = size_class;
    e->kind = kind;
    e->mark = mark;
    return v;
  }
  void start_registers() { yorva::start_register_allocation(p); }
  // One block of these lines between its two markers, allocated; the dump of the list.
  std::string allocate(const std::string& lines) {
    const std::uint16_t start = marker();
    yorva::build_insns(p, text, lines);
    const std::uint16_t end = marker();
    yorva::allocate_block_registers(p, start, end);
    return yorva::dump_insns(p);
  }
  std::uint16_t reg(unsigned n) const { return yorva::text_register(text, n); }
  std::uint16_t marker() {
    const std::uint16_t m = yorva::insn_new_empty(p);
    yorva::insn_append(p, m);
    return m;
  }
  std::string dump() { return yorva::dump_insns(p); }

  yorva::Pass2 p;
  yorva::InsnText text;
};

}  // namespace yorva_test
