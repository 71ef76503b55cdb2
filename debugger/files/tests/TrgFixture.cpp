#include "TrgFixture.h"

#include <fstream>

#include "platform/RegistryStore.h"
#include "platform/Text.h"
#include "target/SfrInfo.h"

namespace fs = std::filesystem;
using platform::format;

void TrgFixture::place(const std::string& fixture, const std::string& as, const std::string& folder) const {
  fs::path to = dir / folder;
  fs::create_directories(to);
  fs::copy_file(std::string(J5_SOURCE_DIR) + "/tests/chips/trg/" + fixture, to / as,
                fs::copy_options::overwrite_existing);
}

void TrgFixture::write(const std::string& name, const std::string& text) const {
  fs::create_directories((dir / name).parent_path());
  std::ofstream(dir / name, std::ios::binary) << text;
}

void TrgFixture::useBinFolder() {
  fs::create_directories(dir / "bin");
  app->m_strProgramFolder = (dir / "bin").string() + "/";
}

void TrgFixture::setTrgPath(const std::string& value) const {
  platform::RegistryStore::currentUser().writeValue("Software\\Vorne\\Vexo", "TrgPath", value);
}

BOOL TrgFixture::read(const char* chip, int kind, int debugMode, bool simDescPass) {
  app->m_strTargetMcuName = chip;
  app->m_nIceType = kind;
  app->m_nDebugMode = debugMode;
  app->m_bSimDescPass = simDescPass;
  return app->ReadTargetInfoFile();
}

std::string TrgFixture::messages() const {
  std::string all;
  for (const CScriptedUiService::Box& box : ui.Boxes()) all += (all.empty() ? "" : " | ") + box.text;
  return all;
}

namespace {

std::string linear(const CAddressValue& a) { return format("%02X:%04X", a.m_nSegment, static_cast<unsigned>(a.m_dwOffset)); }

std::string list(const CStringList& names) {
  std::string out;
  for (POSITION pos = names.GetHeadPosition(); pos;) out += format("[%s]", names.GetNext(pos).GetString());
  return out;
}

// " first-last" per range, as linear addresses.
template <class List>
std::string ranges(const List& list) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const auto& r = list.GetNext(pos);
    out += format(" %06X-%06X", static_cast<unsigned>(r.start.GetLinear()), static_cast<unsigned>(r.end.GetLinear()));
  }
  return out;
}

template <class Attributes, class Map>
std::string maps(const Attributes& attributes, const Map& map, const char* kind, int sent) {
  std::string out = format("%s attributes", kind);
  for (POSITION pos = attributes.GetHeadPosition(); pos;) {
    const auto& m = attributes.GetNext(pos);
    out += format(" %06X-%06X:%04X/%04X", static_cast<unsigned>(m.start.GetLinear()),
                  static_cast<unsigned>(m.end.GetLinear()), m.m_wSelectable, m.m_wDefault);
  }
  out += format("\n%s map", kind);
  for (POSITION pos = map.GetHeadPosition(); pos;) {
    const auto& m = map.GetNext(pos);
    out += format(" %06X-%06X:%04X", static_cast<unsigned>(m.start.GetLinear()), static_cast<unsigned>(m.end.GetLinear()),
                  static_cast<unsigned>(m.attribute));
  }
  return out + format(" sent %d\n", sent);
}

}  // namespace

std::string DumpTargetInfo(const CNqBaseApp& a) {
  std::string out = format(
      "flags trace %d iebit %d ramdm %d extbrk %d eepromwr %d fuse %d eepromexe %d eepromaccess %d urst %d "
      "rtramread %d mapchange %d pascntbrk %d\n",
      a.m_bHasTrace, a.m_bHasExecutedMemory, a.m_bHasRamDataMatch, a.m_bHasExtBreak, a.m_bCanAdjustEepromTime,
      a.m_bCanReleaseFuse, a.m_bHasEepromSettings1, a.m_bHasEepromSettings2, a.m_bHasUserReset,
      a.m_bHasRealtimeRamRead, a.m_bHasMapChange, a.m_bHasPassCountBreak);
  out += format("qov idreg %s breakpoints %d fpga %s\n", a.m_strIdRegister.GetString(), a.m_nHwBreakLimit,
                fs::path(a.m_strFpgaFile.str()).filename().c_str());
  out += format("model %d rule %d core %d\n", a.m_nTrgMemoryModel, a.m_nTrgModelRule, a.m_nCoreFamily);
  out += maps(*g_pCodeMemMapAtr, *g_pCodeMemMap, "code", ScopedTargetLists::sent[0]);
  out += maps(*g_pDataMemMapAtr, *g_pDataMemMap, "data", ScopedTargetLists::sent[1]);
  out += maps(*g_pGeneralMemMapAtr, *g_pGeneralMemMap, "general", ScopedTargetLists::sent[2]);
  out += "sfrsav";
  if (a.m_pSfrSaveRanges)
    for (POSITION pos = a.m_pSfrSaveRanges->GetHeadPosition(); pos;) {
      const CSfrsavRangeNode& r = a.m_pSfrSaveRanges->GetNext(pos);
      out += format(" %s-%s", linear(r.start).c_str(), linear(r.end).c_str());
    }
  out += format("\nromwin %d %s %s\nsfr", a.m_nRomWinType, a.m_strRomWinSelectorName.GetString(),
                linear(a.m_RomWinSelectorAddr).c_str());
  if (a.m_pSfrAreas)
    for (POSITION pos = a.m_pSfrAreas->GetHeadPosition(); pos;) {
      const CSfrInfoNode& n = a.m_pSfrAreas->GetNext(pos);
      out += format(" %s=%s-%s", n.name.GetString(), linear(n.start).c_str(), linear(n.end).c_str());
    }
  out += "\neeprom" + ranges(*g_pEepromMap);
  out += format("\nstep-in skip %s continue %s\n", list(a.m_StepInSkipSegs).c_str(), list(a.m_StepInContSegs).c_str());
  return out;
}
