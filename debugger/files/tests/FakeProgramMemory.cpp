/*
 * Bytes for code and physical-segment memory wait in m_image until SendStaged copies them to
 * target; m_staged keeps one first-to-last range per segment and m_skipped the addresses passed
 * over. Data memory bypasses all three. ReadByte looks only in target, so a staged byte stays
 * invisible to a comparison until it has been sent.
 */
#include "FakeProgramMemory.h"

#include <algorithm>

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

const char* kindName(FakeProgramMemory::Kind kind) {
  switch (kind) {
    case FakeProgramMemory::Code: return "code";
    case FakeProgramMemory::General: return "general";
    case FakeProgramMemory::Data: return "data";
  }
  return "";
}

}  // namespace

FakeProgramMemory::FakeProgramMemory(Kind kind, std::vector<std::string>* log) : m_kind(kind), m_log(log) {
  areas.push_back(kind == General ? Area{0x10000, 0xFFFFF, 2} : Area{0, 0xFFFF, WORD(kind == Data ? 8 : 2)});
}

const FakeProgramMemory::Area* FakeProgramMemory::areaOf(DWORD linear) const {
  for (const Area& area : areas)
    if (linear >= area.first && linear <= area.last) return &area;
  return nullptr;
}

bool FakeProgramMemory::loadable(DWORD linear) const {
  const Area* area = areaOf(linear);
  return area && area->attribute != 1 && area->attribute != 512 && area->attribute != 2048;
}

// Only the first address decides a refusal; in the staging memories later ones that leave the map
// are skipped one by one. The call is recorded before either check, so empty and refused blocks
// show up in blocks too.
WORD FakeProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  std::string block = platform::format("%06X+%u", static_cast<unsigned>(first.GetLinear()), static_cast<unsigned>(count));
  blocks.push_back(block);
  if (m_log) m_log->push_back(std::string(kindName(m_kind)) + " " + block);
  if (count == 0) return 0;
  if (!areaOf(first.GetLinear())) {
    GetNqBaseApp()->ShowMessageId(IDS_LOAD_INVALID_REGION, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
    return 20;
  }
  for (DWORD i = 0; i < count; ++i) {
    DWORD linear = first.GetLinear() + i;
    if (m_kind == Data) {
      target[linear] = cells[i].m_nValue;
      continue;
    }
    if (!loadable(linear)) {
      // Only the last run can grow: 0x104 followed by 0x105 gives one pair, while a return to a
      // lower address opens a new one.
      if (!m_skipped.empty() && m_skipped.back().second + 1 == linear)
        m_skipped.back().second = linear;
      else
        m_skipped.push_back({linear, linear});
      continue;
    }
    m_image[linear] = cells[i].m_nValue;
    auto [it, fresh] = m_staged.try_emplace(static_cast<BYTE>(linear >> 16), linear & 0xFFFF, linear & 0xFFFF);
    if (!fresh) {
      it->second.first = std::min(it->second.first, linear & 0xFFFF);
      it->second.second = std::max(it->second.second, linear & 0xFFFF);
    }
  }
  return 0;
}

// Counts the span, gaps included: bytes at 0x100 and 0x102 give 3, and skipped addresses inside a
// span count too.
DWORD FakeProgramMemory::GetStagedByteCount() const {
  DWORD total = 0;
  for (const auto& [segment, range] : m_staged) total += range.second - range.first + 1;
  return total;
}

// A failed send is still recorded and keeps the staged bytes; a successful one empties the stage,
// so the next sends only what was written since.
BOOL FakeProgramMemory::SendStaged(DWORD total, DWORD sentBefore) {
  std::string send = platform::format("%u/%u", static_cast<unsigned>(total), static_cast<unsigned>(sentBefore));
  sends.push_back(send);
  if (m_log) m_log->push_back(std::string("send ") + kindName(m_kind) + " " + send);
  if (failSend) return FALSE;
  // The gaps between staged bytes go out with the fill byte; areas that may not be loaded
  // are never sent.
  for (const auto& [segment, range] : m_staged)
    for (DWORD offset = range.first; offset <= range.second; ++offset) {
      DWORD linear = DWORD{segment} << 16 | offset;
      if (!loadable(linear)) continue;
      auto staged = m_image.find(linear);
      target[linear] = staged == m_image.end() ? m_fill : staged->second;
    }
  m_staged.clear();
  m_image.clear();
  return TRUE;
}

CString FakeProgramMemory::TakeSkippedText() {
  std::string text;
  for (auto [first, last] : m_skipped)
    text += platform::format("%02XH:%04lXH - %02XH:%04lXH\n", static_cast<unsigned>(first >> 16),
                             static_cast<unsigned long>(first & 0xFFFF), static_cast<unsigned>(last >> 16),
                             static_cast<unsigned long>(last & 0xFFFF));
  m_skipped.clear();
  return text;
}

// Stores the attribute in the address even when the answer is FALSE; an address outside every area
// gets 1. Attributes 8 and 16 pass for data and physical segments but not for code.
BOOL FakeProgramMemory::CheckArea(CCodeAddress* address) {
  const Area* area = areaOf(address->GetLinear());
  WORD attribute = area ? area->attribute : 1;
  address->m_wKind = attribute;
  switch (attribute) {
    case 2: case 4: case 32: case 64: case 128: case 256: case 1024:
      return TRUE;
    case 8: case 16:
      return m_kind != Code;
    default:
      return FALSE;
  }
}

WORD FakeProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  if (address.GetLinear() == failReadAt) return 2;
  auto it = target.find(address.GetLinear());
  *value = it == target.end() ? 0xFF : it->second;
  return 0;
}

// The result points into this object and its callback captures this, so the object must outlive
// it.
ProgramMemories FakeProgramMemories::memories() {
  return ProgramMemories{&code, &general, &data, writeBlock, [this] {
                           log.push_back("reload data cache");
                           ++dataCacheReloads;
                         }};
}

// Code's blocks come first, then the physical segments', whatever the call order was; log keeps
// the real sequence.
std::string FakeProgramMemories::blocks() const {
  std::string all;
  for (const auto* memory : {&code, &general})
    for (const std::string& block : memory->blocks) all += (all.empty() ? "" : " ") + block;
  return all;
}
