// Where a code window's text or a watch row's value lives: a storage class (0 code, 1 and
// 2 data, 3 register) with an address or a register number.
#include "source/ChangeValue.h"
#include "watch/WatchItemNode.h"

namespace {

// Result classes and the memory-space and register-form types they carry.
constexpr int kClassNumber = 1, kClassSymbol = 2, kClassDevice = 3, kClassRegister = 4, kClassFirstC = 5;
constexpr int kSpaceCode = 1, kSpaceData = 2, kSpaceBit = 3, kSpaceEbit = 5, kSpaceNumber = 6, kSpaceCbit = 7,
              kSpaceTable = 9, kSpaceTbit = 10, kSpaceNvbit = 12;
constexpr int kRegisterForm = 14, kRegisterBitForm = 16;

bool namesRegister(const watchResult& r) { return r.type == kRegisterForm || r.type == kRegisterBitForm; }

// The storage of a result taken whole: a register form is a register (or memory reached
// through one), anything else keeps the evaluator's memory kind.
ChangeLocation ofResult(const watchResult& r) {
  ChangeLocation at;
  at.address = static_cast<DWORD>(r.address);
  at.registerNumber = ResultRegisterNumber(r);
  if (r.resultClass == kClassRegister) at.storage = namesRegister(r) ? CHANGE_REGISTER : CHANGE_DATA;
  else at.storage = r.memoryKind;
  return at;
}

// An assembler operand at the address the address expression gave: its memory space
// decides code or data, and a bit operand is the byte that holds it.
ChangeLocation ofOperand(const watchResult& r, DWORD address) {
  ChangeLocation at;
  at.storage = CHANGE_DATA;
  at.address = address;
  at.registerNumber = ResultRegisterNumber(r);
  if (r.resultClass == kClassSymbol) {
    if (r.type == kSpaceCode || r.type == kSpaceTable || r.type == kSpaceTbit) at.storage = CHANGE_CODE;
    if (r.type == kSpaceBit || r.type == kSpaceNvbit || r.type == kSpaceTbit) at.address >>= 3;
  } else if (r.resultClass == kClassDevice) {
    if (r.type != kSpaceData && r.type != kSpaceBit) at.storage = CHANGE_CODE;
  } else if (r.resultClass == kClassRegister) {
    at.storage = namesRegister(r) ? CHANGE_REGISTER : CHANGE_DATA;
  }
  return at;
}

struct RegisterPairRun {
  int firstSingle, count, firstWide;
};
// Two neighbours make the register twice as wide: R1:R0 is ER0, ER2:ER0 XR0, XR4:XR0 QR0,
// and the coprocessor's alike.
constexpr RegisterPairRun kPairRuns[] = {{20, 16, 36}, {36, 8, 44}, {44, 4, 48},
                                         {100, 16, 116}, {116, 8, 124}, {124, 4, 128}};

std::uint64_t pairRegister(int high, int low) {
  for (const RegisterPairRun& run : kPairRuns) {
    const int index = low - run.firstSingle;
    if (index >= 0 && index < run.count && index % 2 == 0 && high == low + 1) return run.firstWide + index / 2;
  }
  return 0;
}

}  // namespace

std::uint64_t ResultRegisterNumber(const watchResult& result) {
  if (result.resultClass < kClassFirstC || result.memoryKind != CHANGE_REGISTER) return result.reg;
  const int low = static_cast<int>(result.address & 0xFF), high = static_cast<int>((result.address >> 8) & 0xFF);
  return high == 0 ? static_cast<std::uint64_t>(low) : pairRegister(high, low);
}

std::optional<ChangeLocation> LocateCodeWindowText(CChangeEvaluations& evaluations, const CString& text,
                                                   EXP_MODE first) {
  DWORD scope = 0;
  evaluations.ProgramCounter(&scope);
  watchResult result;
  std::uint64_t address = 0;
  if (evaluations.Address(text, scope, &address)) {
    const EXP_MODE second = first == EXP_MODE_C ? EXP_MODE_ASM : EXP_MODE_C;
    for (EXP_MODE mode : {first, second}) {
      if (!evaluations.Watch(text, scope, mode, &result)) continue;
      return mode == EXP_MODE_C ? ofResult(result) : ofOperand(result, static_cast<DWORD>(address));
    }
    ChangeLocation data;
    data.storage = CHANGE_DATA;
    data.address = static_cast<DWORD>(address);
    return data;
  }
  // Not an address: the watch evaluations alone, assembler syntax first in both windows.
  for (EXP_MODE mode : {EXP_MODE_ASM, EXP_MODE_C})
    if (evaluations.Watch(text, scope, mode, &result)) return ofResult(result);
  return std::nullopt;
}

ChangeLocation LocateWatchItem(const CWatchItemNode& item) {
  const watchResult& r = item.m_result;
  ChangeLocation at;
  at.storage = r.memoryKind;
  at.address = static_cast<DWORD>(r.address);
  at.registerNumber = ResultRegisterNumber(r);
  switch (r.resultClass) {
    case kClassNumber:
      at.address = static_cast<DWORD>(r.value);
      if (item.m_nAddressAttr == 0) at.storage = CHANGE_CODE;
      break;
    case kClassSymbol:
      if (r.type == kSpaceNumber) at.storage = CHANGE_NOTHING;
      else if (r.type == kSpaceCode || r.type == kSpaceTable || r.type == kSpaceTbit) at.storage = CHANGE_CODE;
      break;
    case kClassDevice:
      if (r.type != kSpaceData && r.type != kSpaceBit) at.storage = CHANGE_CODE;
      break;
    case kClassRegister:
      if (namesRegister(r)) at.storage = CHANGE_REGISTER;
      break;
    default: break;
  }
  // A TBIT operand is the code byte that holds the bit; the other bit spaces and the bit
  // items stay bit addresses until the object is known.
  if (at.storage == CHANGE_CODE && r.type == kSpaceTbit) at.address /= 8;
  const bool bitSpace = r.type == kSpaceBit || r.type == kSpaceEbit || r.type == kSpaceCbit || r.type == kSpaceTbit ||
                        r.type == kSpaceNvbit;
  at.bitItem = at.storage != CHANGE_CODE && (bitSpace || item.m_nDataSize >= 3);
  return at;
}
