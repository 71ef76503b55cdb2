// The segment images of the general memory object: loads fill the image of each segment
// they touch and widen its slot's dirty range; the download sends the dirty parts slot by
// slot, range by range of the map, with the progress and Stop of the open loading box.
// The RAM-data and ICD loads write straight to the target.
//
// The application owns the image tables; this object keeps them consistent: a segment has
// a slot exactly while its image exists, and images are freed only after all of them went
// out, so a failed or stopped download leaves everything for the next one.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr DWORD kImageBytes = 0x10000;
constexpr int kSkippedRangeWaitMs = 30;
constexpr BYTE kLastSlot = 255;

bool usable(DWORD attribute) { return IsGeneralUsable(attribute); }
// What a download leaves out: unusable ranges and pure data ranges.
bool skippedBySend(DWORD attribute) {
  return !IsGeneralUsable(attribute) || attribute == MAP_SYSTEM_DATA || attribute == MAP_USER_DATA;
}

}  // namespace

BYTE* CGeneralMemoryAccess::imageOf(BYTE segment, bool create) {
  if (!m_pImageIndex || !m_ppImage || !m_pImageCount || segment == 0) return nullptr;
  const int32_t slot = m_pImageIndex[segment];
  if (slot >= 1 && m_ppImage[slot]) return m_ppImage[slot];
  if (!create || *m_pImageCount == kLastSlot) return nullptr;
  BYTE* image = new (std::nothrow) BYTE[kImageBytes];
  if (!image) return nullptr;
  std::memset(image, m_nBlankByte, kImageBytes);
  const BYTE next = ++*m_pImageCount;
  m_ppImage[next] = image;
  m_pImageIndex[segment] = next;
  m_adwDirtyLow[next] = 0xFFFF, m_adwDirtyHigh[next] = 0;
  return image;
}

void CGeneralMemoryAccess::widenDirty(BYTE segment, DWORD firstOffset, DWORD lastOffset) {
  const int32_t slot = m_pImageIndex[segment];
  m_adwDirtyLow[slot] = std::min(m_adwDirtyLow[slot], firstOffset);
  m_adwDirtyHigh[slot] = std::max(m_adwDirtyHigh[slot], lastOffset);
}

DWORD CGeneralMemoryAccess::GetDirtyByteCount() const {
  DWORD total = 0;
  for (DWORD slot = 1; m_pImageCount && slot <= *m_pImageCount; ++slot)
    if (m_adwDirtyLow[slot] <= m_adwDirtyHigh[slot]) total += m_adwDirtyHigh[slot] - m_adwDirtyLow[slot] + 1;
  return total;
}

void CGeneralMemoryAccess::FreeSegmentBuffer(BYTE slot) {
  if (!m_ppImage) return;
  delete[] m_ppImage[slot];
  m_ppImage[slot] = nullptr;
  m_apBlockRead[slot].reset();
  for (int segment = 1; m_pImageIndex && segment <= kLastSlot; ++segment)
    if (m_pImageIndex[segment] == slot) m_pImageIndex[segment] = -1;
}

void CGeneralMemoryAccess::releaseImages() {
  if (!m_pImageIndex || !m_ppImage || !m_pImageCount) return;
  for (int segment = 1; segment <= kLastSlot; ++segment)
    if (m_pImageIndex[segment] >= 1) m_pImageIndex[segment] = -1;
  for (DWORD slot = 1; slot <= *m_pImageCount; ++slot) {
    delete[] m_ppImage[slot];
    m_ppImage[slot] = nullptr;
    m_apBlockRead[slot].reset();
    m_adwDirtyLow[slot] = 0xFFFF, m_adwDirtyHigh[slot] = 0;
  }
  *m_pImageCount = 0;
  m_bRewriteOwed = 0;
}

// Every stored byte lies inside its own segment's dirty range, also for a block that
// crosses into the next segment.
CGeneralMemoryAccess& CGeneralMemoryAccess::LoadBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells) {
  if (flashPaths()) return LoadFlashBlock(start, count, cells, TRUE);
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear(), last = first + count - 1;
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute)) return ShowLoadRefused(), SetStatus(TARGET_OUTSIDE_MAP), *this;
  ReportUnusableRanges(*g_pGeneralMemMap, m_LoadReport, first, last, usable);
  if (!IsSimulator()) handleStale();
  if (!FlushChanges().IsOk()) return *this;
  for (DWORD at = first;;) {
    const DWORD partEnd = std::min(last, at | 0xFFFF);
    BYTE* image = imageOf(static_cast<BYTE>(at >> 16), true);
    if (!image) return SetStatus(TARGET_ERROR), *this;
    for (DWORD a = at; a <= partEnd; ++a) image[a & 0xFFFF] = cells[a - first].m_nValue;
    widenDirty(static_cast<BYTE>(at >> 16), at & 0xFFFF, partEnd & 0xFFFF);
    if (partEnd == last) break;
    at = partEnd + 1;
  }
  if (IsSimulator()) return *this;
  // Whole-memory mode has no target behind code-type memory: the cache stands in for it.
  forgetEntries(first, last);
  for (DWORD i = 0; m_bWholeMemory && i < count; ++i)
    if (CMemCacheEntry* e = entry(first + i)) e->m_Cell.m_nValue = cells[i].m_nValue, e->m_bLoaded = 1;
  return *this;
}

void CGeneralMemoryAccess::startProgress(DWORD total, DWORD part, bool show) {
  m_Progress = TransferProgress{total - part, total};
  m_Progress.shown = m_Progress.percentOfTotal();
  if (!g_pLoadingDialog) return;
  g_pLoadingDialog->SetText("Sending data...");
  if (!show) return;
  g_pLoadingDialog->SetPercentText(platform::format("%02d%%", m_Progress.shown));
  g_pLoadingDialog->SetBarPos(m_Progress.shown);
}

int CGeneralMemoryAccess::SendImages(DWORD total, DWORD part) {
  if (flashPaths()) return SendImagesFlash(total, part);
  SetStatus(TARGET_OK);
  startProgress(total, part, true);
  const DWORD count = m_pImageCount ? *m_pImageCount : 0;
  for (DWORD slot = 1; slot <= count; ++slot)
    if (!sendSlot(slot)) return 0;
  releaseImages();
  return 1;
}

// The slot's dirty range, range by range of the map; the ranges a download leaves out
// count as done.
bool CGeneralMemoryAccess::sendSlot(DWORD slot) {
  int segment = 1;
  while (segment <= kLastSlot && m_pImageIndex[segment] != static_cast<int32_t>(slot)) ++segment;
  if (segment > kLastSlot || m_adwDirtyLow[slot] > m_adwDirtyHigh[slot] || !g_pGeneralMemMap) return true;
  const DWORD base = static_cast<DWORD>(segment) << 16;
  DWORD lo = base + m_adwDirtyLow[slot];
  const DWORD top = base + m_adwDirtyHigh[slot];
  for (POSITION pos = g_pGeneralMemMap->GetHeadPosition(); pos;) {
    const GENERALRANGE& range = g_pGeneralMemMap->GetNext(pos);
    const DWORD rs = range.start.GetLinear(), re = range.end.GetLinear();
    if (skippedBySend(range.attribute)) {
      if (lo > re) continue;
      lo = re + 1;
      m_Progress.add(re - rs + 1);
      GetUiService().WaitMs(kSkippedRangeWaitMs);
    } else if (range.Contains(lo)) {
      if (top <= re) return lo > top || SendImageRange(lo, top, slot);
      if (!SendImageRange(lo, re, slot)) return false;
      lo = re + 1;
    }
  }
  return true;
}

int CGeneralMemoryAccess::SendImageRange(DWORD first, DWORD last, DWORD slot) {
  if (flashPaths()) return SendImageRangeFlash(first, last, slot);
  SetStatus(TARGET_OK);
  const BYTE* image = m_ppImage && slot >= 1 && slot <= kLastSlot ? m_ppImage[slot] : nullptr;
  if (!image) return SetStatus(TARGET_ERROR), 0;
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  for (DWORD at = first; at <= last; at += piece) {
    // A Stop the user confirms ends the download with status 2.
    if (LoadingStopConfirmed()) return SetStatus(TARGET_COMM_FAILED), 0;
    const DWORD n = std::min(piece, last - at + 1);
    if (IsSimulator()) {
      if (!simWrite(at, n, image + (at & 0xFFFF))) return 0;
    } else if (!m_bWholeMemory && !WriteEmulatorMemory(*this, kindAt(at), at, image + (at & 0xFFFF), n, n))
      return 0;
    m_Progress.add(n);
  }
  return 1;
}

bool CGeneralMemoryAccess::writeBlockNow(DWORD first, DWORD count, const CCodeByteCell* cells, WORD kind) {
  std::vector<BYTE> bytes(count);
  for (DWORD i = 0; i < count; ++i) bytes[i] = cells[i].m_nValue;
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  for (DWORD done = 0; done < count; done += piece) {
    const DWORD n = std::min(piece, count - done), at = first + done;
    if (!WriteEmulatorMemory(*this, kind, at, bytes.data() + done, n, n)) return false;
    forgetEntries(at, at + n - 1);
    for (DWORD i = 0; m_bWholeMemory && i < n; ++i)
      if (CMemCacheEntry* e = entry(at + i)) e->m_Cell.m_nValue = bytes[done + i], e->m_bLoaded = 1;
  }
  return true;
}

// The block is cut before the first range it may not write, or the first gap of the map.
CGeneralMemoryAccess& CGeneralMemoryAccess::LoadDataBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells) {
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear(), last = first + count - 1;
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute) || !IsDataTypeAttribute(attribute))
    return ShowLoadRefused(), SetStatus(TARGET_OUTSIDE_MAP), *this;
  DWORD writable = first;  // the bytes [first, writable) may be written
  for (DWORD at = first; writable <= last;) {
    GENERALRANGE range;
    if (!attributeOf(at, attribute, &range) || !usable(attribute)) break;
    writable = std::min(last, range.end.GetLinear()) + 1;
    at = writable;
  }
  const bool cut = writable <= last;
  if (cut) ShowLoadRefused();
  if (!IsSimulator()) handleStale();
  if (!FlushChanges().IsOk()) return *this;
  const DWORD n = writable - first;
  if (IsSimulator()) {
    std::vector<BYTE> bytes(n);
    for (DWORD i = 0; i < n; ++i) bytes[i] = cells[i].m_nValue;
    if (!simWrite(first, n, bytes.data())) return *this;
  } else if (!writeBlockNow(first, n, cells, 0x3011)) {
    return *this;
  }
  if (cut) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::LoadIcdBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells) {
  SetStatus(TARGET_OK);
  if (count == 0 || IsSimulator()) return *this;
  handleStale();
  writeBlockNow(start.GetLinear(), count, cells, 0x3021);
  return *this;
}
