// The memory sections of the target information file: the three memory maps with the
// attributes each area may take, the SFR save ranges, the ROM window, the SFR areas and
// the EEPROM ranges, read into the target layer's lists and the application's.
#include <type_traits>

#include "TrgSections.h"

#include "target/SfrInfo.h"
#include "target/TargetResources.h"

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

// What differs between the three map sections: the collections they fill.
struct CodeMaps {
  static constexpr const char* kSection = "MMAP";
  using Address = CCodeAddress;
  using Range = CCodeAddressRange;
  using Node = CCodeMemMapNode;
  static CCodeMemMapAtrCollection* attributes() { return g_pCodeMemMapAtr; }
  static CCodeMemMapCollection* map() { return g_pCodeMemMap; }
};
struct DataMaps {
  static constexpr const char* kSection = "PMAP";
  using Address = CDataAddress;
  using Range = DATARANGE;
  using Node = CDataMemMapNode;
  static CDataMemMapAtrCollection* attributes() { return g_pDataMemMapAtr; }
  static CDataMemMapCollection* map() { return g_pDataMemMap; }
};
struct GeneralMaps {
  static constexpr const char* kSection = "GMAP";
  using Address = CGeneralAddress;
  using Range = CGeneralAddressRange;
  using Node = CGeneralMemMapNode;
  static CGeneralMemMapAtrCollection* attributes() { return g_pGeneralMemMapAtr; }
  static CGeneralMemMapCollection* map() { return g_pGeneralMemMap; }
};

// The lists exist while the target resources do; a reading without them fills none.
template <class Maps>
BOOL readMapSection(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  const char* section = Maps::kSection;
  auto* attributes = Maps::attributes();
  auto* map = Maps::map();
  // The in-circuit emulators in debug mode 0 keep the map they have.
  bool setsMap = app.m_nDebugMode != 0 || app.m_nIceType == 4 || app.m_nIceType == 5 || app.m_nIceType == 7 ||
                 app.m_nIceType == 8;
  if (attributes) attributes->RemoveAll();
  DWORD count = 0;
  if (!trg.Count(section, count)) return FALSE;
  for (unsigned i = 1; i <= count; ++i) {
    DWORD start = 0, end = 0;
    if (!trg.Range(section, i, start, end)) return FALSE;
    CString set = trg.Text(section, NumberedKey("ATTRIBUTE%u", i), "NONE");
    WORD selectable = set == "NONE" ? 1 : attributeSet(app, set.str());
    CString fallback = trg.Text(section, NumberedKey("DEFAULT%u", i), "NONE");
    WORD defaultAttribute = fallback == "NONE" ? 1 : app.MapAttributeFromName(fallback);
    typename Maps::Address first(start), last(end);
    if (attributes) attributes->AddRange(typename Maps::Range(first, last), selectable, defaultAttribute);
    if (!setsMap || !map) continue;
    if (i == 1) map->RemoveAll();
    map->AddTail(typename Maps::Node(first, last, CNqBaseApp::NormalizeMapAttribute(defaultAttribute)));
  }
  if (app.m_nIceType == 4 && map) map->WriteToTarget();
  return TRUE;
}

template <class Collection>
BOOL readRanges(const CTrgValues& trg, const char* section, Collection& ranges) {
  using Range = std::remove_cvref_t<decltype(ranges.GetHead())>;
  using Address = decltype(Range::start);
  ranges.RemoveAll();
  DWORD count = 0;
  if (!trg.Count(section, count)) return FALSE;
  for (unsigned i = 1; i <= count; ++i) {
    DWORD start = 0, end = 0;
    if (!trg.Range(section, i, start, end)) return FALSE;
    ranges.AddRange(Range(Address(start), Address(end)));
  }
  return TRUE;
}

BOOL readSfrSaveRanges(const CTrgValues& trg) {
  CNqBaseApp& app = trg.app();
  delete app.m_pSfrSaveRanges;
  app.m_pSfrSaveRanges = new CSfrsavRangeCollection;
  return readRanges(trg, "SFRSAV", *app.m_pSfrSaveRanges);
}

BOOL readEepromRanges(const CTrgValues& trg) {
  if (g_pEepromMap) return readRanges(trg, "EEPROM", *g_pEepromMap);
  CEepromMapCollection unused;
  return readRanges(trg, "EEPROM", unused);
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
    if (!trg.Range("SFR", i, start, end)) return FALSE;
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
  return readMapSection<CodeMaps>(trg) && readMapSection<DataMaps>(trg) && readMapSection<GeneralMaps>(trg) &&
         readSfrSaveRanges(trg) && (readRomWindow(trg), true) && readSfrAreas(trg) && readEepromRanges(trg);
}

void CNqBaseApp::ResolveRomWindowSelector() {
  m_RomWinSelectorAddr = CDataAddress(0);
  if (m_nRomWinType != 2) return;
  // Reserved data symbols, in every unit.
  if (!m_DbgInfo.findFirstSymName(m_strRomWinSelectorName, 0x100002, "*")) return;
  symInfo symbol = m_DbgInfo.getSymNameInfo();
  m_RomWinSelectorAddr = CDataAddress(symbol.segment, symbol.value);
}
