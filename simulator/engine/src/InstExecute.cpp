// What each instruction does. Every handler runs one instruction whole, with the field
// values of its predecoded word (op.value, in the instruction set row's field order) and
// the word after it; PC already points past the instruction. Handlers are found by the
// row's written syntax, so that the encoding stays the instruction set's alone.
#include <array>
#include <string_view>
#include <unordered_map>

#include "CoreAlu.h"
#include "CoreOps.h"
#include "engine/Sivromain.h"

namespace {

// Whether condition `code` holds for the flags C, Z, S and OV, which are PSW bits 7 to 4.
constexpr bool condition(unsigned flags, unsigned code) {
  // The caller shifts PSW right by four, so C weighs 8, Z 4, S 2 and OV 1. A PSW of 0x60 arrives
  // as 6, which is Z and S set.
  const bool c = flags & 8, z = flags & 4, s = flags & 2, ov = flags & 1;
  // Each odd code is the exact opposite of the even code before it. Codes 0 to 3 look at C and Z,
  // as unsigned comparisons do; codes 4 to 7 compare S with OV, which gives the signed order even
  // when the subtraction overflowed.
  switch (code & 15) {
    case 0:
      return !c;
    case 1:
      return c;
    case 2:
      return !c && !z;
    case 3:
      return c || z;
    case 4:
      return s == ov;
    case 5:
      return s != ov;
    case 6:
      return !z && s == ov;
    case 7:
      return z || s != ov;
    case 8:
      return !z;
    case 9:
      return z;
    case 10:
      return !ov;
    case 11:
      return ov;
    case 12:
      return !s;
    case 13:
      return s;
    case 14:
      return true;
    default:
      return false;
  }
}
// For each condition code, bit f is whether it holds for the flags f.
constexpr std::array<uint16_t, 16> kConditionHolds = [] {
  // Built at compile time, so that a branch costs one lookup and one shift. Code 9 (Z set) holds
  // for flags 4 to 7 and 12 to 15, so its entry is 0xF0F0.
  std::array<uint16_t, 16> table{};
  for (unsigned code = 0; code < 16; ++code)
    for (unsigned flags = 0; flags < 16; ++flags)
      if (condition(flags, code)) table[code] = static_cast<uint16_t>(table[code] | 1u << flags);
  return table;
}();

}  // namespace

// Handlers share one parameter list (engine, registers, decoded word, following word) so that
// their addresses fit one table. Template parameters fix the operation, direction and size for
// each table row. Members with other parameters are helpers that the handlers call.
struct CoreExec {
  using E = CSivromain;
  // These name the first and second field of the row, not fixed bit positions. A row with a single
  // operand has it in value[0] even when the syntax calls it Rm, which is why some handlers below
  // read value[0] for Rm.
  static unsigned n(const CoreOp& op) { return static_cast<unsigned>(op.value[0]); }
  static unsigned m(const CoreOp& op) { return static_cast<unsigned>(op.value[1]); }

  // ---- ALU ----
  template <alu::Op kOp>
  static void aluRR(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Both operands are read before the write, so n and m may be the same register. An operation
    // for which writesResult is false leaves Rn alone and changes only PSW.
    alu::Result res = alu::byteOp(kOp, r.r[n(op)], r.r[m(op)], r.psw);
    if (alu::writesResult(kOp)) r.r[n(op)] = static_cast<uint8_t>(res.value);
    r.psw = res.psw;
  }
  template <alu::Op kOp>
  static void aluRI(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The immediate is cut to eight bits, so a field value of -1 acts as 0xFF.
    alu::Result res = alu::byteOp(kOp, r.r[n(op)], static_cast<uint8_t>(op.value[1]), r.psw);
    if (alu::writesResult(kOp)) r.r[n(op)] = static_cast<uint8_t>(res.value);
    r.psw = res.psw;
  }
  template <alu::Op kOp>
  static void wordArith(CoreRegisters& r, unsigned dest, uint16_t source) {
    // Word operations call arith directly with a width of 16 instead of going through byteOp. The
    // source comes by value, so it may be the destination pair itself.
    alu::Result res = alu::arith(kOp, r.er(dest), source, r.psw, 16);
    if (alu::writesResult(kOp)) r.setEr(dest, res.value);
    r.psw = res.psw;
  }
  template <alu::Op kOp>
  static void aluERR(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { wordArith<kOp>(r, n(op), r.er(m(op))); }
  static void addERI(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    wordArith<alu::Op::Add>(r, n(op), static_cast<uint16_t>(op.value[1]));
  }
  static void movERR(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { moveWord(r, n(op), r.er(m(op))); }
  static void movERI(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    moveWord(r, n(op), static_cast<uint16_t>(op.value[1]));
  }
  static void moveWord(CoreRegisters& r, unsigned dest, uint16_t value) {
    r.setEr(dest, value);
    // The width of 16 makes Z and S describe the whole word rather than one of its bytes.
    r.psw = alu::zeroSign(r.psw, value, 16);
  }
  template <alu::Shift kShift>
  static void shiftBy(CoreRegisters& r, unsigned dest, unsigned count) {
    // SLLC is handed the register below as the source of incoming bits, every other kind the
    // register above. The mask wraps the number round: for R0, SLLC uses R15, and for R15 the
    // others use R0. The neighbour itself is not changed.
    const uint8_t fill = kShift == alu::Shift::Sllc ? r.r[(dest - 1) & 15] : r.r[(dest + 1) & 15];
    alu::Result res = alu::shift(kShift, r.r[dest], fill, count, r.psw);
    r.r[dest] = static_cast<uint8_t>(res.value);
    r.psw = res.psw;
  }
  template <alu::Shift kShift>
  static void shiftRR(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Here the count is the whole content of Rm, with no limit applied before it reaches
    // alu::shift.
    shiftBy<kShift>(r, n(op), r.r[m(op)]);
  }
  template <alu::Shift kShift>
  static void shiftRI(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The second field is the count itself here, not a register number.
    shiftBy<kShift>(r, n(op), m(op));
  }
  static void neg(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Negation is run as 0 - Rn, so that the flags are those of a subtraction: 0x01 becomes 0xFF,
    // and 0x80 stays 0x80.
    alu::Result res = alu::arith(alu::Op::Sub, 0, r.r[n(op)], r.psw, 8);
    r.r[n(op)] = static_cast<uint8_t>(res.value);
    r.psw = res.psw;
  }
  template <bool kSubtract>
  static void decimal(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The correction depends on PSW as well as on the byte, so it must see the flags that the
    // preceding addition or subtraction left.
    alu::Result res = alu::decimalAdjust(kSubtract, r.r[n(op)], r.psw);
    r.r[n(op)] = static_cast<uint8_t>(res.value);
    r.psw = res.psw;
  }
  // ERn is a pair with its low byte in Rn, so the sign goes to the register after it.
  static void extbw(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { extend(r, (n(op) + 1) & 15, n(op)); }
  // The core's own form: the register of bits 8 to 11 takes the sign of that of bits 4 to 7.
  static void extend(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    extend(r, (op.word >> 8) & 15, (op.word >> 4) & 15);
  }
  static void extend(CoreRegisters& r, unsigned high, unsigned low) {
    // The byte is copied first because high and low may be the same register in the core's own
    // form. The flags then still describe the original byte: 0x80 gives a high byte of 0xFF, with
    // S set and Z clear.
    const uint8_t byte = r.r[low];
    r.r[high] = byte & 0x80 ? 0xFF : 0x00;
    r.psw = alu::zeroSign(r.psw, byte, 8);
  }
  static void mul(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The factors are Rm and the low byte of ERn; the high byte is ignored and then overwritten.
    // The largest product, 255 * 255 = 65025, fits the pair, so nothing is lost. Of the flags only
    // Z changes.
    const uint16_t product = static_cast<uint16_t>(r.r[n(op)] * r.r[m(op)]);
    r.setEr(n(op), product);
    r.setFlag(kPswZ, product == 0);
  }
  // A zero divisor gives a quotient of all ones and the dividend's low byte as remainder,
  // as the restoring division does when every step succeeds.
  static void div(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Both operands are copied before any write, since Rm may be one half of ERn.
    const uint16_t dividend = r.er(n(op));
    const uint8_t divisor = r.r[m(op)];
    // For example, 1000 / 7 gives quotient 142 and remainder 6. With a divisor of 0, 1000 (0x03E8)
    // gives quotient 0xFFFF and remainder 0xE8, with C set and Z clear.
    const uint16_t quotient = divisor ? static_cast<uint16_t>(dividend / divisor) : 0xFFFF;
    const uint8_t remainder = divisor ? static_cast<uint8_t>(dividend % divisor) : static_cast<uint8_t>(dividend);
    // The quotient goes first: if Rm lies inside ERn, the remainder replaces that byte of the
    // quotient.
    r.setEr(n(op), quotient);
    r.r[m(op)] = remainder;
    r.setFlag(kPswC, divisor == 0);
    r.setFlag(kPswZ, quotient == 0);
  }

  // ---- loads and stores ----
  // Bytes from `address` into registers n.. (count 1, 2, 4, 8); Z and S of the whole value.
  static void loadRegs(E& e, CoreRegisters& r, unsigned dest, uint16_t address, unsigned count) {
    // Anything wider than a byte starts at an even address, with bit 0 dropped rather than
    // reported: a word load from 0x1235 reads 0x1234 and 0x1235. Only bit 0 is cleared, so four
    // and eight bytes need no wider alignment.
    if (count > 1) address &= 0xFFFE;
    uint8_t any = 0, last = 0;
    for (unsigned i = 0; i < count; ++i) {
      // The lowest address goes to the lowest register. The address wraps from 0xFFFF to 0 and the
      // register number from 15 to 0.
      last = e.coreReadByte(static_cast<uint16_t>(address + i));
      r.r[(dest + i) & 15] = last;
      any |= last;
    }
    // The last byte read is the most significant, so its bit 7 is the sign of the whole value,
    // while Z needs the OR of all bytes. Loading 0x00 then 0x80 sets S and clears Z. C, OV and the
    // other PSW bits are kept.
    const uint8_t flags = static_cast<uint8_t>((any == 0 ? kPswZ : 0) | (last & 0x80 ? kPswS : 0));
    r.psw = static_cast<uint8_t>((r.psw & ~(kPswZ | kPswS)) | flags);
  }
  static void storeRegs(E& e, const CoreRegisters& r, unsigned source, uint16_t address, unsigned count) {
    // The address must be aligned just as in loadRegs, or a value would not come back from the
    // address it was stored to. Stores leave PSW alone.
    if (count > 1) address &= 0xFFFE;
    for (unsigned i = 0; i < count; ++i) e.coreWriteByte(static_cast<uint16_t>(address + i), r.r[(source + i) & 15]);
  }
  template <bool kStore, unsigned kCount>
  static void transfer(E& e, CoreRegisters& r, unsigned regNo, uint16_t address) {
    if (kStore)
      storeRegs(e, r, regNo, address, kCount);
    else
      loadRegs(e, r, regNo, address, kCount);
  }
  template <bool kStore, unsigned kCount>
  static void viaEA(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    transfer<kStore, kCount>(e, r, n(op), r.ea);
  }
  template <bool kStore, unsigned kCount>
  static void viaEAPlus(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    transfer<kStore, kCount>(e, r, n(op), r.ea);
    // EA advances from the aligned address, the one really used. With EA at 0x1001, a word access
    // covers 0x1000 and 0x1001 and leaves EA at 0x1002, not 0x1003; a byte access also leaves
    // 0x1002.
    r.ea = static_cast<uint16_t>((kCount > 1 ? r.ea & 0xFFFE : r.ea) + kCount);
  }
  template <bool kStore, unsigned kCount>
  static void viaER(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The address is taken by value before the transfer, so a load may overwrite the ERm it was
    // addressed through.
    transfer<kStore, kCount>(e, r, n(op), r.er(m(op)));
  }
  template <bool kStore, unsigned kCount>
  static void viaDispER(E& e, CoreRegisters& r, const CoreOp& op, uint16_t second) {
    // The sum wraps at 16 bits, so the second word also serves as a negative displacement: 0xFFFE
    // reaches two bytes below ERm.
    transfer<kStore, kCount>(e, r, n(op), static_cast<uint16_t>(r.er(m(op)) + second));
  }
  template <bool kStore, unsigned kCount>
  static void viaAddress(E& e, CoreRegisters& r, const CoreOp& op, uint16_t second) {
    transfer<kStore, kCount>(e, r, n(op), second);
  }
  template <bool kStore, unsigned kCount, unsigned kBase>
  static void viaDisp6(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The table gives kBase as 12 for the [BP] rows and 14 for the [FP] rows. The sum wraps at 16
    // bits.
    transfer<kStore, kCount>(e, r, n(op), static_cast<uint16_t>(r.er(kBase) + op.value[1]));
  }
  // The LEA forms set EA only: no memory is read and PSW stays as it is. EA is kept as given, odd
  // or even, since the accesses do their own aligning.
  static void leaER(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.ea = r.er(n(op)); }
  static void leaDispER(E&, CoreRegisters& r, const CoreOp& op, uint16_t second) {
    r.ea = static_cast<uint16_t>(r.er(n(op)) + second);
  }
  static void leaAddress(E&, CoreRegisters& r, const CoreOp&, uint16_t second) { r.ea = second; }
  template <int kStep>
  static void incDecEA(E& e, CoreRegisters& r, const CoreOp&, uint16_t) {
    const uint8_t before = e.coreReadByte(r.ea);
    // C must be saved before PSW takes the result of arith, because INC and DEC leave it unchanged
    // while the other flags follow the addition or subtraction. A loop can thus step a counter in
    // memory without losing a carry.
    const uint8_t keepC = r.psw & kPswC;
    alu::Result res = alu::arith(kStep > 0 ? alu::Op::Add : alu::Op::Sub, before, 1, r.psw, 8);
    r.psw = static_cast<uint8_t>((res.psw & ~kPswC) | keepC);
    e.coreWriteByte(r.ea, static_cast<uint8_t>(res.value));
  }

  // ---- bits ----
  enum class BitOp { Set, Test, Reset };
  static uint8_t applyBit(CoreRegisters& r, BitOp kind, uint8_t byte, unsigned bit) {
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
    // Z reports the bit as it was before the change, and is set when the bit was 0. Setting bit 3
    // of 0x00 gives 0x08 with Z set; doing it again gives 0x08 with Z clear.
    r.setFlag(kPswZ, (byte & mask) == 0);
    if (kind == BitOp::Set) return byte | mask;
    if (kind == BitOp::Reset) return static_cast<uint8_t>(byte & ~mask);
    return byte;
  }
  template <BitOp kOp>
  static void bitOfRegister(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // For Test, applyBit returns the byte unchanged, so writing it back to the register has no
    // effect.
    r.r[n(op)] = applyBit(r, kOp, r.r[n(op)], m(op));
  }
  template <BitOp kOp>
  static void bitOfMemory(E& e, CoreRegisters& r, const CoreOp& op, uint16_t second) {
    const uint8_t byte = e.coreReadByte(second);
    // The only field is the bit number, so it is in value[0]; the address is the second word.
    const uint8_t after = applyBit(r, kOp, byte, static_cast<unsigned>(op.value[0]));
    // Test must not write back: a write to memory goes through the engine even when the byte is
    // the same.
    if (kOp != BitOp::Test) e.coreWriteByte(second, after);
  }

  // ---- control registers ----
  static void movRnPsw(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.r[n(op)] = r.psw; }
  static void movPswRm(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The whole of PSW is replaced, the exception level included, so what follows may use another
    // bank of EPSW, ECSR and ELR.
    r.psw = r.r[static_cast<unsigned>(op.value[0])];
  }
  static void movPswImm(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.psw = static_cast<uint8_t>(op.value[0]); }
  // EI, SC, DI and RC carry their mask in the low byte of the word itself, so the word is read
  // instead of a field. A mask of 0x7F clears C and keeps the rest. The core's own AND and OR
  // forms use the same handlers.
  static void andPswImm(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.psw &= static_cast<uint8_t>(op.word); }
  static void orPswImm(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.psw |= static_cast<uint8_t>(op.word); }
  // DI's last cycle carries the revision mark: the cycle counter adds revision - 3.
  static void di(E& e, CoreRegisters& r, const CoreOp& op, uint16_t second) {
    andPswImm(e, r, op, second);
    // Revision 3 adds 0; any other revision counts as 1 here and so adds -2.
    e.m_nCoreCycles += (e.m_nCoreRevision == 3 ? 3 : 1) - 3;
  }
  static void cplc(E&, CoreRegisters& r, const CoreOp&, uint16_t) { r.psw ^= kPswC; }
  // The saved registers are banked by exception level, and the level is looked up at each
  // execution. The same instruction therefore reaches another register once an exception has been
  // entered.
  static void movRnEpsw(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.r[n(op)] = r.epsw[r.level()]; }
  static void movEpswRm(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    r.epsw[r.level()] = r.r[static_cast<unsigned>(op.value[0])];
  }
  static void movRnEcsr(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.r[n(op)] = r.ecsr[r.level()]; }
  static void movEcsrRm(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // A segment number has four bits, so the upper half of the byte is dropped.
    r.ecsr[r.level()] = r.r[static_cast<unsigned>(op.value[0])] & 15;
  }
  static void movErElr(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.setEr(n(op), r.elr[r.level()]); }
  static void movElrEr(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    r.elr[r.level()] = r.er(static_cast<unsigned>(op.value[0]));
  }
  static void movSpEr(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    r.sp = r.er(static_cast<unsigned>(op.value[0]));
  }
  static void movErSp(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.setEr(n(op), r.sp); }
  static void addSp(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The sum wraps at 16 bits, and a negative value makes room on the stack: 0xF000 with -16
    // gives 0xEFF0. Unlike the other additions, this one leaves PSW alone.
    r.sp = static_cast<uint16_t>(r.sp + op.value[0]);
  }

  // ---- coprocessor ----
  static uint8_t coprocessorReg(E& e, unsigned number) {
    // The value starts at 0 so that a coprocessor register reads as 0 when no GetReg callback is
    // set.
    uint32_t value = 0;
    if (e.m_api.cp.GetReg) e.m_api.cp.GetReg(static_cast<uint8_t>(number & 15), &value);
    return static_cast<uint8_t>(value);
  }
  static void setCoprocessorReg(E& e, unsigned number, uint8_t value) {
    // Without a SetReg callback the write is dropped.
    if (e.m_api.cp.SetReg) e.m_api.cp.SetReg(static_cast<uint8_t>(number & 15), value);
  }
  static void movRnCr(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) { r.r[n(op)] = coprocessorReg(e, m(op)); }
  static void movCrRm(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) { setCoprocessorReg(e, n(op), r.r[m(op)]); }
  template <bool kStore, unsigned kCount, bool kPost>
  static void coprocessorEA(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Alignment follows the same rule as for the core's registers. Coprocessor registers are moved
    // one byte at a time, their numbers wrapping at 16 in the two helpers, and PSW is not changed.
    const uint16_t address = kCount > 1 ? r.ea & 0xFFFE : r.ea;
    for (unsigned i = 0; i < kCount; ++i) {
      const uint16_t at = static_cast<uint16_t>(address + i);
      if (kStore)
        e.coreWriteByte(at, coprocessorReg(e, n(op) + i));
      else
        setCoprocessorReg(e, n(op) + i, e.coreReadByte(at));
    }
    // The step starts from the aligned address, as in viaEAPlus. Forms without the plus leave EA
    // as it was, odd or not.
    if (kPost) r.ea = static_cast<uint16_t>(address + kCount);
  }

  // ---- stack ----
  static void pushBytes(E& e, CoreRegisters& r, const uint8_t* bytes, unsigned count, unsigned room) {
    // SP drops before the write, so it ends on the lowest byte pushed. `room` may exceed `count`;
    // the bytes in between are reserved but not written.
    r.sp = static_cast<uint16_t>(r.sp - room);
    for (unsigned i = 0; i < count; ++i) e.coreWriteByte(static_cast<uint16_t>(r.sp + i), bytes[i]);
  }
  static void popBytes(E& e, CoreRegisters& r, uint8_t* bytes, unsigned count, unsigned room) {
    // The reads come before SP rises, the mirror of pushBytes. `count` and `room` must match those
    // of the push, or SP ends in the wrong place.
    for (unsigned i = 0; i < count; ++i) bytes[i] = e.coreReadByte(static_cast<uint16_t>(r.sp + i));
    r.sp = static_cast<uint16_t>(r.sp + room);
  }
  // A byte takes a whole word of stack, so SP stays even.
  template <unsigned kCount>
  static void pushRegs(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Eight bytes is the largest register class, QRn.
    uint8_t bytes[8];
    for (unsigned i = 0; i < kCount; ++i) bytes[i] = r.r[(n(op) + i) & 15];
    // PUSH Rn with SP at 0x8000 leaves SP at 0x7FFE, with the byte at 0x7FFE and the one at 0x7FFF
    // untouched.
    pushBytes(e, r, bytes, kCount, kCount < 2 ? 2 : kCount);
  }
  template <unsigned kCount>
  static void popRegs(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    uint8_t bytes[8];
    popBytes(e, r, bytes, kCount, kCount < 2 ? 2 : kCount);
    // Registers are filled only after all bytes are read. Unlike loads, POP leaves the flags
    // alone.
    for (unsigned i = 0; i < kCount; ++i) r.r[(n(op) + i) & 15] = bytes[i];
  }
  // A return address: the word, and with memory model 1 its segment in the word above.
  static void pushAddress(E& e, CoreRegisters& r, uint16_t address, uint8_t segment) {
    // The bytes lie low first: address 0x1234 in segment 2 is stored as 34 12 02 00. The last is
    // padding that keeps SP even.
    const uint8_t bytes[4] = {static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8), segment, 0};
    if (e.m_nMemoryModel)
      pushBytes(e, r, bytes, 4, 4);
    else
      pushBytes(e, r, bytes, 2, 2);
  }
  static void popAddress(E& e, CoreRegisters& r, uint16_t& address, uint8_t& segment) {
    uint8_t bytes[4] = {};
    if (e.m_nMemoryModel) {
      popBytes(e, r, bytes, 4, 4);
      // Only this branch sets the segment; with memory model 0 the caller's register keeps its
      // value. That is how a POP into PC stays in the current segment there.
      segment = bytes[2] & 15;
    } else {
      popBytes(e, r, bytes, 2, 2);
    }
    address = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  }
  static void pushList(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The order of the pushes is fixed, whatever the list: ELR, EPSW, LR, then EA, which ends at
    // the lowest address. popList must take them off in the opposite order.
    const unsigned list = n(op), level = r.level();
    // Level 0 has no exception return state to save, so LR and LCSR are pushed in its place.
    if (list & 2) pushAddress(e, r, level ? r.elr[level] : r.lr, level ? r.ecsr[level] : r.lcsr);
    if (list & 4) {
      // At level 0 the byte pushed is 0xFF. It still takes a word, so the layout does not depend
      // on the level.
      const uint8_t bytes[1] = {level ? r.epsw[level] : uint8_t{0xFF}};
      pushBytes(e, r, bytes, 1, 2);
    }
    if (list & 8) pushAddress(e, r, r.lr, r.lcsr);
    if (list & 1) {
      const uint8_t bytes[2] = {static_cast<uint8_t>(r.ea), static_cast<uint8_t>(r.ea >> 8)};
      pushBytes(e, r, bytes, 2, 2);
    }
  }
  static void popList(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    const unsigned list = n(op);
    uint8_t bytes[2] = {};
    // EA comes off first because pushList puts it on last. Bits 2 and 4 go to PC and PSW here,
    // where pushList takes ELR and EPSW, so a handler can return by popping what it pushed.
    if (list & 1) {
      popBytes(e, r, bytes, 2, 2);
      r.ea = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    if (list & 8) popAddress(e, r, r.lr, r.lcsr);
    if (list & 4) {
      popBytes(e, r, bytes, 1, 2);
      r.psw = bytes[0];
    }
    // Loading PC is the jump itself, so it comes last. It takes the deepest entry, which pushList
    // stored first.
    if (list & 2) popAddress(e, r, r.pc, r.csr);
  }

  // ---- branches and returns ----
  static void branchCond(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // The condition is read from the word, so one handler serves every conditional row. BEQ has
    // code 9: with PSW 0x40 the flags are 4, bit 4 of 0xF0F0 is 1, and the branch is taken. The
    // displacement counts from the next instruction and wraps within the segment.
    if ((kConditionHolds[(op.word >> 8) & 15] >> (r.psw >> 4)) & 1) r.pc = static_cast<uint16_t>(r.pc + op.value[0]);
  }
  static void link(CoreRegisters& r) {
    // PC already points past the call, so it is the return address. Calls must link before they
    // change PC or CSR, or the return would lead to the target.
    r.lr = r.pc;
    r.lcsr = r.csr;
  }
  static void jumpFar(CoreRegisters& r, const CoreOp& op, uint16_t second) {
    // The segment is in bits 16 to 19 of the field value and the offset is the whole second word:
    // a value of 0x20000 with second word 0x1234 goes to 2:1234.
    r.csr = static_cast<uint8_t>((op.value[0] >> 16) & 15);
    r.pc = second;
  }
  static void branchFar(E&, CoreRegisters& r, const CoreOp& op, uint16_t second) { jumpFar(r, op, second); }
  static void callFar(E&, CoreRegisters& r, const CoreOp& op, uint16_t second) {
    link(r);
    jumpFar(r, op, second);
  }
  // CSR is not changed, so a jump through a register stays in the current segment.
  static void branchER(E&, CoreRegisters& r, const CoreOp& op, uint16_t) { r.pc = r.er(n(op)); }
  static void callER(E&, CoreRegisters& r, const CoreOp& op, uint16_t) {
    link(r);
    r.pc = r.er(n(op));
  }
  static void rt(E&, CoreRegisters& r, const CoreOp&, uint16_t) {
    r.pc = r.lr;
    r.csr = r.lcsr;
  }
  static void returnFromLevel(CoreRegisters& r, unsigned level, bool withPsw) {
    // PSW comes last. Restoring it also brings back the earlier exception level, and `level` was
    // passed by value, so the bank in use cannot shift midway.
    r.pc = r.elr[level];
    r.csr = r.ecsr[level];
    if (withPsw) r.psw = r.epsw[level];
  }
  static void rti(E&, CoreRegisters& r, const CoreOp&, uint16_t) { returnFromLevel(r, r.level(), true); }
  // Level 3 is named outright here, whatever the current level is. PSW is kept, so the level in it
  // stays too.
  static void rtice(E&, CoreRegisters& r, const CoreOp&, uint16_t) { returnFromLevel(r, 3, false); }
  static void rticePsw(E&, CoreRegisters& r, const CoreOp&, uint16_t) { returnFromLevel(r, 3, true); }
  // Exception entry at `level`: the return state saved, PC from the vector word.
  static void enterLevel(E& e, CoreRegisters& r, unsigned level, uint16_t vector) {
    // All three must be saved before PSW, CSR and PC change below. The bank is that of the level
    // being entered, so a nested entry to a higher level keeps the lower one's return state.
    r.elr[level] = r.pc;
    r.ecsr[level] = r.csr;
    r.epsw[level] = r.psw;
    // Only the level field changes; every other bit of PSW carries over into the handler.
    r.psw = static_cast<uint8_t>((r.psw & ~kPswELevel) | level);
    // Handlers start in segment 0, since a vector word holds only a 16-bit offset.
    r.csr = 0;
    r.pc = e.codeWord(vector);
  }
  // SWI #n (n in the low six bits) enters level 1 through the n-th word of the device's
  // software interrupt vector area, where the assembler's SWI address form points.
  static void swi(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // Vectors are two bytes each, so SWI #5 reads the word 10 bytes past the start of the area.
    enterLevel(e, r, 1, static_cast<uint16_t>(e.m_description.swiVectorStart + (op.word & 0x3F) * 2));
  }
  // BRK enters level 2 through the vector at 4; at level 2 or above it resets the core.
  static void brk(E& e, CoreRegisters& r, const CoreOp&, uint16_t) {
    if (r.level() < 2) return enterLevel(e, r, 2, 4);
    // The registers all go back to their initial values before SP is read from the word at 0 and
    // PC from the word at 2. The other order would lose both.
    r = CoreRegisters{};
    r.sp = e.codeWord(0);
    r.pc = e.codeWord(2);
  }
  // The code the debugger plants: the run stops with PC on it, so that it can be resumed
  // with the saved word in its place.
  static void iceswi(E& e, CoreRegisters& r, const CoreOp&, uint16_t) {
    // PC has already moved past the word, so it is set back to the instruction's own address. CSR
    // needs no change, as this instruction does not alter it.
    r.pc = static_cast<uint16_t>(e.m_nInstAddress);
    e.m_nEndStatus = kBreakInstruction;
    e.m_bEvents = true;
  }
  // Reported at the instruction's end, where steps and breaks still see it end.
  static void undefined(E& e, CoreRegisters&, const CoreOp&, uint16_t) {
    // PC is not moved back here, unlike in iceswi, so it stays past the undefined word.
    e.m_nEndStatus = kUndefined;
    e.m_bEvents = true;
  }
  static void nothing(E&, CoreRegisters&, const CoreOp&, uint16_t) {}

  // ---- DSR prefixes: the next instruction's data access uses segment DSR ----
  static void prefix(E& e) {
    e.m_nDsrPrefix = 1;
    e.m_bPrefixJustSet = true;
    e.m_bEvents = true;
  }
  static void dsrFromRm(E& e, CoreRegisters& r, const CoreOp& op, uint16_t) {
    // DSR must hold the new segment before the prefix is armed, since the next access uses it. The
    // register number is in bits 4 to 7 of the word.
    e.m_SetDSR(r.r[(op.word >> 4) & 15]);
    prefix(e);
  }
  static void dsrImmediate(E& e, CoreRegisters&, const CoreOp& op, uint16_t) {
    e.m_SetDSR(static_cast<uint8_t>(op.word));
    prefix(e);
  }
  static void dsrCurrent(E& e, CoreRegisters&, const CoreOp&, uint16_t) { prefix(e); }
};

namespace {

using X = CoreExec;
using A = alu::Op;
using S = alu::Shift;

// clang-format off
// Loads and stores of one register class through every addressing form it has.
#define J5_LOAD_STORE(R, COUNT)                                                                 \
  {"L " R ", [EA]", X::viaEA<false, COUNT>}, {"ST " R ", [EA]", X::viaEA<true, COUNT>},        \
  {"L " R ", [EA+]", X::viaEAPlus<false, COUNT>}, {"ST " R ", [EA+]", X::viaEAPlus<true, COUNT>}
// Used for one and two bytes only, as the table has no such rows for XRn and QRn; kOwnForms adds
// the [ERm] and address forms of those sizes.
#define J5_LOAD_STORE_INDEXED(R, COUNT)                                                         \
  {"L " R ", [ERm]", X::viaER<false, COUNT>}, {"ST " R ", [ERm]", X::viaER<true, COUNT>},      \
  {"L " R ", expr[ERm]", X::viaDispER<false, COUNT>},                                           \
  {"ST " R ", expr[ERm]", X::viaDispER<true, COUNT>},                                           \
  {"L " R ", expr", X::viaAddress<false, COUNT>}, {"ST " R ", expr", X::viaAddress<true, COUNT>}, \
  {"L " R ", expr[BP]", X::viaDisp6<false, COUNT, 12>},                                         \
  {"ST " R ", expr[BP]", X::viaDisp6<true, COUNT, 12>},                                         \
  {"L " R ", expr[FP]", X::viaDisp6<false, COUNT, 14>},                                         \
  {"ST " R ", expr[FP]", X::viaDisp6<true, COUNT, 14>}
// Each row has one register field, so the coprocessor register is in value[0] for loads and stores
// alike, although the syntax calls it n in one and m in the other.
#define J5_COPROCESSOR(R, COUNT)                                                                \
  {"MOV " R "n, [EA]", X::coprocessorEA<false, COUNT, false>},                                  \
  {"MOV [EA], " R "m", X::coprocessorEA<true, COUNT, false>},                                   \
  {"MOV " R "n, [EA+]", X::coprocessorEA<false, COUNT, true>},                                  \
  {"MOV [EA+], " R "m", X::coprocessorEA<true, COUNT, true>}
// Adjacent string literals join into the key: J5_ALU("ADD", A::Add) yields "ADD Rn, Rm" and "ADD
// Rn, #expr". Keys are matched character for character, so spacing and case must equal the row's
// syntax.
#define J5_ALU(NAME, OP) {NAME " Rn, Rm", X::aluRR<OP>}, {NAME " Rn, #expr", X::aluRI<OP>}
#define J5_SHIFT(NAME, KIND) {NAME " Rn, Rm", X::shiftRR<KIND>}, {NAME " Rn, #expr", X::shiftRI<KIND>}
// clang-format on

// Never destroyed, like the decode table built from it.
const std::unordered_map<std::string_view, OpHandler>& handlersBySyntax() {
  // Built once, on the first call. The keys are views of string literals, which live as long as
  // the program, so they stay valid.
  static const auto* const handlers = new std::unordered_map<std::string_view, OpHandler>{
      J5_LOAD_STORE("Rn", 1),
      J5_LOAD_STORE("ERn", 2),
      J5_LOAD_STORE("XRn", 4),
      J5_LOAD_STORE("QRn", 8),
      J5_LOAD_STORE_INDEXED("Rn", 1),
      J5_LOAD_STORE_INDEXED("ERn", 2),
      {"LEA [ERm]", X::leaER},
      {"LEA expr[ERm]", X::leaDispER},
      {"LEA expr", X::leaAddress},
      {"MOV Rn, ECSR", X::movRnEcsr},
      {"MOV ECSR, Rm", X::movEcsrRm},
      {"MOV ERn, ELR", X::movErElr},
      {"MOV ELR, ERm", X::movElrEr},
      {"MOV Rn, PSW", X::movRnPsw},
      {"MOV Rn, EPSW", X::movRnEpsw},
      {"MOV Rn, CRm", X::movRnCr},
      {"MOV PSW, Rm", X::movPswRm},
      {"MOV EPSW, Rm", X::movEpswRm},
      {"MOV CRn, Rm", X::movCrRm},
      {"MOV PSW, #expr", X::movPswImm},
      {"MOV SP, ERm", X::movSpEr},
      {"MOV ERn, SP", X::movErSp},
      {"MOV ERn, ERm", X::movERR},
      {"MOV ERn, #expr", X::movERI},
      J5_ALU("MOV", A::Mov),
      J5_COPROCESSOR("CR", 1),
      J5_COPROCESSOR("CER", 2),
      J5_COPROCESSOR("CXR", 4),
      J5_COPROCESSOR("CQR", 8),
      J5_ALU("ADD", A::Add),
      J5_ALU("AND", A::And),
      J5_ALU("OR", A::Or),
      J5_ALU("XOR", A::Xor),
      J5_ALU("CMPC", A::Cmpc),
      J5_ALU("ADDC", A::Addc),
      J5_ALU("CMP", A::Cmp),
      {"SUB Rn, Rm", X::aluRR<A::Sub>},
      {"SUBC Rn, Rm", X::aluRR<A::Subc>},
      {"ADD ERn, ERm", X::aluERR<A::Add>},
      {"CMP ERn, ERm", X::aluERR<A::Cmp>},
      {"ADD ERn, #expr", X::addERI},
      {"ADD SP, #expr", X::addSp},
      J5_SHIFT("SLL", S::Sll),
      J5_SHIFT("SLLC", S::Sllc),
      J5_SHIFT("SRL", S::Srl),
      J5_SHIFT("SRLC", S::Srlc),
      J5_SHIFT("SRA", S::Sra),
      {"NEG Rn", X::neg},
      {"DAA Rn", X::decimal<false>},
      {"DAS Rn", X::decimal<true>},
      {"EXTBW ERn", X::extbw},
      {"MUL ERn, Rm", X::mul},
      {"DIV ERn, Rm", X::div},
      {"INC [EA]", X::incDecEA<1>},
      {"DEC [EA]", X::incDecEA<-1>},
      {"SB Rn.expr", X::bitOfRegister<X::BitOp::Set>},
      {"TB Rn.expr", X::bitOfRegister<X::BitOp::Test>},
      {"RB Rn.expr", X::bitOfRegister<X::BitOp::Reset>},
      {"SB expr", X::bitOfMemory<X::BitOp::Set>},
      {"TB expr", X::bitOfMemory<X::BitOp::Test>},
      {"RB expr", X::bitOfMemory<X::BitOp::Reset>},
      {"POP Rn", X::popRegs<1>},
      {"POP ERn", X::popRegs<2>},
      {"POP XRn", X::popRegs<4>},
      {"POP QRn", X::popRegs<8>},
      {"PUSH Rn", X::pushRegs<1>},
      {"PUSH ERn", X::pushRegs<2>},
      {"PUSH XRn", X::pushRegs<4>},
      {"PUSH QRn", X::pushRegs<8>},
      {"POP register list", X::popList},
      {"PUSH register list", X::pushList},
      {"EI", X::orPswImm},
      {"SC", X::orPswImm},
      {"DI", X::di},
      {"RC", X::andPswImm},
      {"CPLC", X::cplc},
      {"ICESWI", X::iceswi},
      {"RTICEPSW", X::rticePsw},
      {"RTICE", X::rtice},
      {"RTI", X::rti},
      {"RT", X::rt},
      {"NOP", X::nothing},
      {"BRK", X::brk},
      {"SWI #expr", X::swi},
      {"B expr", X::branchFar},
      {"BL expr", X::callFar},
      {"B ERn", X::branchER},
      {"BL ERn", X::callER},
      {"BGE expr", X::branchCond},
      {"BLT expr", X::branchCond},
      {"BGT expr", X::branchCond},
      {"BLE expr", X::branchCond},
      {"BGES expr", X::branchCond},
      {"BLTS expr", X::branchCond},
      {"BGTS expr", X::branchCond},
      {"BLES expr", X::branchCond},
      {"BNE expr", X::branchCond},
      {"BEQ expr", X::branchCond},
      {"BNV expr", X::branchCond},
      {"BOV expr", X::branchCond},
      {"BPS expr", X::branchCond},
      {"BNS expr", X::branchCond},
      {"BAL expr", X::branchCond},
  };
  return *handlers;
}

// Words of the simulator's own, by pattern; the first match wins.
const CoreOwnForm kOwnForms[] = {
    {0xFFFF, 0xFE9F, 1, X::dsrCurrent},  // EDSR: the DSR prefix with the current DSR
    {0xF00F, 0x900F, 1, X::dsrFromRm},
    {0xFF00, 0xE300, 1, X::dsrImmediate},
    {0xFF00, 0xEB00, 1, X::andPswImm},
    {0xFF00, 0xED00, 1, X::orPswImm},
    {0xFF0F, 0xFE0F, 1, X::nothing},
    {0xFF00, 0xCF00, 1, X::nothing},  // the branch whose condition never holds
    {0xF01F, 0x800F, 1, X::extend},   // EXTBW of any two registers
    // Loads and stores: m AND 7 of 7 moves nothing; four and eight bytes also go through
    // [ERm] (m even) and a 16-bit address (m AND 7 of 1).
    {0xF078, 0x9070, 1, X::nothing},
    {0xF01F, 0x9004, 1, X::viaER<false, 4>},
    {0xF01F, 0x9005, 1, X::viaER<true, 4>},
    {0xF01F, 0x9006, 1, X::viaER<false, 8>},
    {0xF01F, 0x9007, 1, X::viaER<true, 8>},
    {0xF07F, 0x9014, 2, X::viaAddress<false, 4>},
    {0xF07F, 0x9015, 2, X::viaAddress<true, 4>},
    {0xF07F, 0x9016, 2, X::viaAddress<false, 8>},
    {0xF07F, 0x9017, 2, X::viaAddress<true, 8>},
};

}  // namespace

OpHandler handlerOfSyntax(std::string_view syntax) {
  const auto& handlers = handlersBySyntax();
  auto it = handlers.find(syntax);
  // A syntax without a handler gives null, which the caller must check before calling it.
  return it == handlers.end() ? nullptr : it->second;
}

// The masks leave operand fields out of the comparison: 0x9324 with mask 0xF01F gives 0x9004, a
// four-byte load through [ERm]. The result points into the constant table and needs no release;
// null means that no pattern matches.
const CoreOwnForm* ownFormOf(uint16_t word) {
  for (const CoreOwnForm& form : kOwnForms)
    if ((word & form.mask) == form.bits) return &form;
  return nullptr;
}

OpHandler undefinedHandler() { return X::undefined; }
