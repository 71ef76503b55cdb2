// A field whose value is relocatable is written as a placeholder with a fix-up and is not
// range-checked: the linker checks it once the value is known. An absolute value outside
// its range is reported and still written, cut to the field's width, so that the code
// size and the listing never depend on an error.
#include "Fixup.h"

#include <algorithm>

#include "Adrchk.h"
#include "Asm.h"
#include "Messages.h"

namespace kasmo {

namespace {

// Ends the text of the internal errors raised here, whose messages stop at "defined by ".
constexpr const char* kModule = "fixup.c";


// Runs in both passes, so pass 1 arrives at the same addresses without writing anything. Inside an
// overlay the second location counter has to move in step.
void advance(Asm& a, std::uint32_t bytes) {
  a.loc.location += bytes;
  if (a.loc.inOverlay) a.loc.overlayLocation += bytes;
  a.stmt.bytesPlaced += bytes;
}

// `offset`: of the byte from the current location.
void put(Asm& a, std::uint8_t byte, std::uint32_t offset = 0) {
  // Pass 1 only counts bytes. The offset is needed for the high byte of a word, because the
  // location moves only after both bytes are placed.
  if (a.pass != P_Two) return;
  contentAppend(a, byte);
  if (absoluteListing(a)) ablCompareByte(a, byte, (a.loc.inOverlay ? a.loc.overlayLocation : a.loc.location) + offset);
}

// The listing's object column: bytes in hex, words low byte first ("12-34 "). Only a
// print file shows it.
void listByte(Asm& a, std::uint8_t byte, char after) {
  static const char kHex[] = "0123456789ABCDEF";
  if (!a.list.out) return;
  std::string& text = a.stmt.objectText;
  ++a.list.lineBytes;
  text += kHex[byte >> 4];
  text += kHex[byte & 15];
  if (after) text += after;
}

// The word 1234H is listed as "34-12", followed by the mark.
void listWord(Asm& a, std::uint16_t word, char after) {
  listByte(a, static_cast<std::uint8_t>(word & 0xFF), '-');
  listByte(a, static_cast<std::uint8_t>(word >> 8), after);
}

// Writes a word or a byte at the location, listed with the mark that follows it.
void putListedWord(Asm& a, std::uint16_t word, char mark) {
  put(a, static_cast<std::uint8_t>(word & 0xFF));
  put(a, static_cast<std::uint8_t>(word >> 8), 1);
  if (a.pass == P_Two) listWord(a, word, mark);
  advance(a, 2);
}

void putListedByte(Asm& a, std::uint8_t byte, char mark) {
  put(a, byte);
  if (a.pass == P_Two) listByte(a, byte, mark);
  advance(a, 1);
}

// The bytes of a field that the linker fills in, listed with a quote mark.
void emitPlaceholderWord(Asm& a, std::uint16_t word) { putListedWord(a, word, '\''); }
void emitPlaceholderByte(Asm& a, std::uint8_t byte) { putListedByte(a, byte, '\''); }

// False in absolute listing mode, so the field functions then take their absolute path and produce
// final bytes, which put() hands to ablCompareByte().
bool relocatableValue(const Asm& a, const OperandSlot& op) {
  return op.value.relocBase != 0 && !absoluteListing(a);
}

int baseKindOf(const ExprValue& v) {
  switch (v.kind) {
    case SK_Segment: return 0;
    case SK_Communal: return 3;
    case SK_External: return 2;
  }
  return v.relocBase != 0 ? 1 : 4;
}

// Takes no address of its own, so each caller here calls it before emitting the field's bytes,
// while the location still points at the field. A baseKind of -1 derives the kind from the value.
void fixup(Asm& a, const OperandSlot& op, int type, int baseKind = -1) {
  addFixup(a, op.value, op.shift, type, baseKind >= 0 ? baseKind : baseKindOf(op.value));
}

std::int64_t signedValue(const ExprValue& v) { return static_cast<std::int32_t>(v.value); }

// Both bounds are included. The value is read as signed, so 0FFFFFFF0H counts as -16. Only a
// report is made; the caller goes on and emits the cut value.
void rangeCheck(Asm& a, const ExprValue& v, std::int64_t low, std::int64_t high, const char* detail) {
  std::int64_t x = signedValue(v);
  if (x < low || x > high) reportErrorText(a, E_OutOfRange, detail);
}

void requireNumber(Asm& a, const ExprValue& v) {
  if (v.usage != U_Number) reportWarning(a, W_NumberRequired);
}

bool hasDsrPrefix(const OperandSlot& op) { return op.prefix == PK_Dsr || op.prefix == PK_Reg; }

// What a relocatable bit or byte data address is checked for.
constexpr std::uint32_t kRelocatableBitChecks = CK_DataSegment | CK_BitAddress | CK_Usage;
constexpr std::uint32_t kRelocatableByteChecks = CK_DataSegment | CK_Sfr | CK_Usage | CK_HighByte;

// The checks of a byte or bit data address, by what it denotes.
void dataAddressChecks(Asm& a, const OperandSlot& op, bool bit) {
  const ExprValue& v = op.value;
  std::uint32_t access = a.stmt.access;
  if (relocatableValue(a, op)) {
    // The flags gathered here decide more than messages: directData(), directDataBit() and the
    // short displacement add a fixup even for an absolute value while any flag is pending.
    a.content.pendingFlags |= static_cast<std::uint8_t>(checkOperand(a, bit ? kRelocatableBitChecks : kRelocatableByteChecks, v, access));
    return;
  }
  std::uint32_t kind = dataAddressKind(a, v, bit);
  std::uint32_t checks = 0;
  // Bit 10H marks a bit usage; without it, a bit address and a byte address of the same memory
  // select the same case.
  switch (kind & ~0x10u) {
    case U_Data: checks = CK_DataSegment | (bit ? CK_BitAddress | CK_Sfr : CK_Sfr | CK_HighByte); break;
    case U_Table: checks = CK_DataSegment | (bit ? CK_BitAddress | CK_Usage : CK_Usage | CK_HighByte); break;
    default: checks = CK_DataSegment | (bit ? CK_BitAddress : CK_HighByte); break;
  }
  std::uint32_t flags = checkOperand(a, checks, v, access);
  if (bit && (kind & ~0x10u) == U_Table) flags |= checkOperand(a, CK_DataSegment | CK_BitAddress, v, access);
  a.content.pendingFlags |= static_cast<std::uint8_t>(flags | a.seg.deferred);
  // Cleared once merged, so that one operand's deferred flags are not added to the next operand as
  // well.
  a.seg.deferred = 0;
}

void dataRangeCheck(Asm& a, std::uint32_t offset) {
  if (offset < a.dev.map.ramLow || offset > a.dev.map.ramHigh) reportErrorText(a, E_OutOfRange, "offset addressing");
}

void directData(Asm& a, const OperandSlot& op) {
  if (hasDsrPrefix(op)) reportInternal(a, "fixup()::Cannot combination DSR: and DIRECTDATA defined by ", kModule);
  // The checks must run before the test of pendingFlags below, which depends on what they found.
  dataAddressChecks(a, op, false);
  if (relocatableValue(a, op)) {
    fixup(a, op, FT_DirectData);
    emitPlaceholderWord(a, 0);
    return;
  }
  if (a.content.pendingFlags) fixup(a, op, FT_DirectData);
  dataRangeCheck(a, op.value.value);
  emitWord(a, static_cast<std::uint16_t>(op.value.value));
}

// The field is two words: the bit number in bits 4 to 6 over the base, then the byte address. Bit
// address 78093H gives 30H | base and 0F012H. With a DSR prefix the value is an offset, so a
// number is required and the RAM range is not checked.
void directDataBit(Asm& a, const OperandSlot& op, std::uint16_t base, bool dsr) {
  if (!dsr && op.prefix == PK_Dsr)
    reportInternal(a, "fixup()::Cannot combination DSR: and DIRECTDATABIT defined by ", kModule);
  if (!dsr && op.prefix == PK_Reg)
    reportInternal(a, "fixup()::Cannot combination Rn: and DIRECTDATABIT defined by ", kModule);
  if (dsr && !hasDsrPrefix(op)) reportInternal(a, "fixup()::DSRBIT have to use with DSR prefixes defined by ", kModule);
  if (dsr)
    requireNumber(a, op.value);
  else
    dataAddressChecks(a, op, true);
  if (relocatableValue(a, op)) {
    fixup(a, op, dsr ? FT_DsrBit : FT_DirectDataBit);
    emitPlaceholderWord(a, base);
    emitPlaceholderWord(a, 0);
    return;
  }
  if (!dsr && a.content.pendingFlags) fixup(a, op, FT_DirectDataBit);
  if (!dsr) dataRangeCheck(a, op.value.value / 8);
  emitWord(a, static_cast<std::uint16_t>(((op.value.value & 7) << 4) | base));
  emitWord(a, static_cast<std::uint16_t>(op.value.value / 8));
}

// The first word carries the physical segment in bits 8 to 11, the second the offset: 2:1234H
// gives base | 200H, then 1234H. A plain number counts as segment 0.
void farCode(Asm& a, const OperandSlot& op, std::uint16_t base) {
  a.content.pendingFlags |= static_cast<std::uint8_t>(checkOperand(a, CK_CodeSegment, op.value, 0));
  if (relocatableValue(a, op)) {
    fixup(a, op, FT_FarCode);
    emitPlaceholderWord(a, base);
    emitPlaceholderWord(a, 0);
    return;
  }
  const ExprValue& v = op.value;
  if (v.value < a.dev.map.romLow || v.value > a.dev.map.romHigh) reportErrorText(a, E_OutOfRange, "offset addressing");
  if (v.value & 1) reportWarning(a, W_BranchOdd);
  std::uint32_t seg = v.usage == U_Number ? 0 : v.physSeg;
  emitWord(a, static_cast<std::uint16_t>(((seg & 0xF) << 8) | base));
  emitWord(a, static_cast<std::uint16_t>(v.value));
}

// The displacement of a relative branch is known here when the target and the branch
// lie in the same segment; otherwise the linker computes it.
void relative(Asm& a, const OperandSlot& op) {
  const ExprValue& v = op.value;
  std::uint32_t branchBase = currentRelocBase(a.loc);
  // Equal base numbers are not enough: the kind is tested too, so that a symbol of another kind,
  // such as an external one, is not taken for a label of this segment.
  bool sameSegment = v.relocBase == branchBase && (v.kind == SK_Value || v.relocBase == 0);
  if (sameSegment || absoluteListing(a)) {
    // Counted from the location plus 2 and stored in words. A branch at 100H to 110H gives 0EH and
    // the byte 07H; to 0F0H it gives -12H and the byte 0F7H. The range -256 to 254 is thus -128 to
    // 127 words.
    std::int64_t displacement = static_cast<std::int64_t>(v.value) - (static_cast<std::int64_t>(a.loc.location) + 2);
    bool otherSegment = v.relocBase == 0 && v.isAddress() && v.physState == PS_Known && a.loc.physState == PS_Known &&
                        v.physSeg != a.loc.physSeg;
    // An undefined target has its own error already, so its meaningless distance is not reported
    // as well.
    if (!absoluteListing(a) && op.unresolved != UR_Undefined && (displacement < -256 || displacement > 254 || otherSegment))
      reportError(a, E_RelativeRange);
    if (displacement & 1) reportWarning(a, W_BranchOdd);
    emitByte(a, static_cast<std::uint8_t>((displacement / 2) & 0xFF));
    return;
  }
  // Even after this error the fixup and its byte are produced, so the code size stays the same.
  if (v.physState == PS_Known && a.loc.physState == PS_Known && v.physSeg != a.loc.physSeg)
    reportError(a, E_RelativeRange);
  bool absoluteTarget = v.relocBase == 0;
  // An absolute target is entered with base kind 1 instead of the kind baseKindOf() would derive.
  fixup(a, op, FT_Relative, absoluteTarget ? 1 : -1);
  emitPlaceholderByte(a, 0);
}

void displacement(Asm& a, const OperandSlot& op, int type, std::uint16_t base) {
  const ExprValue& v = op.value;
  bool numberOnly = hasDsrPrefix(op) || a.stmt.displacementNumberOnly;
  if (numberOnly) {
    requireNumber(a, v);
  } else if (v.usage != U_Number && v.usage != U_None && v.usage != U_Data && v.usage != U_NvData &&
             v.usage != U_Table) {
    reportWarning(a, W_UsageMismatch);
  }
  bool reloc = relocatableValue(a, op);
  if (type == FT_Disp16) {
    if (reloc) {
      fixup(a, op, FT_Disp16);
      emitPlaceholderWord(a, 0);
      return;
    }
    // The value is then cut to 16 bits, so -1 is written as 0FFFFH and -0FFFFH as 0001H.
    rangeCheck(a, v, -0xFFFF, 0xFFFF, "from -0FFFFH to +0FFFFH");
    emitWord(a, static_cast<std::uint16_t>(v.value));
    return;
  }
  if (reloc || a.content.pendingFlags) fixup(a, op, FT_Disp6);
  if (reloc) {
    emitPlaceholderByte(a, static_cast<std::uint8_t>(base));
    return;
  }
  rangeCheck(a, v, -32, 31, "from -32 to +31");
  // The six low bits hold the displacement in two's complement, the base the bits above: -5 gives
  // 3BH | base.
  emitByte(a, static_cast<std::uint8_t>((v.value & 63) | base));
}

struct ImmediateSpec {
  std::int64_t low, high;
  const char* detail;
  bool numberOnly;
};

// FT_Imm8 accepts both the signed and the unsigned reading of a byte, so -1 and 255 both pass and
// both give 0FFH. The default case is FT_SImm7, the one other type emitFieldBytes() sends here.
ImmediateSpec immediateSpec(int type) {
  switch (type) {
    case FT_Imm8: return {-255, 255, "from -255 to +255", false};
    case FT_SImm8: return {-128, 127, "from -128 to +127", true};
    case FT_UImm8: return {0, 255, "from 0 to 255", true};
    default: return {-64, 63, "from -64 to +63", true};
  }
}

void immediate(Asm& a, const OperandSlot& op, int type, std::uint16_t base) {
  ImmediateSpec range = immediateSpec(type);
  if (range.numberOnly) requireNumber(a, op.value);
  // The 7-bit form shares its byte with the instruction: -1 gives 7FH and the base supplies bit 7.
  // The 8-bit forms ignore the base.
  std::uint8_t mask = type == FT_SImm7 ? 0x7F : 0xFF;
  std::uint8_t placeholder = type == FT_SImm7 ? static_cast<std::uint8_t>(base) : 0;
  if (relocatableValue(a, op)) {
    fixup(a, op, type);
    emitPlaceholderByte(a, placeholder);
    return;
  }
  rangeCheck(a, op.value, range.low, range.high, range.detail);
  emitByte(a, static_cast<std::uint8_t>((op.value.value & mask) | (type == FT_SImm7 ? base : 0)));
}

const Area& swiArea(const Asm& a) { return a.dev.map.swiVector; }

// The core has 64 software interrupts: the vectors are the first 64 words of the area.
constexpr std::int64_t kSwiNumbers = 64;

// The operand is a vector's address and the byte its number: in an area starting at 80H, address
// 90H gives (90H - 80H) / 2 = 8. The vector must lie in physical segment 0 and below both the
// area's end and the 64th word.
void swiVector(Asm& a, const OperandSlot& op) {
  const ExprValue& v = op.value;
  if (v.usage != U_Number && v.usage != U_None && v.usage != U_Code) reportWarning(a, W_UsageMismatch);
  if (relocatableValue(a, op)) {
    if (v.physState == PS_Known && v.physSeg != 0) reportError(a, E_PhysSegRange);
    fixup(a, op, FT_SwiVector);
    emitPlaceholderByte(a, 0);
    return;
  }
  const Area& area = swiArea(a);
  bool segmentZero = v.usage == U_Number || v.physSeg == 0;
  const std::int64_t last = std::min<std::int64_t>(area.end, std::int64_t{area.start} + 2 * kSwiNumbers - 1);
  if (!segmentZero || v.value < area.start || v.value > last) reportErrorText(a, E_OutOfRange, "SWI area");
  if (v.value & 1) reportWarning(a, W_BranchOdd);
  emitByte(a, static_cast<std::uint8_t>(((v.value - area.start) / 2) & 63));
}

void swiNumber(Asm& a, const OperandSlot& op) {
  requireNumber(a, op.value);
  if (relocatableValue(a, op)) {
    fixup(a, op, FT_SwiNumber);
    emitPlaceholderByte(a, 0);
    return;
  }
  const Area& area = swiArea(a);
  // An area from 80H to 0FFH gives (7FH - 1) / 2 = 63. An area that ends before it starts gives
  // -1, so every number is out of range.
  std::int64_t highest = area.end >= area.start ? (static_cast<std::int64_t>(area.end) - area.start - 1) / 2 : -1;
  highest = std::min(highest, kSwiNumbers - 1);
  rangeCheck(a, op.value, 0, highest, "SWI number");
  emitByte(a, static_cast<std::uint8_t>(op.value.value));
}

void word16(Asm& a, const OperandSlot& op) {
  if (relocatableValue(a, op)) {
    fixup(a, op, FT_Word16);
    emitPlaceholderWord(a, 0);
    return;
  }
  rangeCheck(a, op.value, -65535, 65535, "from -65535 to +65535");
  emitWord(a, static_cast<std::uint16_t>(op.value.value));
}

void dsrData(Asm& a, const OperandSlot& op) {
  // Without a prefix this field is valid only in statements that demand a plain number as
  // displacement; anything else is an internal error, not a mistake in the source.
  if (!hasDsrPrefix(op) && !a.stmt.displacementNumberOnly)
    reportInternal(a, "fixup()::DSRDATA have to use with DSR prefixes defined by ", kModule);
  requireNumber(a, op.value);
  if (relocatableValue(a, op)) {
    fixup(a, op, FT_DsrData);
    emitPlaceholderWord(a, 0);
    return;
  }
  emitWord(a, static_cast<std::uint16_t>(op.value.value));
}

void warnSingleDataSegment(Asm& a) {
  if (dataSegmentCount(a) == 1 && !a.dev.dsrProhibited) reportWarning(a, W_DsrPrefix);
}

// The register number goes into bits 4 to 7, so register 3 gives 903FH. The word is emitted even
// when the device prohibits the prefix, which keeps the size unchanged.
void registerPrefix(Asm& a, int reg) {
  if (a.dev.dsrProhibited)
    reportError(a, E_DsrProhibited);
  else
    warnSingleDataSegment(a);
  emitWord(a, static_cast<std::uint16_t>(0x900F | ((reg & 0xF) << 4)));
}

}  // namespace

void emitWord(Asm& a, std::uint16_t word) { putListedWord(a, word, ' '); }

// With joined object bytes the "-" ties this byte to the one listed after it; otherwise a blank
// ends it.
void emitByte(Asm& a, std::uint8_t byte) { putListedByte(a, byte, a.opt.joinedObjectBytes ? '-' : ' '); }

namespace {
void emitFieldBytes(Asm& a, const OperandSlot& op, int type, std::uint16_t base);
}

void emitField(Asm& a, const OperandSlot& op, int type, std::uint16_t base) {
  // The linker may have changed a field of a part it left out; see ablCompareByte.
  bool outer = a.abl.inField;
  a.abl.inField = true;
  emitFieldBytes(a, op, type, base);
  // The former mark is restored, not cleared, so a field emitted within another would leave the
  // outer one marked.
  a.abl.inField = outer;
}

namespace {

// FT_PhysSegment is missing here on purpose of the dispatch: emitResolvedPrefix() enters that
// fixup itself, and the type would end in the internal error.
void emitFieldBytes(Asm& a, const OperandSlot& op, int type, std::uint16_t base) {
  switch (type) {
    case FT_DirectData: directData(a, op); break;
    case FT_FarCode: farCode(a, op, base); break;
    case FT_Relative: relative(a, op); break;
    case FT_Disp16:
    case FT_Disp6: displacement(a, op, type, base); break;
    case FT_DirectDataBit: directDataBit(a, op, base, false); break;
    case FT_Imm8:
    case FT_SImm8:
    case FT_UImm8:
    case FT_SImm7: immediate(a, op, type, base); break;
    case FT_SwiVector: swiVector(a, op); break;
    case FT_SwiNumber: swiNumber(a, op); break;
    case FT_Word16: word16(a, op); break;
    case FT_DsrData: dsrData(a, op); break;
    case FT_DsrBit: directDataBit(a, op, base, true); break;
    default: reportInternal(a, "Fixup::Unknown fixup-type defined by ", kModule);
  }
}

}  // namespace

// Emits nothing; the caller merges the result into its instruction word. Bit 5 gives 50H; 9 is
// reported and cut to 1, giving 10H. The number must be absolute because no fixup is made for it.
std::uint16_t bitNumberField(Asm& a, const OperandSlot& op) {
  if (relocatableValue(a, op)) {
    reportError(a, E_AbsoluteRequired);
    return 0;
  }
  if (op.value.value > 7) reportErrorText(a, E_OutOfRange, "0 to 7");
  return static_cast<std::uint16_t>((op.value.value & 7) << 4);
}

int resolvePrefix(Asm& a, const OperandSlot& op) {
  if (op.prefix == PK_Expr) reportInternal(a, "Resolve_Prefix defined by ", kModule);
  if (op.prefix != PK_None) return op.prefix;
  // A forward reference has no segment in pass 1 but has one in pass 2. Choosing by the data model
  // in both passes keeps the sizes equal, since a far prefix takes two bytes and a near one none.
  if (op.unresolved != UR_None) return a.opt.dataModel == kDataNear ? PK_Near : PK_Far;
  switch (op.value.physState) {
    case PS_Undetermined: return PK_Far;
    case PS_Known: return op.value.physSeg == 0 ? PK_Near : PK_Far;
    default: return PK_Near;
  }
}

void emitResolvedPrefix(Asm& a, const OperandSlot& op, int prefix) {
  const ExprValue& v = op.value;
  switch (prefix) {
    case PK_Near:
      if (v.physState == PS_Undetermined && v.isAddress()) {
        if (!absoluteListing(a)) {
          reportWarning(a, W_PhysSegNotDetermined);
          // Left pending so that the data field emitted after the prefix gets a fixup even if its
          // value is absolute.
          a.content.pendingFlags |= 0x40;
        }
      } else if (v.physState == PS_Known && v.physSeg != 0) {
        reportError(a, E_InvalidNearFar);
      }
      return;
    case PK_Far:
      warnSingleDataSegment(a);
      if (relocatableValue(a, op) && v.physState == PS_Undetermined) {
        addFixup(a, v, op.shift, FT_PhysSegment, baseKindOf(v));
        emitPlaceholderByte(a, 0);
      } else {
        // The segment is the low byte and 0E3H the high byte of one prefix word, so segment 2
        // gives 0E302H. A relocatable address whose segment is already known needs no fixup for
        // it.
        emitByte(a, static_cast<std::uint8_t>(v.usage == U_Number ? 0 : v.physSeg));
      }
      emitByte(a, 0xE3);
      return;
    case PK_Dsr: emitWord(a, 0xFE9F); return;
    case PK_Reg: registerPrefix(a, op.prefixReg); return;
    default: reportInternal(a, "Resolve_Prefix::unknown prefix type-type defined by ", kModule);
  }
}

void emitPrefixAndWord(Asm& a, const OperandSlot& op, std::uint16_t word) {
  switch (op.prefix) {
    case PK_None: break;
    case PK_Dsr: emitWord(a, 0xFE9F); break;
    case PK_Reg: registerPrefix(a, op.prefixReg); break;
    // The segment was written as an expression. A relocatable one goes to the linker as a byte
    // fixup through a temporary slot; an absolute one must be below the number of data segments.
    case PK_Expr: {
      const ExprValue& s = op.prefixValue;
      if (s.usage != U_Number) reportError(a, E_NumberExpected);
      warnSingleDataSegment(a);
      if (s.relocBase != 0 && !absoluteListing(a)) {
        OperandSlot seg;
        seg.value = s;
        fixup(a, seg, FT_UImm8);
        emitPlaceholderByte(a, 0);
      } else {
        if (s.value >= dataSegmentCount(a)) reportError(a, E_PhysSegRange);
        emitByte(a, static_cast<std::uint8_t>(s.value));
      }
      emitByte(a, 0xE3);
      break;
    }
    default: reportInternal(a, "Fixup::prefix-type mismatch defined by ", kModule);
  }
  emitWord(a, word);
}

// The range is that of the FT_Disp6 field. An unresolved operand is refused even when pass 2 knows
// its value is 5, so both passes agree on the form. Testing relocBase directly also keeps the
// answer the same in absolute listing mode.
bool shortDisplacement(const OperandSlot& op) {
  std::int32_t x = static_cast<std::int32_t>(op.value.value);
  return op.unresolved == UR_None && op.value.relocBase == 0 && x >= -32 && x <= 31;
}

}  // namespace kasmo
