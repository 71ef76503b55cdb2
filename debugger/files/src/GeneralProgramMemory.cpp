// Physical-segment memory of program loads and comparisons: one staged image per
// segment, sent range by range of the general memory map; reads through the general
// memory access object.
#include <algorithm>

#include "files/TargetProgramMemory.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"
#include "target/EmulatorMemory.h"
#include "target/TargetConnection.h"

namespace {

constexpr WORD kGeneralKind = 0x3021;
constexpr WORD kDataKind = 0x3011;

void showProgress(DWORD sent, DWORD total) {
  if (!g_pLoadingDialog || total == 0) return;
  int percent = std::min(100, static_cast<int>(static_cast<double>(sent) / total * 100.0));
  g_pLoadingDialog->SetPercentText(platform::format("%02d%%", percent));
  g_pLoadingDialog->SetBarPos(percent);
}

}  // namespace

WORD CGeneralProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  if (count == 0) return 0;
  DWORD attribute = MAP_NA;
  GENERALRANGE range;
  if (!FindGeneralMapRange(CGeneralAddress(first.GetLinear()), &attribute, &range)) {
    GetNqBaseApp()->ShowMessageId(IDS_LOAD_INVALID_REGION, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
    return 20;
  }
  for (DWORD i = 0; i < count; ++i) {
    DWORD linear = first.GetLinear() + i, offset = linear & 0xFFFF;
    if (!range.Contains(linear) && !FindGeneralMapRange(CGeneralAddress(linear), &attribute, &range)) attribute = MAP_NA;
    if (!IsGeneralUsable(attribute)) {
      if (std::none_of(m_skipped.begin(), m_skipped.end(), [&](const GENERALRANGE& r) { return r.start == range.start; }))
        m_skipped.push_back(range);
      continue;
    }
    Image& image = m_images[static_cast<BYTE>(linear >> 16)];
    if (image.bytes.empty()) image.bytes.assign(0x10000, m_fill);
    image.bytes[offset] = cells[i].m_nValue;
    image.first = std::min(image.first, offset);
    image.last = std::max(image.last, offset);
  }
  return 0;
}

DWORD CGeneralProgramMemory::GetStagedByteCount() const {
  DWORD total = 0;
  for (const auto& [segment, image] : m_images)
    if (image.first <= image.last) total += image.last - image.first + 1;
  return total;
}

bool CGeneralProgramMemory::sendPiece(DWORD linear, DWORD attribute, const BYTE* bytes, DWORD count) {
  if (IsSimulator()) return CallSimulator(Sim().WriteCodeMemory, linear, count, bytes);
  return WriteEmulatorMemory(*this, IsDataTypeAttribute(attribute) ? kDataKind : kGeneralKind, linear, bytes, count,
                             count);
}

BOOL CGeneralProgramMemory::SendStaged(DWORD total, DWORD sentBefore) {
  SetStatus(TARGET_OK);
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  DWORD sent = sentBefore;
  for (auto& [segment, image] : m_images) {
    const DWORD base = DWORD{segment} << 16;
    for (DWORD at = base + image.first; at <= base + image.last;) {
      DWORD attribute = MAP_NA;
      GENERALRANGE range;
      DWORD end = base + image.last;
      if (FindGeneralMapRange(CGeneralAddress(at), &attribute, &range)) end = std::min(end, range.end.GetLinear());
      for (DWORD pos = at; IsGeneralUsable(attribute) && pos <= end; pos += piece) {
        DWORD k = std::min(piece, end - pos + 1);
        if (!sendPiece(pos, attribute, &image.bytes[pos - base], k)) return FALSE;
        showProgress(sent += k, total);
      }
      at = end + 1;
    }
  }
  m_images.clear();
  // What the cache held of the segments is older than what was sent.
  m_memory.InvalidateCache();
  return TRUE;
}

CString CGeneralProgramMemory::TakeSkippedText() {
  std::string text;
  for (const GENERALRANGE& range : m_skipped)
    text += platform::format("%02XH:%04lXH - %02XH:%04lXH\n", range.start.m_nSegment,
                             static_cast<unsigned long>(range.start.m_dwOffset), range.end.m_nSegment,
                             static_cast<unsigned long>(range.end.m_dwOffset));
  m_skipped.clear();
  return text;
}

void CGeneralProgramMemory::PrepareCompare() {
  m_memory.FlushChanges();
  m_memory.InvalidateCache();
}

BOOL CGeneralProgramMemory::CheckArea(CCodeAddress* address) {
  CGeneralAddress general(address->GetLinear());
  BOOL usable = GetNqBaseApp()->CheckGeneralArea(&general);
  address->m_wKind = general.m_wKind;
  return usable;
}

WORD CGeneralProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  CCodeByteCell cell;
  WORD status = m_memory.Seek(CGeneralAddress(address.GetLinear())).ReadByte(cell).m_wStatus;
  *value = cell.m_nValue;
  return status;
}
