// The core's internal faces: the register file, one predecoded operation per instruction
// word (handler and operands) and the cycle counts of each class.
//
// Every 16-bit word has one CoreOp, built once from the instruction set's rows (the
// assembler's encoding) and, for the words the assembler does not write, from the core's
// own decode table: its own forms (PSW with an immediate, one-cycle codes, prefixes ...),
// the written form it runs as (CoreForms.cpp), or undefined. An operation runs
// whole in the first machine cycle of its instruction; the cycles that follow only count.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

class CSivromain;
struct CoreOp;
struct CoreRegisters;

// Runs one instruction on the core's registers: `second` is the word after the
// instruction word (0 for one-word forms).
using OpHandler = void (*)(CSivromain& core, CoreRegisters& reg, const CoreOp& op, uint16_t second);

struct CoreOp {
  OpHandler run = nullptr;
  std::array<int32_t, 3> value{};  // field values of the instruction word, in row order
  uint16_t word = 0;
  uint8_t words = 1;
  std::array<std::array<uint8_t, 2>, 2> cycles{};  // [family][memory model]
};

// PSW bits.
enum : uint8_t {
  kPswC = 0x80,
  kPswZ = 0x40,
  kPswS = 0x20,
  kPswOV = 0x10,
  kPswMIE = 0x08,
  kPswHC = 0x04,
  kPswELevel = 0x03,
};

struct CoreRegisters {
  std::array<uint8_t, 16> r{};
  uint16_t pc = 0, lr = 0, sp = 0, ea = 0;
  std::array<uint16_t, 4> elr{};  // index = exception level; 0 unused
  uint8_t csr = 0, lcsr = 0, psw = 0;
  std::array<uint8_t, 4> ecsr{};
  std::array<uint8_t, 4> epsw{};

  // A pair from R15 wraps round to R0; every other pair is two neighbouring bytes, read
  // and written as one word.
  uint16_t er(unsigned n) const {
    n &= 15;
    if (n == 15) return static_cast<uint16_t>(r[15] | r[0] << 8);
    uint16_t v;
    std::memcpy(&v, &r[n], 2);
    return littleEndian(v);
  }
  void setEr(unsigned n, uint16_t v) {
    n &= 15;
    if (n == 15) {
      r[15] = static_cast<uint8_t>(v);
      r[0] = static_cast<uint8_t>(v >> 8);
      return;
    }
    v = littleEndian(v);
    std::memcpy(&r[n], &v, 2);
  }
  // The low byte first, as the register file holds a pair.
  static uint16_t littleEndian(uint16_t v) {
    if constexpr (std::endian::native == std::endian::big) return static_cast<uint16_t>(v << 8 | v >> 8);
    return v;
  }
  unsigned level() const { return psw & kPswELevel; }
  bool flag(uint8_t bit) const { return (psw & bit) != 0; }
  void setFlag(uint8_t bit, bool on) { psw = static_cast<uint8_t>(on ? psw | bit : psw & ~bit); }
};

// The handler of an instruction form, by its written syntax ("ADD Rn, Rm"); null for none.
OpHandler handlerOfSyntax(std::string_view syntax);
// A word the core defines on its own, with no form of the instruction set: its handler
// reads n and m (op.value[0], [1]) or the word itself.
struct CoreOwnForm {
  uint16_t mask, bits;
  uint8_t words;
  OpHandler run;
};
const CoreOwnForm* ownFormOf(uint16_t word);
// What a word that is no instruction does: one cycle, run status 3.
OpHandler undefinedHandler();
// Whether the core's decode table leaves the word undefined.
bool isUndefinedWord(uint16_t word);

// ID cycle count of a word on a family (0 J5, 1 W27) and memory model (0, 1); a register
// list costs the sum of its one-register steps.
uint8_t cycleCount(uint16_t word, unsigned family, unsigned model);

// The operation of a word, built on first use and shared read-only from then on.
const CoreOp& coreOp(uint16_t word);
// Sets up what building an operation needs, so that the first decode builds only its own.
void prepareCoreOps();

// Predecoded program words of one 64 KB code segment, one entry per word address.
// The handler and the cycle count are copied out of the operation, for the family and
// memory model of the engine, so that a fetch reaches them in one load. An entry of zero
// bytes is one not decoded yet, so that a segment is zeroed pages from the system, which
// cost nothing until a fetch reaches them.
struct PredecodedWord {
  OpHandler run;  // null: not decoded yet, or dropped by a write
  const CoreOp* op;
  uint16_t second;
  uint8_t cycles;
  uint8_t words;
  uint8_t watch;  // kWatch*: the fetch of this word needs a look first
  // The engine's mark epoch in which the instruction's executed mark was known to be set:
  // the marks live in the debug plug-in, and a new run looks at each word once more.
  mutable uint32_t markEpoch;
};
enum : uint8_t {
  kWatchUnmapped = 1,      // the code map gives the address no attribute
  kWatchAddressBreak = 2,  // the armed address break's address
};
struct PredecodedSegment {
  std::array<PredecodedWord, 0x8000> words;

  // Zeroed storage; `new PredecodedSegment` (no initialiser) writes none of it.
  static void* operator new(std::size_t size);
  static void operator delete(void* segment) noexcept;
};
static_assert(std::is_trivially_default_constructible_v<PredecodedSegment>);
