// Physical-segment memory for program loads until the target layer's general memory
// object takes program images: one image per segment, sent range by range of the general
// memory map.
#include <algorithm>

#include "files/TargetProgramMemory.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/ProgressBoxes.h"
#include "target/EmulatorMemory.h"
#include "target/TargetConnection.h"
#include "target/TargetResources.h"

namespace {

constexpr WORD kGeneralKind = 0x3021;

bool loadable(DWORD attribute) { return attribute != MAP_NA && attribute != MAP_CROM && attribute != MAP_TEST; }

void showProgress(DWORD sent, DWORD total) {
  if (!g_pLoadingDialog || total == 0) return;
  int percent = std::min(100, static_cast<int>(static_cast<double>(sent) / total * 100.0));
  g_pLoadingDialog->SetPercentText(platform::format("%02d%%", percent));
  g_pLoadingDialog->SetBarPos(percent);
}

}  // namespace

WORD CInterimGeneralMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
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
    if (!loadable(attribute)) {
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

DWORD CInterimGeneralMemory::GetStagedByteCount() const {
  DWORD total = 0;
  for (const auto& [segment, image] : m_images)
    if (image.first <= image.last) total += image.last - image.first + 1;
  return total;
}

bool CInterimGeneralMemory::sendPiece(DWORD linear, const BYTE* bytes, DWORD count) {
  if (IsSimulator()) return CallSimulator(Sim().WriteCodeMemory, linear, count, bytes);
  return WriteEmulatorMemory(*this, kGeneralKind, linear, bytes, count, count);
}

BOOL CInterimGeneralMemory::SendStaged(DWORD total, DWORD sentBefore) {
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
      for (DWORD pos = at; loadable(attribute) && pos <= end; pos += piece) {
        DWORD k = std::min(piece, end - pos + 1);
        if (!sendPiece(pos, &image.bytes[pos - base], k)) return FALSE;
        showProgress(sent += k, total);
      }
      at = end + 1;
    }
  }
  m_images.clear();
  return TRUE;
}

CString CInterimGeneralMemory::TakeSkippedText() {
  std::string text;
  for (const GENERALRANGE& range : m_skipped)
    text += platform::format("%02XH:%04lXH - %02XH:%04lXH\n", range.start.m_nSegment,
                             static_cast<unsigned long>(range.start.m_dwOffset), range.end.m_nSegment,
                             static_cast<unsigned long>(range.end.m_dwOffset));
  m_skipped.clear();
  return text;
}

// Code and data of the physical segments; the pure data areas are the verifier's to skip.
BOOL CInterimGeneralMemory::CheckArea(CCodeAddress* address) {
  DWORD attribute = MAP_NA;
  GENERALRANGE range;
  FindGeneralMapRange(CGeneralAddress(address->GetLinear()), &attribute, &range);
  address->m_wKind = static_cast<WORD>(attribute);
  return loadable(attribute) && attribute != MAP_SFR && attribute != MAP_ROM_WINDOW;
}

// From the address up to the end of its map range and segment, at most a read block.
bool CInterimGeneralMemory::fetchWindow(DWORD linear) {
  DWORD attribute = MAP_NA;
  GENERALRANGE range;
  DWORD last = linear | 0xFFFF;
  if (FindGeneralMapRange(CGeneralAddress(linear), &attribute, &range)) last = std::min(last, range.end.GetLinear());
  DWORD count = std::min(last - linear + 1, std::max<DWORD>(g_dwReadBlockSize, 1));
  m_window.assign(count, 0);
  m_windowStart = linear;
  bool read = IsSimulator() ? CallSimulator(Sim().ReadCodeMemory, linear, count, m_window.data())
                            : ReadEmulatorMemory(*this, kGeneralKind, linear, count, count,
                                                 [&](DWORD at, BYTE byte) { m_window[at - linear] = byte; });
  if (!read) m_window.clear();
  return read;
}

WORD CInterimGeneralMemory::ReadByte(CCodeAddress address, BYTE* value) {
  SetStatus(TARGET_OK);
  DWORD linear = address.GetLinear();
  if ((linear < m_windowStart || linear - m_windowStart >= m_window.size()) && !fetchWindow(linear)) return m_wStatus;
  *value = m_window[linear - m_windowStart];
  return m_wStatus;
}
