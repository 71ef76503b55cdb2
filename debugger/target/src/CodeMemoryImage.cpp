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
#include "target/ProgramTransfer.h"
#include "target/TargetConnection.h"

namespace {

constexpr DWORD kImageBytes = 0x10000;
constexpr int kSkippedRangeWaitMs = 30;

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

CCodeMemoryAccess& CCodeMemoryAccess::LoadBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells) {
  if (flashCase()) return LoadFlashBlock(start, count, cells, TRUE);
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear(), last = first + count - 1;
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute)) return ShowLoadRefused(), SetStatus(TARGET_OUTSIDE_MAP), *this;
  ReportUnusableRanges(*g_pCodeMemMap, m_SkippedRanges, first, last, [](DWORD a) { return IsCodeAccessible(a); });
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
  if (flashCase()) return SendLoadedDataFlash(total);
  SetStatus(TARGET_OK);
  if (g_pLoadingDialog) {
    g_pLoadingDialog->SetPercentText("0%");
    g_pLoadingDialog->SetText("Sending data...");
  }
  m_Progress = TransferProgress{0, total};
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
      m_Progress.add(re + 1 - rs);
      GetUiService().WaitMs(kSkippedRangeWaitMs);
    }
  }
  if (m_ppImage) freeImage();
  m_dwDirtyStart = 0xFFFF, m_dwDirtyEnd = 0;
  return TRUE;
}

BOOL CCodeMemoryAccess::SendRange(WORD first, WORD last) {
  if (flashCase()) return SendRangeFlash(first, last);
  SetStatus(TARGET_OK);
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  const BYTE* image = imageZero(true);
  if (!image) return SetStatus(TARGET_ERROR), FALSE;
  for (DWORD pos = first; pos <= last; pos += piece) {
    // A Stop the user confirms ends the download with status 2.
    if (LoadingStopConfirmed()) return SetStatus(TARGET_COMM_FAILED), FALSE;
    const DWORD k = std::min<DWORD>(piece, last - pos + 1);
    if (IsSimulator()) {
      if (!CallSimulator(Sim().WriteCodeMemory, pos, k, image + pos)) return FALSE;
    } else if (emulatorOnline() && !WriteEmulatorMemory(*this, kind(), pos, image + pos, k, k))
      return FALSE;
    m_Progress.add(k);
  }
  return TRUE;
}

void CCodeMemoryAccess::UpdateProgress() { m_Progress.update(); }

void CCodeMemoryAccess::GetSkippedRangesText(CString& text) { TakeReportText(m_SkippedRanges, text); }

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
