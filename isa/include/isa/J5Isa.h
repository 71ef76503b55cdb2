// The J5 instruction set as data: one row per instruction form, shared by the
// assembler's encoder, the one-line assembler, the disassembler and the simulator.
//
// Row format
// - `mnemonic` and `operands`: the form as written, e.g. L Rn, expr[ERm] is
//   mnemonic "L", operands {Rn, DispER}. `syntax(row)` gives that text; it is
//   unique over the table, and so is the pair (mnemonic, operand forms), which
//   `find` looks up.
// - `bits` / `mask`: the first code word with every field zero, and the bits of
//   it that are fixed (a word w is this row's when (w & mask) == bits and every
//   field value it holds is one the field accepts, e.g. an even ER number).
// - `fields`: what the caller supplies to `encode` and gets back from `decode`,
//   in that order. Each field names the written operand it comes from, its
//   kind (register class, immediate, displacement, address, bit number ...),
//   the relocation kind the assembler's fix-up module uses for it, and where
//   its bits go (one or two pieces: word 0 is the instruction word, word 1 the
//   word that follows it).
//   Field values are the operand's meaning, not the raw bits: a relative branch
//   holds the byte displacement target - (branch + 2), a bit address holds
//   byte address * 8 + bit, a far code address holds segment * 0x10000 + offset.
//   Signed kinds decode sign-extended; others decode unsigned.
// - `words`: code words of the form, without a data-segment prefix word.
// - `memOperand`: the operand that may carry a data-segment prefix (kNone when
//   the form takes none); `access`: that operand's data access (kAccess*).
// - `flags`: facts of the form (kFlag*): emulator-only, coprocessor transfer,
//   encode-only aliases, the combination-check facts of the /ZE modes.
//
// Encoding cuts each value to its field's width (two's complement), as the
// assembler does after a range error; range checks, messages, prefix choice and
// fix-ups belong to the tools. The long form of expr[FP] and expr[BP] is the
// expr[ERm] row with ER14 or ER12 as m. A conditional branch row (BGE ... BAL)
// holds its condition code in bits 8-11 of `bits`; GBcond maps to the row of
// Bcond. A prefix word before a form that takes one is decoded with it; the
// DSR: prefix word is also the EDSR instruction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace j5isa {

// Operand forms as the operand parser classifies them.
enum class OperandForm : uint8_t {
  None,
  Rn, ERn, XRn, QRn,              // general registers (FP is ER14, BP ER12)
  CRn, CERn, CXRn, CQRn,          // coprocessor registers
  EA, SP, LR, PC, PSW, EPSW, ECSR, ELR,
  Expr,                           // an expression: data, code or bit address, or number
  Imm,                            // #expr
  RnBit,                          // Rn.expr
  IndEA,                          // [EA]
  IndEAPlus,                      // [EA+]
  IndER,                          // [ERm]
  DispER,                         // expr[ERm]
  DispFP,                         // expr[FP], 6-bit form
  DispBP,                         // expr[BP], 6-bit form
  Cond,                           // condition word of BC (conditionWords), written as a name
  RegList,                        // PUSH or POP register list (registerListBit)
};

enum class FieldKind : uint8_t {
  R, ER, XR, QR, CR, CER, CXR, CQR,  // register numbers (lowest byte register of a pair)
  BitNo,      // bit number 0..7
  Width,      // shift width 0..7
  Imm8,       // 8-bit immediate, decoded unsigned
  SImm8,      // 8-bit signed immediate (ADD SP)
  UImm8,      // 8-bit unsigned immediate (MOV PSW)
  SImm7,      // 7-bit signed immediate
  Disp6,      // 6-bit signed displacement from BP or FP
  Disp16,     // 16-bit displacement word
  Dadr,       // 16-bit data address word
  Dbit,       // bit address: bit in bits 4-6, byte address in the next word
  Far,        // far code address: segment in bits 8-11, offset in the next word
  Rel8,       // relative branch: byte displacement, stored halved in bits 0-7
  SwiNumber,  // software interrupt number 0..63, in the low byte (the vector at area start + 2n)
  SwiIndex,   // software interrupt vector index, 6 bits
  Cond,       // condition code 0..14 in bits 8-11
  PushList,   // PUSH list bits: EA 1, ELR 2, EPSW 4, LR 8
  PopList,    // POP list bits: EA 1, PC 2, PSW 4, LR 8
};

// Relocation kinds of the fix-up module; the number is the one the linker receives.
enum class FixupType : uint8_t {
  DirectData = 0, FarCode = 1, Relative = 2, Disp16 = 3, Disp6 = 4, DirectDataBit = 5,
  Imm8 = 6, SImm8 = 7, UImm8 = 8, SwiVector = 9, SwiNumber = 10, Word16 = 11,
  PhysSegment = 12, DsrData = 13, DsrBit = 14, SImm7 = 15,
  None = 0xFF,  // registers, bit numbers and widths: always absolute
};

struct Piece {
  uint8_t word;        // 0 instruction word, 1 the word after it
  uint8_t lsb;
  uint8_t width;
  uint8_t valueShift;  // the piece holds value bits valueShift .. valueShift + width - 1
  int8_t addend;       // nonzero: a copy of the value plus addend (EXTBW's n+1), ignored by decode
};

struct Field {
  FieldKind kind;
  uint8_t operand;          // index of the written operand
  FixupType fixup;          // relocation kind of the field
  FixupType fixupWithDsr;   // the same under a DSR: or Rn: prefix
  uint8_t pieceCount;
  std::array<Piece, 2> pieces;
};

inline constexpr uint8_t kNone = 0xFF;
inline constexpr int kMaxOperands = 2;
inline constexpr int kMaxFields = 3;

// Data access of the memory operand, as the address checks read it.
inline constexpr uint8_t kAccessWriteByte = 1, kAccessReadByte = 2, kAccessWriteWord = 4,
                         kAccessReadWord = 8;

enum : uint16_t {
  kFlagEmulatorOnly = 1 << 0,  // accepted only under /F (ICESWI, RTICE, RTICEPSW)
  kFlagCoprocessor = 1 << 1,   // names coprocessor registers: needs a declared coprocessor
  kFlagAlias = 1 << 2,         // encode only: its words decode as another row
  kFlagZeCheck = 1 << 3,       // checked against the previous access class (ADDC, DAA, EI ...)
  kFlagZeCheckEaPlus = 1 << 4, // checked only against classes 1 and 2 (L/ST Rn, [EA+])
  kFlagEaPlusClass = 1 << 5,   // access through [EA+]: class 1 becomes 3, 2 becomes 4
  kFlagClearsClass = 1 << 6,   // leaves class 0 after its access (LEA, TB, coprocessor moves)
  kFlagShortDisp = 1 << 7,     // 6-bit form, only for an absolute resolved -32..+31
};

struct Row {
  std::string_view mnemonic;
  uint8_t operandCount;
  std::array<OperandForm, kMaxOperands> operands;
  uint16_t bits;
  uint16_t mask;
  uint8_t words;
  uint8_t fieldCount;
  std::array<Field, kMaxFields> fields;
  uint8_t memOperand;
  uint8_t access;
  uint16_t flags;

  bool has(uint16_t flag) const { return (flags & flag) != 0; }
  std::span<const Field> fieldList() const { return {fields.data(), fieldCount}; }
};

// Condition words of BC and their codes; the conditional mnemonics use the same codes.
struct Condition {
  std::string_view word;
  uint8_t code;
};
std::span<const Condition> conditionWords();
// The inverse condition (GT <-> LE ...); kNone for AL.
uint8_t inverseCondition(uint8_t code);

// The bit of a register in a PUSH or POP list (FieldKind PushList or PopList);
// 0 when the register cannot stand in that list. The written list is one or
// more such registers as separate operands; the row's one field holds their bits.
uint8_t registerListBit(FieldKind list, OperandForm reg);

// Data-segment prefix words placed before a memory instruction.
enum class PrefixKind : uint8_t { None, Dsr, Reg, Segment };
inline constexpr uint16_t kDsrPrefixWord = 0xFE9F;   // also the EDSR instruction
uint16_t prefixWord(PrefixKind kind, uint8_t value);  // value: register number or segment
PrefixKind prefixOf(uint16_t word, uint8_t* value);

struct EncodedWords {
  std::array<uint16_t, 2> word{};
  uint8_t count = 0;
};

// Places the field values (in row.fields order) into the row's words.
EncodedWords encode(const Row& row, std::span<const int32_t> values);

// Whether a field takes a value: register classes (ER even, XR multiple of 4,
// QR 0 or 8), 3-bit numbers, list bits, condition codes, SWI numbers 0..63.
// Other kinds accept any value (encode cuts it); their range checks belong to the
// tools.
bool fieldAccepts(FieldKind kind, int32_t value);

// The field values that the row's words hold, in row.fields order, unchecked.
std::array<int32_t, kMaxFields> readFields(const Row& row, std::span<const uint16_t> words);

// Text of the form, e.g. "L Rn, expr[ERm]".
std::string syntax(const Row& row);

enum class DecodeStatus : uint8_t {
  Ok,
  NotInstruction,  // the first word (after any prefix) is no instruction
  LonePrefix,      // a prefix word not followed by an instruction that takes one
  Truncated,       // the form needs more words than were given
};

struct Decoded {
  DecodeStatus status = DecodeStatus::NotInstruction;
  const Row* row = nullptr;
  PrefixKind prefix = PrefixKind::None;
  uint8_t prefixValue = 0;
  std::array<int32_t, kMaxFields> values{};
  uint8_t words = 0;  // words used, the prefix word included
};

struct Conflict {
  uint16_t word;
  const Row* first;
  const Row* second;
};

// The table and its decode index, built once: callers keep one (or use
// instructionEncoding()) and share it read-only.
class InstructionEncoding {
 public:
  InstructionEncoding();
  std::span<const Row> rows() const { return rows_; }
  // The row of a mnemonic (case as in the table) with exactly these operand forms.
  const Row* find(std::string_view mnemonic, std::span<const OperandForm> forms) const;
  // The row whose first word this is, or nullptr; aliases never answer.
  const Row* rowOfWord(uint16_t word) const;
  // Decodes an instruction with its prefix word, if any, from the words at an address.
  Decoded decode(std::span<const uint16_t> words) const;
  // The row (aliases aside) with the most fixed bits that the word has, whatever its
  // fields hold (an odd ER number, for one): the form a core that ignores the field's
  // class runs.
  const Row* rowOfFixedBits(uint16_t word) const;
  // Words that two rows claim: empty for a consistent table.
  std::span<const Conflict> conflicts() const { return conflicts_; }

 private:
  void indexRow(uint16_t rowIndex);
  std::vector<Row> rows_;
  std::vector<uint16_t> index_;  // 65536 entries: row index + 1, 0 for no instruction
  std::vector<Conflict> conflicts_;
};

const InstructionEncoding& instructionEncoding();

}  // namespace j5isa
