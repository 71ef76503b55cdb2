// Data breaks: the data accesses of an instruction (kept while the data break conditions
// are enabled) are tested at its end against the four conditions of the break parameters
// by the combination mode. Conditions 1 and 3 compare 16-bit data whose low bytes are the
// data of conditions 0 and 2. The two-step modes (0, 2, 3) keep the access that met one
// condition in a latch; the other condition then completes the pair while the latched
// byte (or word) in data memory still holds the latched data.
#include "CoreOps.h"
#include "CoreTrace.h"
#include "EngineDebug.h"
#include "engine/Sivromain.h"

namespace {

// Whether data meets a condition's data, mask and sense.
bool meetsData(const BRKCONDITION& c, uint16_t data, uint16_t wanted, uint16_t mask) {
  return ((data & mask) == wanted) == (c.matchSense == 1);
}

}  // namespace

// Condition n against the instruction's accesses; a match is stored in the latch when
// `store` is set.
bool CSivromain::checkDM(unsigned n, bool store) {
  EngineDebug& d = *m_debug;
  const BRKCONDITION& c = d.param.conditions[n];
  const bool wide = n == 1 || n == 3;
  const BRKCONDITION& low = d.param.conditions[n - (wide ? 1 : 0)];
  const uint16_t wanted = wide ? static_cast<uint16_t>(c.data << 8 | low.data) : c.data;
  const uint16_t mask = wide ? static_cast<uint16_t>(c.dataMask << 8 | low.dataMask) : c.dataMask;
  const CoreAccesses& accesses = *m_access;
  for (unsigned i = 0; i < accesses.count; ++i) {
    const CoreAccess& a = accesses.list[i];
    if ((c.accessKind != 2 && c.accessKind != (a.write ? 1 : 0)) || (a.address & c.addressMask) != c.address) continue;
    uint16_t data = a.byte;
    if (wide)
      for (unsigned j = 0; j < accesses.count; ++j)
        if (accesses.list[j].write == a.write && accesses.list[j].address == a.address + 1)
          data |= uint16_t{accesses.list[j].byte} << 8;
    if (!meetsData(c, data, wanted, mask)) continue;
    if (store) {
      d.latchAddress = a.address;
      d.latchData = data;
    }
    return true;
  }
  return false;
}

// True when the latched data still stands in data memory.
static bool latchHolds(CSivromain& engine, const EngineDebug& d, unsigned width) {
  uint8_t bytes[2] = {0, 0};
  if (engine.m_ReadDataMemory(d.latchAddress, width, bytes) != sim::kSimOk) return false;
  const uint16_t now = static_cast<uint16_t>(bytes[0] | (width == 2 ? bytes[1] << 8 : 0));
  return now == (width == 2 ? d.latchData : (d.latchData & 0xFF));
}

// At an instruction's end: true when the data break conditions are met.
bool CSivromain::checkDataBreak() {
  EngineDebug& d = *m_debug;
  const uint8_t mode = d.param.mode & 7;
  const BRKCONDITION* c = d.param.conditions;
  bool hit = false;
  switch (mode) {
    case 1: hit = checkDM(1, false) || checkDM(3, false); break;
    case 4: hit = checkDM(1, false) || checkDM(2, false); break;
    case 7: hit = checkDM(c[1].addressMask == 0 ? 3 : 1, false); break;
    case 5:
    case 6: {
      const bool counts = mode == 5 ? checkDM(0, false) || checkDM(2, false)
                                    : checkDM(c[0].addressMask == 0 ? 2 : 0, false);
      if (!counts) break;
      if (d.param.dataPassCount == 1) {
        d.param.dataPassCount = 0;
        hit = true;
      } else {
        --d.param.dataPassCount;  // 0 wraps round to 0xFFFF
      }
      if (m_api.dbg.SetBreakParam) m_api.dbg.SetBreakParam(d.param);
      break;
    }
    default: {  // two-step: 0 (C0, C2), 2 (C1, C2), 3 (C1, C3)
      const unsigned a = mode == 0 ? 0 : 1, b = mode == 3 ? 3 : 2;
      const unsigned widthA = mode == 3 ? 2 : 1, widthB = mode == 0 ? 1 : 2;
      if (!d.latchA && !d.latchB) {
        d.latchA = checkDM(a, true);
        d.latchB = checkDM(b, true);
        hit = d.latchA && d.latchB;
      } else if (!d.latchA) {
        d.latchA = checkDM(a, false);
        if (d.latchA && latchHolds(*this, d, widthA)) {
          hit = true;
        } else if (d.latchA) {
          d.latchB = false;
          d.latchA = checkDM(a, true);
        }
      } else {
        d.latchB = checkDM(b, false);
        if (d.latchB && latchHolds(*this, d, widthB)) {
          hit = true;
        } else if (d.latchB) {
          d.latchA = false;
          d.latchB = checkDM(b, true);
        }
      }
    }
  }
  return hit;
}
