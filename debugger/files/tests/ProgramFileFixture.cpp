#include "ProgramFileFixture.h"

#include <algorithm>
#include <fstream>

#include "platform/Text.h"
#include "target/TargetConnection.h"

FakeProgramMemory::FakeProgramMemory(bool general) : m_general(general) {
  areas.push_back(general ? Area{0x10000, 0xFFFFF, 2} : Area{0, 0xFFFF, 2});
}

const FakeProgramMemory::Area* FakeProgramMemory::areaOf(DWORD linear) const {
  for (const Area& area : areas)
    if (linear >= area.first && linear <= area.last) return &area;
  return nullptr;
}

WORD FakeProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  blocks.push_back(platform::format("%06X+%u", static_cast<unsigned>(first.GetLinear()), static_cast<unsigned>(count)));
  if (count == 0) return 0;
  if (!areaOf(first.GetLinear())) return 20;
  for (DWORD i = 0; i < count; ++i) {
    DWORD linear = first.GetLinear() + i;
    const Area* area = areaOf(linear);
    if (!area || area->attribute == 1 || area->attribute == 512 || area->attribute == 2048) {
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

DWORD FakeProgramMemory::GetStagedByteCount() const {
  DWORD total = 0;
  for (const auto& [segment, range] : m_staged) total += range.second - range.first + 1;
  return total;
}

BOOL FakeProgramMemory::SendStaged(DWORD total, DWORD sentBefore) {
  sends.push_back(platform::format("%u/%u", static_cast<unsigned>(total), static_cast<unsigned>(sentBefore)));
  if (failSend) return FALSE;
  for (const auto& [segment, range] : m_staged)
    for (DWORD offset = range.first; offset <= range.second; ++offset) {
      DWORD linear = DWORD{segment} << 16 | offset;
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

BOOL FakeProgramMemory::CheckArea(CCodeAddress* address) {
  const Area* area = areaOf(address->GetLinear());
  WORD attribute = area ? area->attribute : 1;
  address->m_wKind = attribute;
  switch (attribute) {
    case 2: case 4: case 32: case 64: case 128: case 256: case 1024:
      return TRUE;
    case 8: case 16:
      return m_general;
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

ProgramFileFixture::ProgramFileFixture() {
  app->SetLogSink(&log);
  g_dwWriteBlockSize = 895;
  g_strProgramPath.Empty();
  g_strProgramName.Empty();
}

ProgramFileFixture::~ProgramFileFixture() {
  g_dwWriteBlockSize = 895;
  g_strProgramPath.Empty();
}

std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
  std::string out;
  for (char c : text) out += c == '\n' ? lineEnd : std::string(1, c);
  return out;
}

std::string ProgramFileFixture::write(const std::string& name, const std::string& text,
                                      const std::string& lineEnd) const {
  std::ofstream(dir / name, std::ios::binary) << WithLineEnds(text, lineEnd);
  return path(name);
}

std::string ProgramFileFixture::boxes() const {
  std::string all;
  for (const CScriptedUiService::Box& box : ui.Boxes()) all += (all.empty() ? "" : " | ") + box.text;
  return all;
}

std::string ProgramFileFixture::blocks() const {
  std::string all;
  for (const auto* memory : {&code, &general})
    for (const std::string& block : memory->blocks) all += (all.empty() ? "" : " ") + block;
  return all;
}

std::string ProgramFileFixture::symbols() {
  std::vector<std::string> names;
  CAsmDbgInfo& store = app->m_DbgInfo;
  for (BOOL found = store.findFirstSymName("*", 0xFFFFFFFF, ""); found; found = store.findNextSymName())
  {
    symInfo s = store.getSymNameInfo();
    names.push_back(platform::format("%s:%u:%u:%X", s.name.GetString(), s.type, s.segment, static_cast<unsigned>(s.value)));
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
  return all;
}
