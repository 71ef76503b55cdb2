// The function-wide passes over the target instruction list, in one fixed order of 30
// steps, after the block-level optimiser and before the writer prints the function: branch
// clean-up, register use, stack-move lowering, the late peephole sweep, size estimates,
// the /ZA2 workaround, branch relaxation and the tail call. The steps of the register
// content, copy tracking, flow rebuild and block passes have modules of their own; until
// they exist their steps do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "FlowPasses.h"
#include "VariableRegisters.h"

namespace yorva {

struct Pass2;
struct TargetInsn;

struct FunctionSizeRow {
  std::string name;
  std::uint16_t size = 0;
  std::uint16_t segment = 0;
};

struct TargetPassState {
  std::uint16_t opt_phase = 0;
  bool calls_many = false;
  std::uint32_t used_mask = 0;
  std::uint16_t max_push_depth = 0;
  std::unordered_map<std::string, std::uint16_t> label_offsets;
  std::vector<FunctionSizeRow> functions;  // of the file
  std::uint16_t segment_number = 0;        // of the current function's code segment
  FlowState flow;
  // What the variable allocation decided for the current function.
  VariableAllocation variables;
  // Test hook: told the name of every step that runs.
  std::function<void(const char*)> trace;
};

void run_target_passes(Pass2& p);

// The passes of the driver's own.
void compute_register_usage(Pass2& p);
void invert_branch_over_jump(Pass2& p);
void redirect_to_shared_exit(Pass2& p);
void remove_branch_to_next(Pass2& p);
// A chain of records that only jumps reach and that ends with a jump or a return takes the
// place of an unconditional jump to its label, and the jump goes.
void move_jumped_chains(Pass2& p);
void branch_to_exit_as_return(Pass2& p);
void exchange_register_homes(Pass2& p);
void lower_stack_moves(Pass2& p);
void drop_null_moves(Pass2& p);
// The frame shrinks to the slots that some operand still reaches (all the variables' when
// an address is made from fp): slots whose values later passes gave registers go unused.
void fit_frame_to_slots(Pass2& p);
void late_peephole(Pass2& p);
// A value computed in one register and then moved into another is computed in the other;
// a copy kept only to be combined back with a commutative operation goes.
void retarget_moves(Pass2& p);
// A word compared with a number through two bytes is compared by one short addition.
void shorten_word_compares(Pass2& p);
// A bit of a byte copied only for the test is tested in the byte itself.
void test_bits_in_place(Pass2& p);
// A division made again from the same operands, its results still in place, goes.
void drop_repeated_divisions(Pass2& p);
// A count tested before its decrement is tested by the decrement's carry.
void branch_on_count_carry(Pass2& p);
// A word that main forms three times or more from two byte numbers is formed once in a
// register nothing else touches and moved from there.
void hold_repeated_words(Pass2& p);
// A word sum copied only to be tested for zero is tested by the sum's own flags.
void test_sums_in_place(Pass2& p);
// A loop's register that only indexes symbols counts up to 0, where the step closes the loop.
void count_indexes_to_zero(Pass2& p);
// A condition made a byte only to be tested after more work is compared again at the test.
void test_conditions_in_place(Pass2& p);
// An element of a local array reached through an index takes the frame displacement into
// its access.
void address_frame_elements(Pass2& p);
// In a function without calls whose middle lies between a straight opening and a straight
// close: a copy the middle leaves alone waits on the stack so that a saved register moves
// into its scratch register, and a copy made at the opening and made back at the close
// goes, the middle working on the other register. True when anything changed.
bool keep_copies_on_stack(Pass2& p);
// A block entered from one block only does not make again a sum that block ends with.
void drop_entry_sums(Pass2& p);
// The sweep's rules after the reload rule.
void late_peephole_rules(Pass2& p);
// Its store rules, for a store met after the named labels passed so far; whole_function
// when every record of the function is in the list.
void apply_store_rules(Pass2& p, TargetInsn* store, const std::vector<std::string>& passed_labels, bool whole_function);
void estimate_sizes(Pass2& p);
void record_function_size(Pass2& p, std::uint16_t size, bool continuation);
void insert_safea2(Pass2& p);
void compute_label_offsets(Pass2& p);
// True when it changed a branch.
bool relax_branches(Pass2& p);
void tail_call(Pass2& p);
// The byte size the estimate gives one record.
std::uint16_t estimated_size(Pass2& p, const TargetInsn* r);
// A new "_$M" label name of the file, or its number; F1003 once the counter would wrap.
std::string new_far_label(Pass2& p);
std::uint16_t next_far_label_number(Pass2& p);
// The bytes of the epilogue the writer prints for a return.
unsigned epilogue_size(Pass2& p);

}  // namespace yorva
