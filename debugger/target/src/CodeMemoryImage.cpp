// The program image of the code memory object: loads fill image 0 and widen the dirty
// range; the download sends the dirty part range by range of the code map, half the
// write block size a command, with the progress and Stop of the open loading box.
#include <cstring>
#include <vector>

#include "platform/Text.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"
#include "target/CodeMemoryAccess.h"
#include "target/TargetConnection.h"

namespace {

constexpr DWORD kImageBytes = 0x10000;
constexpr int kSkippedRangeWaitMs = 30;
constexpr UINT kExclamation = MB_ICONEXCLAMATION;  // 0x30

}  // namespace

BYTE* CCodeMemoryAccess::imageZero(bool create) {
  if (!m_ppImage || !m_pImageIndex) return nullptr;
  if (m_pImageIndex[0] == 0 && m_ppImage[0]) return m_ppImage[0];
  if (!create) return nullptr;
  if (!m_ppImage[0]) m_ppImage[0] = new BYTE[kImageBytes];
  std::memset(m_ppImage[0], m_nBlankValue, kImageBytes);
  m_pImageIndex[0] = 0;
  return m_ppImage[0];
}

void CCodeMemoryAccess::freeImage() {
  delete[] m_ppImage[0];
  m_ppImage[0] = nullptr;
  if (m_pImageIndex) m_pImageIndex[0] = -1;
}

// The map is a sorted list of adjoining ranges: the walk follows [first, last] from range
// to range and notes each one that a download will skip.
void CCodeMemoryAccess::recordSkippedRanges(DWORD first, DWORD last) {
  for (POSITION pos = g_pCodeMemMap->GetHeadPosition(); pos;) {
    const CODERANGE& range = g_pCodeMemMap->GetNext(pos);
    if (!range.Contains(first)) continue;
    bool known = false;
    for (POSITION at = m_SkippedRanges.GetHeadPosition(); at && !known;)
      known = m_SkippedRanges.GetNext(at).start == range.start;
    if (!IsCodeAccessible(range.attribute) && !known) m_SkippedRanges.AddTail(range);
    if (last <= range.end.GetLinear()) return;
    first = range.end.GetLinear() + 1;
  }
}

CCodeMemoryAccess& CCodeMemoryAccess::LoadBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells) {
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear(), last = first + count - 1;
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute)) {
    GetNqBaseApp()->ShowMessageId(IDS_LOAD_INVALID_REGION, kExclamation, static_cast<UINT>(-1));
    return SetStatus(TARGET_OUTSIDE_MAP), *this;
  }
  recordSkippedRanges(first, last);
  if (!IsSimulator()) handleStale();
  if (!FlushChanges().IsOk()) return *this;
  BYTE* image = imageZero(true);
  if (!image) return SetStatus(TARGET_ERROR), *this;
  for (DWORD i = 0; i < count; ++i) image[(first + i) % kImageBytes] = cells[i].m_nValue;
  m_dwDirtyStart = std::min(m_dwDirtyStart, first);
  m_dwDirtyEnd = std::max(m_dwDirtyEnd, last);
  if (IsSimulator()) return *this;
  // Without the target the cache stands in for its code memory.
  for (DWORD i = 0; i < count; ++i) {
    if (((first + i) >> 16) != currentSegment()) continue;
    CMemCacheEntry& e = entry(first + i);
    if (!emulatorOnline()) e.m_Cell.m_nValue = cells[i].m_nValue;
    e.m_bLoaded = emulatorOnline() ? 0 : 1;
  }
  return *this;
}

BOOL CCodeMemoryAccess::SendLoadedData(DWORD total) {
  SetStatus(TARGET_OK);
  if (g_pLoadingDialog) {
    g_pLoadingDialog->SetPercentText("0%");
    g_pLoadingDialog->SetText("Sending data...");
  }
  m_dwSent = 0, m_dwTotal = total, m_nShownPercent = 0;
  DWORD a = m_dwDirtyStart;
  const DWORD z = m_dwDirtyEnd;
  for (POSITION pos = g_pCodeMemMap ? g_pCodeMemMap->GetHeadPosition() : nullptr; pos;) {
    const CODERANGE& range = g_pCodeMemMap->GetNext(pos);
    const DWORD rs = range.start.GetLinear(), re = range.end.GetLinear();
    if (IsCodeAccessible(range.attribute) && rs <= a && a <= re) {
      const DWORD last = std::min(z, re);
      if (a <= last && !SendRange(static_cast<WORD>(a), static_cast<WORD>(last))) return FALSE;
      if (z <= re) break;
      m_dwDirtyStart = a = re + 1;
    } else if (!IsCodeAccessible(range.attribute) && a <= re) {
      a = re + 1;
      m_dwSent += re + 1 - rs;
      if (g_pLoadingDialog) UpdateProgress();
      GetUiService().WaitMs(kSkippedRangeWaitMs);
    }
  }
  if (m_ppImage) freeImage();
  m_dwDirtyStart = 0xFFFF, m_dwDirtyEnd = 0;
  return TRUE;
}

// A Stop the user confirms ends the download with status 2 (the box's own question,
// and its log line while a macro runs).
bool CCodeMemoryAccess::stopRequested() { return g_pLoadingDialog && !g_pLoadingDialog->ContinueWork(0); }

BOOL CCodeMemoryAccess::SendRange(WORD first, WORD last) {
  SetStatus(TARGET_OK);
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  const BYTE* image = imageZero(true);
  if (!image) return SetStatus(TARGET_ERROR), FALSE;
  for (DWORD pos = first; pos <= last; pos += piece) {
    if (stopRequested()) return SetStatus(TARGET_COMM_FAILED), FALSE;
    const DWORD k = std::min<DWORD>(piece, last - pos + 1);
    if (IsSimulator())
      Sim().WriteCodeMemory(pos, k, image + pos);
    else if (emulatorOnline() && !WriteEmulatorMemory(*this, kind(), pos, image + pos, k, k))
      return FALSE;
    m_dwSent += k;
    if (g_pLoadingDialog) UpdateProgress();
  }
  return TRUE;
}

void CCodeMemoryAccess::UpdateProgress() {
  if (m_dwTotal == 0 || !g_pLoadingDialog) return;
  m_nPercent = static_cast<int>(static_cast<double>(m_dwSent) / m_dwTotal * 100.0);
  if (m_nPercent > 100) m_nPercent = 100;
  if (m_nPercent <= m_nShownPercent) return;
  g_pLoadingDialog->SetPercentText(platform::format("%02d%%", m_nPercent));
  g_pLoadingDialog->SetBarPos(m_nPercent);
  m_nShownPercent = m_nPercent;
}

void CCodeMemoryAccess::GetSkippedRangesText(CString& text) {
  if (m_SkippedRanges.IsEmpty()) return;
  text.Empty();
  for (POSITION pos = m_SkippedRanges.GetHeadPosition(); pos;) {
    const CODERANGE& range = m_SkippedRanges.GetNext(pos);
    text += platform::format("%02XH:%04lXH - %02XH:%04lXH\n", range.start.m_nSegment,
                             static_cast<unsigned long>(range.start.m_dwOffset), range.end.m_nSegment,
                             static_cast<unsigned long>(range.end.m_dwOffset));
  }
  m_SkippedRanges.RemoveAll();
}

CCodeMemoryAccess& CCodeMemoryAccess::ReadProgramRange(DWORD first, DWORD count) {
  SetStatus(TARGET_OK);
  BYTE* image = imageZero(true);
  if (!image) return SetStatus(TARGET_ERROR), *this;
  const CCodeAddress start(static_cast<BYTE>((first >> 16) % 16), first & 0xFFFF);
  forgetEntries(start.GetLinear(), count);
  std::vector<CCodeByteCell> cells(count);
  ReadBlock(start, count, cells.data(), WINDOW_FORWARD, TRUE);
  if (!IsOk()) return *this;
  for (DWORD i = 0; i < count; ++i) image[(first + i) % kImageBytes] = cells[i].m_nValue;
  forgetEntries(start.GetLinear(), count);
  return *this;
}
