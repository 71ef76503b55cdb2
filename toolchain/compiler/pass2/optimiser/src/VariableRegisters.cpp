#include "VariableRegisters.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "BitMatrix.h"
#include "DebugDirectives.h"
#include "FunctionText.h"
#include "JumpTables.h"
#include "OperandTrees.h"
#include "Pass2.h"
#include "RegisterArguments.h"
#include "TargetInsns.h"

namespace yorva {

namespace {

constexpr std::uint16_t kArgumentBytes = 0x000F;  // r0-r3
constexpr RegisterMask kHoldingRegisters = kByteRegisters | kWordRegisters | kLongRegisters;
constexpr std::uint32_t kVolatileQualifier = 3u << kQualAShift;

unsigned registerWidth(unsigned reg) {
  if (is_long_register(reg)) return 4;
  if (is_word_register(reg) || reg == PR_Fp) return 2;
  if (reg >= PR_R15 && reg <= PR_R0) return 1;
  return 0;
}

bool isMemoryKind(unsigned k) {
  return k == OK_RegisterBased || k == OK_Based || k == OK_Indirect || k == OK_IndirectDebug || k == OK_FarPointer;
}

bool onFrame(const TargetOperand& o) {
  return isMemoryKind(operand_kind(o)) && operand_kind(o) != OK_FarPointer && phys_of(o) == PR_Fp && !is_symbolic(o);
}

std::int32_t frameDisplacement(const TargetOperand& o) { return o.value + static_cast<std::int16_t>(o.sym); }

// One load or store of a slot.
struct SlotAccess {
  TargetInsn* r;
  bool load;
  std::int32_t at;      // displacement of its first byte
  std::uint16_t frame;
  unsigned width;
  bool plain;           // a whole register loaded from or stored to the slot, nothing else
  bool spill;           // a slot that code selection gave a register it could not keep
  std::int32_t key = 0; // the candidate it belongs to: its variable, or kSpillKey + its slot
  std::size_t index = 0;  // its record's place in the list
};

// Spilled registers have no variable: their candidates are keyed by their slot.
constexpr std::int32_t kSpillKey = 0x10000;
constexpr std::uint16_t kSpillIdentity = 0x8000;
// How many instructions after a partial store the rest of the variable's stores are sought.
constexpr std::size_t kCompletionReach = 8;

struct Block {
  std::size_t first = 0, last = 0;  // indices into the record list, both included
  std::vector<std::size_t> succ;
  std::vector<std::uint64_t> gen, kill, in, out;
  std::uint16_t pgen = 0, pkill = 0, pin = 0, pout = 0;
};

using Bits = std::vector<std::uint64_t>;
bool test(const Bits& b, std::size_t i) { return (b[i / 64] >> (i % 64)) & 1; }
void setBit(Bits& b, std::size_t i) { b[i / 64] |= std::uint64_t{1} << (i % 64); }
void clearBit(Bits& b, std::size_t i) { b[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }

// The byte registers that each class of width tries, scratch registers first: a function
// without calls keeps its variables where nothing needs saving.
constexpr PhysicalRegister kByteOrder[] = {PR_R2, PR_R3, PR_R0, PR_R1, PR_R4, PR_R5, PR_R6, PR_R7,
                                           PR_R8, PR_R9, PR_R10, PR_R11, PR_R12, PR_R13};
constexpr PhysicalRegister kWordOrder[] = {PR_Er2, PR_Er0, PR_Er4, PR_Er6, PR_Er8, PR_Er10, PR_Bp};
constexpr PhysicalRegister kLongOrder[] = {PR_Xr0, PR_Xr4, PR_Xr8};

// The register for a part of a variable's register: `width` bytes at byte `offset`.
PhysicalRegister partOf(PhysicalRegister reg, unsigned offset, unsigned width) {
  if (width == registerWidth(reg)) return reg;
  if (width == 2) return offset ? high_part_of(reg) : low_word_of(reg);
  return byte_register(static_cast<unsigned>(PR_R0 - low_byte_of(reg)) + offset);
}

struct Allocator {
  Pass2& p;
  std::vector<TargetInsn*> list;            // every record after the head
  std::vector<SlotAccess> accesses;
  std::vector<bool> completing;               // per record: see findCompletingStores
  std::vector<VariableCandidate> cands;
  std::vector<std::int32_t> keys;             // per candidate, as SlotAccess::key
  std::map<std::int32_t, std::size_t> byKey;
  std::vector<std::vector<std::size_t>> accessesOf;  // per candidate
  std::map<const TargetInsn*, std::size_t> accessAt;  // a plain access of a candidate
  std::vector<Block> blocks;
  std::vector<std::size_t> blockOf;
  std::vector<std::uint32_t> depth;
  std::vector<std::uint16_t> physConflict;
  std::vector<std::vector<PhysicalRegister>> hints;
  std::vector<std::set<std::size_t>> partners;
  BitMatrix* matrix = nullptr;
  std::size_t words = 0;

  explicit Allocator(Pass2& pass) : p(pass) {}

  bool supported() {
    if (is_interrupt_function(p)) return false;
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
      list.push_back(r);
      if (r->opcode == IO_Stasm && sub_of(r->op1) == 3) return false;  // the assembly may use any register
      if (r->opcode == IO_Swi) return false;
      if (insn_is_real(r) && (r->op1.extra || r->op2.extra)) return false;
    }
    return true;
  }

  static bool readsFrameValue(const TargetInsn* r) {
    for (int i = 0; i < 2; ++i) {
      const TargetOperand& o = i ? r->op2 : r->op1;
      const OperandUse use = i ? opcode_info(r->opcode).use2 : opcode_info(r->opcode).use1;
      if (kind_of(o) == OK_Register && phys_of(o) == PR_Fp && (use == OU_Read || use == OU_ReadWritten)) return true;
    }
    return false;
  }

  void collectAccesses() {
    for (std::size_t n = 0; n < list.size(); ++n) {
      TargetInsn* r = list[n];
      if (!insn_is_real(r)) continue;
      for (int i = 0; i < 2; ++i) {
        const TargetOperand& o = i ? r->op2 : r->op1;
        if (!onFrame(o)) continue;
        const TargetOperand& other = i ? r->op1 : r->op2;
        const bool load = r->opcode == IO_L && i == 1, store = r->opcode == IO_St && i == 0;
        const unsigned reg = phys_of(other);
        const bool holding = kind_of(other) == OK_Register && reg_in_mask(reg, kHoldingRegisters);
        // A volatile slot is read and written where the program says; a const one is a
        // value like any other.
        const bool quiet = !((r->op1.kind | r->op2.kind) & kVolatileQualifier) && !(store && flags_needed_later(p, r, kFlagZ | kFlagS));
        const bool plain = (load || store) && holding && quiet;
        const unsigned width = holding ? registerWidth(reg) : 8;
        accesses.push_back(
            {r, load, frameDisplacement(o), o.frame ? std::uint16_t{1} : std::uint16_t{0}, width, plain, o.spill != 0, 0, n});
      }
    }
  }

  // A variable with a slot of 1, 2 or 4 bytes that only plain accesses of its own reach.
  void findCandidates() {
    bool frame_read = false;
    for (TargetInsn* r : list)
      if (insn_is_real(r) && readsFrameValue(r)) frame_read = true;
    bool marked = false;
    for (std::uint16_t v = 1; v < variable_count(p); ++v) marked |= variable_entry(p, v)->address_taken != 0;
    // An address made from fp that no operand explains could be of any slot.
    if (frame_read && !marked) return;
    findVariables();
    findSpillSlots();
    std::vector<bool> ok(cands.size(), true);
    for (const SlotAccess& a : accesses)
      for (std::size_t c = 0; c < cands.size(); ++c) {
        const VariableCandidate& v = cands[c];
        if (a.frame != v.frame || a.at >= v.base + v.width || a.at + static_cast<std::int32_t>(a.width) <= v.base) continue;
        const auto k = static_cast<unsigned>(a.at - v.base);
        const bool fits = (k == 0 && a.width == v.width) || (a.width == 1 && k < v.width) ||
                          (a.width == 2 && v.width == 4 && (k == 0 || k == 2));
        if (!a.plain || slotOwner(a.key) != slotOwner(keys[c]) || !fits) ok[c] = false;
      }
    std::vector<VariableCandidate> kept;
    std::vector<std::int32_t> keptKeys;
    for (std::size_t c = 0; c < cands.size(); ++c)
      if (ok[c]) {
        kept.push_back(cands[c]);
        keptKeys.push_back(keys[c]);
      }
    cands = kept;
    keys = keptKeys;
    byKey.clear();
    for (std::size_t c = 0; c < cands.size(); ++c) byKey[keys[c]] = c;
    accessesOf.assign(cands.size(), {});
    for (std::size_t i = 0; i < accesses.size(); ++i) {
      const SlotAccess& a = accesses[i];
      auto it = byKey.find(a.key);
      if (!a.plain || it == byKey.end()) continue;
      const VariableCandidate& v = cands[it->second];
      if (a.frame != v.frame || a.at < v.base || a.at + static_cast<std::int32_t>(a.width) > v.base + v.width) continue;
      accessesOf[it->second].push_back(i);
      accessAt[a.r] = i;
    }
  }

  // The copies of a variable for the groups of its definitions share its slot; each is a
  // candidate of its own, since no two of them hold a value at one time.
  std::int32_t slotOwner(std::int32_t key) {
    if (key <= 0 || key >= variable_count(p)) return key;
    const std::uint16_t of = variable_entry(p, static_cast<std::uint16_t>(key))->slot_of;
    return of ? of : key;
  }

  void addCandidate(const VariableCandidate& c, std::int32_t key) {
    byKey[key] = cands.size();
    cands.push_back(c);
    keys.push_back(key);
  }

  void findVariables() {
    for (SlotAccess& a : accesses) {
      const TargetOperand& o = a.load ? a.r->op2 : a.r->op1;
      if (a.spill || !o.var || o.var >= variable_count(p)) continue;
      a.key = o.var;
      if (!a.plain || byKey.count(a.key)) continue;
      const VariableEntry* e = variable_entry(p, o.var);
      if (!e->name || e->external || e->address_taken || (e->width != 1 && e->width != 2 && e->width != 4)) continue;
      VariableCandidate c;
      c.var = o.var;
      c.name = e->name;
      c.width = e->width;
      // Locals, arguments, temporaries and the copies of a variable for one of its groups ("%T").
      if (e->kind == 255 && (e->name[0] == 'l' || e->name[0] == 'a' || e->name[0] == '%' || std::strncmp(e->name, "@T", 2) == 0)) {
        c.base = -static_cast<std::int32_t>(e->offset);
      } else if (e->name[0] == 'a' && argument_offset(e->name) >= 0) {
        c.base = static_cast<std::int32_t>(argument_offset(e->name)) - p.writer.function.argument_base;
        c.frame = 1;
      } else {
        continue;
      }
      addCandidate(c, a.key);
    }
  }

  // The slots of spilled registers: the bytes that overlapping plain spill accesses cover,
  // taken when they make a register's width. Slots are reused from block to block, so one
  // candidate may stand for several spills; its liveness keeps them apart.
  void findSpillSlots() {
    std::map<std::int32_t, std::int32_t> spans;  // first byte -> end
    for (const SlotAccess& a : accesses) {
      if (!a.spill || a.frame || a.width > 4) continue;
      std::int32_t first = a.at, end = a.at + static_cast<std::int32_t>(a.width);
      for (auto it = spans.begin(); it != spans.end();) {
        if (it->first < end && first < it->second) {
          first = std::min(first, it->first);
          end = std::max(end, it->second);
          it = spans.erase(it);
        } else {
          ++it;
        }
      }
      spans[first] = end;
    }
    for (SlotAccess& a : accesses) {
      if (!a.spill) continue;
      auto it = spans.upper_bound(a.at);
      if (a.frame || it == spans.begin()) continue;
      a.key = kSpillKey + (--it)->first;
    }
    for (const auto& [first, end] : spans) {
      const std::int32_t width = end - first;
      if (width != 1 && width != 2 && width != 4) continue;
      VariableCandidate c;
      c.base = first;
      c.width = static_cast<std::uint16_t>(width);
      c.spill_slot = true;
      addCandidate(c, kSpillKey + first);
    }
  }

  std::size_t candidateOf(const SlotAccess& a) { return byKey.at(a.key); }
  bool wholeStore(const SlotAccess& a) {
    return !a.load && (a.width == cands[candidateOf(a)].width || completing[a.index]);
  }

  std::uint16_t bytesOf(const SlotAccess& a) {
    return static_cast<std::uint16_t>(((1u << a.width) - 1) << (a.at - cands[candidateOf(a)].base));
  }

  // A store of part of a variable that the stores after it in its block write whole before
  // anything reads it (a long stored as its two words) defines all of it: the value before
  // it is dead.
  void findCompletingStores() {
    completing.assign(list.size(), false);
    for (std::size_t c = 0; c < cands.size(); ++c)
      for (std::size_t i : accessesOf[c]) {
        const SlotAccess& a = accesses[i];
        if (a.load || a.width == cands[c].width) continue;
        const auto all = static_cast<std::uint16_t>((1u << cands[c].width) - 1);
        std::uint16_t covered = bytesOf(a);
        for (std::size_t n = a.index + 1, seen = 0; n < list.size() && seen < kCompletionReach && covered != all; ++n) {
          const TargetInsn* q = list[n];
          if (q->opcode == IO_NamedLabel) break;
          if (!insn_is_real(q)) continue;
          ++seen;
          auto it = accessAt.find(q);
          if (it != accessAt.end() && candidateOf(accesses[it->second]) == c) {
            if (accesses[it->second].load) break;
            covered |= bytesOf(accesses[it->second]);
          }
          if (opcode_info(q->opcode).cls == CL_Branch) break;
        }
        if (covered == all) completing[a.index] = true;
      }
  }

  // The candidate a store copies: one the stored register was loaded from or stored to
  // before it, in the same block, with neither changed since. -1 when there is none.
  std::ptrdiff_t copiedFrom(const SlotAccess& a) {
    if (a.load) return -1;
    const std::uint16_t reg = register_bytes(accessRegister(a));
    std::set<std::size_t> changed;
    for (std::size_t i = a.index; i-- > 0;) {
      const TargetInsn* q = list[i];
      if (q->opcode == IO_NamedLabel) return -1;
      if (!insn_is_real(q)) continue;
      if (opcode_info(q->opcode).cls == CL_Branch) return -1;
      auto it = accessAt.find(q);
      if (it != accessAt.end()) {
        const SlotAccess& b = accesses[it->second];
        const std::size_t u = candidateOf(b);
        if (register_bytes(accessRegister(b)) == reg && b.width == cands[u].width)
          return u == candidateOf(a) || changed.count(u) ? -1 : static_cast<std::ptrdiff_t>(u);
        if (!b.load) changed.insert(u);
      }
      if (insn_register_effect(p, q).writes & reg) return -1;
    }
    return -1;
  }

  PhysicalRegister accessRegister(const SlotAccess& a) {
    return static_cast<PhysicalRegister>(phys_of(a.load ? a.r->op1 : a.r->op2));
  }

  std::size_t labelBlock(const char* name, const std::map<std::string, std::size_t>& labels) {
    auto it = name ? labels.find(name) : labels.end();
    return it == labels.end() ? SIZE_MAX : it->second;
  }

  // The blocks a switch's indexed jump reaches, none when its table is not known.
  std::vector<std::size_t> tableTargets(const TargetInsn* jump, const std::map<std::string, std::size_t>& labels) {
    const auto at = static_cast<std::size_t>(std::find(list.begin(), list.end(), jump) - list.begin());
    const TargetInsn* load = nullptr;
    for (std::size_t i = at; i-- > 0 && !load;)
      if (insn_is_real(list[i])) load = list[i];
    std::vector<std::size_t> targets;
    const auto rows = jump_table_rows(p, load, jump);
    for (const std::string& row : rows ? *rows : std::vector<std::string>{}) {
      const std::size_t b = labelBlock(row.c_str(), labels);
      if (b == SIZE_MAX) return {};
      targets.push_back(b);
    }
    return targets;
  }

  void buildFlow() {
    blockOf.assign(list.size(), 0);
    std::map<std::string, std::size_t> labels;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TargetInsn* r = list[i];
      const bool after_branch = i > 0 && insn_is_real(list[i - 1]) && opcode_info(list[i - 1]->opcode).cls == CL_Branch;
      if (i == 0 || r->opcode == IO_NamedLabel || after_branch) blocks.push_back({i, i, {}, {}, {}, {}, {}});
      blocks.back().last = i;
      blockOf[i] = blocks.size() - 1;
      if (r->opcode == IO_NamedLabel && insn_name_of(r)) labels.emplace(insn_name_of(r), blocks.size() - 1);
    }
    std::vector<std::size_t> every;
    for (const auto& l : labels) every.push_back(l.second);
    depth.assign(list.size() + 1, 0);
    std::vector<std::int32_t> delta(list.size() + 1, 0);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      Block& blk = blocks[b];
      const TargetInsn* end = nullptr;
      for (std::size_t i = blk.first; i <= blk.last; ++i)
        if (insn_is_real(list[i])) end = list[i];
      const bool branch = end && opcode_info(end->opcode).cls == CL_Branch;
      const bool falls = !branch || op_is_conditional(end->opcode);
      if (falls && b + 1 < blocks.size()) blk.succ.push_back(b + 1);
      if (!branch || end->opcode == IO_Rt || end->opcode == IO_Rti) continue;
      const std::size_t target = kind_of(end->op1) == OK_Register ? SIZE_MAX : labelBlock(insn_name_of(end), labels);
      if (target == SIZE_MAX) {
        const std::vector<std::size_t> rows = tableTargets(end, labels);
        const std::vector<std::size_t>& reached = rows.empty() ? every : rows;
        blk.succ.insert(blk.succ.end(), reached.begin(), reached.end());
        continue;
      }
      blk.succ.push_back(target);
      if (target <= b) {  // a loop from the label to this branch
        ++delta[blocks[target].first];
        --delta[blk.last + 1];
      }
    }
    std::int32_t d = 0;
    for (std::size_t i = 0; i < list.size(); ++i) depth[i] = static_cast<std::uint32_t>(d += delta[i]);
  }

  // The candidate effects of a record: the one it reads or writes, -1 for none.
  struct VarEffect {
    std::ptrdiff_t use = -1, def = -1;
    bool whole = false;
  };
  VarEffect varEffect(const TargetInsn* r) {
    VarEffect e;
    auto it = accessAt.find(r);
    if (it == accessAt.end()) return e;
    const SlotAccess& a = accesses[it->second];
    const auto c = static_cast<std::ptrdiff_t>(candidateOf(a));
    if (a.load) {
      e.use = c;
    } else {
      e.def = c;
      e.whole = wholeStore(a);
      if (!e.whole) e.use = c;
    }
    return e;
  }

  void liveness() {
    words = (cands.size() + 63) / 64;
    for (Block& b : blocks) {
      b.gen.assign(words, 0);
      b.kill.assign(words, 0);
      b.in.assign(words, 0);
      b.out.assign(words, 0);
      for (std::size_t i = b.last + 1; i-- > b.first;) {
        const TargetInsn* r = list[i];
        if (!insn_is_real(r)) continue;
        const InsnRegisterEffect pe = insn_register_effect(p, r);
        b.pgen = static_cast<std::uint16_t>((b.pgen & ~pe.writes) | pe.reads);
        b.pkill |= pe.writes;
        const VarEffect ve = varEffect(r);
        if (ve.def >= 0 && ve.whole) {
          clearBit(b.gen, static_cast<std::size_t>(ve.def));
          setBit(b.kill, static_cast<std::size_t>(ve.def));
        }
        if (ve.use >= 0) setBit(b.gen, static_cast<std::size_t>(ve.use));
      }
    }
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t b = blocks.size(); b-- > 0;) {
        Block& blk = blocks[b];
        Bits out(words, 0);
        std::uint16_t pout = 0;
        for (std::size_t s : blk.succ) {
          for (std::size_t w = 0; w < words; ++w) out[w] |= blocks[s].in[w];
          pout |= blocks[s].pin;
        }
        Bits in(words);
        for (std::size_t w = 0; w < words; ++w) in[w] = blk.gen[w] | (out[w] & ~blk.kill[w]);
        const auto pin = static_cast<std::uint16_t>(blk.pgen | (pout & ~blk.pkill));
        if (in != blk.in || out != blk.out || pin != blk.pin || pout != blk.pout) changed = true;
        blk.in = in;
        blk.out = out;
        blk.pin = pin;
        blk.pout = pout;
      }
    }
  }

  void interfere(std::size_t a, std::size_t b) {
    if (a == b) return;
    bit_matrix_set(matrix, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
    bit_matrix_set(matrix, static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(a));
  }
  bool interferes(std::size_t a, std::size_t b) {
    return bit_matrix_test(matrix, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)) == 1;
  }

  void interferenceOfBlock(Block& b) {
    Bits live = b.out;
    std::uint16_t plive = b.pout;
    for (std::size_t i = b.last + 1; i-- > b.first;) {
      const TargetInsn* r = list[i];
      if (!insn_is_real(r)) continue;
      const InsnRegisterEffect pe = insn_register_effect(p, r);
      const VarEffect ve = varEffect(r);
      // A whole load or store leaves the register and the variable equal: they may share.
      const SlotAccess* a = ve.use >= 0 || ve.def >= 0 ? &accesses[accessAt.at(r)] : nullptr;
      const bool whole = a && a->width == cands[candidateOf(*a)].width;
      const std::uint16_t copied = whole ? register_bytes(accessRegister(*a)) : 0;
      if (pe.writes)
        for (std::size_t c = 0; c < cands.size(); ++c)
          if (test(live, c) && !(whole && a->load && ve.use == static_cast<std::ptrdiff_t>(c))) physConflict[c] |= pe.writes;
      if (ve.def >= 0) {
        const auto d = static_cast<std::size_t>(ve.def);
        // A whole copy of another candidate holds its value: the two may share a register
        // while neither changes, and a later change of either meets the other live.
        const std::ptrdiff_t same = ve.whole && a->width == cands[d].width ? copiedFrom(*a) : -1;
        const bool wholeSource = same >= 0 && cands[static_cast<std::size_t>(same)].width == cands[d].width;
        for (std::size_t c = 0; c < cands.size(); ++c)
          if (test(live, c) && !(wholeSource && c == static_cast<std::size_t>(same))) interfere(d, c);
        physConflict[d] |= static_cast<std::uint16_t>(plive & ~copied);
        if (ve.whole) clearBit(live, d);
      }
      if (ve.use >= 0) setBit(live, static_cast<std::size_t>(ve.use));
      plive = static_cast<std::uint16_t>((plive & ~pe.writes) | pe.reads);
    }
  }

  // Stack arguments still live at the entry are loaded there, among what lives there.
  void interferenceAtEntry() {
    if (blocks.empty()) return;
    const Block& entry = blocks.front();
    for (std::size_t c = 0; c < cands.size(); ++c) {
      if (!cands[c].frame || !test(entry.in, c)) continue;
      physConflict[c] |= entry.pin;
      for (std::size_t o = 0; o < cands.size(); ++o)
        if (test(entry.in, o)) interfere(c, o);
    }
  }

  void weighAndHint() {
    hints.assign(cands.size(), {});
    partners.assign(cands.size(), {});
    for (std::size_t c = 0; c < cands.size(); ++c)
      for (std::size_t i : accessesOf[c]) {
        const SlotAccess& a = accesses[i];
        const std::size_t at = static_cast<std::size_t>(std::find(list.begin(), list.end(), a.r) - list.begin());
        const std::uint32_t d = std::min<std::uint32_t>(depth[at], 7);
        cands[c].weight += 1u << (3 * d);
        if (a.width == cands[c].width) hints[c].push_back(accessRegister(a));
        if (const std::ptrdiff_t u = copiedFrom(a); u >= 0) {
          partners[c].insert(static_cast<std::size_t>(u));
          partners[static_cast<std::size_t>(u)].insert(c);
        }
      }
  }

  void colour() {
    std::vector<std::size_t> order(cands.size());
    for (std::size_t c = 0; c < order.size(); ++c) order[c] = c;
    // Each access a register takes over is an instruction made shorter, wherever it lies:
    // unless speed is asked for, the candidate with more of them goes first, and loop depth
    // only decides between equals.
    const bool bySpeed = option_given(p, O_Ot);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (!bySpeed && accessesOf[a].size() != accessesOf[b].size()) return accessesOf[a].size() > accessesOf[b].size();
      return cands[a].weight > cands[b].weight;
    });
    for (std::size_t c : order) {
      VariableCandidate& v = cands[c];
      std::uint16_t blocked = physConflict[c];
      for (std::size_t o = 0; o < cands.size(); ++o)
        if (cands[o].reg && interferes(c, o)) blocked |= register_bytes(cands[o].reg);
      v.blocked = blocked;
      std::vector<PhysicalRegister> tries;
      for (std::size_t u : partners[c])
        if (cands[u].reg && registerWidth(cands[u].reg) == v.width) tries.push_back(cands[u].reg);
      tries.insert(tries.end(), hints[c].begin(), hints[c].end());
      if (v.width == 1) tries.insert(tries.end(), std::begin(kByteOrder), std::end(kByteOrder));
      if (v.width == 2) tries.insert(tries.end(), std::begin(kWordOrder), std::end(kWordOrder));
      if (v.width == 4) tries.insert(tries.end(), std::begin(kLongOrder), std::end(kLongOrder));
      for (PhysicalRegister r : tries)
        if (registerWidth(r) == v.width && reg_in_mask(r, kHoldingRegisters) && !(register_bytes(r) & blocked)) {
          v.reg = r;
          break;
        }
    }
  }

  // `id` names the value for whoever follows variables through registers: the variable, or
  // a number of its own for a spill slot.
  TargetOperand registerOperand(const TargetOperand& slot, PhysicalRegister reg, std::uint16_t var, std::uint16_t id,
                                bool written) {
    TargetOperand o{};
    o.kind = OK_Register | kIsVarBit;
    o.reg = reg;
    o.vreg = fixed_register(p, reg);
    // The writer takes a register read of an argument for its place; a use is only a copy.
    if (written) o.var = var;
    o.var2 = id;
    o.tclass = slot.tclass;
    o.size = static_cast<std::uint16_t>(registerWidth(reg));
    return o;
  }

  std::uint16_t identity(std::size_t c) const {
    return cands[c].spill_slot ? static_cast<std::uint16_t>(kSpillIdentity + c) : cands[c].var;
  }

  void rewrite() {
    for (std::size_t c = 0; c < cands.size(); ++c) {
      const VariableCandidate& v = cands[c];
      if (!v.reg) continue;
      const SlotAccess* any = nullptr;
      for (std::size_t i : accessesOf[c]) {
        const SlotAccess& a = accesses[i];
        if (!any || a.width == v.width) any = &a;
      }
      TargetOperand slot = any->load ? any->r->op2 : any->r->op1;
      for (std::size_t i : accessesOf[c]) {
        const SlotAccess& a = accesses[i];
        const PhysicalRegister part = partOf(v.reg, static_cast<unsigned>(a.at - v.base), a.width);
        a.r->opcode = IO_Mov;
        if (a.load) a.r->op2 = registerOperand(a.r->op2, part, v.var, identity(c), false);
        else a.r->op1 = registerOperand(a.r->op1, part, v.var, identity(c), true);
      }
      if (v.frame && !blocks.empty() && test(blocks.front().in, c)) loadAtEntry(v, slot, any->at);
      if (!v.spill_slot) noteDebugPlace(v);
    }
  }

  // The core loads an xr register only through ea: a long comes in as its two words.
  void loadAtEntry(const VariableCandidate& v, TargetOperand slot, std::int32_t at) {
    slot.value -= at - v.base;
    if (v.width == 4) {
      slot.size = 2;
      TargetOperand high = slot;
      high.value += 2;
      insertEntryLoad(registerOperand(slot, high_part_of(v.reg), v.var, v.var, true), high);
      insertEntryLoad(registerOperand(slot, low_word_of(v.reg), v.var, v.var, true), slot);
      return;
    }
    insertEntryLoad(registerOperand(slot, v.reg, v.var, v.var, true), slot);
  }

  void insertEntryLoad(const TargetOperand& reg, const TargetOperand& slot) {
    const std::uint16_t n = insn_new(p);
    TargetInsn* r = insn_at(p, n);
    r->opcode = IO_L;
    r->op1 = reg;
    r->op2 = slot;
    insn_insert_after(p, insn_head(p), n);
  }

  // The debug directives name the register as the variable's place.
  void noteDebugPlace(const VariableCandidate& v) {
    VariableEntry* e = variable_entry(p, v.var);
    if (e->name[0] == 'a') {
      const char* end = std::strchr(e->name + 1, '$');
      const std::string argument(e->name + 1, end ? end : e->name + std::strlen(e->name));
      auto& places = p.writer.function.argument_places;
      places.erase(std::remove_if(places.begin(), places.end(), [&](const auto& x) { return x.argument == argument; }), places.end());
      places.push_back({argument, register_place_code(v.reg), true});
    } else if (e->name[0] == 'l') {
      e->kind = 4;
      e->offset = 0;
      e->home = fixed_register(p, v.reg);
    }
  }

  VariableAllocation run() {
    VariableAllocation result;
    if (!supported()) return result;
    collectAccesses();
    findCandidates();
    if (cands.empty()) return result;
    findCompletingStores();
    buildFlow();
    liveness();
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(cands.size(), 0xFFFF));
    matrix = p.interference_matrix_fails || cands.size() > 0xFFFF ? nullptr : bit_matrix_new(n, n);
    if (!matrix || (bit_matrix_status(matrix) & 1)) {
      // Without the matrix every variable keeps its slot.
      bit_matrix_free(matrix);
      result.candidates = cands;
      result.matrix_failed = true;
      return result;
    }
    physConflict.assign(cands.size(), 0);
    for (Block& b : blocks) interferenceOfBlock(b);
    interferenceAtEntry();
    weighAndHint();
    colour();
    rewrite();
    bit_matrix_free(matrix);
    result.candidates = cands;
    return result;
  }
};

}  // namespace

std::uint16_t register_bytes(unsigned reg) {
  if (reg == PR_Qr0) return 0x00FF;
  std::uint16_t bytes = 0;
  if (reg == PR_None || reg >= PR_Unused32) return 0;
  const RegisterMask overlap = overlap_mask(reg);
  const unsigned width = registerWidth(reg);
  for (unsigned n = 0; n < 16; ++n)
    if (width && reg_in_mask(byte_register(n), overlap)) bytes |= static_cast<std::uint16_t>(1u << n);
  return bytes;
}

InsnRegisterEffect insn_register_effect(Pass2& p, const TargetInsn* r) {
  InsnRegisterEffect e;
  const OpcodeInfo& info = opcode_info(r->opcode);
  for (int i = 0; i < 2; ++i) {
    const TargetOperand& o = i ? r->op2 : r->op1;
    const unsigned k = operand_kind(o);
    if (k == OK_Register) {
      OperandUse use = i ? info.use2 : info.use1;
      if (r->opcode == IO_Extbw && i == 0 && kind_of(r->op2) == OK_None) use = OU_ReadWritten;  // it widens its own low byte
      const std::uint16_t bytes = register_bytes(phys_of(o));
      if (use == OU_Read || use == OU_ReadWritten) e.reads |= bytes;
      if (use == OU_Written || use == OU_ReadWritten) e.writes |= bytes;
    } else if (isMemoryKind(k)) {
      e.reads |= register_bytes(phys_of(o));
      if (k == OK_FarPointer && o.seg_vreg) e.reads |= register_bytes(physical_register_of(p, o.seg_vreg));
    }
  }
  switch (r->opcode) {
    case IO_Bl:
      e.reads |= kArgumentBytes;
      for (unsigned reg = 0; reg < 32; ++reg)
        if (call_clobber_mask(p, r) & single_mask(reg)) e.writes |= register_bytes(reg);
      break;
    case IO_RoutineCall:
    case IO_Swi:
      e.reads |= kArgumentBytes;
      for (unsigned reg = 0; reg < 32; ++reg)
        if (kCallClobbered & single_mask(reg)) e.writes |= register_bytes(reg);
      break;
    case IO_Rt:
    case IO_Rti:
      e.reads |= kArgumentBytes;  // the result registers
      break;
    default:
      break;
  }
  return e;
}

VariableAllocation allocate_variable_registers(Pass2& p) {
  Allocator a(p);
  return a.run();
}

void set_interference_matrix_failure(Pass2& p, bool fail) { p.interference_matrix_fails = fail; }

}  // namespace yorva
