/*
 * Keeps staged bytes apart from what the target has received, so that a test can look at both.
 * LoadCodeBlock and LoadGeneralBlock log the call and share Stage, which makes a page image on
 * first use; SendCode and SendGeneral share Send, which copies the image to the public map and
 * drops it. The list of skipped ranges outlives a send and is emptied when its text is taken.
 */
#include "FakeAbsProgramMemory.h"

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

const FakeAbsProgramMemory::MapRange* findRange(const std::vector<FakeAbsProgramMemory::MapRange>& map, DWORD linear) {
  for (const auto& r : map)
    if (linear >= r.first && linear <= r.last) return &r;
  return nullptr;
}

bool loadable(DWORD attribute) { return attribute != 1 && attribute != 0x200 && attribute != 0x800; }

}  // namespace

FakeAbsProgramMemory::FakeAbsProgramMemory() {
  codeMap.push_back({0, 0xFFFF, 2});
  for (DWORD s = 1; s <= 15; ++s) generalMap.push_back({s << 16, (s << 16) | 0xFFFF, 8});
}

BOOL FakeAbsProgramMemory::Stage(Page& page, const std::vector<MapRange>& map, DWORD linear, DWORD count,
                              const CCodeByteCell* cells) {
  if (count == 0) return TRUE;
  // The first address alone decides on refusal; a later byte that lies in no range is staged like
  // a usable one.
  if (!findRange(map, linear)) {
    GetNqBaseApp()->ShowMessageId(IDS_LOAD_INVALID_REGION, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
    return FALSE;
  }
  // The fill value is taken when the image is made, so a SetFillValue after that has no effect on
  // this page until a send has dropped the image.
  if (!page.bytes) {
    page.bytes = std::make_unique<std::array<BYTE, 0x10000>>();
    page.bytes->fill(fillValue);
    page.skipped.assign(0x10000, false);
  }
  for (DWORD i = 0; i < count; ++i) {
    DWORD a = linear + i, offset = a & 0xFFFF;
    const MapRange* r = findRange(map, a);
    if (r && !loadable(r->attribute)) {
      page.skipped[offset] = true;
      // A skipped byte right behind the last range extends it, also across calls: 0x12000 and
      // 0x12001 become one pair.
      if (!page.skippedRanges.empty() && page.skippedRanges.back().second + 1 == a)
        page.skippedRanges.back().second = a;
      else
        page.skippedRanges.push_back({a, a});
      continue;
    }
    (*page.bytes)[offset] = cells[i].m_nValue;
    page.first = std::min(page.first, offset);
    page.last = std::max(page.last, offset);
  }
  return TRUE;
}

BOOL FakeAbsProgramMemory::LoadCodeBlock(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  log.push_back(platform::format("code %06X+%u", first.GetLinear(), count));
  return Stage(m_Code, codeMap, first.GetLinear(), count, cells);
}

BOOL FakeAbsProgramMemory::LoadGeneralBlock(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  log.push_back(platform::format("general %06X+%u", first.GetLinear(), count));
  BYTE segment = first.m_nSegment;
  // Holds the highest segment number seen, not how many were used; it rises even when Stage then
  // refuses the block.
  if (segment > m_nSegments) m_nSegments = segment;
  return Stage(m_Segments[segment], generalMap, first.GetLinear(), count, cells);
}

BOOL FakeAbsProgramMemory::WriteDataBlock(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  log.push_back(platform::format("data %06X+%u", first.GetLinear(), count));
  for (DWORD i = 0; i < count; ++i) data[first.GetLinear() + i] = cells[i].m_nValue;
  return TRUE;
}

DWORD FakeAbsProgramMemory::GetFirstWrittenOffset(BYTE segment) const { return m_Segments[segment].first; }
DWORD FakeAbsProgramMemory::GetLastWrittenOffset(BYTE segment) const { return m_Segments[segment].last; }

void FakeAbsProgramMemory::Send(Page& page, DWORD segment, std::map<DWORD, BYTE>& target) {
  // Gaps between the first and last staged offsets go out as the fill value: with bytes at 0x10
  // and 0x20, 0x11 to 0x1F are sent too unless marked skipped. A page without a stored byte has
  // first 0xFFFF and last 0, so the loop does not run.
  for (DWORD offset = page.first; page.bytes && offset <= page.last; ++offset)
    if (!page.skipped[offset]) target[(segment << 16) | offset] = (*page.bytes)[offset];
  page.bytes.reset();
  page.skipped.clear();
  page.first = 0xFFFF;
  page.last = 0;
}

BOOL FakeAbsProgramMemory::SendCode(DWORD total) {
  log.push_back(platform::format("send code %u", total));
  // A failed send is logged but leaves the staged page as it is, so a later send can still deliver
  // it.
  if (failSends) return FALSE;
  Send(m_Code, 0, code);
  return TRUE;
}

BOOL FakeAbsProgramMemory::SendGeneral(DWORD total, DWORD generalPart) {
  log.push_back(platform::format("send general %u %u", total, generalPart));
  if (failSends) return FALSE;
  for (DWORD s = 1; s <= m_nSegments; ++s) Send(m_Segments[s], s, general);
  return TRUE;
}

void FakeAbsProgramMemory::TakeSkipped(Page& page, CString& text) {
  if (page.skippedRanges.empty()) return;
  std::string lines;
  for (auto [first, last] : page.skippedRanges)
    lines += platform::format("%02XH:%04lXH - %02XH:%04lXH\n", first >> 16, static_cast<unsigned long>(first & 0xFFFF),
                              last >> 16, static_cast<unsigned long>(last & 0xFFFF));
  page.skippedRanges.clear();
  text = lines;
}

void FakeAbsProgramMemory::TakeGeneralSkippedText(CString& text) {
  std::string lines;
  for (Page& page : m_Segments) {
    CString one;
    TakeSkipped(page, one);
    lines += one.str();
  }
  if (!lines.empty()) text = lines;
}
