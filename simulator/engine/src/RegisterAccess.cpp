// The debugger's view of the registers by number: 0 to 31 the core, each stored in its
// own width; 32 to 47 the coprocessor's; 48 to 55 single PSW fields.
#include "CoreOps.h"
#include "engine/Sivromain.h"

namespace {

constexpr uint32_t kPswFieldFirst = 48, kPswFieldLast = 55;

// The PSW bits a field number addresses: 48 C ... 53 HC, 54 and 55 ELEVEL.
uint8_t pswFieldMask(uint32_t number) {
  static constexpr uint8_t kMasks[] = {kPswC, kPswZ, kPswS, kPswOV, kPswMIE, kPswHC, kPswELevel, kPswELevel};
  return kMasks[number - kPswFieldFirst];
}

// The storage of a core register and its width in bits; null for none.
struct RegisterSlot {
  uint8_t* byte = nullptr;
  uint16_t* word = nullptr;
  unsigned bits = 0;
};

RegisterSlot slotOf(CoreRegisters& r, uint32_t number) {
  if (number < 16) return {&r.r[number], nullptr, 8};
  switch (number) {
    case sim::kRegPC:
      return {nullptr, &r.pc, 16};
    case sim::kRegLR:
      return {nullptr, &r.lr, 16};
    case sim::kRegCSR:
      return {&r.csr, nullptr, 4};
    case sim::kRegLCSR:
      return {&r.lcsr, nullptr, 4};
    case sim::kRegPSW:
      return {&r.psw, nullptr, 8};
    case sim::kRegSP:
      return {nullptr, &r.sp, 16};
    case sim::kRegEA:
      return {nullptr, &r.ea, 16};
    default:
      break;
  }
  if (number >= sim::kRegELR1 && number < sim::kRegELR1 + 3) return {nullptr, &r.elr[number - sim::kRegELR1 + 1], 16};
  if (number >= sim::kRegECSR1 && number < sim::kRegECSR1 + 3)
    return {&r.ecsr[number - sim::kRegECSR1 + 1], nullptr, 4};
  if (number >= sim::kRegEPSW1 && number < sim::kRegEPSW1 + 3)
    return {&r.epsw[number - sim::kRegEPSW1 + 1], nullptr, 8};
  return {};
}

}  // namespace

int32_t CSivromain::m_ReadReg(uint32_t number, uint32_t* value) {
  if (!value) return sim::kSimFailed;
  if (number >= sim::kRegCR0 && number < sim::kRegisterCount) {
    if (!m_api.cp.GetReg) return sim::kSimFailed;
    return m_api.cp.GetReg(static_cast<uint8_t>(number - sim::kRegCR0), value);
  }
  RegisterSlot slot = number < sim::kRegCR0 ? slotOf(*m_reg, number) : RegisterSlot{};
  if (!slot.bits) return sim::kSimBadRegister;
  *value = slot.byte ? *slot.byte : *slot.word;
  return sim::kSimOk;
}

int32_t CSivromain::m_WriteReg(uint32_t number, uint32_t value) {
  if (number >= sim::kRegCR0 && number < sim::kRegisterCount) {
    if (!m_api.cp.SetReg) return sim::kSimFailed;
    return m_api.cp.SetReg(static_cast<uint8_t>(number - sim::kRegCR0), value);
  }
  if (number >= kPswFieldFirst && number <= kPswFieldLast) {
    const uint8_t mask = pswFieldMask(number);
    const unsigned shift = number >= 54 ? 0 : static_cast<unsigned>(__builtin_ctz(mask));
    m_reg->psw = static_cast<uint8_t>((m_reg->psw & ~mask) | ((value << shift) & mask));
    return sim::kSimOk;
  }
  RegisterSlot slot = number < sim::kRegCR0 ? slotOf(*m_reg, number) : RegisterSlot{};
  if (!slot.bits) return sim::kSimBadRegister;
  const uint32_t kept = value & ((1u << slot.bits) - 1);
  if (slot.byte)
    *slot.byte = static_cast<uint8_t>(kept);
  else
    *slot.word = static_cast<uint16_t>(kept);
  return sim::kSimOk;
}

int32_t CSivromain::m_ReadRegAll(uint32_t* values) {
  if (!values) return sim::kSimFailed;
  for (uint32_t number = 0; number < sim::kReadRegAllCount; ++number) m_ReadReg(number, &values[number]);
  return sim::kSimOk;
}
