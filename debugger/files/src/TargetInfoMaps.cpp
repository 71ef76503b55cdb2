// The memory sections of the target information file: the three memory maps with the
// attributes each area may take, the SFR save ranges, the ROM window, the SFR areas and
// the EEPROM ranges.
#include "TrgSections.h"
#include "files/TargetAreas.h"
#include "target/SfrInfo.h"

namespace {

struct AttributeName {
  const char* name;
  WORD bit;
};
constexpr AttributeName kAttributeNames[] = {
    {"SC", 0x2},     {"UC", 0x4},     {"SD", 0x8},     {"UD", 0x10},    {"SCD", 0x20},
    {"UCD", 0x40},   {"SCT", 0x80},   {"UCT", 0x100},  {"CROM", 0x200}, {"MO", 0x400},
    {"TEST", 0x800}, {"SFR", 0x1000}, {"ROMWIN", 0x2000},
};

// The OR of the names between commas; a run of commas counts as one, blanks stay.
WORD attributeSet(CNqBaseApp& app, const std::string& text) {
  WORD set = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    if (comma > at) set |= app.MapAttributeFromName(CString(text.substr(at, comma - at)));
    at = comma + 1;
  }
  return set;
}

BOOL readMapSection(const CTrgValues& trg, const char* section, MapKind kind) {
  CNqBaseApp& app = trg.app();
  CTargetAreas& areas = GetTargetAreas();
  int k = static_cast<int>(kind);
  // The in-circuit emulators in debug mode 0 keep the map they have.
  bool setsMap = app.m_nDebugMode != 0 || app.m_nIceType == 4 || app.m_nIceType == 5 || app.m_nIceType == 7 ||
                 app.m_nIceType == 8;
  areas.attributes[k].clear();
  DWORD count = 0;
  if (!trg.Count(section, count)) return FALSE;
  for (unsigned i = 1; i <= count; ++i) {
    MapAreaAttributes area;
    if (!trg.Address(section, NumberedKey("STARTADRS%u", i), area.start) ||
        !trg.Address(section, NumberedKey("ENDADRS%u", i), area.end))
      return FALSE;
    CString set = trg.Text(section, NumberedKey("ATTRIBUTE%u", i), "NONE");
    area.attributes = set == "NONE" ? 1 : attributeSet(app, set.str());
    CString fallback = trg.Text(section, NumberedKey("DEFAULT%u", i), "NONE");
    area.defaultAttribute = fallback == "NONE" ? 1 : app.MapAttributeFromName(fallback);
    areas.attributes[k].push_back(area);
    if (!setsMap) continue;
    if (i == 1) areas.maps[k].clear();
    areas.maps[k].push_back({area.start, area.end, CNqBaseApp::NormalizeMapAttribute(area.defaultAttribute)});
  }
  if (app.m_nIceType == 4) areas.SendMap(kind);
  return TRUE;
}

BOOL readRanges(const CTrgValues& trg, const char* section, std::vector<LinearRange>& ranges) {
  ranges.clear();
  DWORD count = 0;
  if (!trg.Count(section, count)) return FALSE;
  for (unsigned i = 1; i <= count; ++i) {
    LinearRange range;
    if (!trg.Address(section, NumberedKey("STARTADRS%u", i), range.start) ||
        !trg.Address(section, NumberedKey("ENDADRS%u", i), range.end))
      return FALSE;
    ranges.push_back(range);
  }
  return TRUE;
}

BOOL readSfrSaveRanges(const CTrgValues& trg) {
  std::vector<LinearRange> ranges;
  if (!readRanges(trg, "SFRSAV", ranges)) return FALSE;
  std::vector<DATARANGE>& out = GetTargetAreas().sfrSaveRanges;
  out.clear();
  for (const LinearRange& r : ranges) out.emplace_back(CDataAddress(r.start), CDataAddress(r.end));
  return TRUE;
}

void readRomWindow(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  CString type = trg.Text("ROMWIN", "TYPE", "NONE");
  app.m_nRomWinType = type == "FIXED" ? 1 : type == "SELECTOR" ? 2 : 0;
  app.m_RomWinSelectorAddr = CDataAddress(0);
  // The selector's symbol exists only once the device definition is read.
  app.m_strRomWinSelectorName = app.m_nRomWinType == 2 ? trg.Text("ROMWIN", "SFRNAME", "NONE") : CString();
}

BOOL readSfrAreas(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  auto areas = std::make_unique<CSfrAreaInfoCollection>();
  DWORD count = 0;
  if (!trg.Count("SFR", count)) return FALSE;
  for (unsigned i = 1; i <= count; ++i) {
    CSfrInfoNode node;
    node.name = trg.Text("SFR", NumberedKey("NAME%u", i));
    DWORD start = 0, end = 0;
    if (!trg.Address("SFR", NumberedKey("STARTADRS%u", i), start) ||
        !trg.Address("SFR", NumberedKey("ENDADRS%u", i), end))
      return FALSE;
    node.start = CDataAddress(start);
    node.end = CDataAddress(end);
    areas->AddTail(node);
  }
  delete app.m_pSfrAreas;
  app.m_pSfrAreas = areas.release();
  return TRUE;
}

}  // namespace

WORD CNqBaseApp::MapAttributeFromName(CString name) {
  for (const AttributeName& a : kAttributeNames)
    if (name == a.name) return a.bit;
  return 1;
}

BOOL ReadTargetAreaSections(const CTrgValues& trg) {
  return readMapSection(trg, "MMAP", MapKind::Code) && readMapSection(trg, "PMAP", MapKind::Data) &&
         readMapSection(trg, "GMAP", MapKind::General) && readSfrSaveRanges(trg) && (readRomWindow(trg), true) &&
         readSfrAreas(trg) && readRanges(trg, "EEPROM", GetTargetAreas().eepromRanges);
}

void CNqBaseApp::ResolveRomWindowSelector() {
  m_RomWinSelectorAddr = CDataAddress(0);
  if (m_nRomWinType != 2) return;
  // Reserved data symbols, in every unit.
  if (!m_DbgInfo.findFirstSymName(m_strRomWinSelectorName, 0x100002, "*")) return;
  symInfo symbol = m_DbgInfo.getSymNameInfo();
  m_RomWinSelectorAddr = CDataAddress(symbol.segment, symbol.value);
}

namespace {
CTargetAreas g_BuiltInAreas;
CTargetAreas* g_pAreas = &g_BuiltInAreas;
}  // namespace

CTargetAreas& GetTargetAreas() { return *g_pAreas; }
void SetTargetAreas(CTargetAreas* areas) { g_pAreas = areas ? areas : &g_BuiltInAreas; }
