// The instruction-executed marks of whole segments: read from the target in the form of
// its kind, then widened to whole instructions through the debugger's disassembler.
#include <memory>

#include "Gamtel.h"
#include "target/DasmVexo.h"
#include "target/ExecutedMarkMaps.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/TargetConnection.h"
#include "target/TargetResources.h"

namespace {

bool targetMoves() { return GetNqBaseApp()->m_bRunning || GetNqBaseApp()->m_bStepping; }

void setMark(DWORD a, BYTE mark) {
  g_pExecutedImage[a].m_nMark = g_pExecutedImage[a + 1].m_nMark = mark;
  g_pExecutedImage[a].m_bLoaded = g_pExecutedImage[a + 1].m_bLoaded = 1;
}

}  // namespace

void CExecutedMemoryAccess::LoadSegments(DWORD first, DWORD last) {
  if (targetMoves() || last < first || last > 0xFFFFF) return (void)SetStatus(TARGET_COMM_FAILED);
  // A segment whose raw load failed stays not loaded, and so do the ones after it, so
  // that the next read asks the target again.
  for (DWORD segment = first & 0xF0000; segment <= (last & 0xF0000); segment += 0x10000) {
    if (!RawLoadSegment(segment)) return;
    WidenMarks(segment);
  }
}

bool CExecutedMemoryAccess::RawLoadSegment(DWORD s) {
  const Form f = form();
  std::unique_ptr<BYTE[]> bytes(f == Form::Simulator ? new BYTE[0x10000]() : nullptr);
  std::unique_ptr<DWORD[]> elements(new DWORD[f == Form::BitMemory ? 0x1000 : 0x10000]());
  for (const ExecutedCodeRange& range : ExecutedCodeRangesOf(s))
    if (!ReadRange(range.first, range.last, f, bytes.get(), elements.get())) return false;
  if (f == Form::BitMemory) {
    for (DWORD i = 0; i < 0x1000; ++i)
      for (DWORD k = 0; k < 8; ++k) g_pExecutedImage[s + 16 * i + 2 * k].m_nMark = elements[i] >> k & 1;
    return true;
  }
  for (DWORD o = 0; o < 0x10000; o += 2)
    g_pExecutedImage[s + o].m_nMark = (f == Form::Simulator ? bytes[o] : elements[o]) & 1;
  return true;
}

// In pieces of the read block size (sixteen times that many addresses on the bit memory,
// whose requests start on a 16-address boundary).
bool CExecutedMemoryAccess::ReadRange(DWORD first, DWORD last, Form f, BYTE* bytes, DWORD* elements) {
  const DWORD block = std::max<DWORD>(g_dwReadBlockSize, 1);
  for (DWORD r = f == Form::BitMemory ? first & ~DWORD{15} : first; r <= last;) {
    const DWORD e = std::min(last, r + (f == Form::BitMemory ? 16 * block : block) - 1);
    WORD delivered = 0;
    if (f == Form::Simulator) {
      if (!CallSimulatorIfBound(Sim().ReadIEMemory, r, e - r + 1, bytes + (r & 0xFFFF))) return false;
    } else if (f == Form::BitMemory) {
      const WORD count = static_cast<WORD>((e - r) / 16 + 1);
      if (!CallEmulator([&](CGamtel& ice, WORD* st) {
            return ice.mem_rd_ie(r, count, st, &delivered, elements + (r / 16) % 0x1000);
          }))
        return false;
    } else {
      const WORD count = static_cast<WORD>(e - r + 1);
      if (!CallEmulator([&](CGamtel& ice, WORD* st) {
            return ice.mem_rd(kExecutedMarkKind, r, count, m_nReadUnit, st, &delivered, elements + (r & 0xFFFF));
          }))
        return false;
    }
    r = e + 1;
  }
  return true;
}

// Every word pair of the segment gets its mark and is loaded; an executed data-segment
// prefix marks the word after it, the first word of a two-word instruction its second
// word, where that word is still in the segment and holds code.
void CExecutedMemoryAccess::WidenMarks(DWORD s) {
  CDasmVexo dasm(&GetNqBaseApp()->m_DbgInfo);
  const DWORD end = s + 0xFFFF;
  auto widen = [&](DWORD& a) {
    if (a + 2 > end || !ExecutedMarkHoldsCode(a + 2)) return false;
    a += 2;
    setMark(a, 1);
    return true;
  };
  for (DWORD a = s; a < end; a += 2) {
    if (!(g_pExecutedImage[a].m_nMark & 1)) {
      setMark(a, 0);
      continue;
    }
    setMark(a, 1);
    WORD w = 0;
    if (!dasm.ReadCodeWord(a, &w)) continue;
    if (dasm.CheckPrefix(w) && widen(a) && !dasm.ReadCodeWord(a, &w)) continue;
    if (dasm.Check2Word(w)) widen(a);
  }
}
