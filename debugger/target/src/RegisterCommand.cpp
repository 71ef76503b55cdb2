#include "target/RegisterCommand.h"

#include "Gamtel.h"
#include "target/CacheMarks.h"

RegisterImage g_RegisterImage;

namespace {

// Pairs of a bank's byte registers into its 16-, 32- and 64-bit registers.
void composeBank(const BYTE (&r)[16], WORD (&er)[8], DWORD (&xr)[4], ULONGLONG (&qr)[2]) {
  for (int i = 0; i < 8; ++i) er[i] = static_cast<WORD>(r[2 * i] | r[2 * i + 1] << 8);
  for (int i = 0; i < 4; ++i) xr[i] = er[2 * i] | static_cast<DWORD>(er[2 * i + 1]) << 16;
  for (int i = 0; i < 2; ++i) qr[i] = xr[2 * i] | static_cast<ULONGLONG>(xr[2 * i + 1]) << 32;
}

void composeImage(RegisterImage& image, bool coprocessor) {
  composeBank(image.R, image.ER, image.XR, image.QR);
  image.BP = image.ER[6];
  image.FP = image.ER[7];
  if (coprocessor) composeBank(image.CR, image.CER, image.CXR, image.CQR);
}

// The image field of the register an emulator code names takes the value (its low 8 or
// 16 bits); a code of no register changes nothing.
void storeRegister(RegisterImage& image, WORD code, DWORD value) {
  const BYTE byte = static_cast<BYTE>(value);
  const WORD word = static_cast<WORD>(value);
  auto in = [code](WORD first, int count) { return code >= first && code < first + count; };
  if (in(EMUREG_R0, 16)) image.R[code - EMUREG_R0] = byte;
  else if (in(EMUREG_CR0, 16)) image.CR[code - EMUREG_CR0] = byte;
  else if (in(EMUREG_EPSW1, 3)) image.EPSW[code - EMUREG_EPSW1] = byte;
  else if (in(EMUREG_ELR1, 3)) image.ELR[code - EMUREG_ELR1] = word;
  else if (in(EMUREG_ECSR1, 3)) image.ECSR[code - EMUREG_ECSR1] = byte;
  else if (code == EMUREG_PSW) image.PSW = byte;
  else if (code == EMUREG_LR) image.LR = word;
  else if (code == EMUREG_CSR) image.CSR = byte;
  else if (code == EMUREG_LCSR) image.LCSR = byte;
  else if (code == EMUREG_DSR) image.DSR = byte;
  else if (code == EMUREG_SP) image.SP = word;
  else if (code == EMUREG_EA) image.EA = word;
}

// A read of a PSW field takes its bits out of PSW.
ULONGLONG imageValue(const RegisterRow& row, ULONGLONG field) {
  return row.kind == REG_KIND_FIELD ? (field >> row.shift) & ((1u << row.bits) - 1) : field;
}

BYTE byteOf(ULONGLONG value, int k) { return static_cast<BYTE>(value >> (8 * k)); }

}  // namespace

bool CRegisterCommand::BulkRead() {
  SetStatus(TARGET_OK);
  return IsSimulator() ? BulkReadSimulator() : BulkReadEmulator();
}

bool CRegisterCommand::BulkReadEmulator() {
  const bool coprocessor = GetNqBaseApp()->m_bHasCoprocessor != 0;
  const WORD asked = coprocessor ? kBulkReadCountWithCoprocessor : kBulkReadCount;
  WRDATA entries[kBulkReadCountWithCoprocessor];
  WORD delivered = 0;
  if (!CallEmulator([&](CGamtel& g, WORD* s) { return g.reg_rd(asked, kBulkReadOrder, s, &delivered, entries); }))
    return false;
  if (delivered > asked) {
    ReportBadReply();
    return false;
  }
  // The codes that came back are not compared with the request: position i is register i.
  for (WORD i = 0; i < delivered; ++i) storeRegister(g_RegisterImage, kBulkReadOrder[i], entries[i].dwValue);
  composeImage(g_RegisterImage, coprocessor);
  return delivered == asked;
}

bool CRegisterCommand::BulkReadSimulator() {
  const bool coprocessor = GetNqBaseApp()->m_bHasCoprocessor != 0;
  uint32_t values[sim::kReadRegAllCount] = {};
  if (!CallSimulator(Sim().ReadRegAll, values)) return false;
  for (unsigned n = 0; n < sim::kReadRegAllCount; ++n)
    if (n != sim::kRegPC) storeRegister(g_RegisterImage, EmulatorCodeOfSimNumber(n), values[n]);
  BYTE dsr = 0;
  bool complete = CallSimulator(Sim().ReadDataMemory, sim::kDsrAddress, 1u, &dsr);
  if (complete) g_RegisterImage.DSR = dsr;
  for (unsigned n = sim::kRegCR0; complete && coprocessor && n < sim::kRegisterCount; ++n) {
    uint32_t value = 0;
    complete = CallSimulator(Sim().ReadReg, static_cast<uint8_t>(n), &value);
    if (complete) storeRegister(g_RegisterImage, EmulatorCodeOfSimNumber(n), value);
  }
  composeImage(g_RegisterImage, coprocessor);
  return complete;
}

bool CRegisterCommand::RefreshImage() {
  SetStatus(TARGET_OK);
  if (!g_bRegisterImageStale) return true;
  const bool complete = BulkRead();
  if (!IsOk()) return false;
  if (complete) g_bRegisterImageStale = 0;
  return true;
}

void CRegisterCommand::ReadPC() {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    uint32_t csr = 0, pc = 0;
    if (CallSimulator(Sim().ReadReg, static_cast<uint8_t>(sim::kRegCSR), &csr) &&
        CallSimulator(Sim().ReadReg, static_cast<uint8_t>(sim::kRegPC), &pc))
      g_RegisterImage.PC = csr * 0x10000 + pc;
    return;
  }
  uint32_t address = 0;
  if (CallEmulator([&](CGamtel& g, WORD* s) { return g.pc_rd(s, &address); })) g_RegisterImage.PC = address;
}

void CRegisterCommand::WritePC() {
  SetStatus(TARGET_OK);
  const DWORD linear = g_RegisterImage.PC.GetLinear();
  if (IsSimulator()) {
    // The simulator's CSR takes the segment's low four bits only.
    if (CallSimulator(Sim().WriteReg, static_cast<uint8_t>(sim::kRegCSR), (linear >> 16) & 0xF))
      CallSimulator(Sim().WriteReg, static_cast<uint8_t>(sim::kRegPC), linear & 0xFFFF);
  } else {
    CallEmulator([&](CGamtel& g, WORD* s) { return g.pc_wr(linear, s); });
  }
  g_bRegisterImageStale = 1;
}

CRegisterCommand& CRegisterCommand::SetPC(CPcAddress pc) {
  SetStatus(TARGET_OK);
  g_RegisterImage.PC = pc;
  WritePC();
  return *this;
}

CRegisterCommand& CRegisterCommand::GetPC(CPcAddress& pc) {
  SetStatus(TARGET_OK);
  if (g_bPcStale) {
    ReadPC();
    g_bPcStale = 0;
  }
  pc = g_RegisterImage.PC;
  return *this;
}

void CRegisterCommand::WriteToEmulator(const RegisterRow& row, ULONGLONG value) {
  WRDATA records[8];
  WORD count = 0;
  if (row.kind == REG_KIND_BYTES) {
    for (int k = 0; k < row.parts; ++k) records[count++] = {static_cast<WORD>(row.code + k), byteOf(value, k)};
  } else {
    records[count++] = {row.code, static_cast<DWORD>(value)};
  }
  CallEmulator([&](CGamtel& g, WORD* s) { return g.reg_wr(count, records, s); });
}

int CRegisterCommand::WriteToSimulator(const RegisterRow& row, ULONGLONG value) {
  if (row.kind == REG_KIND_DSR) {
    const BYTE dsr = byteOf(value, 0);
    return CallSimulator(Sim().WriteDataMemory, sim::kDsrAddress, 1u, &dsr) ? 1 : 0;
  }
  const bool bytes = row.kind == REG_KIND_BYTES;
  const int parts = bytes ? row.parts : 1;
  for (int k = 0; k < parts; ++k) {
    const uint32_t part = bytes ? byteOf(value, k) : static_cast<uint32_t>(value);
    if (!CallSimulator(Sim().WriteReg, static_cast<uint8_t>(row.sim + k), part)) return k;
  }
  return parts;
}

CRegisterCommand& CRegisterCommand::WriteRegister(const RegisterRow& row, ULONGLONG value) {
  if (row.kind == REG_KIND_FIELD) return WriteField(row, value);
  SetStatus(TARGET_OK);
  // A simulator write that failed half way has still changed the target.
  const bool changed = IsSimulator() ? WriteToSimulator(row, value) > 0 : (WriteToEmulator(row, value), IsOk());
  if (!changed) return *this;
  g_bRegisterImageStale = 1;
  g_bRegistersModified = 1;
  if (row.code == EMUREG_CSR && IsOk()) g_bPcStale = 1;  // CSR is the segment of the PC
  return *this;
}

// A field is written as the whole PSW, composed on the target's present one; the image
// keeps the composed PSW until the next bulk read. A value wider than its field is cut
// to the field, so it never reaches the neighbouring flags.
CRegisterCommand& CRegisterCommand::WriteField(const RegisterRow& row, ULONGLONG value) {
  BulkRead();
  if (!IsOk()) return *this;
  const BYTE mask = static_cast<BYTE>(((1u << row.bits) - 1) << row.shift);
  const BYTE psw = static_cast<BYTE>((g_RegisterImage.PSW & ~mask) | ((value << row.shift) & mask));
  g_RegisterImage.PSW = psw;
  return WriteRegister(REG_PLAIN(EMUREG_PSW, sim::kRegPSW), psw);
}

#define VEXO_REGISTER_DEFINITIONS(name, bits, field, row)                                                 \
  CRegisterCommand& CRegisterCommand::Get##name(Reg##name& value) {                                      \
    if (RefreshImage()) value.m_value = static_cast<Reg##name::Value>(imageValue(row, g_RegisterImage.field)); \
    return *this;                                                                                          \
  }                                                                                                        \
  CRegisterCommand& CRegisterCommand::Set##name(Reg##name value) { return WriteRegister(row, value.m_value); }
VEXO_REGISTERS(VEXO_REGISTER_DEFINITIONS)
#undef VEXO_REGISTER_DEFINITIONS
