// One encoder for all forms: the instruction set table gives each form's fixed bits and
// fields; register, bit-number, condition and list fields are placed into the first word
// here, and the one expression field of a form goes through the fix-up stage, which
// knows its width, range and relocation.
#include "CgenJ5.h"

#include <algorithm>
#include <cstring>

#include "Asm.h"
#include "Fixup.h"
#include "Messages.h"
#include "Mnemonics.h"
#include "isa/J5Isa.h"

namespace kasmo {

namespace {

using j5isa::FieldKind;
using j5isa::OperandForm;
using j5isa::Row;

// The form of the mnemonic with exactly these operand forms, or none.
const Row* findForm(std::size_t mnemonic, std::span<const OperandForm> forms) {
  // Number and order of the operands must both match; there is no nearest form. A null result
  // becomes the bad operand error in encodeInstruction.
  for (const Row* row : formsOfMnemonic(mnemonic))
    if (row->operandCount == forms.size() && std::equal(forms.begin(), forms.end(), row->operands.begin())) return row;
  return nullptr;
}

bool takesNoPrefix(std::string_view m) {
  // The last test covers every longer name that starts with B, except BRK; plain B is too short
  // for it and is listed by itself.
  return m == "LEA" || m == "SWI" || m == "B" || m == "BL" || m == "BC" || (m.size() >= 2 && m[0] == 'B' && m != "BRK");
}

OperandForm isaForm(int form) {
  switch (form) {
    case OF_NoOperand: return OperandForm::None;
    case OF_Rn: return OperandForm::Rn;
    case OF_ERn: return OperandForm::ERn;
    case OF_XRn: return OperandForm::XRn;
    case OF_QRn: return OperandForm::QRn;
    case OF_CRn: return OperandForm::CRn;
    case OF_CERn: return OperandForm::CERn;
    case OF_CXRn: return OperandForm::CXRn;
    case OF_CQRn: return OperandForm::CQRn;
    case OF_EA: return OperandForm::EA;
    case OF_SP: return OperandForm::SP;
    case OF_LR: return OperandForm::LR;
    case OF_PC: return OperandForm::PC;
    case OF_PSW: return OperandForm::PSW;
    case OF_EPSW: return OperandForm::EPSW;
    case OF_ECSR: return OperandForm::ECSR;
    case OF_ELR: return OperandForm::ELR;
    case OF_Expr: return OperandForm::Expr;
    case OF_ImmExpr: return OperandForm::Imm;
    case OF_RnDotExpr: return OperandForm::RnBit;
    case OF_IndEA: return OperandForm::IndEA;
    case OF_IndEAPlus: return OperandForm::IndEAPlus;
    case OF_IndERn: return OperandForm::IndER;
    case OF_DispERn: return OperandForm::DispER;
    case OF_DispFP: return OperandForm::DispFP;
    case OF_DispBP: return OperandForm::DispBP;
    default: return OperandForm::None;
  }
}

// The lower bound relies on the order of the enumeration, where every form before OF_Rn is
// refused. The two named forms have no counterpart in isaForm.
bool isValidForm(int form) { return form >= OF_Rn && form != OF_String && form != OF_IndEAMinus; }

// Holds one instruction on its way from text to code. parse() fills the operand slots, findRow()
// chooses the table row, and emit() writes the bytes; row is null until findRow() succeeds, so the
// order is fixed. The slots belong to the statement and are changed in place.
struct Instruction {
  Asm& a;
  std::string_view mnemonic;
  std::size_t index;  // of the mnemonic's forms
  std::array<OperandSlot, kMaxOperands>& ops;
  int count = 0;
  std::uint8_t condition = 0;  // BC's condition code
  std::uint16_t listBits = 0;  // PUSH and POP lists
  bool isList = false;
  std::array<OperandForm, j5isa::kMaxOperands> forms{};
  const Row* row = nullptr;

  bool reported = false;  // the operand parser has reported the fault already

  bool parse() {
    bool noPrefix = takesNoPrefix(mnemonic);
    if (mnemonic == "BC") return parseConditionBranch();
    // PUSH and POP accept a register list and may fill every slot; the others take two operands at
    // most.
    int n = mnemonic == "PUSH" || mnemonic == "POP" ? kMaxOperands : 2;
    bool ok = noPrefix ? parseOperandsNoPrefix(a, n) : parseOperands(a, n);
    if (!ok) {
      reported = true;
      return false;
    }
    count = 0;
    while (count < n && ops[static_cast<std::size_t>(count)].form != OF_NoOperand) ++count;
    for (int i = 0; i < count; ++i) {
      OperandSlot& op = ops[static_cast<std::size_t>(i)];
      // The prefix field is reset because emission and the class rules read it for any operand.
      if (noPrefix) op.prefix = PK_None;
      if (!isValidForm(op.form)) return false;
    }
    return true;
  }

  // BC cond, expr: the condition is a word of its own, and the comma must follow it.
  bool parseConditionBranch() {
    std::uint8_t code = readCondition(a);
    // A code of 0 means that no condition was recognised. The bits above the low four are dropped
    // when the code is stored.
    if (code == 0 || getToken(a) != TK_Comma) {
      if (a.lex.tokenKind != TK_Eol) skipLine(a);
      return false;
    }
    condition = static_cast<std::uint8_t>(code & 0x0F);
    if (!parseOperandsNoPrefix(a, 1)) {
      reported = true;
      return false;
    }
    ops[0].prefix = PK_None;
    // The condition is the form's first operand; the target its second.
    ops[1] = ops[0];
    // Slot 0 still holds a copy of the target, but nothing reads it as the condition: fieldValue
    // takes that from the condition member.
    count = 2;
    return ops[1].form == OF_Expr;
  }

  bool listRegisters() {
    FieldKind list = mnemonic == "PUSH" ? FieldKind::PushList : FieldKind::PopList;
    for (int i = 0; i < count; ++i) {
      std::uint8_t bit = j5isa::registerListBit(list, isaForm(ops[static_cast<std::size_t>(i)].form));
      // Each register stands for one bit of the list. A bit of 0 means the register cannot be in
      // this list, and a bit already set means it was named twice.
      if (bit == 0 || (listBits & bit)) return false;
      listBits |= bit;
    }
    return true;
  }

  bool findRow() {
    if ((mnemonic == "PUSH" || mnemonic == "POP") && count >= 1) {
      int f = ops[0].form;
      // A single general register has a form of its own; everything else is a list, even with one
      // entry. PUSH ER0 takes the register form and PUSH LR the list form.
      bool single = count == 1 && (f == OF_Rn || f == OF_ERn || f == OF_XRn || f == OF_QRn);
      if (!single) {
        if (!listRegisters()) return false;
        isList = true;
        forms[0] = OperandForm::RegList;
        row = findForm(index, std::span<const OperandForm>(forms.data(), 1));
        return row != nullptr;
      }
    }
    if (mnemonic == "BC") {
      forms = {OperandForm::Cond, OperandForm::Expr};
      row = findForm(index, forms);
      return row != nullptr;
    }
    // The statement has room for more operands than a table row, so the count must be checked
    // before forms is filled.
    if (count > j5isa::kMaxOperands) return false;
    for (int i = 0; i < count; ++i) forms[static_cast<std::size_t>(i)] = formFor(ops[static_cast<std::size_t>(i)]);
    row = findForm(index, std::span<const OperandForm>(forms.data(), static_cast<std::size_t>(count)));
    return row != nullptr;
  }

  // expr[FP] and expr[BP] take the 6-bit form only for a resolved absolute -32..+31;
  // LEA has only the long form.
  OperandForm formFor(OperandSlot& op) {
    if ((op.form == OF_DispFP || op.form == OF_DispBP) && (mnemonic == "LEA" || !shortDisplacement(op)))
      return OperandForm::DispER;
    return isaForm(op.form);
  }

  // ---- the first word ----

  int expressionField() const {
    // Returns the first field that has a fix-up type, or -1 when the first word is the whole
    // instruction.
    for (int i = 0; i < row->fieldCount; ++i)
      if (row->fields[static_cast<std::size_t>(i)].fixup != j5isa::FixupType::None) return i;
    return -1;
  }

  std::int32_t fieldValue(const j5isa::Field& f) {
    const OperandSlot& op = ops[static_cast<std::size_t>(f.operand)];
    switch (f.kind) {
      case FieldKind::BitNo:
      case FieldKind::Width: return 0;  // placed by bitNumberField
      case FieldKind::Cond: return condition;
      case FieldKind::PushList:
      case FieldKind::PopList: return listBits;
      default: return op.reg;
    }
  }

  std::uint16_t firstWord() {
    std::array<std::int32_t, j5isa::kMaxFields> values{};
    // The expression field is left at 0 because the fix-up stage places its value; encoding it
    // here would put it in twice or test it against the wrong range.
    int expr = expressionField();
    for (int i = 0; i < row->fieldCount; ++i)
      if (i != expr) values[static_cast<std::size_t>(i)] = fieldValue(row->fields[static_cast<std::size_t>(i)]);
    std::uint16_t word = j5isa::encode(*row, std::span<const std::int32_t>(values.data(), row->fieldCount)).word[0];
    for (int i = 0; i < row->fieldCount; ++i) {
      const j5isa::Field& f = row->fields[static_cast<std::size_t>(i)];
      if (f.kind == FieldKind::BitNo || f.kind == FieldKind::Width)
        word |= bitNumberField(a, ops[static_cast<std::size_t>(f.operand)]);
    }
    return word;
  }

  // ---- emission ----

  const OperandSlot* memoryOperand() const {
    return row->memOperand == j5isa::kNone ? nullptr : &ops[row->memOperand];
  }

  bool writtenPrefixForm(const OperandSlot& op) const {
    // These forms have no address expression from which a prefix could be worked out, so emit()
    // sends them to emitPrefixAndWord.
    return op.form == OF_IndEA || op.form == OF_IndEAPlus || op.form == OF_IndERn;
  }

  void emitExpressionField(const j5isa::Field& f, std::uint16_t word0, const OperandSlot& op) {
    // A segment taken from DSR or a register is known only at run time, so the field then uses the
    // row's second fix-up type.
    bool dsr = op.prefix == PK_Dsr || op.prefix == PK_Reg;
    int type = static_cast<int>(dsr ? f.fixupWithDsr : f.fixup);
    switch (type) {
      case FT_DirectData:
      case FT_DsrData:
      case FT_Disp16:
      case FT_Word16:
        // The value has a word of its own, which follows the complete first word.
        emitWord(a, word0);
        emitField(a, op, type, 0);
        break;
      case FT_FarCode:
      case FT_DirectDataBit:
      // Part of the value goes into the first word itself, so emitField receives that word and
      // writes all of the instruction.
      case FT_DsrBit: emitField(a, op, type, word0); break;
      case FT_Disp6:
      case FT_SImm7:
        // The value shares the low byte with fixed bits, and the low byte comes first in memory.
        // For a first word of E081H, 81H is merged with the value and E0H follows.
        emitField(a, op, type, static_cast<std::uint16_t>(word0 & 0xFF));
        emitByte(a, static_cast<std::uint8_t>(word0 >> 8));
        break;
      default:
        // Here the value fills the whole low byte, so only the high byte of the first word is
        // used.
        emitField(a, op, type, 0);
        emitByte(a, static_cast<std::uint8_t>(word0 >> 8));
        break;
    }
  }

  void emit() {
    // These statement fields have to be set before any prefix or fix-up call below, since those
    // calls receive the statement and not the row.
    a.stmt.access = row->access;
    a.stmt.displacementNumberOnly = mnemonic == "LEA";
    std::uint16_t word0 = firstWord();
    const OperandSlot* mem = memoryOperand();
    int expr = expressionField();
    if (mem && writtenPrefixForm(*mem)) {
      emitPrefixAndWord(a, *mem, word0);
    } else {
      // A prefix is a word in front of the instruction, so it is emitted before the first word.
      // LEA has a memory operand but gets no prefix.
      if (mem && !a.stmt.displacementNumberOnly) emitResolvedPrefix(a, *mem, resolvePrefix(a, *mem));
      if (expr >= 0) {
        const j5isa::Field& f = row->fields[static_cast<std::size_t>(expr)];
        emitExpressionField(f, word0, ops[f.operand]);
      } else {
        emitWord(a, word0);
      }
    }
    // The flag lives in the statement and is cleared here so that LEA's setting does not carry
    // over to a later instruction.
    a.stmt.displacementNumberOnly = false;
  }
};

// ---- instruction-combination checks ----

std::uint32_t zeLevel(const Asm& a) { return a.opt.zeMode & 0x03; }
// zeMode packs a level in bits 0 and 1 and two switches in bits 3 and 4: 0AH means level 2 with
// this switch on and the next one off.
bool zeLetter(const Asm& a) { return (a.opt.zeMode & 0x08) != 0; }
bool zeLetterL(const Asm& a) { return (a.opt.zeMode & 0x10) != 0; }

// Compares this instruction with the class left by the one before: 1 and 3 are doubtful, 2 and 4
// illegal. Rows tested only for EA+ react to 1 and 2 alone. Level 1 reports an error; level 2
// warns and puts an extra word between the two instructions; other levels do nothing.
void combinationCheck(Asm& a, const Instruction& in) {
  const Row& row = *in.row;
  bool eaPlus = row.has(j5isa::kFlagZeCheckEaPlus) && in.ops[1].prefix == PK_None;
  if (!row.has(j5isa::kFlagZeCheck) && !eaPlus) return;
  int c = a.prevAccessClass;
  bool doubtful = c == 1 || (!eaPlus && c == 3);
  bool illegal = c == 2 || (!eaPlus && c == 4);
  if (!doubtful && !illegal) return;
  if (zeLevel(a) == 1) {
    reportError(a, doubtful ? E_DoubtfulCombination : E_IllegalCombination);
  } else if (zeLevel(a) == 2) {
    reportWarning(a, doubtful ? W_ExtendedDoubtful : W_ExtendedIllegal);
    emitWord(a, 0xFE8F);
  }
}

bool isWrite(std::uint32_t access) { return (access & (j5isa::kAccessWriteByte | j5isa::kAccessWriteWord)) != 0; }

// The address is in a register, so only the prefix says anything about it. With four code
// segments, prefix 2 gives class 2 and prefix 5 gives 0, while prefix 0 is treated like no prefix.
int registerIndirectClass(const Asm& a, const OperandSlot& op, std::uint32_t access) {
  if (op.prefix == PK_Dsr || op.prefix == PK_Reg) return 1;
  if (op.prefix == PK_Expr) {
    const ExprValue& s = op.prefixValue;
    if (s.relocBase != 0) return 1;
    if (s.value >= codeSegmentCount(a)) return 0;
    if (s.value > 0) return 2;
  }
  return zeLetter(a) && isWrite(access) ? 0 : 1;
}

// With the switch on, a write gets class 0 if it has a near prefix, or if its address is resolved
// and not known to lie outside segment 0.
bool writeRuleLeavesZero(const Asm& a, const OperandSlot& op, std::uint32_t access) {
  if (!zeLetter(a) || !isWrite(access)) return false;
  if (op.prefix == PK_Near) return true;
  return op.unresolved == UR_None && !(op.value.physState == PS_Known && op.value.physSeg != 0);
}

int addressClass(const Asm& a, const OperandSlot& op, std::uint32_t access, bool displacement) {
  if (op.prefix == PK_Dsr || op.prefix == PK_Reg) return 1;
  if (writeRuleLeavesZero(a, op, access)) return 0;
  const ExprValue& v = op.value;
  std::uint32_t codeSegments = codeSegmentCount(a);
  if (displacement) {
    if (op.unresolved != UR_None || v.physState != PS_Known) return 1;
    // The register part is unknown, so even a known address in segment 0 stays doubtful. A known
    // segment above 0 is decided by whether it is a code segment.
    if (v.physSeg == 0) return 1;
    return v.physSeg < codeSegments ? 2 : 0;
  }
  if (op.unresolved != UR_None || v.physState == PS_Undetermined) return 1;
  if (v.physState == PS_Known && v.physSeg != 0) return v.physSeg < codeSegments ? 2 : 0;
  if (v.relocBase != 0) return 1;
  // What remains is an absolute address that is not in a known higher segment, so the ROM window
  // decides between illegal and harmless.
  return inRomWindow(a, v.value) ? 2 : 0;
}

int stackClass(const Asm& a, const Instruction& in) {
  bool push = in.mnemonic == "PUSH";
  if (in.isList) {
    if (push) return zeLetter(a) ? 0 : 1;
    // For a POP list, bit 1 of the list alone is enough for class 0; otherwise the switch decides.
    return (in.listBits & 0x02) || zeLetterL(a) ? 0 : 1;
  }
  if (push) return zeLetter(a) ? 0 : 1;
  if (in.ops[0].form == OF_Rn) return 0;
  return zeLetterL(a) ? 0 : 1;
}

int classAfter(const Asm& a, const Instruction& in) {
  const Row& row = *in.row;
  // The clearing flag must be tested first, since it overrides whatever the operands would give.
  if (row.has(j5isa::kFlagClearsClass)) return 0;
  if (in.mnemonic == "PUSH" || in.mnemonic == "POP") return stackClass(a, in);
  if (row.memOperand == j5isa::kNone) return 0;
  const OperandSlot& op = in.ops[row.memOperand];
  int c = 0;
  switch (op.form) {
    case OF_IndEA:
    case OF_IndEAPlus:
    case OF_IndERn: c = registerIndirectClass(a, op, row.access); break;
    case OF_Expr: c = addressClass(a, op, row.access, false); break;
    default: c = addressClass(a, op, row.access, true); break;
  }
  // Moves 1 to 3 and 2 to 4 to mark that the access came from an EA+ form; class 0 stays 0.
  // combinationCheck needs the difference to let one EA+ form follow another.
  if (row.has(j5isa::kFlagEaPlusClass) && (c == 1 || c == 2)) c += 2;
  return c;
}

}  // namespace

void encodeInstruction(Asm& a, const KeywordEntry& e) {
  Instruction in{a, e.name, e.arg, a.stmt.operands};
  bool emulatorOnly = in.mnemonic == "ICESWI" || in.mnemonic == "RTICE" || in.mnemonic == "RTICEPSW";
  if (emulatorOnly && !(a.opt.assemblyFlags & AF_Emulator)) {
    reportError(a, E_InvalidCpuInstruction);
    skipLine(a);
    return;
  }
  if (!in.parse() || !in.findRow()) {
    // The rest of the line is skipped unless its end has been read and not pushed back; skipping
    // after that would run into the next line.
    if (a.lex.tokenKind != TK_Eol || a.lex.tokenPushed) skipLine(a);
    if (!in.reported) reportError(a, E_BadOperand);
    return;
  }
  // The check must come first: it needs the class of the previous instruction, and any word it
  // adds has to stand before this one. A statement that fails to parse returns earlier and leaves
  // the class as it was.
  combinationCheck(a, in);
  in.emit();
  a.prevAccessClass = classAfter(a, in);
}

}  // namespace kasmo
