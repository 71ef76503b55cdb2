// The target pass driver: its steps and which of them /Od leaves out, and its own passes
// on built lists: branches over jumps, branches to the next label, code only jumps reach
// moved to a jump, the /ZA2 insertions,
// branch relaxation at its boundaries (the relaxed file must assemble), the tail call and
// the lowering of stack moves.
#include <vector>

#include "TargetPasses.h"
#include "WriterFixture.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// GoogleTest makes a new fixture for every test, so p starts empty in each one. The cases inside
// one test share p, so a loop must start a new list and reset whatever state its passes read.
class TargetPasses : public WriterFixture {};

TEST_F(TargetPasses, TheDriverRunsItsStepsInOrderAndOdLeavesTheOptimisingOnesOut) {
  std::vector<std::string> all, od;
  // A lone return is enough here, because a step is traced even when it finds nothing to change.
  build("rt\n");
  p.target_passes.trace = [&](const char* s) { all.push_back(s); };
  facts().name = "_f";
  run_target_passes(p);
  // The count pins the whole sequence, so a step added to the driver or taken out must change it,
  // and the list below too if /Od leaves the step out.
  EXPECT_EQ(all.size(), 34u);
  EXPECT_EQ(all.front(), "track_register_contents");
  EXPECT_EQ(all.back(), "tail_call");
  option_set(p, O_Od);
  // The trace is replaced before the second run, or the names of that run would be appended to
  // all.
  p.target_passes.trace = [&](const char* s) { od.push_back(s); };
  run_target_passes(p);
  std::vector<std::string> left;
  // What /Od leaves out is found by name and kept in the order of the first run. Two runs of one
  // pass therefore need different names, or the run that stays would hide the one that goes.
  for (const std::string& s : all)
    if (std::find(od.begin(), od.end(), s) == od.end()) left.push_back(s);
  EXPECT_EQ(left, (std::vector<std::string>{"move_jumped_chains", "propagate_copies", "exchange_register_homes",
                                            "second_copy_run", "fold_register_moves_again",
                                            "local_variable_placement", "keep_copies_on_stack",
                                            "hold_repeated_words"}));
}

// In the first case er4 still equals er0 when the value is moved back, so the second move does
// nothing once the jump and its label are gone. In the second case the way past bne puts er2 into
// er4, so at _L3 the two registers may differ and the move back has to stay.
TEST_F(TargetPasses, AMoveUndoingTheOneBeforeGoesOnceTheLabelBetweenIsGone) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"a jump to the next label left the label alone between",
       "mov er4, er0\nbal _L3\n_L3 :\nmov er0, er4\ncmp r4, #7\nbgt _L5\nadd er0, er4\n_L5 :\nst _y, er0\nst _z, er4\nrt\n",
       "mov er4, er0\ncmp r4, #07h\nbgt _L5\nadd er0, er4\n_L5 :\nst _y, er0\nst _z, er4\nrt\n"},
      {"not where another path comes to the label",
       "mov er4, er0\nbne _L3\nmov er4, er2\n_L3 :\nmov er0, er4\ncmp r4, #7\nbgt _L5\nadd er0, er4\n_L5 :\nst _y, er0\nst _z, er4\nrt\n",
       "mov er4, er0\nbne _L3\nmov er4, er2\n_L3 :\nmov er0, er4\ncmp r4, #07h\nbgt _L5\nadd er0, er4\n_L5 :\nst _y, er0\nst _z, er4\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    insn_list_start(p);
    // The facts belong to the function, not to the list, so what the passes noted for the case
    // before is cleared before the name is set.
    facts() = FunctionFacts{};
    facts().name = "_f";
    // The passes match a branch with its label by name, so the _L operands must be marked as label
    // names, which build alone does not do.
    buildBranches(c.in);
    // The whole driver runs, because the second move can go only after other steps have removed
    // the jump and the label.
    run_target_passes(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
}

// Each pass runs alone, so what it leaves for others stays in the expected text, such as the label
// _L1 that no branch names any more after the inversion. A moved block takes the place of the jump
// to it, which is correct only if nothing falls into the block and it ends by leaving. In the case
// where nop runs on into _L3, moving the block would cut that way off.
TEST_F(TargetPasses, BranchCleanUps) {
  struct Case {
    const char* what;
    void (*pass)(Pass2&);
    const char* in;
    const char* out;
  } cases[] = {
      {"a branch over a jump is inverted", invert_branch_over_jump, "beq _L1\nb _L2\n_L1 :\nnop\n_L2 :\nrt\n",
       "bne _L2\n_L1 :\nnop\n_L2 :\nrt\n"},
      {"a branch to the label that follows goes", remove_branch_to_next, "mov er0, er2\nbal _L1\n_L0 :\n_L1 :\nrt\n",
       "mov er0, er2\n_L0 :\n_L1 :\nrt\n"},
      {"a branch to another label stays", remove_branch_to_next, "bal _L2\n_L1 :\nnop\n_L2 :\nrt\n",
       "bal _L2\n_L1 :\nnop\n_L2 :\nrt\n"},
      {"a branch to a shared exit goes there", redirect_to_shared_exit, "beq _L1\nnop\n_L1 :\nbal _L9\n_L9 :\nrt\n",
       "beq _L9\nnop\n_L1 :\nbal _L9\n_L9 :\nrt\n"},
      {"code only jumps reach moves to a jump to it", move_jumped_chains,
       "bal _L3\n_L1 :\nmov er0, #5\nrt\n_L3 :\ncmp r0, #1\nbeq _L1\nmov er0, #7\nrt\n",
       "_L3 :\ncmp r0, #01h\nbeq _L1\nmov er0, #07h\nrt\n_L1 :\nmov er0, #05h\nrt\n"},
      {"not code the record before falls into", move_jumped_chains, "bal _L3\n_L1 :\nnop\n_L3 :\nnop\nrt\n",
       "bal _L3\n_L1 :\nnop\n_L3 :\nnop\nrt\n"},
      {"nor code with another label inside, or that falls out at its end", move_jumped_chains,
       "bal _L3\nrt\n_L3 :\nnop\n_L4 :\nbal _L5\nrt\n_L5 :\nnop\n",
       "bal _L3\nrt\n_L3 :\nnop\n_L4 :\nbal _L5\nrt\n_L5 :\nnop\n"},
      {"nor code that holds the jump", move_jumped_chains, "rt\n_L3 :\nnop\nbal _L3\n", "rt\n_L3 :\nnop\nbal _L3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    insn_list_start(p);
    buildBranches(c.in);
    c.pass(p);
    // The dump prints numbers in hexadecimal with a leading 0 and an h, so #7 in the input is #07h
    // in the expected text.
    EXPECT_EQ(dump_insns(p), c.out);
  }
}

// Two insertions are expected: a nop between the store and the addc that reads the carry, and
// safea2 between the push and the sc.
TEST_F(TargetPasses, Za2SeparatesAMemoryAccessFromACarryRead) {
  facts().name = "_f";
  option_set(p, O_ZA2);
  build("st _x, r0\naddc r1, #0\npush er0\nsc\nrt\n");
  // The bit goes on op1, the memory operand of the store. The list has the destination first,
  // although the printed st line starts with the register.
  insn_first(p)->op1.kind |= 1u << kQualBShift;
  insert_safea2(p);
  EmitFunction(p);
  EXPECT_EQ(p.writer.streams[WS_Main],
            "\n\trseg $$NCODx\n\n_f\t:\n\tst\tr0,\tNEAR _x\n\tnop\t;; Inserted to avoid doubtful combination\t\n"
            "\taddc\tr1,\t#00h\n\tpush\ter0\n\tsafea2\n\tsc\t\n\trt\n\n");
  // The assembler reports a name it does not know, so _x is declared before the file is put
  // together.
  p.writer.declarations = {"\textrn data : _x"};
  EXPECT_EQ(assemble(), "");
}

// The displacement byte counts words, so a short branch reaches 254 bytes ahead of its own
// word and 256 back. Filler of n bytes by the estimate: near loads of 4 bytes, far loads
// of 6 (with their prefix word), plain moves of 2.
std::string filler(unsigned n) {
  std::string s;
  // Stopping at 8 leaves two near loads instead of a far load and a move. 254 bytes are 41 far
  // loads and 2 near ones, 256 bytes are 42 far loads and 1 near one. The count must be even, as
  // no line here has an odd size.
  for (; n >= 6 && n != 8; n -= 6) s += "l r0, _fv\n";
  for (; n >= 4; n -= 4) s += "l r0, _nv\n";
  for (; n >= 2; n -= 2) s += "mov r0, r1\n";
  return s;
}

std::string repeated(const char* line, unsigned times) {
  std::string s;
  while (times--) s += line;
  return s;
}

// Cases come in pairs on both sides of a limit. Going back, the branch's own 2 bytes count: filler
// of 254 makes 256 and stays short, filler of 256 makes 258. A bare return adds 6 to 248 and just
// reaches 254, so a single pop more is too much. Of the frame loads at 4 bytes each, 63 make 252
// and 64 make 256.
TEST_F(TargetPasses, BranchesRelaxAtTheirBoundariesAndTheFileAssembles) {
  // The save mask has one bit for each register, at the position of its PR_ number.
  constexpr RegisterMask kSavesEr4 = 1u << PR_Er4;
  struct Case {
    const char* what;
    std::string lines;
    // Only a part of the output is looked for, since the filler makes the whole text long.
    const char* shows;
    RegisterMask saves = 0;
  } cases[] = {
      {"the longest distance ahead stays short", "beq _L1\n" + filler(254) + "_L1 :\n", "\tbeq\t_L1\n"},
      {"256 bytes ahead is inverted around a jump", "beq _L1\n" + filler(256) + "_L1 :\n",
       "\tbne\t_$M1\n\tb\t_L1\n_$M1 :\n"},
      {"256 bytes back stays short", "_L1 :\n" + filler(254) + "bal _L1\n", "\tbal\t_L1\n"},
      {"258 bytes back becomes a long jump", "_L1 :\n" + filler(256) + "bal _L1\n", "\tb\t_L1\n"},
      // A return between counts as its epilogue with room for the frame release: 6 bytes bare.
      {"a bare return between stays in reach", "beq _L1\n" + filler(248) + "rt\n_L1 :\n", "\tbeq\t_L1\n"},
      {"a return that pops a register between is out of reach", "beq _L1\n" + filler(248) + "rt\n_L1 :\n",
       "\tbne\t_$M1\n", kSavesEr4},
      // Estimated short, a frame load may still print its long displacement.
      {"frame loads count at their long size", "beq _L1\n" + repeated("l r0, -2[fp]\n", 64) + "_L1 :\n",
       "\tbne\t_$M1\n"},
      {"a short frame load at its long size stays in reach", "beq _L1\n" + repeated("l r0, -2[fp]\n", 63) + "_L1 :\n",
       "\tbeq\t_L1\n"},
      // Inline text is sized at a guess: its function keeps half the reach.
      {"inline text halves the reach", "beq _L1\nstasm 3 \tnop\n" + filler(124) + "_L1 :\n",
       "\tbne\t_$M1\n"},
      {"inline text within half the reach", "beq _L1\nstasm 3 \tnop\n" + filler(122) + "_L1 :\n", "\tbeq\t_L1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The streams still hold the text of the case before. Once they are cleared, the search and
    // the assembler see a single _f.
    p.writer.streams = {};
    p.writer.current_segment = -1;
    // Labels made by the relaxation are numbered from this counter, and the expected text names
    // _$M1 in every case.
    p.selection.label_counter = 0;
    insn_list_start(p);
    facts() = FunctionFacts{};
    facts().name = "_f";
    facts().save_mask = c.saves;
    // The added return gives _L1 an instruction to stand before and ends the function.
    buildBranches(c.lines + "rt\n");
    // The text form carries no segment, so the loads of _fv get theirs here, before the sizes are
    // estimated. Otherwise they would count as near loads of 4 bytes, and the filler would be
    // shorter than its name says.
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if (r->opcode == IO_L && r->op2.name && std::string(*r->op2.name) == "_fv") r->op2.seg = 2;
    estimate_sizes(p);
    // The cases use the same label names, so offsets of the case before must not be found again.
    p.target_passes.label_offsets.clear();
    // A relaxed branch is longer and pushes the code after it further away, which can take another
    // branch out of reach. The offsets are therefore computed again after every change, until a
    // round changes nothing.
    do compute_label_offsets(p);
    while (relax_branches(p));
    EmitFunction(p);
    EXPECT_NE(p.writer.streams[WS_Main].find(c.shows), std::string::npos) << p.writer.streams[WS_Main];
    p.writer.declarations = {"\textrn data : _nv", "\textrn data : _fv"};
    // The assembler works out the real distances itself, so it checks the estimates independently
    // of the text comparison above.
    EXPECT_EQ(assemble(), "");
  }
}

// The callee's own return then goes straight back to the caller of _f, so the rt after the call
// goes as well.
TEST_F(TargetPasses, ALastCallBeforeTheReturnBecomesAJump) {
  struct Case {
    const char* what;
    // The callee stands just before _f in the function list, so its size decides how far back the
    // jump must go, and with that whether the short bal will do.
    std::uint16_t callee_size;
    const char* jump;
  } cases[] = {
      {"a near callee of the same segment", 20, "\tbal\t_g\n"},
      {"a callee too far away", 130, "\tb\t_g\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.writer.streams = {};
    p.writer.current_segment = -1;
    // The function list holds the names without the leading underscore that labels and operands
    // carry.
    p.target_passes.functions = {{"g", c.callee_size, 0}, {"f", 0, 0}};
    insn_list_start(p);
    facts() = FunctionFacts{};
    facts().name = "_f";
    build("mov er0, er2\nbl _g\nrt\n");
    compute_register_usage(p);
    tail_call(p);
    EmitFunction(p);
    EXPECT_EQ(p.writer.streams[WS_Main], std::string("\n\trseg $$NCODx\n\n_f\t:\n\tmov\ter0,\ter2\n") + c.jump + "\n");
  }
}

TEST_F(TargetPasses, TheLatePeepholeMergesAdditionsAndDropsAReloadOfWhatWasStored) {
  facts().name = "_f";
  build("add r0, #1\nadd r0, #2\nmov er2, er0\nst _d, er0\nl er0, _d\nrt\n");
  // Three steps from the first addition pass the second addition and the move and arrive at the
  // store. Both records are looked up before the pass runs, because it removes some of the list.
  TargetInsn* store = insn_next_real(p, insn_next_real(p, insn_next_real(p, insn_first(p))));
  TargetInsn* load = insn_next_real(p, store);
  // The store and the load are widened together. The reload can go only because it reads the same
  // place into the same register that was just stored.
  store->op2.reg = load->op1.reg = PR_Qr0;
  late_peephole(p);
  EmitFunction(p);
  EXPECT_EQ(p.writer.streams[WS_Main],
            "\n\trseg $$NCODx\n\n_f\t:\n\tadd\tr0,\t#03h\n\tmov\ter2,\ter0\n\tst\tqr0,\tNEAR _d\n\trt\n\n");
}

// The store into DSR goes only when every access that depends on it can name the register itself.
// If one access after a label or after a change of r3 still needs DSR, the store stays and the
// earlier accesses keep DSR too. With r3 set to 0 in between, an access rewritten to r3: would use
// segment 0 instead of the old one.
TEST_F(TargetPasses, AStoreIntoDsrBecomesTheSegmentPrefixOfTheAccessesItServes) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"every access it serves takes the register", "st DSR, r3\nl r0, DSR:[er2]\nst DSR:1[er2], r0\nrt\n",
       "l r0, r3:[er2]\nst r3:1[er2], r0\nrt\n"},
      {"an access after a label keeps DSR", "st DSR, r3\nl r0, DSR:[er2]\n_L1 :\nl r1, DSR:[er2]\nrt\n",
       "st DSR, r3\nl r0, DSR:[er2]\n_L1 :\nl r1, DSR:[er2]\nrt\n"},
      {"an access after the register changed keeps DSR", "st DSR, r3\nl r0, DSR:[er2]\nmov r3, #0\nl r1, DSR:[er2]\nrt\n",
       "st DSR, r3\nl r0, DSR:[er2]\nmov r3, #00h\nl r1, DSR:[er2]\nrt\n"},
      {"after a call DSR is loaded again", "st DSR, r3\nl r0, DSR:[er2]\nbl _g\nst DSR, r4\nl r1, DSR:[er2]\nrt\n",
       "l r0, r3:[er2]\nbl _g\nl r1, r4:[er2]\nrt\n"},
      {"a move to itself goes", "mov er0, er0\nmov er2, er0\nrt\n", "mov er2, er0\nrt\n"},
      {"unless a branch reads its flags", "mov er0, er0\nbne _L1\n_L1 :\nrt\n", "mov er0, er0\nbne _L1\n_L1 :\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    insn_list_start(p);
    buildBranches(c.in);
    drop_null_moves(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
  // The first case is built once more and printed as a function, to see that the assembler accepts
  // the register as a prefix.
  insn_list_start(p);
  facts().name = "_f";
  build(cases[0].in);
  drop_null_moves(p);
  EmitFunction(p);
  EXPECT_EQ(assemble(), "");
}

// A store is dead only if a later one covers all its bytes and nothing may read them in between.
// The slots -2[fp] and -4[fp] hold two bytes each and do not overlap, so the store between does no
// harm. A load through a pointer or a call might read the place, and a store of r2 covers only one
// byte of er0.
TEST_F(TargetPasses, TheLatePeepholeRules) {
  // Sums show the limits of merging. 30 + 20 = 50 (032h) still fits the word addition, while 60 +
  // 10 = 70 (046h) does not and is split into bytes. -70 is 0ffbah, hence 0bah and 0ffh. With r0 =
  // 255, adding 1 and then 2 ends without a carry, but adding 3 at once gives one, so a carry that
  // is read forbids the merge.
  struct Case {
    const char* what;
    const char* in;
    const char* out;
    // It decides whether a register counts as read at the return. A byte result is in r0 and a
    // word in r0 and r1, so r2 is free for size 2, but it is part of a long result of size 4 and
    // has to be loaded again after the count in memory.
    std::uint16_t result_size = 0;  // of the function's return value
  } cases[] = {
      {"two long loads through ea+ become one of qr0", "l xr0, [ea+]\nl xr4, [ea+]\nrt\n", "l qr0, [ea+]\nrt\n"},
      {"two long stores likewise", "st [ea+], xr0\nst [ea+], xr4\nrt\n", "st [ea+], qr0\nrt\n"},
      {"a store that a later one overwrites goes", "st _d, er0\nmov er2, #1\nst _d, er2\nrt\n", "mov er2, #01h\nst _d, er2\nrt\n"},
      {"also in a frame slot", "st -2[fp], er0\nst -4[fp], er2\nst -2[fp], er4\nrt\n", "st -4[fp], er2\nst -2[fp], er4\nrt\n"},
      {"a load of a part of it keeps it", "st _d, er0\nl r1, _d+1\nst _d, er2\nrt\n", "st _d, er0\nl r1, _d+01h\nst _d, er2\nrt\n"},
      {"so does a load through a pointer", "st _d, er0\nl r1, [er4]\nst _d, er2\nrt\n", "st _d, er0\nl r1, [er4]\nst _d, er2\nrt\n"},
      {"a narrower store", "st _d, er0\nst _d, r2\nrt\n", "st _d, er0\nst _d, r2\nrt\n"},
      {"and a call", "st _d, er0\nbl _g\nst _d, er2\nrt\n", "st _d, er0\nbl _g\nst _d, er2\nrt\n"},
      {"word additions in the short range merge", "add er0, #30\nadd er0, #20\nrt\n", "add er0, #032h\nrt\n"},
      {"beyond it they add the bytes with a carry", "add er0, #60\nadd er0, #10\nrt\n", "add r0, #046h\naddc r1, #00h\nrt\n"},
      {"a negative sum too", "add er0, #-60\nadd er0, #-10\nrt\n", "add r0, #0bah\naddc r1, #0ffh\nrt\n"},
      {"a sum of 0 leaves nothing", "add r0, #1\nadd r0, #255\nrt\n", "rt\n"},
      {"no merge when the carry is read", "add r0, #1\nadd r0, #2\naddc r1, #0\nrt\n",
       "add r0, #01h\nadd r0, #02h\naddc r1, #00h\nrt\n"},
      {"a byte is counted in memory", "l r4, _c\nadd r4, #255\nst _c, r4\nrt\n", "l ea, #OFFSET _c\ndec [ea]\nrt\n"},
      {"and read again when its register is read later", "l r0, _c\nadd r0, #1\nst _c, r0\nrt\n",
       "l ea, #OFFSET _c\ninc [ea]\nl r0, _c\nrt\n", 1},
      {"not before the return of a void function", "l r0, _c\nadd r0, #1\nst _c, r0\nrt\n",
       "l ea, #OFFSET _c\ninc [ea]\nrt\n"},
      {"nor of one whose result is in other registers", "l r2, _c\nadd r2, #1\nst _c, r2\nrt\n",
       "l ea, #OFFSET _c\ninc [ea]\nrt\n", 2},
      {"nor of an interrupt function", "l r0, _c\nadd r0, #1\nst _c, r0\nrti\n", "l ea, #OFFSET _c\ninc [ea]\nrti\n"},
      {"a byte of a long result is read again", "l r2, _c\nadd r2, #1\nst _c, r2\nrt\n",
       "l ea, #OFFSET _c\ninc [ea]\nl r2, _c\nrt\n", 4},
      {"not when a branch tests the flags of the addition", "l r4, _c\nadd r4, #1\nst _c, r4\nbeq _L1\n_L1 :\nrt\n",
       "l r4, _c\nadd r4, #01h\nst _c, r4\nbeq _L1\n_L1 :\nrt\n"},
      {"operations that change nothing go", "or r0, #0\nxor r1, #0\nand r2, #255\nadd er0, #0\nrt\n", "rt\n"},
      {"unless a branch reads their flags", "or r0, #0\nbne _L1\n_L1 :\nrt\n", "or r0, #00h\nbne _L1\n_L1 :\nrt\n"},
      {"a compare with 0 after a load goes before beq", "l r0, _c\ncmp r0, #0\nbne _L1\n_L1 :\nrt\n",
       "l r0, _c\nbne _L1\n_L1 :\nrt\n"},
      {"and stays before bgt", "l r0, _c\ncmp r0, #0\nbgt _L1\n_L1 :\nrt\n", "l r0, _c\ncmp r0, #00h\nbgt _L1\n_L1 :\nrt\n"},
      {"an address is loaded into ea once", "l ea, #_c\nst [ea], r0\nl ea, #_c\nst [ea], r1\nrt\n",
       "l ea, #OFFSET _c\nst [ea], r0\nst [ea], r1\nrt\n"},
      {"again after a label", "l ea, #_c\n_L1 :\nl ea, #_c\nrt\n", "l ea, #OFFSET _c\n_L1 :\nl ea, #OFFSET _c\nrt\n"},
      {"again after its base register changed", "l ea, 2[er2]\nadd er2, #1\nl ea, 2[er2]\nrt\n",
       "l ea, 2[er2]\nadd er2, #01h\nl ea, 2[er2]\nrt\n"},
      {"again after ea moved on", "l ea, #_c\nst [ea+], r0\nl ea, #_c\nrt\n",
       "l ea, #OFFSET _c\nst [ea+], r0\nl ea, #OFFSET _c\nrt\n"},
      {"a word shifted left by one bit is added to itself", "sllc r5, #1\nsll r4, #1\nst _d, er4\nrt\n",
       "add er4, er4\nst _d, er4\nrt\n"},
      {"not when a branch reads the carry of the shift", "sllc r1, #1\nsll r0, #1\nblt _L1\n_L1 :\nrt\n",
       "sllc r1, #01h\nsll r0, #01h\nblt _L1\n_L1 :\nrt\n"},
      {"nor for the bytes of two words", "sllc r3, #1\nsll r0, #1\nrt\n", "sllc r3, #01h\nsll r0, #01h\nrt\n"},
      {"nor for a shift by two bits", "sllc r1, #2\nsll r0, #2\nrt\n", "sllc r1, #02h\nsll r0, #02h\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    insn_list_start(p);
    buildBranches(c.in);
    // The size is set for every case, also when it is 0, because it lives in the reader and not in
    // the list.
    p.reader.return_value_size = c.result_size;
    late_peephole(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
  // With no return value, the last count of _c in memory needs no load after it.
  p.reader.return_value_size = 0;
  insn_list_start(p);
  facts().name = "_f";
  // The rules that write new instructions run together on one list: the qr0 load, the addition
  // split into bytes and the inc through ea.
  build("l xr0, [ea+]\nl xr4, [ea+]\nadd er0, #-60\nadd er0, #-10\nl r0, _c\nadd r0, #1\nst _c, r0\nrt\n");
  late_peephole(p);
  EmitFunction(p);
  p.writer.declarations = {"\textrn data : _c"};
  EXPECT_EQ(assemble(), "");
}

// xr4 is kept for the caller: main keeps nothing, another function only what it saves.
TEST_F(TargetPasses, ADoublePushedAsTwoLongsIsPushedAsOneQr0WhenXr4IsFree) {
  // The upper half is pushed first, so the lower half ends up below it, just as one push of qr0
  // leaves them. But loading qr0 also overwrites xr4, which the two long loads leave alone, so the
  // value in xr4 must no longer be needed.
  const std::string pushes = "l ea, #_d+4\nl xr0, [ea]\npush xr0\nl ea, #_d\nl xr0, [ea]\npush xr0\n";
  const std::string one = "l ea, #OFFSET _d\nl qr0, [ea]\npush qr0\n";
  const std::string two = "l ea, #OFFSET _d+04h\nl xr0, [ea]\npush xr0\nl ea, #OFFSET _d\nl xr0, [ea]\npush xr0\n";
  struct Case {
    const char* what;
    const char* function;
    RegisterMask saved;
    // The tail settles whether xr4 is free. On every way on from the pushes it must be written
    // before any of r4 to r7 is read. A branch has both its ways followed, and a way that comes
    // back to a label already passed adds nothing new.
    std::string tail;
    std::string out;
    // It goes in front of the pushes. If it stores qr0 at _d itself, the registers still hold the
    // value and even the load goes; if it stores at _e, the load of _d has to stay.
    std::string head;
  } cases[] = {
      {"in main, xr4 written again after a call", "_main", 0, "bl _g\npop xr4\nrt\n", one + "bl _g\npop xr4\nrt\n", ""},
      {"in a function that saves xr4, up to its return", "_f", 1u << PR_Xr4, "bl _g\nrt\n", one + "bl _g\nrt\n", ""},
      {"not in one that does not save it", "_f", 0, "bl _g\nrt\n", two + "bl _g\nrt\n", ""},
      {"not while a byte of xr4 is read later", "_main", 0, "bl _g\nst _e, r6\nrt\n", two + "bl _g\nst _e, r6\nrt\n", ""},
      {"and not loaded again just after qr0 was stored there", "_main", 0, "bl _g\npop xr4\nrt\n",
       "l ea, #OFFSET _d\nst [ea+], qr0\npush qr0\nbl _g\npop xr4\nrt\n", "l ea, #_d\nst [ea+], xr0\nst [ea], xr4\n"},
      {"but loaded where the store went elsewhere", "_main", 0, "bl _g\npop xr4\nrt\n",
       "l ea, #OFFSET _e\nst [ea+], qr0\n" + one + "bl _g\npop xr4\nrt\n", "l ea, #_e\nst [ea+], xr0\nst [ea], xr4\n"},
      {"across a label too", "_main", 0, "_L1 :\npop xr4\nrt\n", one + "_L1 :\npop xr4\nrt\n", ""},
      {"after a branch, when both ways write it", "_main", 0, "bl _g\nbne _L1\npop xr4\nrt\n_L1 :\npop xr4\nrt\n",
       one + "bl _g\nbne _L1\npop xr4\nrt\n_L1 :\npop xr4\nrt\n", ""},
      {"and round a loop back to a label passed", "_main", 0, "_L1 :\nbl _g\nbne _L1\npop xr4\nrt\n",
       one + "_L1 :\nbl _g\nbne _L1\npop xr4\nrt\n", ""},
      {"not when the branch's target reads it", "_main", 0, "bl _g\nbne _L1\npop xr4\nrt\n_L1 :\nst _e, r4\nrt\n",
       two + "bl _g\nbne _L1\npop xr4\nrt\n_L1 :\nst _e, r4\nrt\n", ""},
      {"nor when the way on reads it", "_main", 0, "bl _g\nbne _L1\nst _e, r7\n_L1 :\npop xr4\nrt\n",
       two + "bl _g\nbne _L1\nst _e, r7\n_L1 :\npop xr4\nrt\n", ""},
      {"nor when the loop reads it", "_main", 0, "_L1 :\nst _e, r5\nbne _L1\npop xr4\nrt\n",
       two + "_L1 :\nst _e, r5\nbne _L1\npop xr4\nrt\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    insn_list_start(p);
    facts().name = c.function;
    buildBranches(c.head + pushes + c.tail);
    // The mask is set even when it is 0, since the registers one case saves must not decide the
    // next.
    facts().save_mask = c.saved;
    late_peephole(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
  insn_list_start(p);
  facts().name = "_main";
  build(pushes + "bl _g\npop xr4\nrt\n");
  late_peephole(p);
  EmitFunction(p);
  // The called function has to be declared as code and the variable as data.
  p.writer.declarations = {"\textrn data : _d", "\textrn code : _g"};
  EXPECT_EQ(assemble(), "");
}

// Here er2 is the scratch register and er4 the variable's, marked by the ! in the input, which the
// dump does not print. When er2 is renamed to er4 from where its value starts up to the store into
// the variable, the copy turns round and the move back is no longer needed. Bytes follow their
// place in the word, so r3 becomes r5.
TEST_F(TargetPasses, AValueMovedIntoAVariableAndBackIsFormedInTheVariablesRegister) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"the value is formed in the variable's register",
       "mov er2, er4!\nadd er2, #1\nmov er4!, er2\nst _y, er2\nmov er2, er4!\nrt\n",
       "add er4, #01h\nmov er2, er4\nst _y, er2\nrt\n"},
      {"bytes of the scratch register become the same bytes", "mov er2, #0\nmov r3, r8\nmov er4!, er2\nmov er2, er4!\nrt\n",
       "mov er4, #00h\nmov r5, r8\nmov er2, er4\nrt\n"},
      {"a read of the variable between the moves keeps them", "mov er2, #1\nmov er4!, er2\nadd er0, er4\nmov er2, er4!\nrt\n",
       "mov er2, #01h\nmov er4, er2\nadd er0, er4\nmov er2, er4\nrt\n"},
      {"so does a use of the variable while the value is formed",
       "mov er2, #1\nmov er0, er4\nmov er4!, er2\nmov er2, er4!\nrt\n",
       "mov er2, #01h\nmov er0, er4\nmov er4, er2\nmov er2, er4\nrt\n"},
      {"and a call between the moves", "mov er2, #1\nmov er4!, er2\nbl _g\nmov er2, er4!\nrt\n",
       "mov er2, #01h\nmov er4, er2\nbl _g\nmov er2, er4\nrt\n"},
      {"and a change of the scratch register", "mov er2, #1\nmov er4!, er2\nadd er2, #1\nmov er2, er4!\nrt\n",
       "mov er2, #01h\nmov er4, er2\nadd er2, #01h\nmov er2, er4\nrt\n"},
      // A shift through the carry takes the byte beside its own, which must stay beside it.
      {"and a shift of the byte below that takes the scratch register's low byte",
       "mov er2, #2\nsrlc r1, #3\nmov er4!, er2\nmov er2, er4!\nst _y, er0\nrt\n",
       "mov er2, #02h\nsrlc r1, #03h\nmov er4, er2\nmov er2, er4\nst _y, er0\nrt\n"},
      {"and a shift of its low byte that takes the byte below",
       "mov er2, #2\nsllc r2, #3\nmov er4!, er2\nmov er2, er4!\nrt\n",
       "mov er2, #02h\nsllc r2, #03h\nmov er4, er2\nmov er2, er4\nrt\n"},
      {"a shift within the scratch register moves with it", "mov er2, #2\nsllc r3, #3\nmov er4!, er2\nmov er2, er4!\nrt\n",
       "mov er4, #02h\nsllc r5, #03h\nmov er2, er4\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    insn_list_start(p);
    build(c.in);
    exchange_register_homes(p);
    // After the renaming the first case starts with er4 moved to itself, and such a move is what
    // this pass removes.
    drop_null_moves(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
}

// The value pushed last comes off first, so the pops name er2 before er0.
TEST_F(TargetPasses, StackMovesBecomePushesAndPops) {
  build("movstk (stack), er0\nmovstk (stack), er2\nmov er0, #1\nmovstk er2, (stack)\nmovstk er0, (stack)\nrt\n");
  lower_stack_moves(p);
  EXPECT_EQ(dump_insns(p), "push er0\npush er2\nmov er0, #01h\npop er2\npop er0\nrt\n");
  // The 4 bytes are the depth after both pushes, not the balance at the end, which the two pops
  // bring back to 0.
  EXPECT_EQ(facts().extra_stack, 4);
}

}  // namespace
