// The registers in RegisterId order, each read through its own getter and written through
// its own setter.
#include "target/RegisterCommand.h"

namespace {

using Reader = bool (*)(CRegisterCommand&, ULONGLONG*);

template <class Reg, CRegisterCommand& (CRegisterCommand::*Get)(Reg&)>
bool read(CRegisterCommand& command, ULONGLONG* value) {
  Reg reg;
  if (!(command.*Get)(reg).IsOk()) return false;
  *value = reg.m_value;
  return true;
}

template <class Reg, CRegisterCommand& (CRegisterCommand::*Set)(Reg)>
void write(CRegisterCommand& command, ULONGLONG value) {
  (command.*Set)(Reg(static_cast<typename Reg::Value>(value)));
}

#define VEXO_REGISTER_ID_ORDER(R)                                                                             \
  R(PSW), R(EPSW1), R(EPSW2), R(EPSW3), R(CSR), R(LCSR), R(ECSR1), R(ECSR2), R(ECSR3), R(DSR), R(LR),         \
      R(ELR1), R(ELR2), R(ELR3), R(EA), R(SP), R(R0), R(R1), R(R2), R(R3), R(R4), R(R5), R(R6), R(R7), R(R8), \
      R(R9), R(R10), R(R11), R(R12), R(R13), R(R14), R(R15), R(ER0), R(ER2), R(ER4), R(ER6), R(ER8), R(ER10), \
      R(ER12), R(ER14), R(XR0), R(XR4), R(XR8), R(XR12), R(QR0), R(QR8), R(CR0), R(CR1), R(CR2), R(CR3),      \
      R(CR4), R(CR5), R(CR6), R(CR7), R(CR8), R(CR9), R(CR10), R(CR11), R(CR12), R(CR13), R(CR14), R(CR15),   \
      R(CER0), R(CER2), R(CER4), R(CER6), R(CER8), R(CER10), R(CER12), R(CER14), R(CXR0), R(CXR4), R(CXR8),   \
      R(CXR12), R(CQR0), R(CQR8)

#define R(name) read<Reg##name, &CRegisterCommand::Get##name>
constexpr Reader kReaders[REGID_COUNT] = {VEXO_REGISTER_ID_ORDER(R)};
#undef R

using Writer = void (*)(CRegisterCommand&, ULONGLONG);
#define R(name) write<Reg##name, &CRegisterCommand::Set##name>
constexpr Writer kWriters[REGID_COUNT] = {VEXO_REGISTER_ID_ORDER(R)};
#undef R

}  // namespace

CRegisterCommand& CRegisterCommand::GetById(int id, ULONGLONG* value) {
  if (id < 0 || id >= REGID_COUNT) return SetStatus(TARGET_ERROR), *this;
  kReaders[id](*this, value);
  return *this;
}

CRegisterCommand& CRegisterCommand::SetById(int id, ULONGLONG value) {
  if (id < 0 || id >= REGID_COUNT) return SetStatus(TARGET_ERROR), *this;
  kWriters[id](*this, value);
  return *this;
}
