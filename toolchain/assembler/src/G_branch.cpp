// Pass 1 places every general branch short and notes, per branch point, two addresses: the
// optimistic one (every undecided branch short) and the pessimistic one (every undecided
// branch long). An iteration walks a segment's points in order: a branch is decided short
// only when even its pessimistic displacement fits, long when even its optimistic one does
// not; the running growth G (long decisions) and shrink S (short decisions) move the points
// after it. Decisions are never revised, so the undecided count only falls; the iterations
// stop when it reaches 0 or stops falling, and a last iteration makes the rest long. Then
// both addresses of every point agree, and they are pass 2's addresses.
#include "G_branch.h"

#include <algorithm>
#include <string>

#include "Asm.h"
#include "Fixup.h"
#include "Messages.h"
#include "isa/J5Isa.h"

namespace kasmo {

namespace {

constexpr const char* kModule = "g_branch.c";
constexpr std::uint32_t kShortSize = 2;

// The condition words of the GB mnemonics, by their condition index.
constexpr const char* kConditionWords[] = {"AL", "GT",  "LE",  "GE",  "LT",  "EQ", "NE", "GTS",
                                           "LES", "GES", "LTS", "PS", "NS", "OV", "NV"};

bool optimizing(const Asm& a) { return (a.opt.assemblyFlags & AF_GeneralBranch) != 0; }
std::uint32_t longSize(int condition) { return condition == 0 ? 4 : 6; }

std::uint8_t conditionCode(int condition) {
  std::string_view word = kConditionWords[condition];
  for (const j5isa::Condition& c : j5isa::conditionWords())
    if (c.word == word) return c.code;
  return 0xE;
}

bool recording(const Asm& a) { return a.pass == P_One && optimizing(a) && isCodeSegment(a.loc); }

int currentList(Asm& a) {
  GBranchState& g = a.gbranch;
  const SymbolRecord* seg = a.loc.segment;
  std::uint32_t phys = seg ? 0 : a.loc.physSeg;
  int& list = seg ? g.segmentList.try_emplace(seg, -1).first->second : g.absoluteList.try_emplace(phys, -1).first->second;
  if (list < 0) {
    list = static_cast<int>(g.lists.size());
    g.lists.push_back(BranchList{seg, phys, {}, 1, 0, false});
  }
  return list;
}

BranchPoint& addPoint(Asm& a, std::uint8_t type) {
  GBranchState& g = a.gbranch;
  int list = currentList(a);
  BranchList& l = g.lists[static_cast<std::size_t>(list)];
  BranchPoint p;
  p.type = type;
  p.list = list;
  p.area = l.area;
  p.optimistic = p.passOne = a.loc.location;
  p.pessimistic = a.loc.location + l.growth;
  p.line = a.stmt.lineNo;
  p.index = a.stmt.macroStmtNo;
  p.position = static_cast<std::uint32_t>(l.points.size());
  l.points.push_back(static_cast<int>(g.points.size()));
  g.points.push_back(p);
  return g.points.back();
}

// ---- the statement ----

struct Target {
  SymbolRecord* symbol = nullptr;
  bool before = false;  // defined before this statement
};

// The operand: one name. Reports the forward-reference diagnostics.
bool readTarget(Asm& a, Target& t) {
  if (getToken(a) != TK_Symbol || !a.sym.currentSymbol) {
    reportError(a, E_GjmpOperand);
    skipLine(a);
    return false;
  }
  SymbolRecord& s = *a.sym.currentSymbol;
  t.symbol = &s;
  const bool defined = s.val.kind != SK_Undefined;
  t.before = defined && (a.pass == P_One || definedBefore(a, s));
  if (!defined && a.pass == P_Two)
    reportErrorText(a, E_Undefined, s.name);
  else if (!t.before && (s.flags & SF_Set))
    reportWarning(a, W_ReferenceBeforeDefinition);
  return true;
}

OperandSlot targetOperand(const Target& t) {
  OperandSlot op;
  op.form = OF_Expr;
  op.value = t.symbol->val;
  op.unresolved = t.symbol->val.kind == SK_Undefined ? UR_Undefined : t.before ? UR_None : UR_Forward;
  return op;
}

// Without /G: short only for a label of this segment already defined and in reach.
int formAtStatement(const Asm& a, const Target& t) {
  if (!t.before) return BF_Long;
  const ExprValue& v = t.symbol->val;
  bool here = v.kind == SK_Value && v.usage == U_Code && v.relocBase == currentRelocBase(a.loc) &&
              (v.relocBase != 0 || v.physSeg == a.loc.physSeg);
  std::int64_t distance = static_cast<std::int64_t>(v.value) - static_cast<std::int64_t>(a.loc.location);
  return here && distance >= -254 && distance <= 256 ? BF_Short : BF_Long;
}

void emitBranch(Asm& a, int condition, int form, const OperandSlot& op) {
  const std::uint8_t code = conditionCode(condition);
  if (form == BF_Short) {
    emitField(a, op, FT_Relative, 0);
    emitByte(a, static_cast<std::uint8_t>(0xC0 | code));
    return;
  }
  if (form != BF_Long)
    reportInternal(a, condition == 0 ? "g_branch.c::CGen_GJMP() defined by " : "g_branch.c::CGen_GBcond() defined by ",
                   kModule);
  if (condition != 0) {
    // The inverse condition skips the two words of the far jump (the displacement counts
    // words), which the listing shows on a line of its own.
    emitWord(a, static_cast<std::uint16_t>(0xC000 | (j5isa::inverseCondition(code) << 8) | 0x02));
    // Each of the two instructions has a line record, and a listing line, of its own.
    addAsmLine(a, 2);
    a.stmt.linedBytes = 2;
    listContinue(a);
  }
  emitField(a, op, FT_FarCode, 0xF000);
}

const BranchPoint& optimizedRecord(Asm& a) {
  GBranchState& g = a.gbranch;
  if (g.cursor >= g.sorted.size())
    reportInternal(a, "GJMP_GetOptimizedInstruction() <case 1: data is not entried> defined by ", kModule);
  const BranchPoint& p = g.points[static_cast<std::size_t>(g.sorted[g.cursor++])];
  if (p.line != a.stmt.lineNo || p.index != a.stmt.macroStmtNo)
    reportInternal(a, "GJMP_GetOptimizedInstruction() <case 2>: actual line and entried line mismatch defined by ",
                   kModule);
  if (!absoluteListing(a) && p.optimistic != a.loc.location)
    reportInternal(a, "GJMP_GetOptimizedInstruction() <case 3>: actual address and entry address mismatch defined by ",
                   kModule);
  if (p.optimistic != p.pessimistic)
    reportInternal(a, "GJMP_GetOptimizedInstruction() <case 4>: optimized long address and short address mismatch defined by ",
                   kModule);
  return p;
}

void enterBranch(Asm& a, int condition, const Target& t) {
  BranchPoint& p = addPoint(a, BP_Branch);
  p.condition = static_cast<std::uint8_t>(condition);
  p.forward = !t.before;
  p.symbol = t.symbol;
  BranchList& l = a.gbranch.lists[static_cast<std::size_t>(p.list)];
  l.hasBranches = true;
  l.growth += longSize(condition) - kShortSize;
  emitWord(a, 0);
}

}  // namespace

void dirGeneralBranch(Asm& a, const KeywordEntry& e) {
  const int condition = e.arg;
  if (!isCodeSegment(a.loc)) {
    reportError(a, E_CodeSegmentOnly);
    skipLine(a);
    return;
  }
  if (!optimizing(a) && condition != 0) {
    reportErrorText(a, E_BadSyntax, "please assemble with /G option");
    skipLine(a);
    return;
  }
  Target t;
  if (!readTarget(a, t)) return;
  if (optimizing(a) && a.pass == P_One) {
    enterBranch(a, condition, t);
    skipLine(a);
    return;
  }
  // Pass 1 placed the branch whatever followed its operand; so does pass 2, so that the
  // addresses after it stay those that pass 1 computed.
  if (a.pass == P_Two) expectEol(a);
  int form = optimizing(a) ? optimizedRecord(a).form : formAtStatement(a, t);
  emitBranch(a, condition, form, targetOperand(t));
  if (a.pass == P_One) skipLine(a);
}

void gbEnterLabel(Asm& a, SymbolRecord& label) {
  if (!recording(a)) return;
  BranchPoint& p = addPoint(a, BP_Label);
  p.symbol = &label;
  a.gbranch.labelPoint[&label] = static_cast<int>(a.gbranch.points.size() - 1);
}

void gbStartArea(Asm& a) {
  if (!recording(a)) return;
  BranchList& l = a.gbranch.lists[static_cast<std::size_t>(currentList(a))];
  l.growth = 0;
  ++l.area;
  BranchPoint& p = addPoint(a, BP_AreaStart);
  p.pessimistic = p.optimistic;
}

void gbEndArea(Asm& a) {
  if (recording(a)) addPoint(a, BP_AreaEnd);
}

}  // namespace kasmo
