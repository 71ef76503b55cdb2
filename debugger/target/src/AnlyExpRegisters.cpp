// The evaluator's register reads: one id through the register command, and the pairs.
#include "target/AnlyExpVexo.h"
#include "target/RegMap.h"
#include "target/RegisterCommand.h"

namespace {

// The width of the low register of a pair, by its id; 0 when the id forms no pair.
int pairWidth(int id) {
  struct Group {
    int first, last, width;
  };
  static constexpr Group kGroups[] = {
      {2, 3, 16},    {9, 10, 16},  {36, 43, 16},   {116, 123, 16}, {130, 132, 16}, {139, 140, 16},
      {4, 8, 4},     {133, 138, 4}, {20, 35, 8},   {50, 65, 8},    {100, 115, 8},  {44, 47, 32},
      {124, 127, 32},
  };
  for (const Group& g : kGroups)
    if (id >= g.first && id <= g.last) return g.width;
  return 0;
}

// The register of the current exception level: level 0's own, else the bank's n-th.
int levelRegister(int id, ULONGLONG level) {
  if (id == EVALREG_LEVEL_LR) return level == 0 ? REGID_LR : REGID_ELR1 + static_cast<int>(level) - 1;
  if (id == EVALREG_LEVEL_CSR) return level == 0 ? REGID_LCSR : REGID_ECSR1 + static_cast<int>(level) - 1;
  return level == 0 ? -1 : REGID_EPSW1 + static_cast<int>(level) - 1;
}

bool readField(CRegisterCommand& registers, int id, ULONGLONG* value) {
  RegHC hc;
  RegMIE mie;
  RegOV ov;
  RegS s;
  RegZ z;
  RegC c;
  RegELEVEL level;
  switch (id) {
    case EVALREG_ELEVEL: registers.GetELEVEL(level), *value = level.m_value; break;
    case EVALREG_HC: registers.GetHC(hc), *value = hc.m_value; break;
    case EVALREG_HC + 1: registers.GetMIE(mie), *value = mie.m_value; break;
    case EVALREG_HC + 2: registers.GetOV(ov), *value = ov.m_value; break;
    case EVALREG_HC + 3: registers.GetS(s), *value = s.m_value; break;
    case EVALREG_HC + 4: registers.GetZ(z), *value = z.m_value; break;
    default: registers.GetC(c), *value = c.m_value; break;
  }
  return registers.IsOk();
}

bool readOne(int id, ULONGLONG* value) {
  CNqBaseApp& app = *GetNqBaseApp();
  CRegisterCommand* registers = app.m_pRegisterCmd;
  if (!registers || (IsCoprocessorEvaluatorId(id) && !app.m_bHasCoprocessor)) return false;
  if (id == EVALREG_PC) {
    CPcAddress pc;
    if (!registers->GetPC(pc).IsOk()) return false;
    *value = pc.GetLinear();
    return true;
  }
  if (id >= EVALREG_ELEVEL && id <= EVALREG_C) return readField(*registers, id, value);
  int registerId = RegisterIdOfEvaluatorId(id);
  if (id == EVALREG_LEVEL_LR || id == EVALREG_LEVEL_CSR || id == EVALREG_LEVEL_PSW) {
    RegELEVEL level;
    if (!registers->GetELEVEL(level).IsOk()) return false;
    registerId = levelRegister(id, level.m_value);
    if (registerId < 0) return *value = 255, true;  // no saved PSW at level 0
  }
  return registerId >= 0 && registers->GetById(registerId, value).IsOk();
}

}  // namespace

int CAnlyExpVexo::ReadRegister(int reg, std::uint64_t* value) {
  const int high = (reg >> 8) & 0xFF, low = reg & 0xFF;
  ULONGLONG highValue = 0, lowValue = 0;
  if (high != 0 && !readOne(high, &highValue)) return 0;
  if (low == 0 || !readOne(low, &lowValue)) return 0;
  const int width = pairWidth(low);
  if (high == 0)
    *value = lowValue;
  else if (width == 0)
    *value = highValue;
  else
    *value = (highValue << width) + (lowValue & ((ULONGLONG{1} << width) - 1));
  return 1;
}
