// The instruction-executed marks: reads, window placement, clearing and counting; the
// segment loads and the widening are in ExecutedMarkLoad.cpp.
#include "target/ExecutedMemoryAccess.h"

#include <algorithm>

#include "Gamtel.h"
#include "target/ExecutedMarkMaps.h"
#include "target/TargetResources.h"

namespace {

constexpr DWORD kLastLinear = 0xFFFFF;

bool targetMoves() { return GetNqBaseApp()->m_bRunning || GetNqBaseApp()->m_bStepping; }

}  // namespace

CExecutedMemoryAccess::CExecutedMemoryAccess(DWORD lastAddress) : m_dwLastAddress(std::min(lastAddress, kLastLinear)) {
  if (!HasImage()) return;
  for (DWORD a = 0; a <= m_dwLastAddress; ++a) g_pExecutedImage[a].m_bLoaded = 0;
}

CExecutedMemoryAccess::Form CExecutedMemoryAccess::form() {
  const CNqBaseApp& app = *GetNqBaseApp();
  if (app.m_nIceType == 4) return Form::Simulator;
  if (app.m_nIceType == 8 || (app.m_nIceType == 7 && app.m_bIeBitMemory)) return Form::BitMemory;
  return Form::WordMemory;
}

bool CExecutedMemoryAccess::HasImage() {
  if (!g_pExecutedImage) SetStatus(TARGET_ERROR);
  return g_pExecutedImage != nullptr;
}

CExecutedMemoryAccess& CExecutedMemoryAccess::Seek(CCodeAddress address) {
  SetStatus(TARGET_OK);
  if (!HasImage()) return *this;
  if (!ExecutedMarkReadable(address.GetLinear()))
    SetStatus(TARGET_OUTSIDE_MAP);
  else
    m_Current = address;
  return *this;
}

CExecutedMemoryAccess& CExecutedMemoryAccess::ReadMarkAt(CCodeAddress address, CCodeByteCell& cell) {
  SetStatus(TARGET_OK);
  const DWORD a = address.GetLinear();
  if (!HasImage()) return *this;
  if (a > kLastLinear || !ExecutedMarkReadable(a)) return SetStatus(TARGET_OUTSIDE_MAP), *this;
  if (!targetMoves()) {
    if (g_bExecutedMarksStale && InvalidateMarks() == 1) g_bExecutedMarksStale = 0;
    if (!g_pExecutedImage[a].m_bLoaded) {
      if (!PlaceWindow(a)) return *this;
      FetchWindow();
      if (!IsOk()) return *this;
    }
  }
  cell.m_nValue = g_pExecutedImage[a].m_nMark;
  return *this;
}

CExecutedMemoryAccess& CExecutedMemoryAccess::ReadMarkAndAdvance(CCodeByteCell& cell) {
  ReadMarkAt(m_Current, cell);
  if (m_Current.GetLinear() < m_dwLastAddress)
    ++m_Current;
  else
    SetStatus(TARGET_END);
  return *this;
}

CExecutedMemoryAccess& CExecutedMemoryAccess::ReadCodeWithPrefix(CCodeAddress address, CByteCell& cell) {
  CCodeByteCell mark;
  if (ReadMarkAt(address, mark).IsOk()) cell.m_nValue = mark.m_nValue;
  return *this;
}

// The map range of the address clipped to its segment; a window of at most 256
// addresses there, centred on the address when the range is longer.
bool CExecutedMemoryAccess::PlaceWindow(DWORD a) {
  DWORD lo = 0, hi = 0;
  if (!ExecutedMarkRange(a, &lo, &hi)) return SetStatus(TARGET_OUTSIDE_MAP), false;
  const DWORD segment = a & 0xF0000;
  lo = std::max(lo, segment);
  hi = std::min(hi, segment + 0xFFFF);
  if (hi - lo <= m_nWindowSize) {
    m_dwWindowStart = lo;
    m_dwWindowEnd = hi;
  } else {
    m_dwWindowStart = a < lo + 128 ? lo : a > hi - 128 ? hi - 255 : a - 128;
    m_dwWindowEnd = m_dwWindowStart + 255;
  }
  return true;
}

// The window lies in one segment, and a load always takes whole segments.
void CExecutedMemoryAccess::FetchWindow() {
  if (targetMoves()) return (void)SetStatus(TARGET_COMM_FAILED);
  if (m_dwWindowStart > m_dwLastAddress) return;
  LoadSegments(m_dwWindowStart, std::min(m_dwWindowEnd, m_dwLastAddress));
}

int CExecutedMemoryAccess::InvalidateMarks() {
  if (targetMoves()) return 0;
  SetStatus(TARGET_OK);
  if (!HasImage()) return 0;
  for (DWORD a = 0; a <= m_dwLastAddress; ++a) g_pExecutedImage[a].m_bLoaded = 0;
  return 1;
}

CExecutedMemoryAccess& CExecutedMemoryAccess::ClearExecutedMemory() {
  SetStatus(TARGET_OK);
  if (!HasImage()) return *this;
  const DWORD last = m_dwLastAddress;
  switch (form()) {
    case Form::Simulator:
      // The simulator's fill stops before its end: one past the last address clears it too.
      if (!CallSimulatorIfBound(Sim().FillMemoryJ5, kExecutedMarkKind, 0, last + 1, 1, 0)) return *this;
      break;
    case Form::BitMemory:
      if (!CallEmulator([](CGamtel& ice, WORD* s) { return ice.mem_clr_ie(s); })) return *this;
      break;
    case Form::WordMemory:
      if (!CallEmulator([&](CGamtel& ice, WORD* s) { return ice.memfl_strt(kExecutedMarkKind, 0, last, m_nWriteUnit, 0, s); }))
        return *this;
      break;
  }
  InvalidateMarks();
  return *this;
}

CExecutedMemoryAccess& CExecutedMemoryAccess::CountExecutedAddresses(DWORD first, DWORD last, DWORD* count) {
  SetStatus(TARGET_OK);
  if (!HasImage()) return *this;
  const bool bits = form() == Form::BitMemory;
  const BYTE* loaded = GetNqBaseApp()->m_abLoadedCode;
  DWORD n = 0;
  for (DWORD a = first; a <= std::min(last, kLastLinear); ++a)
    n += g_pExecutedImage[a].m_nMark == 1 && (!bits || (loaded[(a / 16) & 0xFFFF] >> ((a % 16) / 2) & 1));
  *count = n;
  return *this;
}

CExecutedMemoryAccess& ExecutedMemSeek(CExecutedMemoryAccess& memory, CCodeAddress address) {
  return memory.Seek(address);
}
CExecutedMemoryAccess& ExecutedMemReadNext(CExecutedMemoryAccess& memory, CCodeByteCell& cell) {
  return memory.ReadMarkAndAdvance(cell);
}
