// The instruction forms, built from one definition per family: each family is a
// small table (mnemonic, code digit, operand forms) and one loop that turns it
// into rows, so a digit or a field position is written once for all its rows.
#include "J5IsaRows.h"

#include <initializer_list>

namespace j5isa {
namespace {

using F = OperandForm;
using K = FieldKind;
using X = FixupType;

// Builds the list of instruction rows and answers small lookups on conditions and register lists.
// The helpers at the top describe where a field's bits go, and Table::add combines them with the
// fixed bits, deriving the mask and the word count from the pieces. The family functions then set
// flags or memory access through the reference that add returns. buildRows runs the families one
// after another on a single Table and moves the rows out at the end. The order of fields in a row
// is the order in which encode expects the values.
Piece bitsAt(uint8_t lsb, uint8_t width, uint8_t shift = 0) { return {0, lsb, width, shift, 0}; }
// The whole second word. The shift says which value bit lands in its bit 0, for instance 3 for a
// bit address.
Piece nextWord(uint8_t shift = 0) { return {1, 0, 16, shift, 0}; }

Field field(K kind, uint8_t operand, X fixup, std::initializer_list<Piece> pieces,
            X fixupWithDsr = X::None) {
  // When no separate fixup is given for use with a DSR prefix, the plain one serves both cases.
  Field f{kind, operand, fixup, fixupWithDsr == X::None ? fixup : fixupWithDsr, 0, {}};
  for (const Piece& p : pieces) f.pieces[f.pieceCount++] = p;
  return f;
}

// The register number is stored whole in four bits, also for pairs and larger groups, so ER14 is
// stored as E. Which numbers are legal depends on the kind.
Field reg(K kind, uint8_t operand, uint8_t lsb) { return field(kind, operand, X::None, {bitsAt(lsb, 4)}); }

// Forms that are not listed fall back to R, immediates and memory forms included, so ask only for
// an operand that has a register field.
K regKindOf(F form) {
  switch (form) {
    case F::ERn: return K::ER;
    case F::XRn: return K::XR;
    case F::QRn: return K::QR;
    case F::CRn: return K::CR;
    case F::CERn: return K::CER;
    case F::CXRn: return K::CXR;
    case F::CQRn: return K::CQR;
    default: return K::R;
  }
}

// Collects rows; the fixed-bit mask follows from the fields' pieces in word 0.
class Table {
 public:
  Row& add(std::string_view mnemonic, std::initializer_list<F> forms, uint16_t bits,
           std::initializer_list<Field> fields = {}) {
    // The list's array lives until the end of the caller's full expression, so the span stays
    // valid during this call.
    return add(mnemonic, forms, bits, std::span<const Field>(fields.begin(), fields.size()));
  }
  Row& add(std::string_view mnemonic, std::initializer_list<F> forms, uint16_t bits,
           std::span<const Field> fields) {
    Row r{};
    r.mnemonic = mnemonic;
    for (F f : forms) r.operands[r.operandCount++] = f;
    r.bits = bits;
    // Starts with all bits fixed, and each piece in word 0 then clears its own. Registers at bits
    // 8 and 4 leave F00F. The bits passed in must be 0 where a field lies, because encode only ORs
    // into them.
    r.mask = 0xFFFF;
    r.words = 1;
    r.memOperand = kNone;
    for (const Field& f : fields) {
      r.fields[r.fieldCount++] = f;
      for (int i = 0; i < f.pieceCount; ++i) {
        const Piece& p = f.pieces[i];
        if (p.word == 0) r.mask &= static_cast<uint16_t>(~(((1u << p.width) - 1) << p.lsb));
        else r.words = 2;
      }
    }
    rows_.push_back(r);
    // The reference is good until the next add, which may move the rows to new storage. Flags must
    // be set at once.
    return rows_.back();
  }
  std::vector<Row> take() { return std::move(rows_); }

 private:
  std::vector<Row> rows_;
};

// Marks which operand is the memory access. decode accepts a prefix only before rows that have
// passed through here. Flags are added to those already set, while operand and access are
// replaced.
Row& memory(Row& r, uint8_t operand, uint8_t access, uint16_t flags = 0) {
  r.memOperand = operand;
  r.access = access;
  r.flags |= flags;
  return r;
}

// L and ST: the register class picks column c = 2 * class + store of the code digits.
void addLoadStore(Table& t) {
  const F regs[] = {F::Rn, F::ERn, F::XRn, F::QRn};
  for (int cls = 0; cls < 4; ++cls) {
    for (int st = 0; st < 2; ++st) {
      const std::string_view mn = st ? "ST" : "L";
      const F rf = regs[cls];
      const K rk = regKindOf(rf);
      // ST with QRn gives 2 * 3 + 1 = 7, hence 9037 for [EA] and 9057 for [EA+].
      const uint16_t c = static_cast<uint16_t>(2 * cls + st);
      const uint8_t acc = st ? (cls ? kAccessWriteWord : kAccessWriteByte)
                             : (cls ? kAccessReadWord : kAccessReadByte);
      const Field n = reg(rk, 0, 8);
      const uint16_t eaPlusCheck = cls == 0 ? kFlagZeCheckEaPlus : 0;
      memory(t.add(mn, {rf, F::IndEA}, 0x9030 | c, {n}), 1, acc);
      memory(t.add(mn, {rf, F::IndEAPlus}, 0x9050 | c, {n}), 1, acc, kFlagEaPlusClass | eaPlusCheck);
      if (cls > 1) continue;  // XRn and QRn exist only with [EA] and [EA+]
      const Field m = reg(K::ER, 1, 4);
      memory(t.add(mn, {rf, F::IndER}, 0x9000 | c, {n, m}), 1, acc);
      const Field d16 = field(K::Disp16, 1, X::Disp16, {nextWord()});
      // The long displacement form does not use column c. The byte form starts at 9008, the word
      // form at A008, and the store adds 1.
      memory(t.add(mn, {rf, F::DispER}, static_cast<uint16_t>((cls ? 0xA008 : 0x9008) | st), {n, m, d16}), 1, acc);
      // Holds two fixups, because the same address word is resolved differently once a DSR prefix
      // stands before the instruction.
      const Field dadr = field(K::Dadr, 1, X::DirectData, {nextWord()}, X::DsrData);
      memory(t.add(mn, {rf, F::Expr}, 0x9010 | c, {n, dadr}), 1, acc);
      const Field d6 = field(K::Disp6, 1, X::Disp6, {bitsAt(0, 6)});
      // Bit 7 marks a store and bit 6 selects FP instead of BP. ST of register 3 to -1[FP] is D000
      // + 80 + 40 + 300 + 3F = D3FF.
      const uint16_t base = static_cast<uint16_t>((cls ? 0xB000 : 0xD000) | (st << 7));
      memory(t.add(mn, {rf, F::DispBP}, base, {n, d6}), 1, acc, kFlagShortDisp);
      memory(t.add(mn, {rf, F::DispFP}, base | 0x40, {n, d6}), 1, acc, kFlagShortDisp);
    }
  }
}

void addLea(Table& t) {
  // LEA keeps memOperand at kNone, so decode never joins a prefix to it.
  t.add("LEA", {F::IndER}, 0xF00A, {reg(K::ER, 0, 4)}).flags = kFlagClearsClass;
  t.add("LEA", {F::DispER}, 0xF00B, {reg(K::ER, 0, 4), field(K::Disp16, 0, X::Disp16, {nextWord()})}).flags =
      kFlagClearsClass;
  t.add("LEA", {F::Expr}, 0xF00C, {field(K::Dadr, 0, X::DsrData, {nextWord()})}).flags = kFlagClearsClass;
}

// MOV between registers and with immediates: the pair of forms, the base word
// and where each operand's register goes (kNone: no register field).
struct MoveForm {
  F first, second;
  uint16_t bits;
  uint8_t firstLsb, secondLsb;
};

// The first operand decides the kind. ERn gets seven bits because bit 7 separates MOV at E000 from
// ADD at E080.
Field immediateOf(F first, uint8_t operand) {
  if (first == F::PSW) return field(K::UImm8, operand, X::UImm8, {bitsAt(0, 8)});
  if (first == F::ERn) return field(K::SImm7, operand, X::SImm7, {bitsAt(0, 7)});
  return field(K::Imm8, operand, X::Imm8, {bitsAt(0, 8)});
}

void addMoves(Table& t) {
  static const MoveForm forms[] = {
      {F::Rn, F::ECSR, 0xA007, 8, kNone}, {F::ECSR, F::Rn, 0xA00F, kNone, 4},
      {F::ERn, F::ELR, 0xA005, 8, kNone}, {F::ELR, F::ERn, 0xA00D, kNone, 8},
      {F::Rn, F::PSW, 0xA003, 8, kNone},  {F::Rn, F::EPSW, 0xA004, 8, kNone},
      {F::Rn, F::CRn, 0xA006, 8, 4},      {F::PSW, F::Rn, 0xA00B, kNone, 4},
      {F::EPSW, F::Rn, 0xA00C, kNone, 4}, {F::CRn, F::Rn, 0xA00E, 8, 4},
      {F::Rn, F::Rn, 0x8000, 8, 4},       {F::Rn, F::Imm, 0x0000, 8, kNone},
      {F::PSW, F::Imm, 0xE900, kNone, kNone}, {F::SP, F::ERn, 0xA10A, kNone, 4},
      {F::ERn, F::SP, 0xA01A, 8, kNone},  {F::ERn, F::ERn, 0xF005, 8, 4},
      {F::ERn, F::Imm, 0xE000, 8, kNone},
  };
  for (const MoveForm& mf : forms) {
    // The first operand's register comes before the second's register or the immediate. An operand
    // such as PSW adds no field, so MOV PSW, #expr takes a single value.
    std::vector<Field> fields;
    if (mf.firstLsb != kNone) fields.push_back(reg(regKindOf(mf.first), 0, mf.firstLsb));
    if (mf.secondLsb != kNone) fields.push_back(reg(regKindOf(mf.second), 1, mf.secondLsb));
    if (mf.second == F::Imm) fields.push_back(immediateOf(mf.first, 1));
    Row& r = t.add("MOV", {mf.first, mf.second}, mf.bits, fields);
    if (mf.first == F::CRn || mf.second == F::CRn) r.flags |= kFlagCoprocessor;
  }
}

// Coprocessor memory moves: k = class of the coprocessor register, +1 for [EA+], +8 to store.
void addCoprocessorMoves(Table& t) {
  const F regs[] = {F::CRn, F::CERn, F::CXRn, F::CQRn};
  const F mems[] = {F::IndEA, F::IndEAPlus};
  for (int cls = 0; cls < 4; ++cls) {
    for (int post = 0; post < 2; ++post) {
      for (int st = 0; st < 2; ++st) {
        // A store of CQRn with [EA+] gives 8 + 6 + 1 = 15, so the word is F0FD plus the register
        // in bits 8 to 11.
        const uint16_t m = static_cast<uint16_t>(8 * st + 2 * cls + post);
        const uint8_t acc = st ? (cls ? kAccessWriteWord : kAccessWriteByte)
                               : (cls ? kAccessReadWord : kAccessReadByte);
        const uint16_t flags = kFlagCoprocessor | kFlagClearsClass;
        const uint16_t bits = static_cast<uint16_t>(0xF00D | (m << 4));
        // Storing swaps the operands: memory becomes operand 0 and the register operand 1, and the
        // field's operand index must follow.
        if (st) memory(t.add("MOV", {mems[post], regs[cls]}, bits, {reg(regKindOf(regs[cls]), 1, 8)}), 0, acc, flags);
        else memory(t.add("MOV", {regs[cls], mems[post]}, bits, {reg(regKindOf(regs[cls]), 0, 8)}), 1, acc, flags);
      }
    }
  }
}

struct AluOp {
  std::string_view mnemonic;
  // One digit serves both forms: ADD has 1, giving 8001 between registers and 1000 with an
  // immediate.
  uint8_t x;
  // False for 8 and 9, whose top digit would fall among the register and memory instructions.
  bool immediate;
  bool zeCheck;
};

void addArithmetic(Table& t) {
  static const AluOp ops[] = {
      {"ADD", 1, true, false},  {"AND", 2, true, false}, {"OR", 3, true, false},
      {"XOR", 4, true, false},  {"CMPC", 5, true, true}, {"ADDC", 6, true, true},
      {"CMP", 7, true, false},  {"SUB", 8, false, false}, {"SUBC", 9, false, true},
  };
  for (const AluOp& op : ops) {
    const uint16_t flags = op.zeCheck ? kFlagZeCheck : 0;
    t.add(op.mnemonic, {F::Rn, F::Rn}, 0x8000 | op.x, {reg(K::R, 0, 8), reg(K::R, 1, 4)}).flags = flags;
    if (op.immediate)
      t.add(op.mnemonic, {F::Rn, F::Imm}, static_cast<uint16_t>(op.x << 12), {reg(K::R, 0, 8), immediateOf(F::Rn, 1)})
          .flags = flags;
  }
  t.add("ADD", {F::ERn, F::ERn}, 0xF006, {reg(K::ER, 0, 8), reg(K::ER, 1, 4)});
  t.add("CMP", {F::ERn, F::ERn}, 0xF007, {reg(K::ER, 0, 8), reg(K::ER, 1, 4)});
  t.add("ADD", {F::ERn, F::Imm}, 0xE080, {reg(K::ER, 0, 8), immediateOf(F::ERn, 1)});
  // The immediate belongs to operand 1 although it is the row's first field, as SP needs no bits.
  t.add("ADD", {F::SP, F::Imm}, 0xE100, {field(K::SImm8, 1, X::SImm8, {bitsAt(0, 8)})});
}

void addShifts(Table& t) {
  static const std::pair<std::string_view, uint8_t> ops[] = {
      {"SLL", 0xA}, {"SLLC", 0xB}, {"SRL", 0xC}, {"SRLC", 0xD}, {"SRA", 0xE}};
  for (const auto& [mn, x] : ops) {
    t.add(mn, {F::Rn, F::Rn}, 0x8000 | x, {reg(K::R, 0, 8), reg(K::R, 1, 4)});
    // The count takes bits 4 to 6 and bit 7 stays a fixed 0. SLL of register 1 by 7 is 917A.
    t.add(mn, {F::Rn, F::Imm}, 0x9000 | x, {reg(K::R, 0, 8), field(K::Width, 1, X::None, {bitsAt(4, 3)})});
  }
}

void addSingleRegister(Table& t) {
  t.add("NEG", {F::Rn}, 0x805F, {reg(K::R, 0, 8)});
  t.add("DAA", {F::Rn}, 0x801F, {reg(K::R, 0, 8)}).flags = kFlagZeCheck;
  t.add("DAS", {F::Rn}, 0x803F, {reg(K::R, 0, 8)}).flags = kFlagZeCheck;
  t.add("CPL", {F::Rn}, 0x40FF, {reg(K::R, 0, 8)}).flags = kFlagAlias;  // XOR Rn, #0FFH
  // The second piece stores n + 1 at bit 8, so a word whose two digits do not fit together is not
  // indexed. The digit at bit 4 is even here, while NEG, DAA and DAS use the odd digits 5, 1 and
  // 3.
  t.add("EXTBW", {F::ERn}, 0x800F, {field(K::ER, 0, X::None, {bitsAt(4, 4), Piece{0, 8, 4, 0, 1}})});
  t.add("MUL", {F::ERn, F::Rn}, 0xF004, {reg(K::ER, 0, 8), reg(K::R, 1, 4)});
  t.add("DIV", {F::ERn, F::Rn}, 0xF009, {reg(K::ER, 0, 8), reg(K::R, 1, 4)});
  // The memory operand is read and written back, so both access bits are set.
  memory(t.add("INC", {F::IndEA}, 0xFE2F), 0, kAccessReadByte | kAccessWriteByte);
  memory(t.add("DEC", {F::IndEA}, 0xFE3F), 0, kAccessReadByte | kAccessWriteByte);
}

void addBitOperations(Table& t) {
  static const std::pair<std::string_view, uint8_t> ops[] = {{"SB", 0}, {"TB", 1}, {"RB", 2}};
  for (const auto& [mn, x] : ops) {
    const bool test = x == 1;
    const uint16_t clears = test ? kFlagClearsClass : 0;
    t.add(mn, {F::RnBit}, 0xA000 | x, {reg(K::R, 0, 8), field(K::BitNo, 0, X::None, {bitsAt(4, 3)})}).flags =
        clears;
    // The low three bits of the bit address go to bits 4 to 6 and the rest, the byte address, to
    // the next word. 0x1234 * 8 + 2 becomes A0A0 1234 for SB.
    const Field dbit = field(K::Dbit, 0, X::DirectDataBit, {bitsAt(4, 3), nextWord(3)}, X::DsrBit);
    memory(t.add(mn, {F::Expr}, 0xA080 | x, {dbit}), 0,
           test ? kAccessReadByte : kAccessReadByte | kAccessWriteByte, clears);
  }
}

void addStack(Table& t) {
  const F regs[] = {F::Rn, F::ERn, F::XRn, F::QRn};
  for (int push = 0; push < 2; ++push) {
    const std::string_view mn = push ? "PUSH" : "POP";
    // The digit at bit 4 is the class, plus 4 to push: PUSH with QRn is 4 + 3 = 7, base word F07E.
    for (int cls = 0; cls < 4; ++cls)
      t.add(mn, {regs[cls]}, static_cast<uint16_t>(0xF00E | ((4 * push + cls) << 4)), {reg(regKindOf(regs[cls]), 0, 8)});
    // Push and pop lists need separate kinds because the same bits name different registers in
    // them.
    const K list = push ? K::PushList : K::PopList;
    t.add(mn, {F::RegList}, push ? 0xF0CE : 0xF08E, {field(list, 0, X::None, {bitsAt(8, 4)})});
  }
}

struct Plain {
  std::string_view mnemonic;
  uint16_t word;
  uint16_t flags;
};

void addWithoutOperands(Table& t) {
  static const Plain plain[] = {
      {"EI", 0xED08, kFlagZeCheck},   {"DI", 0xEBF7, kFlagZeCheck},     {"SC", 0xED80, kFlagZeCheck},
      {"RC", 0xEB7F, kFlagZeCheck},   {"CPLC", 0xFECF, kFlagZeCheck},   {"ICESWI", 0xFEFF, kFlagEmulatorOnly},
      {"RTICEPSW", 0xFE7F, kFlagEmulatorOnly}, {"RTI", 0xFE0F, 0},      {"RT", 0xFE1F, 0},
      {"NOP", 0xFE8F, 0},             {"BRK", 0xFFFF, 0},               {"EDSR", 0xFE9F, 0},
      {"RTICE", 0xFE6F, kFlagEmulatorOnly},
  };
  // Without fields the mask stays FFFF, so each of these rows matches exactly one word.
  for (const Plain& p : plain) t.add(p.mnemonic, {}, p.word).flags = p.flags;
}

void addSoftwareInterrupt(Table& t) {
  // The field is eight bits wide but fieldAccepts stops at 63, so of the words E500 to E5FF the
  // index holds E500 to E53F.
  t.add("SWI", {F::Imm}, 0xE500, {field(K::SwiNumber, 0, X::SwiNumber, {bitsAt(0, 8)})});
  // A vector address: its index is a number the SWI #expr row decodes to.
  t.add("SWI", {F::Expr}, 0xE500, {field(K::SwiIndex, 0, X::SwiVector, {bitsAt(0, 6)})}).flags = kFlagAlias;
}

// Conditional mnemonics; the second name of a code is an alias of the first.
struct CondMnemonic {
  std::string_view mnemonic;
  uint8_t code;
  bool alias;
};

void addBranches(Table& t) {
  // Address bits 16 to 19 go to bits 8 to 11 and the lower sixteen to the next word: 0x11234 with
  // B is F100 1234.
  const Field far = field(K::Far, 0, X::FarCode, {bitsAt(8, 4, 16), nextWord()});
  t.add("B", {F::Expr}, 0xF000, {far});
  t.add("BL", {F::Expr}, 0xF001, {far});
  t.add("B", {F::ERn}, 0xF002, {reg(K::ER, 0, 4)});
  t.add("BL", {F::ERn}, 0xF003, {reg(K::ER, 0, 4)});
  static const CondMnemonic conds[] = {
      {"BGE", 0x0, false}, {"BNC", 0x0, true}, {"BLT", 0x1, false}, {"BCY", 0x1, true},
      {"BGT", 0x2, false}, {"BLE", 0x3, false}, {"BGES", 0x4, false}, {"BLTS", 0x5, false},
      {"BGTS", 0x6, false}, {"BLES", 0x7, false}, {"BNE", 0x8, false}, {"BNZ", 0x8, true},
      {"BEQ", 0x9, false}, {"BZ", 0x9, true}, {"BNV", 0xA, false}, {"BOV", 0xB, false},
      {"BPS", 0xC, false}, {"BNS", 0xD, false}, {"BAL", 0xE, false},
  };
  // The byte displacement is stored halved, so it reaches from -256 to 254 and its lowest bit is
  // dropped.
  const Field rel0 = field(K::Rel8, 0, X::Relative, {bitsAt(0, 8, 1)});
  for (const CondMnemonic& c : conds)
    t.add(c.mnemonic, {F::Expr}, static_cast<uint16_t>(0xC000 | (c.code << 8)), {rel0}).flags =
        c.alias ? kFlagAlias : 0;
  const Field rel1 = field(K::Rel8, 1, X::Relative, {bitsAt(0, 8, 1)});
  // Takes the condition as a value, so it covers the words of all the named branches. As an alias
  // it stays out of the index, where it would conflict with them.
  t.add("BC", {F::Cond, F::Expr}, 0xC000, {field(K::Cond, 0, X::None, {bitsAt(8, 4)}), rel1}).flags = kFlagAlias;
}

}  // namespace

std::vector<Row> buildRows() {
  Table t;
  addLoadStore(t);
  addLea(t);
  addMoves(t);
  addCoprocessorMoves(t);
  addArithmetic(t);
  addShifts(t);
  addSingleRegister(t);
  addBitOperations(t);
  addStack(t);
  addWithoutOperands(t);
  addSoftwareInterrupt(t);
  addBranches(t);
  return t.take();
}

// Nineteen words share fifteen codes: GE and NC, LT and CY, EQ and ZF, NE and NZ mean the same.
// The array is static, so the span stays valid.
std::span<const Condition> conditionWords() {
  static const Condition words[] = {
      {"GT", 0x2}, {"GE", 0x0}, {"NC", 0x0}, {"EQ", 0x9},  {"NE", 0x8},  {"NZ", 0x8},  {"LE", 0x3},
      {"LT", 0x1}, {"PS", 0xC}, {"NS", 0xD}, {"LTS", 0x5}, {"LES", 0x7}, {"GTS", 0x6}, {"GES", 0x4},
      {"NV", 0xA}, {"ZF", 0x9}, {"CY", 0x1}, {"OV", 0xB},  {"AL", 0xE},
  };
  return words;
}

// The bits of a list are ORed into the field value. ELR and PC share bit 2, EPSW and PSW share bit
// 4, and the kind of list tells them apart. 0 means the register cannot be in that list.
uint8_t registerListBit(FieldKind list, OperandForm reg) {
  switch (reg) {
    case F::EA: return 1;
    case F::LR: return 8;
    case F::ELR: return list == K::PushList ? 2 : 0;
    case F::EPSW: return list == K::PushList ? 4 : 0;
    case F::PC: return list == K::PopList ? 2 : 0;
    case F::PSW: return list == K::PopList ? 4 : 0;
    default: return 0;
  }
}

// Codes pair up in their low bit: GE/LT, GT/LE, GES/LTS, GTS/LES, NE/EQ, NV/OV, PS/NS.
uint8_t inverseCondition(uint8_t code) { return code < 0xE ? static_cast<uint8_t>(code ^ 1) : kNone; }

}  // namespace j5isa
