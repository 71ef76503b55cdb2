// The flash mode of the general memory object: changes go into the segment images block
// by block, each block read back first unless a load plans it whole, and the dirty
// blocks of each slot are erased and written one after the other.
#include <algorithm>
#include <map>
#include <vector>

#include "target/FlashRewrite.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr DWORD kImageBytes = 0x10000;
constexpr WORD kLoadKeepsFlash = 0x100;  // read blocks back before a load
constexpr WORD kMapRefused = 0x10;       // in statuses 20 and 21
constexpr WORD kGeneralFlashKind = 0x302B;
// The code flash's last block as general memory: its reserved top lies there too.
constexpr DWORD kCodeFlashMirror = 0x80000;
constexpr BYTE kLastSegment = 255;

bool pureData(DWORD attribute) { return attribute == MAP_SYSTEM_DATA || attribute == MAP_USER_DATA; }

}  // namespace

bool CGeneralMemoryAccess::flashPaths() const {
  const int kind = GetNqBaseApp()->m_nIceType;
  return m_bFlashMode && !m_bWholeMemory && (kind == 5 || kind == 7 || kind == 8);
}

bool CGeneralMemoryAccess::takeGeometry(bool asCode) {
  const CNqBaseApp* app = GetNqBaseApp();
  m_nFlashBlockSize = app->m_dwFlashBlockSize;
  if (!IsFlashBlockSize(m_nFlashBlockSize) || !m_pImageIndex || !m_ppImage || !m_pImageCount)
    return SetStatus(TARGET_ERROR), false;
  m_dwReservedTop = m_dwReservedEnd = 0;
  if (!asCode && app->m_wKeepOffset) {
    m_dwReservedEnd = kCodeFlashMirror + app->m_dwFlashEnd;
    m_dwReservedTop = m_dwReservedEnd + 1 - app->m_wKeepOffset;
  }
  return true;
}

DWORD CGeneralMemoryAccess::readableSize(DWORD block) const {
  const DWORD end = block + m_nFlashBlockSize - 1;
  if (!m_dwReservedTop || end < m_dwReservedTop || block > m_dwReservedEnd) return m_nFlashBlockSize;
  return block < m_dwReservedTop ? m_dwReservedTop - block : 0;
}

bool CGeneralMemoryAccess::readBlocksBack(BYTE segment, DWORD firstBlock, DWORD lastBlock) {
  const int32_t slot = m_pImageIndex[segment];
  BYTE* image = m_ppImage[slot];
  std::unique_ptr<DWORD[]>& read = m_apBlockRead[slot];
  if (!read) read.reset(new DWORD[kImageBytes / m_nFlashBlockSize]());
  for (DWORD k = firstBlock; k <= lastBlock; ++k) {
    if (read[k]) continue;
    const DWORD start = (DWORD{segment} << 16) + k * m_nFlashBlockSize, count = readableSize(start);
    std::vector<CCodeByteCell> cells(count);
    forgetEntries(start, start + count - 1);
    if (count) ReadBlock(CGeneralAddress(start), count, cells.data(), 0);
    // A block the map refuses is never erased: its image bytes are never sent.
    if (m_wStatus & kMapRefused)
      SetStatus(TARGET_OK);
    else if (!IsOk())
      return false;
    else
      for (DWORD i = 0; i < count; ++i) image[(start + i) & 0xFFFF] = cells[i].m_nValue;
    read[k] = 1;
  }
  return true;
}

// The slot's dirty range grown by [first, last] (one segment) covers whole blocks, all
// of them in the image.
bool CGeneralMemoryAccess::readDirtySpan(DWORD first, DWORD last) {
  const int32_t slot = m_pImageIndex[first >> 16];
  const DWORD from = std::min(first & 0xFFFF, m_adwDirtyLow[slot]);
  const DWORD to = std::max(last & 0xFFFF, m_adwDirtyHigh[slot]);
  return readBlocksBack(static_cast<BYTE>(first >> 16), from / m_nFlashBlockSize, to / m_nFlashBlockSize);
}

void CGeneralMemoryAccess::placeInImages(DWORD first, DWORD count, const BYTE* values) {
  const DWORD last = first + count - 1, size = m_nFlashBlockSize;
  for (DWORD at = first; at <= last; at = (at | 0xFFFF) + 1) {
    const DWORD partEnd = std::min(last, at | 0xFFFF);
    const int32_t slot = m_pImageIndex[at >> 16];
    for (DWORD a = at; a <= partEnd; ++a) m_ppImage[slot][a & 0xFFFF] = values[a - first];
    forgetEntries(at, partEnd);
    const DWORD low = at & 0xFFFF, high = partEnd & 0xFFFF;
    m_adwDirtyLow[slot] = std::min(m_adwDirtyLow[slot], low - low % size);
    m_adwDirtyHigh[slot] = std::max(m_adwDirtyHigh[slot], high - high % size + size - 1);
  }
}

// A load without read-back plans its segments whole: the file's bytes, blank elsewhere.
// Every other change reads back the blocks it touches.
CGeneralMemoryAccess& CGeneralMemoryAccess::LoadFlashBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells,
                                                           BOOL record) {
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear(), last = first + count - 1;
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute)) return ShowLoadRefused(), SetStatus(TARGET_OUTSIDE_MAP), *this;
  if (record)
    ReportUnwritable(*g_pGeneralMemMap, m_LoadReport, first, last, [](DWORD a) { return IsGeneralUsable(a); });
  handleStale();
  if (record && !FlushChanges().IsOk()) return *this;
  if (!takeGeometry(false)) return *this;
  const bool keepFlash = GetNqBaseApp()->m_wLoadOptions & kLoadKeepsFlash, plansAll = record && !keepFlash;
  for (DWORD at = first; at <= last; at = (at | 0xFFFF) + 1) {
    const DWORD partEnd = std::min(last, at | 0xFFFF);
    const BYTE segment = static_cast<BYTE>(at >> 16);
    if (!imageOf(segment, true)) return SetStatus(TARGET_ERROR), *this;
    const std::unique_ptr<DWORD[]>& read = m_apBlockRead[m_pImageIndex[segment]];
    DWORD firstBlock = (at & 0xFFFF) / m_nFlashBlockSize;
    for (DWORD k = 0; keepFlash && k < firstBlock; ++k)
      if (!read || !read[k]) firstBlock = k;
    if (keepFlash && !readBlocksBack(segment, firstBlock, (partEnd & 0xFFFF) / m_nFlashBlockSize)) return *this;
    if (!plansAll && !readDirtySpan(at, partEnd)) return *this;
  }
  for (int segment = 1; plansAll && segment <= kLastSegment; ++segment) {
    const int32_t slot = m_pImageIndex[segment];
    const bool touched = DWORD(segment) >= (first >> 16) && DWORD(segment) <= (last >> 16);
    if (slot >= 1 && m_ppImage[slot] && (segment <= 7 || touched))
      m_adwDirtyLow[slot] = 0, m_adwDirtyHigh[slot] = 0xFFFF;
  }
  std::vector<BYTE> values(count);
  for (DWORD i = 0; i < count; ++i) values[i] = cells[i].m_nValue;
  placeInImages(first, count, values.data());
  return *this;
}

int CGeneralMemoryAccess::SendImagesFlash(DWORD total, DWORD part) {
  SetStatus(TARGET_OK);
  startProgress(total, part, true);
  return takeGeometry(false) ? rewriteSlots(true) : 0;
}

int CGeneralMemoryAccess::SendModifiedBlocks(DWORD total, DWORD part) {
  SetStatus(TARGET_OK);
  startProgress(total, part, false);
  return takeGeometry(false) ? rewriteSlots(false) : 0;
}

// Slot by slot; a slot rewritten whole is clean, so a later attempt takes up the rest.
// A download leaves the blocks that start in pure data ranges alone.
int CGeneralMemoryAccess::rewriteSlots(bool download) {
  const DWORD size = m_nFlashBlockSize;
  for (DWORD slot = 1; slot <= *m_pImageCount; ++slot) {
    int segment = 1;
    while (segment <= kLastSegment && m_pImageIndex[segment] != static_cast<int32_t>(slot)) ++segment;
    if (segment > kLastSegment || m_adwDirtyLow[slot] > m_adwDirtyHigh[slot]) continue;
    FlashRewrite rewrite;
    rewrite.blockSize = size;
    rewrite.rewritable = [&](DWORD block) { return rewritableBlock(block, download); };
    rewrite.write = [&](DWORD first, DWORD last) { return writeFlashBlock(first, last, slot, download); };
    rewrite.skipped = [this](DWORD bytes) { m_Progress.add(bytes); };
    const DWORD base = static_cast<DWORD>(segment) << 16;
    if (!RewriteFlashBlocks(*this, base + m_adwDirtyLow[slot], base + m_adwDirtyHigh[slot], rewrite))
      return m_bRewriteOwed = 1, 0;
    m_adwDirtyLow[slot] = 0xFFFF, m_adwDirtyHigh[slot] = 0;
  }
  releaseImages();
  return 1;
}

// Blocks whose start the map refuses (for a download also pure data) or that hold a
// read-only area stay as they are.
bool CGeneralMemoryAccess::rewritableBlock(DWORD block, bool download) const {
  DWORD attribute = MAP_NA;
  return attributeOf(block, attribute) && IsGeneralUsable(attribute) && !(download && pureData(attribute)) &&
         !HoldsReadonlyArea(block, block + m_nFlashBlockSize - 1);
}

// The usable ranges of the map in the block; the others count as done.
bool CGeneralMemoryAccess::writeFlashBlock(DWORD first, DWORD last, DWORD slot, bool download) {
  for (DWORD at = first; at <= last;) {
    DWORD attribute = MAP_NA;
    GENERALRANGE range;
    if (!attributeOf(at, attribute, &range)) {
      m_Progress.add(last - at + 1);
      return true;
    }
    const DWORD to = std::min(last, range.end.GetLinear());
    if (!IsGeneralUsable(attribute) || (download && pureData(attribute)))
      m_Progress.add(to - at + 1);
    else if (!SendImageRangeFlash(at, to, slot))
      return false;
    at = to + 1;
  }
  return true;
}

int CGeneralMemoryAccess::SendImageRangeFlash(DWORD first, DWORD last, DWORD slot) {
  SetStatus(TARGET_OK);
  const BYTE* image = m_ppImage && slot >= 1 && slot <= kLastSegment ? m_ppImage[slot] : nullptr;
  if (!image) return SetStatus(TARGET_ERROR), 0;
  DWORD attribute = MAP_NA;
  attributeOf(first, attribute);
  const WORD kind = IsDataTypeAttribute(attribute) ? 0x3011 : kGeneralFlashKind;
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  for (DWORD at = first; at <= last; at += piece) {
    DWORD p = at, q = std::min(at + piece - 1, last);
    const DWORD length = q - p + 1;
    if (m_dwReservedTop && q >= m_dwReservedTop && p <= m_dwReservedEnd) q = std::max(p, m_dwReservedTop) - 1;
    bool send = p <= q;
    if (send && HoldsReadonlyArea(p, q)) send = GetNqBaseApp()->ClipRangeToWritable(&p, &q);
    if (send) {
      forgetEntries(p, q);
      if (!WriteEmulatorMemory(*this, kind, p, image + (p & 0xFFFF), q - p + 1, q - p + 1)) return 0;
    }
    m_Progress.add(send ? q - p + 1 : length);
  }
  return 1;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FlushChangesFlash() { return flushToFlash(false); }
CGeneralMemoryAccess& CGeneralMemoryAccess::FlushChangesFlashAsCode() { return flushToFlash(true); }

CGeneralMemoryAccess& CGeneralMemoryAccess::flushToFlash(bool asCode) {
  SetStatus(TARGET_OK);
  if ((!g_pChangeGeneralMem || g_pChangeGeneralMem->IsEmpty()) && !m_bRewriteOwed) return *this;
  if (!takeGeometry(asCode)) return *this;
  std::vector<std::pair<DWORD, BYTE>> values;
  std::map<BYTE, std::pair<DWORD, DWORD>> spans;  // by segment: lowest and highest address
  bool refused = false;
  for (POSITION pos = g_pChangeGeneralMem ? g_pChangeGeneralMem->GetHeadPosition() : nullptr; pos;) {
    const CChangeGeneralMemoryNode& node = g_pChangeGeneralMem->GetNext(pos);
    const DWORD at = node.m_Address.GetLinear();
    // No cell in the reserved top; a block that is never rewritten would drop the byte.
    if ((m_dwReservedTop && at >= m_dwReservedTop && at <= m_dwReservedEnd) ||
        !rewritableBlock(at - at % m_nFlashBlockSize, false)) {
      refused = true;
      continue;
    }
    values.emplace_back(at, node.m_nValue);
    auto [span, added] = spans.try_emplace(static_cast<BYTE>(at >> 16), at, at);
    span->second.first = std::min(span->second.first, at), span->second.second = std::max(span->second.second, at);
  }
  for (const auto& [segment, span] : spans) {
    if (!imageOf(segment, true)) return SetStatus(TARGET_ERROR), *this;
    if (!readDirtySpan(span.first, span.second)) return *this;
  }
  for (const auto& [at, value] : values) placeInImages(at, 1, &value);
  if (g_pChangeGeneralMem) g_pChangeGeneralMem->RemoveAll();
  const DWORD total = GetDirtyByteCount();
  startProgress(total, total, false);
  if (rewriteSlots(false) && refused) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}
