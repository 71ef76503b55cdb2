// The flash rewrite of the code memory object: changes go into image 0 block by block,
// each block read back first unless a load plans it whole, and the blocks of the dirty
// range are erased and written one after the other.
#include <algorithm>
#include <vector>

#include "target/CodeMemoryAccess.h"
#include "target/FlashRewrite.h"

namespace {

constexpr DWORD kImageBytes = 0x10000;
constexpr WORD kLoadKeepsFlash = 0x100;  // read blocks back before a load
constexpr WORD kFlashCodeKind = 0x3027;
constexpr WORD kMapRefused = 0x10;  // in statuses 20 and 21

}  // namespace

bool CCodeMemoryAccess::flashCase() const {
  const int kind = GetNqBaseApp()->m_nIceType;
  return m_bFlashCode && (kind == 5 || kind == 7 || kind == 8);
}

bool CCodeMemoryAccess::takeGeometry() {
  const CNqBaseApp* app = GetNqBaseApp();
  m_dwBlockSize = app->m_dwFlashBlockSize;
  m_dwLastBlockStart = app->m_dwLastBlockStart;
  m_dwLastBlockEnd = app->m_dwFlashEnd;
  m_dwTopReserved = app->m_wKeepOffset;
  m_dwKeptSize = app->m_wKeepSize;
  // The last block must be one of the flash's blocks, its reserved top and kept area in it.
  if (!IsFlashBlockSize(m_dwBlockSize) || m_dwTopReserved + m_dwKeptSize > m_dwBlockSize ||
      m_dwLastBlockEnd + 1 != m_dwLastBlockStart + m_dwBlockSize || m_dwLastBlockStart % m_dwBlockSize)
    return SetStatus(TARGET_ERROR), false;
  if (!m_pBlockRead) m_pBlockRead.reset(new DWORD[kImageBytes / m_dwBlockSize]());
  return true;
}

DWORD CCodeMemoryAccess::reservedTop() const { return m_dwLastBlockEnd + 1 - m_dwTopReserved; }

DWORD CCodeMemoryAccess::readableSize(DWORD block) const {
  const DWORD start = block * m_dwBlockSize;
  return start == m_dwLastBlockStart ? m_dwBlockSize - m_dwTopReserved : m_dwBlockSize;
}

bool CCodeMemoryAccess::readBlocksBack(DWORD firstBlock, DWORD lastBlock) {
  BYTE* image = imageZero(true);
  for (DWORD k = firstBlock; k <= lastBlock; ++k) {
    if (m_pBlockRead[k]) continue;
    const DWORD start = k * m_dwBlockSize, count = readableSize(k);
    std::vector<CCodeByteCell> cells(count);
    forgetEntries(start, count);
    ReadBlock(CCodeAddress(start), count, cells.data(), WINDOW_FORWARD, TRUE);
    // A block the map refuses is never erased: its image bytes are never sent.
    if (m_wStatus & kMapRefused) {
      SetStatus(TARGET_OK);
    } else if (!IsOk()) {
      return false;
    } else {
      for (DWORD i = 0; i < count; ++i) image[start + i] = cells[i].m_nValue;
    }
    m_pBlockRead[k] = 1;
  }
  return true;
}

// The dirty range grown by [first, last] covers whole blocks, all of them in the image.
bool CCodeMemoryAccess::readDirtySpan(DWORD first, DWORD last) {
  // A clean range (0xFFFF, 0) leaves [first, last] as it is.
  const DWORD from = std::min(first, m_dwDirtyStart), to = std::max(last, m_dwDirtyEnd);
  return readBlocksBack(blockOf(from), blockOf(std::min<DWORD>(to, kImageBytes - 1)));
}

bool CCodeMemoryAccess::readKeptArea() {
  const DWORD top = reservedTop() - 1, first = top + 1 - m_dwKeptSize;
  if (m_dwKeptSize == 0 || m_bKeptAreaRead || m_pBlockRead[blockOf(first)]) return true;
  std::vector<CCodeByteCell> cells(m_dwKeptSize);
  forgetEntries(first, m_dwKeptSize);
  if (!ReadBlock(CCodeAddress(first), m_dwKeptSize, cells.data(), WINDOW_FORWARD, TRUE).IsOk()) return false;
  BYTE* image = imageZero(true);
  for (DWORD i = 0; i < m_dwKeptSize; ++i) image[first + i] = cells[i].m_nValue;
  m_bKeptAreaRead = 1;
  return true;
}

void CCodeMemoryAccess::placeInImage(DWORD first, DWORD count, const BYTE* values) {
  BYTE* image = imageZero(true);
  for (DWORD i = 0; i < count; ++i) image[(first + i) % kImageBytes] = values[i];
  forgetEntries(first, count);
  const DWORD last = first + count - 1;
  m_dwDirtyStart = std::min(m_dwDirtyStart, first - first % m_dwBlockSize);
  m_dwDirtyEnd = std::max(m_dwDirtyEnd, last - last % m_dwBlockSize + m_dwBlockSize - 1);
}

// A load without read-back plans everything below the kept area itself: the file's
// bytes, blank elsewhere. Every other change reads back the blocks it touches.
CCodeMemoryAccess& CCodeMemoryAccess::LoadFlashBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells,
                                                     BOOL record) {
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear(), last = first + count - 1;
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute)) return ShowLoadRefused(), SetStatus(TARGET_OUTSIDE_MAP), *this;
  if (record)
    ReportUnwritable(*g_pCodeMemMap, m_SkippedRanges, first, last, [](DWORD a) { return IsCodeAccessible(a); });
  handleStale();
  if (record && !FlushChanges().IsOk()) return *this;
  if (!takeGeometry() || !imageZero(true)) return SetStatus(TARGET_ERROR), *this;
  const bool keepFlash = GetNqBaseApp()->m_wLoadOptions & kLoadKeepsFlash;
  const DWORD lastBlock = blockOf(std::min<DWORD>(last, kImageBytes - 1));
  DWORD firstBlock = blockOf(first);
  if (keepFlash)
    for (DWORD k = 0; k < firstBlock; ++k)
      if (!m_pBlockRead[k]) firstBlock = k;
  if (keepFlash && !readBlocksBack(firstBlock, lastBlock)) return *this;
  const bool plansAll = record && !keepFlash;
  if (!plansAll && !readDirtySpan(first, last)) return *this;
  if ((plansAll || last >= m_dwLastBlockStart) && !readKeptArea()) return *this;
  // Everything below the kept area (without one, below the reserved top) is rewritten.
  if (plansAll) m_dwDirtyStart = 0, m_dwDirtyEnd = std::max(m_dwDirtyEnd, reservedTop() - m_dwKeptSize - 1);
  std::vector<BYTE> values(count);
  for (DWORD i = 0; i < count; ++i) values[i] = cells[i].m_nValue;
  placeInImage(first, count, values.data());
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::FlushChangesToFlash() {
  SetStatus(TARGET_OK);
  if ((!g_pChangeCodeMem || g_pChangeCodeMem->IsEmpty()) && !m_bRewriteOwed) return *this;
  if (!takeGeometry()) return *this;
  std::vector<std::pair<DWORD, BYTE>> values;
  bool refused = false;
  for (POSITION pos = g_pChangeCodeMem ? g_pChangeCodeMem->GetHeadPosition() : nullptr; pos;) {
    const CChangeCodeMemoryNode& node = g_pChangeCodeMem->GetNext(pos);
    const DWORD at = node.m_Address.GetLinear();
    // No cell in the reserved top; a block that is never rewritten would drop the byte.
    if ((m_dwTopReserved && at >= reservedTop() && at <= m_dwLastBlockEnd) ||
        !rewritableBlock(at - at % m_dwBlockSize))
      refused = true;
    else
      values.emplace_back(at, node.m_nValue);
  }
  DWORD lo = 0xFFFF, hi = 0;
  for (const auto& [at, value] : values) lo = std::min(lo, at), hi = std::max(hi, at);
  if (!values.empty() && !readDirtySpan(lo, hi)) return *this;
  for (const auto& [at, value] : values) placeInImage(at, 1, &value);
  if (g_pChangeCodeMem) g_pChangeCodeMem->RemoveAll();
  const DWORD total = m_dwDirtyEnd >= m_dwDirtyStart ? m_dwDirtyEnd - m_dwDirtyStart + 1 : 0;
  if (SendModifiedBlocks(total) && refused) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}

BOOL CCodeMemoryAccess::SendModifiedBlocks(DWORD total) {
  SetStatus(TARGET_OK);
  if (g_pLoadingDialog) {
    g_pLoadingDialog->SetPercentText("0%");
    g_pLoadingDialog->SetText("Sending data...");
  }
  m_Progress = TransferProgress{0, total};
  return rewriteDirtyBlocks();
}

BOOL CCodeMemoryAccess::SendLoadedDataFlash(DWORD total) { return SendModifiedBlocks(total); }

// Blocks whose start the map refuses or that hold a read-only area stay as they are.
bool CCodeMemoryAccess::rewritableBlock(DWORD block) {
  DWORD attribute = MAP_NA;
  return attributeOf(block, attribute) && IsCodeAccessible(attribute) &&
         !HoldsReadonlyArea(block, block + m_dwBlockSize - 1);
}

BOOL CCodeMemoryAccess::rewriteDirtyBlocks() {
  if (!takeGeometry()) return FALSE;
  if (m_dwDirtyStart > m_dwDirtyEnd) return dropFlashImage(), TRUE;
  if (m_bKeptAreaRead) m_dwDirtyEnd = std::max(m_dwDirtyEnd, m_dwLastBlockEnd);
  FlashRewrite rewrite;
  rewrite.blockSize = m_dwBlockSize;
  rewrite.rewritable = [this](DWORD block) { return rewritableBlock(block); };
  rewrite.write = [this](DWORD first, DWORD last) { return writeFlashBlock(first, last); };
  rewrite.skipped = [this](DWORD bytes) { m_Progress.add(bytes); };
  const bool done = RewriteFlashBlocks(*this, m_dwDirtyStart, std::min<DWORD>(m_dwDirtyEnd, kImageBytes - 1), rewrite);
  m_bRewriteOwed = !done;
  if (done) dropFlashImage();
  return done;
}

// The accessible ranges of the map in the block; the others count as done.
bool CCodeMemoryAccess::writeFlashBlock(DWORD first, DWORD last) {
  for (DWORD at = first; at <= last;) {
    DWORD attribute = MAP_NA;
    CODERANGE range;
    if (!attributeOf(at, attribute, &range)) {
      m_Progress.add(last - at + 1);
      return true;
    }
    const DWORD to = std::min(last, range.end.GetLinear());
    if (!IsCodeAccessible(attribute))
      m_Progress.add(to - at + 1);
    else if (!SendRangeFlash(static_cast<WORD>(at), static_cast<WORD>(to)))
      return false;
    at = to + 1;
  }
  return true;
}

BOOL CCodeMemoryAccess::SendRangeFlash(WORD first, WORD last) {
  SetStatus(TARGET_OK);
  const BYTE* image = imageZero(false);
  if (!image) return SetStatus(TARGET_ERROR), FALSE;
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  for (DWORD pos = first; pos <= last; pos += piece) {
    DWORD p = pos, q = std::min<DWORD>(pos + piece - 1, last);
    const DWORD length = q - p + 1;
    if (m_dwTopReserved && q >= reservedTop() && p <= m_dwLastBlockEnd) q = std::max(p, reservedTop()) - 1;
    bool send = p <= q;
    if (send && HoldsReadonlyArea(p, q)) send = GetNqBaseApp()->ClipRangeToWritable(&p, &q);
    if (send) {
      forgetEntries(p, q - p + 1);
      if (!WriteEmulatorMemory(*this, kFlashCodeKind, p, image + p, q - p + 1, q - p + 1)) return FALSE;
    }
    m_Progress.add(send ? q - p + 1 : length);
  }
  return TRUE;
}

void CCodeMemoryAccess::ClearLoadFlag() {
  m_pBlockRead.reset();
  m_bKeptAreaRead = 0;
  m_bRewriteOwed = 0;
}

void CCodeMemoryAccess::dropFlashImage() {
  if (m_ppImage) freeImage();
  ClearLoadFlag();
  m_dwDirtyStart = 0xFFFF, m_dwDirtyEnd = 0;
}
