// The cycle log: with the log state 2 a text file gets one line per instruction started
// (count, address, code word, PSW and the registers) and marks for standby modes and bit
// writes. A failed write closes the file and is kept as an error for the caller; the
// engine never ends the process.
#include <cstdio>

#include "CoreOps.h"
#include "EngineDebug.h"
#include "engine/Sivromain.h"

namespace {

constexpr const char* kHeader =
    "       PC    Code      PSW R0  R1  R2  R3  R4  R5  R6  R7  R8  R9  R10 R11 R12 R13 R14 R15 EA   SP   LR\n";

void closeLog(EngineDebug& d) {
  if (d.cycleLog) std::fclose(d.cycleLog);
  d.cycleLog = nullptr;
}

}  // namespace

int32_t CSivromain::m_LogStart2(const char* fileName) {
  EngineDebug& d = debug();
  closeLog(d);
  d.cycleLogFailed = false;
  m_nLogState = 0;
  std::FILE* file = fileName ? std::fopen(fileName, "w") : nullptr;
  if (!file) {
    updateDebugHooks();
    return sim::kSimFailed;
  }
  d.cycleLog = file;
  m_nLogState = 2;
  if (std::fputs(kHeader, file) < 0 || std::fprintf(file, "%s\n", std::string(111, '=').c_str()) < 0) {
    closeLog(d);
    d.cycleLogFailed = true;
    m_nLogState = 0;
  }
  updateDebugHooks();
  return d.cycleLogFailed ? sim::kSimFailed : sim::kSimOk;
}

int32_t CSivromain::m_LogStop() {
  if (m_nLogState == 2 && m_debug) {
    const bool failed = std::fflush(m_debug->cycleLog) != 0;
    closeLog(*m_debug);
    m_debug->cycleLogFailed = m_debug->cycleLogFailed || failed;
    updateDebugHooks();
  }
  m_nLogState = 0;
  return sim::kSimOk;
}

int32_t CSivromain::TakeCycleLogError() {
  if (!m_debug || !m_debug->cycleLogFailed) return sim::kSimOk;
  m_debug->cycleLogFailed = false;
  return sim::kSimFailed;
}

void CSivromain::writeCycleLog(const CoreRegisters& reg, uint32_t address, uint16_t code) {
  EngineDebug& d = *m_debug;
  const auto& r = reg.r;
  const int written = std::fprintf(
      d.cycleLog,
      "%06d %05X %04X %s %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  %02X  "
      "%02X  %02X  %04X %04X %04X\n",
      static_cast<int>(m_nInstCount), address, code, "    ", reg.psw, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7],
      r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[15], reg.ea, reg.sp, reg.lr);
  if (written < 0) {
    closeLog(d);
    d.cycleLogFailed = true;
    m_nLogState = 0;
    updateDebugHooks();
  }
}

void CSivromain::writeCycleLogMark(const char* text) {
  if (!m_debug || !m_debug->cycleLog) return;
  if (std::fputs(text, m_debug->cycleLog) < 0) {
    closeLog(*m_debug);
    m_debug->cycleLogFailed = true;
    m_nLogState = 0;
    updateDebugHooks();
  }
}
