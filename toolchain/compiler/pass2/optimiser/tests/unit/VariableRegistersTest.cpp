// Registers for the variables of a function: which variables get one and which keep their
// slot, seen in the assembly text; and a checker over a corpus of compiled functions that
// follows, on every path, which value each register byte holds after the allocation: a
// variable read from its register must find itself there, any other read must find what
// the selected code left, and a variable that kept its slot must have found every
// register of its width taken.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../../../selection/tests/unit/YorvaFixture.h"
#include "../../../writer/tests/unit/WriterFixture.h"
#include "JumpTables.h"
#include "VariableRegisters.h"

namespace {

using namespace yorva;
using yorva_test::function_block;
using yorva_test::YorvaTest;

// ----- The checker.

// Who may be in a byte: the selected code's own value (kCode) and the variables; kAny at
// the entry, where nothing is known yet and every reader is satisfied.
constexpr int kCode = -1;
// The set of values that one register byte may be relied on to hold at a point in the function.
// While any is set the set stands for all values and who stays empty, so has() answers true for
// each reader.
struct Holders {
  bool any = true;
  std::set<int> who;
  bool has(int h) const { return any || who.count(h); }
  // Joins two paths by keeping only the holders both agree on. The "any" state is neutral here:
  // {3, kCode} met with any stays {3, kCode}, and met with {3} it becomes {3}. Sets can therefore
  // only shrink, which is what lets the loop in run() come to rest.
  void meet(const Holders& o) {
    if (o.any) return;
    if (any) {
      *this = o;
      return;
    }
    std::set<int> both;
    std::set_intersection(who.begin(), who.end(), o.who.begin(), o.who.end(), std::inserter(both, both.end()));
    who = both;
  }
  bool operator==(const Holders& o) const { return any == o.any && who == o.who; }
};
using ByteState = std::array<Holders, 16>;

// A fresh Holders accepts every reader, so any has to be cleared here or the set given would never
// be consulted.
Holders only(std::set<int> who) {
  Holders h;
  h.any = false;
  h.who = std::move(who);
  return h;
}

// Walks the allocated instructions as a forward data flow, with one ByteState before each
// instruction. run() computes the states and the faults of reads; checkSpills() then adds the
// variables that had no reason to stay in memory.
struct Checker {
  Pass2& p;
  std::vector<TargetInsn*> list;
  std::vector<std::string> faults;

  // Returns 0 for an operand that stands for no variable, so callers can test the result as a
  // condition. kCode is -1 and cannot be mistaken for either that 0 or a variable's number.
  static int variableOf(const TargetOperand& o) {
    return kind_of(o) == OK_Register && (o.kind & kIsVarBit) && o.var2 ? o.var2 : 0;
  }

  // Reports each byte separately, so a word variable that was lost entirely gives two faults.
  void need(const ByteState& s, std::uint16_t bytes, int who, const TargetInsn* r) {
    for (unsigned b = 0; b < 16; ++b)
      if ((bytes >> b & 1) && !s[b].has(who))
        faults.push_back(dump_insn(p, r) + ": r" + std::to_string(b) + " does not hold " +
                         (who == kCode ? std::string("the code's value") : "variable " + std::to_string(who)));
  }

  // Advances the state over one instruction. Only a move or load into a variable's register, or a
  // move out of one, is treated as a variable access; everything else, including a plain move,
  // reads and writes as the selected code.
  void step(ByteState& s, const TargetInsn* r) {
    const int def = r->opcode == IO_Mov || r->opcode == IO_L ? variableOf(r->op1) : 0;
    const int use = r->opcode == IO_Mov ? variableOf(r->op2) : 0;
    if (def || use) {
      // In these masks bit b stands for byte register r<b>, so er4 is bits 4 and 5. An operand
      // that is no register gives 0, and then need() has nothing to check.
      const std::uint16_t to = register_bytes(phys_of(r->op1));
      const std::uint16_t from = kind_of(r->op2) == OK_Register ? register_bytes(phys_of(r->op2)) : 0;
      need(s, from, use ? use : kCode, r);
      // A move of a whole register copies what each of its bytes holds.
      const bool copy = from && __builtin_popcount(from) == __builtin_popcount(to);
      // The source bytes are looked up in this snapshot, because a move between overlapping
      // registers would otherwise read bytes the loop has already replaced.
      const ByteState before = s;
      for (unsigned b = 0, k = 0; b < 16; ++b) {
        if (!(to >> b & 1)) continue;
        // The destination holds the variable being defined, or the code's value if there is none,
        // plus whatever the source byte held. After variable 3 is copied to variable 5, the
        // register answers for both, which is how two variables can share one.
        Holders h = only({def ? def : kCode});
        // k counts the destination bytes already met, pairing them in order: for "mov er4, er0",
        // r4 takes from r0 and r5 from r1. The 16 is out of range and is not used as an index,
        // since copy is tested first.
        const unsigned sourceByte = copy ? static_cast<unsigned>(__builtin_ctz(from)) + k++ : 16;
        if (copy && !before[sourceByte].any) h.who.insert(before[sourceByte].who.begin(), before[sourceByte].who.end());
        s[b] = h;
      }
      return;
    }
    // Reads are checked before the writes are applied, as an instruction may overwrite a register
    // it also reads. A written byte then holds only the code's value, which ends the stay of any
    // variable in it.
    const InsnRegisterEffect e = insn_register_effect(p, r);
    need(s, e.reads, kCode, r);
    for (unsigned b = 0; b < 16; ++b)
      if (e.writes >> b & 1) s[b] = only({kCode});
  }

  // Repeats passes over the list until no state changes. An instruction is stepped only once some
  // path has reached it, so unreachable code gives no faults.
  void run() {
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) list.push_back(r);
    std::map<std::string, std::size_t> labels;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->opcode == IO_NamedLabel) labels[insn_name_of(list[i])] = i;
    // The extra last element receives the fall-through from the final instruction, so i + 1 is a
    // valid index there; it is never stepped itself.
    std::vector<ByteState> at(list.size() + 1);
    std::vector<bool> reached(list.size() + 1, false);
    reached[0] = true;
    for (bool changed = true; changed;) {
      changed = false;
      // Earlier passes work on states that may still shrink and would report the same fault again.
      // Clearing leaves just the faults of the last pass, in which all states were final; it also
      // drops anything added before run() was called.
      faults.clear();
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (!reached[i]) continue;
        ByteState s = at[i];
        const TargetInsn* r = list[i];
        if (insn_is_real(r)) step(s, r);
        std::vector<std::size_t> next;
        const bool branch = insn_is_real(r) && opcode_info(r->opcode).cls == CL_Branch;
        if (!branch || op_is_conditional(r->opcode)) next.push_back(i + 1);
        if (branch && r->opcode != IO_Rt && r->opcode != IO_Rti) {
          auto it = insn_name_of(r) ? labels.find(insn_name_of(r)) : labels.end();
          std::size_t load = i;
          while (load > 0 && !insn_is_real(list[load - 1])) --load;
          // A jump through a table is resolved from the nearest real instruction before it, with
          // labels and other entries that are not real instructions skipped.
          const auto rows = load > 0 ? jump_table_rows(p, list[load - 1], r) : std::nullopt;
          // A direct branch goes to its label and a table jump to the labels of its rows. When
          // neither can be told, the branch is taken to reach every label: added paths only remove
          // holders, so they may raise a fault but cannot hide one.
          if (it != labels.end() && kind_of(r->op1) != OK_Register) next.push_back(it->second);
          else if (rows) for (const std::string& row : *rows) next.push_back(labels.at(row));
          else for (const auto& l : labels) next.push_back(l.second);
        }
        for (std::size_t n : next) {
          ByteState merged = at[n];
          if (!reached[n]) merged = s;
          else for (unsigned b = 0; b < 16; ++b) merged[b].meet(s[b]);
          // The first arrival counts as a change by itself. A state that is still "any" in all
          // bytes equals the untouched default, so comparing alone would miss that the instruction
          // has become reachable.
          if (!reached[n] || !(merged == at[n])) changed = true;
          reached[n] = true;
          at[n] = merged;
        }
      }
    }
  }

  // A variable that kept its slot found every register of its width taken.
  void checkSpills() {
    // The registers a variable of each width in bytes could have been given. A candidate of
    // another width makes at() throw.
    static const std::map<unsigned, std::vector<PhysicalRegister>> kByWidth = {
        {1, {PR_R0, PR_R1, PR_R2, PR_R3, PR_R4, PR_R5, PR_R6, PR_R7, PR_R8, PR_R9, PR_R10, PR_R11, PR_R12, PR_R13}},
        {2, {PR_Er0, PR_Er2, PR_Er4, PR_Er6, PR_Er8, PR_Er10, PR_Bp}},
        {4, {PR_Xr0, PR_Xr4, PR_Xr8}}};
    const VariableAllocation& a = p.target_passes.variables;
    // After a matrix failure the variables all stay in their slots whatever is free, so a free
    // register proves nothing.
    if (a.matrix_failed) return;
    for (const VariableCandidate& c : a.candidates) {
      if (c.reg) continue;
      // One blocked byte is enough to rule a register out: with only r5 taken, er4 is unavailable
      // to a word while r4 is still open to a byte.
      for (PhysicalRegister r : kByWidth.at(c.width))
        if (!(register_bytes(r) & c.blocked))
          faults.push_back("variable " + std::to_string(c.var) + " kept its slot while " + register_name(r) + " was free");
    }
  }
};

class VariableRegisters : public YorvaTest {
 protected:
  // The function's body as the assembly text shows it, and what the allocation decided.
  std::string body(const std::string& lines, const std::string& switches = kDefault) {
    const yorva_test::RunResult r = read("type\t\"M610\"\n" + function_block(lines, "_f", switches));
    EXPECT_EQ(r.status, 0) << r.console;
    std::ifstream in("x.asm");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The slice runs from the function's label to its first return, so searches for "[fp]" do not
    // see code after that. If either end is not found the whole file is returned, which keeps the
    // failure message useful.
    const auto from = text.find("_f\t:\n");
    const auto to = text.find("\trt\n", from);
    return from == std::string::npos || to == std::string::npos ? text : text.substr(from, to - from);
  }
  // Belongs to the latest run, so a test that calls body() twice must ask about the first result
  // before the second call.
  const VariableAllocation& decided() { return pass_->target_passes.variables; }
  // PR_None is also the answer for a variable that kept its slot. The added failure tells a
  // misspelt or dropped name apart from that case.
  PhysicalRegister registerOf(const char* name) {
    for (const VariableCandidate& c : decided().candidates)
      if (c.name == name) return c.reg;
    ADD_FAILURE() << name << " is no candidate";
    return PR_None;
  }
  static constexpr const char* kDefault = "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";
};

TEST_F(VariableRegisters, VariablesUsedOnceEachGetARegisterOfTheirWidth) {
  const std::string text = body(
      "\tmovc\t#01h,\tn.lc$0\n\tmovi\t#0102h,\tn.li$2\n\tmovl\t#01020304h,\tn.ll$4\n"
      "\tmovc\tn.lc$0,\t_gc\n\tmovi\tn.li$2,\t_gi\n\tmovl\tn.ll$4,\t_gl\n");
  EXPECT_EQ(text.find("[fp]"), std::string::npos) << text;
  EXPECT_TRUE(is_byte_register(registerOf("lc$0")));
  EXPECT_TRUE(is_word_register(registerOf("li$2")));
  EXPECT_TRUE(is_long_register(registerOf("ll$4")));
}

TEST_F(VariableRegisters, WhatKeepsASlotAndWhatDoesNot) {
  struct Case {
    const char* what;
    const char* lines;
    bool keeps_slot;
    bool no_moves = false;
  } cases[] = {
      {"a copy from one variable to another leaves no move", "\tmovi\t_g,\tn.la$0\n\tmovi\tn.la$0,\tn.lb$2\n\tmovi\tn.lb$2,\t_h\n", false, true},
      {"a local passed by address to a callee keeps its slot",
       "\tmovi\t#05h,\tn.lx$0\n\tmovi\tn.#lx$0,\t@R0,\t#02h\n\tmovi\t@R0,\tstack\n\tcall\t_use\n\tmovi\tn.lx$0,\t_g\n", true},
      {"a variable read by a loop and after it", "\tmovi\t#00h,\tn.li$0\n_$L1 :\n\taddi\tn.li$0,\t#01h,\t@R0\n\tmovi\t@R0,\tn.li$0\n"
                                                 "\tcmpi\tn.li$0,\t#0ah\n\tjmpls\t_$L1\n\tmovi\tn.li$0,\t_g\n", false},
      {"a local read as const", "\tmovi\t_g,\tn.lk$0\n\tcall\t_use\n\tmovi\tc.n.lk$0,\t_h\n", false},
      {"a local read as volatile keeps its slot", "\tmovi\t_g,\tn.lk$0\n\tcall\t_use\n\tmovi\tv.n.lk$0,\t_h\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = body(c.lines);
    EXPECT_EQ(text.find("[fp]") != std::string::npos, c.keeps_slot) << text;
    // One register can serve both variables of the copy, from the load of _g to the store to _h,
    // so no move between word registers should remain.
    if (c.no_moves) {
      EXPECT_EQ(text.find("\tmov\ter"), std::string::npos) << text;
    }
  }
}

TEST_F(VariableRegisters, ALeafKeepsSmallVariablesInScratchRegistersAndACallMovesThemOut) {
  // The "%s" is a plain marker that replace() swaps for nothing or for a call. Both variables are
  // read after that point, so with the call in place neither may lie in a register the call
  // clobbers.
  const std::string lines = "\tmovi\t_g,\tn.la$0\n\tmovc\t_c,\tn.lb$2\n\taddi\tn.la$0,\t#01h,\t@R0\n\tmovi\t@R0,\t_g\n%s"
                            "\tmovi\tn.la$0,\t_h\n\tmovc\tn.lb$2,\t_d\n";
  body(std::string(lines).replace(lines.find("%s"), 2, ""));
  EXPECT_TRUE(registerOf("la$0") == PR_Er2 || registerOf("la$0") == PR_Er0);
  const PhysicalRegister b = registerOf("lb$2");
  EXPECT_TRUE(b == PR_R2 || b == PR_R3 || b == PR_R0 || b == PR_R1) << register_name(b);
  body(std::string(lines).replace(lines.find("%s"), 2, "\tcall\t_k\n"));
  EXPECT_FALSE(kCallClobbered & overlap_mask(registerOf("la$0")));
  EXPECT_FALSE(kCallClobbered & overlap_mask(registerOf("lb$2")));
}

// A variable copied whole from another one still read later shares its register while
// neither changes; one that changes while the other lives takes a register of its own.
TEST_F(VariableRegisters, ACopyOfAVariableSharesItsRegisterUntilOneOfThemChanges) {
  struct Case {
    const char* what;
    const char* lines;
    bool shared;
  } cases[] = {
      {"both read after the copy", "\tmovi\t_g,\tn.la$0\n\tcall\t_k\n\tmovi\tn.la$0,\tn.lb$2\n\tcall\t_k\n\tmovi\tn.lb$2,\t_h\n\tmovi\tn.la$0,\t_d\n", true},
      {"the copy changes before the first is read",
       "\tmovi\t_g,\tn.la$0\n\tcall\t_k\n\tmovi\tn.la$0,\tn.lb$2\n\tcall\t_k\n\taddi\tn.lb$2,\t#01h,\t@R0\n\tmovi\t@R0,\tn.lb$2\n"
       "\tmovi\tn.lb$2,\t_h\n\tmovi\tn.la$0,\t_d\n", false},
      {"the first changes before the copy is read",
       "\tmovi\t_g,\tn.la$0\n\tcall\t_k\n\tmovi\tn.la$0,\tn.lb$2\n\tcall\t_k\n\taddi\tn.la$0,\t#01h,\t@R0\n\tmovi\t@R0,\tn.la$0\n"
       "\tmovi\tn.lb$2,\t_h\n\tmovi\tn.la$0,\t_d\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = body(c.lines);
    // Two variables left in their slots would both give PR_None and look shared, so la$0 must have
    // a register before the comparison means anything. In the unshared cases lb$2 may hold another
    // register or none.
    EXPECT_NE(registerOf("la$0"), PR_None) << text;
    EXPECT_EQ(registerOf("la$0") == registerOf("lb$2"), c.shared) << text;
  }
}

// Eight words live across a loop and seven word registers: the one the loop uses most
// keeps its register.
TEST_F(VariableRegisters, TheLoopsVariableWinsARegisterWhenTheyRunOut) {
  std::string lines;
  // The variables are lv$0 to lv$14 in steps of two, one word apart. The loop below works on the
  // last, lv$14, and the reads after it keep all eight live across the loop.
  for (int v = 0; v < 8; ++v) lines += "\tmovi\t_g" + std::to_string(v) + ",\tn.lv$" + std::to_string(2 * v) + "\n";
  lines += "_$L1 :\n\taddi\tn.lv$14,\t#01h,\t@R0\n\tmovi\t@R0,\tn.lv$14\n\tcmpi\tn.lv$14,\t#0ah\n\tjmpls\t_$L1\n";
  for (int v = 0; v < 8; ++v) lines += "\tmovi\tn.lv$" + std::to_string(2 * v) + ",\t_h" + std::to_string(v) + "\n";
  body(lines);
  EXPECT_NE(registerOf("lv$14"), PR_None);
  unsigned spilled = 0;
  for (const VariableCandidate& c : decided().candidates) spilled += c.reg == PR_None;
  EXPECT_GE(spilled, 1u);
}

// When the other seven are read more often than the loop's variable is reached, they save
// more bytes and keep their registers; only /Ot weighs the loop's accesses by its depth.
TEST_F(VariableRegisters, AccessesDecideWhoKeepsARegisterUnlessSpeedIsAsked) {
  // Counted as written, lv$14 has five accesses: its first store, three in the loop and one read
  // after it. The other seven have six each, a store and five reads, so lv$14 loses. Once its
  // three loop accesses count double or more, it reaches at least eight and wins.
  std::string lines;
  for (int v = 0; v < 8; ++v) lines += "\tmovi\t_g" + std::to_string(v) + ",\tn.lv$" + std::to_string(2 * v) + "\n";
  lines += "_$L1 :\n\taddi\tn.lv$14,\t#01h,\t@R0\n\tmovi\t@R0,\tn.lv$14\n\tcmpi\tn.lv$14,\t#0ah\n\tjmpls\t_$L1\n";
  for (int read = 0; read < 5; ++read)
    for (int v = 0; v < 8; ++v)
      if (v < 7 || read == 0)
        lines += "\tmovi\tn.lv$" + std::to_string(2 * v) + ",\t_h" + std::to_string(v) + "_" + std::to_string(read) + "\n";
  body(lines);
  EXPECT_EQ(registerOf("lv$14"), PR_None);
  body(lines, "OD_OFF,\tOM_OFF,\tOT_ON,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF");
  EXPECT_NE(registerOf("lv$14"), PR_None);
}

TEST_F(VariableRegisters, WithoutTheInterferenceMatrixEveryVariableKeepsItsSlot) {
  write("x.int", "type\t\"M610\"\n" + function_block("\tmovi\t_g,\tn.la$0\n\tmovi\tn.la$0,\t_h\n"));
  // The pass is set up by hand instead of through body(), because the failure has to be switched
  // on before the run starts.
  pass_ = std::make_unique<Pass2>();
  std::FILE* console = std::tmpfile();
  pass_->diag.console = console;
  set_interference_matrix_failure(*pass_, true);
  EXPECT_EQ(run_yorva(*pass_, {"Yorva", "/TARN", "x.int"}), 0);
  std::fclose(console);
  EXPECT_TRUE(decided().matrix_failed);
  // A failed matrix is no error for the run, which still returns 0; the variable stays listed as a
  // candidate, without a register.
  ASSERT_EQ(decided().candidates.size(), 1u);
  EXPECT_EQ(decided().candidates[0].reg, PR_None);
}

TEST_F(VariableRegisters, OdKeepsEveryVariableInItsSlot) {
  const std::string text = body("\tmovi\t_g,\tn.la$0\n\tmovi\tn.la$0,\t_h\n",
                                "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF");
  EXPECT_NE(text.find("[fp]"), std::string::npos) << text;
}

TEST_F(VariableRegisters, TheCheckerFindsNoFaultOverTheCorpus) {
  std::vector<std::filesystem::path> files;
  for (const char* dir : {YORVA_CONTRACT_CORPUS, YORVA_ALLOCATION_CORPUS})
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting makes failures appear in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  unsigned functions = 0, allocated = 0;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    pass_ = std::make_unique<Pass2>();
    std::FILE* console = std::tmpfile();
    pass_->diag.console = console;
    // The hook runs inside run_yorva, while the function's instructions and candidates are still
    // there to inspect. The counters are captured by reference and add up over all files.
    pass_->allocation_hook = [&](Pass2& p) {
      ++functions;
      for (const VariableCandidate& c : p.target_passes.variables.candidates) allocated += c.reg != PR_None;
      Checker check{p, {}, {}};
      // Must come before checkSpills(), since run() clears the fault list on each pass and would
      // discard the spill faults.
      check.run();
      check.checkSpills();
      for (const std::string& f : check.faults) ADD_FAILURE() << p.writer.function.name << ": " << f;
    };
    run_yorva(*pass_, {"Yorva", "/TARN", file.string()});
    std::fclose(console);
  }
  // Lower bounds keep the test from passing with nothing checked, as it would if the corpus were
  // empty or the hook were not called.
  EXPECT_GE(functions, 15u);
  EXPECT_GE(allocated, 30u);
}

// The slots that code selection spilled registers to, on built lists: only plain loads and
// stores of the spill reach them.
class SpillSlots : public yorva_test::WriterFixture {
 protected:
  std::string allocated(const char* lines) {
    insn_list_start(p);
    buildBranches(lines);
    // The text notation has no way to mark a spill, so each operand based on fp is marked here,
    // including those in instructions other than loads and stores.
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      for (TargetOperand* o : {&r->op1, &r->op2})
        if (kind_of(*o) == OK_Based && phys_of(*o) == PR_Fp) o->spill = 1;
    allocate_variable_registers(p);
    return dump_insns(p);
  }
  // Sends the expected text through the same builder and dump as the result, so the two compare
  // equal regardless of spacing or number format.
  std::string listed(const char* lines) {
    insn_list_start(p);
    buildBranches(lines);
    return dump_insns(p);
  }
};

TEST_F(SpillSlots, ASpillGetsAFreeRegisterUnlessSomethingElseReachesItsSlot) {
  // In the long case the slot at -4 becomes xr4, so its word at -4 is er4 and the one at -2 is
  // er6. Moves of a register to itself, such as "mov er0, er0", are expected in the output: the
  // allocation leaves them in place.
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"across a call: a register the call keeps", "bl _k\nst -2[fp], er0\nbl _k\nl er2, -2[fp]\nadd er0, er2\nrt\n",
       "bl _k\nmov er4, er0\nbl _k\nmov er2, er4\nadd er0, er2\nrt\n"},
      {"a long spill comes back by its words", "st -4[fp], xr0\nmov er0, #1\nl er0, -4[fp]\nl er2, -2[fp]\nrt\n",
       "mov xr4, xr0\nmov er0, #1\nmov er0, er4\nmov er2, er6\nrt\n"},
      {"one slot for two spills in turn", "st -2[fp], er0\nl er2, -2[fp]\nst _x, er2\nst -2[fp], er2\nl er0, -2[fp]\nrt\n",
       "mov er0, er0\nmov er2, er0\nst _x, er2\nmov er0, er2\nmov er0, er0\nrt\n"},
      {"a byte of a word spill read apart keeps the slot", "st -2[fp], er0\nadd r0, -1[fp]\nrt\n",
       "st -2[fp], er0\nadd r0, -1[fp]\nrt\n"},
      {"an address made from fp keeps it", "st -2[fp], er0\nmov er2, fp\nl er0, -2[fp]\nrt\n",
       "st -2[fp], er0\nmov er2, fp\nl er0, -2[fp]\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = listed(c.out);
    EXPECT_EQ(allocated(c.in), out);
  }
}

// The checker itself: a variable's register written by other code before the variable is
// read is a fault it reports.
TEST_F(VariableRegisters, TheCheckerSeesAClobberedVariable) {
  Pass2 p;
  start_arenas(p);
  insn_list_start(p);
  InsnText text;
  // The first move puts variable 7 in er4, the second overwrites er4 as ordinary code, and the
  // third reads er4 as variable 7. The marks are set by hand below, and the second move is left
  // unmarked on purpose so that it counts as a clobber.
  build_insns(p, text, "mov er4, er0\nmov er4, #1\nmov er0, er4\nrt\n");
  TargetInsn* def = insn_first(p);
  def->op1.kind |= kIsVarBit;
  def->op1.var2 = 7;
  TargetInsn* use = insn_next(p, insn_next(p, def));
  use->op2.kind |= kIsVarBit;
  use->op2.var2 = 7;
  Checker check{p, {}, {}};
  check.run();
  // One fault each for r4 and r5, the two bytes of er4. The opening read of er0 adds none, because
  // at the entry any reader is satisfied.
  ASSERT_EQ(check.faults.size(), 2u);
  EXPECT_NE(check.faults[0].find("does not hold variable 7"), std::string::npos) << check.faults[0];
}

}  // namespace
