/*
 * Keeps one function's instructions as a doubly linked list whose links are pool indices, and maps
 * opcodes to their printed names. ir_list_init must run before anything is added, since it
 * restarts the pool and sets the insertion point that ir_append reads. A new item belongs to no
 * chain until ir_insert_after links it; ir_first and ir_next then walk the chain in link order,
 * which can differ from index order.
 */
#include "IrInstructions.h"

#include "Pass1.h"
#include "Pools.h"

namespace yelta {

namespace {

// Passed to each pool call here; the size assertion at the end of the file is tied to this number.
constexpr int kInstructionKind = 24;

// Opcode order: each family's members by type class, the signed comparisons with "s".
constexpr const char* kMnemonics[kIrOpcodes] = {
    "null",
    "addb", "addc", "addi", "addl", "addf", "addd",
    "subb", "subc", "subi", "subl", "subf", "subd",
    "mulb", "mulc", "muli", "mull", "mulf", "muld",
    "umulc", "umuli", "umull",
    "divb", "divc", "divi", "divl", "divf", "divd",
    "udivc", "udivi", "udivl",
    "modb", "modc", "modi", "modl",
    "umodc", "umodi", "umodl",
    "arshiftc", "arshifti", "arshiftl",
    "lshiftb", "lshiftc", "lshifti", "lshiftl",
    "lrshiftb", "lrshiftc", "lrshifti", "lrshiftl",
    "bandb", "bandc", "bandi", "bandl",
    "borb", "borc", "bori", "borl",
    "bnotb", "bnotc", "bnoti", "bnotl",
    "lnotb", "lnotc", "lnoti", "lnotl", "lnotf", "lnotd",
    "xorb", "xorc", "xori", "xorl",
    "ltb", "ltcs", "ltc", "ltis", "lti", "ltls", "ltl", "ltf", "ltd",
    "gtb", "gtcs", "gtc", "gtis", "gti", "gtls", "gtl", "gtf", "gtd",
    "leb", "lecs", "lec", "leis", "lei", "lels", "lel", "lef", "led",
    "geb", "gecs", "gec", "geis", "gei", "gels", "gel", "gef", "ged",
    "eeb", "eec", "eei", "eel", "eef", "eed",
    "neb", "nec", "nei", "nel", "nef", "ned",
    "cmpb", "cmpc", "cmpi", "cmpl", "cmpf", "cmpd",
    "ucmpc", "ucmpi", "ucmpl",
    "jmp",
    "jmpls", "jmpl", "jmples", "jmple", "jmpgs", "jmpg", "jmpges", "jmpge", "jmpee", "jmpne",
    "movb", "movc", "movi", "movl", "movf", "movd",
    "smov",
    "cbbool", "cbw", "cbl", "cbf", "cbd",
    "cwbool", "cwb", "cwl", "cwf", "cwd",
    "clbool", "clb", "clw", "clp", "clf", "cld",
    "cfbool", "cfb", "cfw", "cfl", "cfd",
    "cdbool", "cdb", "cdw", "cdl", "cdf",
    "cboolb", "cboolw", "cbooll", "cboolf", "cboold",
    "scbw", "scbl", "scbf", "scbd",
    "scwl", "scwf", "scwd",
    "sclf", "scld",
    "landb", "landc", "landi", "landl", "landf", "landd",
    "lorb", "lorc", "lori", "lorl", "lorf", "lord",
    "negb", "negc", "negi", "negl", "negf", "negd",
    "call", "callnr",
    "swi",
    "stasm", "stacksize",
    "label",
    "return", "retval",
    "movp",
    "cwp", "scwp",
    "cpb", "cpw", "cpl",
    "addp", "subp",
    "lnotp", "ucmpp",
    "ltp", "gtp", "lep", "gep", "eep", "nep",
    "cmpp",
    "", "", "", "",
    "swinr",
};

std::uint16_t& insertionPoint(Pass1& p) { return p.semantics.ir_insertion; }

}  // namespace

// An opcode outside the table yields an empty string, so the result is never null.
const char* ir_mnemonic(int opcode) { return opcode >= 0 && opcode < kIrOpcodes ? kMnemonics[opcode] : ""; }

// Setting the count to 0 makes old indices name new items, so none may be kept across this call.
// The first ir_new uses up index 0, which frees 0 to mean "no link"; the second returns 1, the
// head.
void ir_list_init(Pass1& p) {
  p.pools.pools.set_pool_count(kInstructionKind, 0);
  ir_new(p);
  insertionPoint(p) = ir_new(p);
}

// The count before the allocation is the new item's index.
std::uint16_t ir_new(Pass1& p) {
  const std::uint16_t index = p.pools.pools.pool_count(kInstructionKind);
  compiler::pool_new_as<IrInstruction>(p.pools.pools, kInstructionKind);
  return index;
}

IrInstruction* ir_at(Pass1& p, std::uint16_t index) {
  return compiler::pool_item_as<IrInstruction>(p.pools.pools, kInstructionKind, index);
}

// The head carries no instruction, so the walk starts at its successor; a list holding only the
// head gives null.
IrInstruction* ir_first(Pass1& p) {
  if (p.pools.pools.pool_count(kInstructionKind) < 2) return nullptr;
  return ir_next(p, ir_at(p, 1));
}

IrInstruction* ir_next(Pass1& p, const IrInstruction* i) { return i->next ? ir_at(p, i->next) : nullptr; }
IrInstruction* ir_prev(Pass1& p, const IrInstruction* i) { return i->prev ? ir_at(p, i->prev) : nullptr; }

void ir_insert_after(Pass1& p, std::uint16_t i, std::uint16_t n) {
  IrInstruction* at = ir_at(p, i);
  IrInstruction* item = ir_at(p, n);
  // Between two items both neighbours are relinked and the insertion point stays. With 1 -> 2,
  // putting 3 behind 1 gives 1 -> 3 -> 2, and appends still go behind 2.
  if (at->next) {
    IrInstruction* successor = ir_at(p, at->next);
    item->prev = i;
    item->next = at->next;
    successor->prev = n;
    at->next = n;
    return;
  }
  item->prev = i;
  item->next = 0;
  at->next = n;
  insertionPoint(p) = n;
}

void ir_append(Pass1& p, std::uint16_t n) { ir_insert_after(p, insertionPoint(p), n); }

// Fills in just the opcode and two fields of op1; the returned index lets the caller reach the
// rest through ir_at.
std::uint16_t ir_append_pseudo(Pass1& p, std::uint8_t opcode, std::uint32_t flags, std::uint16_t offset) {
  const std::uint16_t n = ir_new(p);
  IrInstruction* i = ir_at(p, n);
  i->opcode = opcode;
  i->op1.flags = flags;
  i->op1.offset = offset;
  ir_append(p, n);
  return n;
}

void operand_set_qualifiers(IrOperand& o, bool is_const, bool is_volatile) {
  const std::uint8_t k = operand_kind(o);
  // Flags 0x101 are an immediate (1) with inner kind 2, memory, so they pass; plain 0x001 returns
  // unchanged. Bits are only added: a false argument clears nothing.
  if ((k == OK_Immediate || k == OK_Temporary) && inner_kind(o) != OK_Memory) return;
  if (is_const) o.flags |= IF_Const;
  if (is_volatile) o.flags |= IF_Volatile;
}

}  // namespace yelta
static_assert(sizeof(yelta::IrInstruction) <= 320, "pool kind 24 holds one instruction");
