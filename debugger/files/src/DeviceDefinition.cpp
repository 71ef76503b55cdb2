// The device definition step: where the file is found, its reading, and what start-up
// takes from it (device limits, core revision, interrupt table).
#include "files/DeviceDefinition.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "ConstantExpression.h"
#include "DclReader.h"
#include "FileSearch.h"
#include "TrgValues.h"
#include "files/DclInfo.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"

namespace {

constexpr const char* kDolvoKey = "Software\\Vorne\\Dolvo";
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr DWORD kHighestVector = 0x7E;
constexpr DWORD kReservedCodeSymbols = 0x100001;

std::unique_ptr<CDclInfo> g_DclInfo;
std::unique_ptr<CSfrMapCollection> g_SfrMap;

void fillLimits(const CDclInfo& info) {
  DclLimits.codeStart = info.codeStart.GetLinear();
  DclLimits.codeEnd = info.codeEnd.GetLinear();
  DclLimits.dataStart = info.dataStart.GetLinear();
  DclLimits.dataEnd = info.dataEnd.GetLinear();
  DclLimits.generalStart = info.generalStart.GetLinear();
  DclLimits.generalEnd = info.generalEnd.GetLinear();
  DclLimits.lastSegment = info.lastSegment;
  DclLimits.sfrStart = info.sfrArea.start.GetLinear();
  DclLimits.sfrEnd = info.sfrArea.end.GetLinear();
  DclLimits.romWindowStart = info.romWindowArea.start.GetLinear();
  DclLimits.romWindowEnd = info.romWindowArea.end.GetLinear();
}

bool failWith(CNqBaseApp& app, UINT id) {
  app.ShowMessageId(id, kStopStyle, kNoHelp);
  return false;
}

bool inSfrArea(DWORD linear) { return linear >= DclLimits.sfrStart && linear <= DclLimits.sfrEnd; }

// The name of the first reserved or user code symbol at the vector, else the address.
std::string vectorName(CNqBaseApp& app, DWORD vector) {
  if (app.m_DbgInfo.findFirstSymValue(vector, kReservedCodeSymbols)) return app.m_DbgInfo.getSymValueInfo().name.str();
  std::string text = platform::format(vector % 0x10000 <= 0x9FFF ? "%02XH:%04lXH" : "%02XH:%05lXH", vector >> 16,
                                      static_cast<unsigned long>(vector % 0x10000));
  return std::isxdigit(static_cast<unsigned char>(text[0])) && !std::isdigit(static_cast<unsigned char>(text[0]))
             ? "0" + text
             : text;
}

bool fillInterruptTable(CNqBaseApp& app, const CDclInfo& info) {
  if (info.interruptCount > kDclInterruptEntries) return failWith(app, IDS_DCL_TOO_MANY_INTERRUPTS);
  app.m_nInterruptFactors = static_cast<BYTE>(info.interruptCount);
  for (int i = 0; i < info.interruptCount; ++i) {
    const DclInterruptEntry& e = info.interrupts[i];
    INTERRUPTTABLE& t = app.m_InterruptTable[i];
    t = INTERRUPTTABLE{};
    t.vector = e.vector.GetLinear();
    if (t.vector > kHighestVector) return failWith(app, IDS_DCL_VECTOR_TOO_HIGH);
    if (t.vector % 2) return failWith(app, IDS_DCL_VECTOR_ODD);
    t.enableAddress = e.ieFlag.GetLinear();
    if (t.enableAddress != 0 && !inSfrArea(t.enableAddress)) return failWith(app, IDS_DCL_BAD_IE_FLAG);
    t.enableBit = e.ieBit;
    t.enableMask = e.ieMask;
    t.requestAddress = e.irqFlag.GetLinear();
    if (!inSfrArea(t.requestAddress)) return failWith(app, IDS_DCL_BAD_IRQ_FLAG);
    t.requestBit = e.irqBit;
    t.requestMask = e.irqMask;
    std::string name = vectorName(app, t.vector);
    if (name.size() >= sizeof t.name) return failWith(app, IDS_DCL_PARSE_ERROR);
    std::memcpy(t.name, name.c_str(), name.size() + 1);
  }
  return true;
}

}  // namespace

BOOL ApplyDeviceDefinition(CNqBaseApp& app, CDclSource& source) {
  g_DclInfo = std::make_unique<CDclInfo>();
  g_pDclInfo = g_DclInfo.get();
  // The application owns the SFR map from here on.
  delete app.m_pSfrAreaInfo;
  app.m_pSfrAreaInfo = new CSfrMapCollection;
  // A file that cannot be read stops start-up: the defaults describe no chip.
  if (!source.IsOk()) return failWith(app, IDS_DCL_PARSE_ERROR);
  CConstantExpression evaluator(&app.m_DbgInfo);
  CDclReader reader(source, app, *g_DclInfo, evaluator, *app.m_pSfrAreaInfo);
  reader.Read();
  app.ResolveRomWindowSelector();

  const CDclInfo& info = *g_DclInfo;
  fillLimits(info);
  app.m_strCoreRevision = info.revision;
  if (app.m_strCoreRevision.IsEmpty() || app.m_strCoreRevision.str() < "A3") {
    if (app.m_nCoreFamily != 4) return failWith(app, IDS_DCL_UNSUPPORTED_CORE);
    app.m_strCoreRevision = "A2";
  }
  if (!fillInterruptTable(app, info)) return FALSE;
  return reader.IsOk();
}

BOOL CNqBaseApp::LoadDeviceDefinition() {
  std::string name = m_strTargetMcuName.str() + ".DCL";
  std::string tried;
  std::optional<std::string> path = FindInFolders(DeviceDefinitionFolders(m_strProgramFolder.str()), name, tried);
  if (!path) {
    ShowMessage(LoadResourceString(IDS_DCL_NOT_FOUND) + "\n" + name.c_str(), kStopStyle, kNoHelp);
    return FALSE;
  }
  CDclSource source(*path);
  return ApplyDeviceDefinition(*this, source);
}

std::vector<std::string> DeviceDefinitionFolders(const std::string& programFolder) {
  const char* variable = std::getenv("DCL");
  std::string variableFolder = variable && *variable ? std::string(variable) + "/" : std::string();
  return {programFolder, RegistryFolder(kDolvoKey, "DclPath", programFolder), variableFolder,
          ToolBaseFolder(programFolder, "dcl"), programFolder + "../Dcl/"};
}

void SendDeviceDefinitionToSimulator(CNqBaseApp& app) {
  CNqBaseApp::SimEntryPoints& sim = app.m_pfnSim;
  if (sim.SetCoreRevision) sim.SetCoreRevision(app.m_strCoreRevision.GetString());
  if (sim.SetInterruptInfo) sim.SetInterruptInfo(app.m_nInterruptFactors, app.m_InterruptTable);
  if (sim.SetInterruptSetting) sim.SetInterruptSetting(app.m_InterruptSettings);
}
