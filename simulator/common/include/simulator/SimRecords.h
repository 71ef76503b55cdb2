// The records, register numbers, memory space codes and result codes exchanged with the
// simulator: between the debugger and Sivro, and between the engine and its plug-ins.
//
// The records cross library boundaries as they lie in memory (some pass by value), so
// their layout is fixed here and checked at compile time; all integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the simulator records are little-endian");

// One data break condition of BRKPARAM.
struct BRKCONDITION {
  uint32_t address;
  uint32_t addressMask;  // an access matches when its address AND the mask equals the address
  uint8_t data;
  uint8_t dataMask;
  uint8_t matchSense;    // 1 equal, 0 not equal
  uint8_t accessKind;    // 0 reads, 1 writes, 2 both
};

// Break parameters of a run; passed by value.
struct BRKPARAM {
  uint32_t address;            // counted address break, 20-bit code address
  uint16_t passCount;          // the run stops when it counts down to 0
  uint8_t reserved[2];
  BRKCONDITION conditions[4];
  uint16_t dataPassCount;      // pass count of the data break conditions
  uint8_t mode;                // combination mode of the data break conditions (low 3 bits)
  uint8_t enables;             // bit 0 address break, bit 1 data break conditions
};

// One trace record, one per traced machine cycle.
struct TRMEM {
  uint32_t instructionAddress;  // 20-bit
  uint16_t psw;
  uint8_t reserved1[2];
  uint32_t dataAddress;
  uint8_t data;                 // J5; 0 for W27
  uint8_t reserved2;
  uint16_t dataWord;            // W27; 0 for J5
  uint8_t zero;                 // always 0
  uint8_t access;               // J5; 0 for W27
  uint8_t cycleFlags;           // J5: 1 on an instruction's first cycle; W27: combined flags
  uint8_t reserved3;
};

// One interrupt source, from the device definition; at most 64 of them.
struct INTERRUPTTABLE {
  uint32_t vector;         // vector table address 0 to 0x7E (low 16 bits used)
  uint32_t enableAddress;  // data address of the enable register; 0 when there is none
  uint8_t enableBit;
  uint8_t enableMask;
  uint8_t reserved[2];
  uint32_t requestAddress;
  uint8_t requestBit;
  uint8_t requestMask;
  char name[22];           // zero-terminated
};

// Automatic generation of one interrupt source, parallel to INTERRUPTTABLE.
struct INTERRUPTSETTING {
  uint32_t enabled;
  uint32_t unused1;
  uint32_t oneShotEnabled;
  uint32_t oneShotMode;         // 0 at the address below, otherwise after the cycle count
  uint32_t oneShotAddress;
  uint32_t unused2;
  uint64_t oneShotCycles;
  uint32_t randomEnabled;       // periodic generation at random intervals
  uint32_t unused3;
  uint64_t smallestInterval;
  uint64_t largestInterval;     // 0: always the smallest
};

// The debugger keeps the emulator's records of the same roles apart from these.
using SimBreakParam = BRKPARAM;
using SimTraceRecord = TRMEM;

static_assert(sizeof(BRKCONDITION) == 12);
static_assert(offsetof(BRKCONDITION, addressMask) == 4 && offsetof(BRKCONDITION, data) == 8);
static_assert(offsetof(BRKCONDITION, dataMask) == 9 && offsetof(BRKCONDITION, matchSense) == 10);
static_assert(offsetof(BRKCONDITION, accessKind) == 11);

static_assert(sizeof(BRKPARAM) == 60);
static_assert(offsetof(BRKPARAM, passCount) == 4 && offsetof(BRKPARAM, reserved) == 6);
static_assert(offsetof(BRKPARAM, conditions) == 8 && offsetof(BRKPARAM, dataPassCount) == 56);
static_assert(offsetof(BRKPARAM, mode) == 58 && offsetof(BRKPARAM, enables) == 59);

static_assert(sizeof(TRMEM) == 20);
static_assert(offsetof(TRMEM, psw) == 4 && offsetof(TRMEM, dataAddress) == 8);
static_assert(offsetof(TRMEM, data) == 12 && offsetof(TRMEM, dataWord) == 14);
static_assert(offsetof(TRMEM, zero) == 16 && offsetof(TRMEM, access) == 17);
static_assert(offsetof(TRMEM, cycleFlags) == 18 && offsetof(TRMEM, reserved3) == 19);

static_assert(sizeof(INTERRUPTTABLE) == 40);
static_assert(offsetof(INTERRUPTTABLE, enableAddress) == 4 && offsetof(INTERRUPTTABLE, enableBit) == 8);
static_assert(offsetof(INTERRUPTTABLE, enableMask) == 9 && offsetof(INTERRUPTTABLE, requestAddress) == 12);
static_assert(offsetof(INTERRUPTTABLE, requestBit) == 16 && offsetof(INTERRUPTTABLE, requestMask) == 17);
static_assert(offsetof(INTERRUPTTABLE, name) == 18);

static_assert(sizeof(INTERRUPTSETTING) == 56);
static_assert(offsetof(INTERRUPTSETTING, unused1) == 4 && offsetof(INTERRUPTSETTING, oneShotEnabled) == 8);
static_assert(offsetof(INTERRUPTSETTING, oneShotMode) == 12 && offsetof(INTERRUPTSETTING, oneShotAddress) == 16);
static_assert(offsetof(INTERRUPTSETTING, unused2) == 20 && offsetof(INTERRUPTSETTING, oneShotCycles) == 24);
static_assert(offsetof(INTERRUPTSETTING, randomEnabled) == 32 && offsetof(INTERRUPTSETTING, unused3) == 36);
static_assert(offsetof(INTERRUPTSETTING, smallestInterval) == 40);
static_assert(offsetof(INTERRUPTSETTING, largestInterval) == 48);

namespace sim {

// Register numbers of ReadReg, WriteReg and ReadRegAll.
enum RegisterNumber : uint8_t {
  kRegR0 = 0,  // R0 to R15 are 0 to 15 (8-bit)
  kRegPC = 16,
  kRegLR = 17,
  kRegELR1 = 18,  // ELR1 to ELR3
  kRegCSR = 21,
  kRegLCSR = 22,
  kRegECSR1 = 23,  // ECSR1 to ECSR3 (4-bit segments)
  kRegPSW = 26,
  kRegEPSW1 = 27,  // EPSW1 to EPSW3
  kRegSP = 30,
  kRegEA = 31,
  kRegCR0 = 32,  // CR0 to CR15, held by the coprocessor
};
constexpr unsigned kRegisterCount = 48;
constexpr unsigned kReadRegAllCount = 32;  // ReadRegAll gives the core's registers only
constexpr uint32_t kDsrAddress = 0xF000;   // DSR is a data memory byte, not a register number

// Memory space codes.
enum MemorySpace : uint16_t {
  kSpaceCode = 0x3001,           // code memory of segment 0
  kSpaceData = 0x3011,           // data memory of segment 0
  kSpaceGeneral = 0x3021,        // addresses from 0x10000 up, stored at the address - 0x10000
  kSpaceExecutedMarks = 0x3023,  // instruction-executed marks
};
constexpr uint32_t kGeneralBase = 0x10000;

// Results of the simulator's functions.
enum SimResult : int32_t {
  kSimOk = 0,
  kSimBusy = 1,              // the run thread is active (or the meaning given per function)
  kSimOutOfRange = 2,        // outside the configured memory range, or an invalid range
  kSimBadRegister = 4,
  kSimAboveLimit = 5,        // above the largest address of the space
  kSimHexTooLarge = 8,       // the HEX file's addresses do not fit code memory
  kSimLockTimeout = 15,      // the cross-process lock was not obtained within 3000 ms
  kSimBadMemoryModel = 16,
  kSimFailed = -1,           // an exception was caught, or invalid arguments
  kSimNoEntryPoint = -2,     // a plug-in entry point that the operation needs is missing
};

}  // namespace sim
