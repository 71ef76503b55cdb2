#include "TargetStartup.h"

#include <cstdio>
#include <string>

#include "files/TargetSettingsDialog.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "target/CodeMemoryAccess.h"
#include "target/CycleCounterCommand.h"
#include "target/DataMemoryAccess.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/FlashCommand.h"
#include "target/GeneralMemoryAccess.h"
#include "target/RegisterCommand.h"
#include "target/SfrMemoryAccess.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"
#include "target/TraceMemoryCommand.h"

void SendDeviceDefinitionToSimulator(CNqBaseApp& app);

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

// The dialogs of the target settings and the chip are not built yet: start-up takes
// what the profile holds and says so.
void noDialog(const char* which) {
  std::fprintf(stderr, "Vexo: the %s dialog is not available; the settings of vexo.ini are used.\n", which);
}

// The end of the last range of the map whose attribute the test accepts, 0 for none.
template <class Map>
DWORD lastEnd(const Map* map, bool (*accept)(DWORD)) {
  DWORD end = 0;
  for (POSITION pos = map ? map->GetHeadPosition() : nullptr; pos;) {
    const auto& range = map->GetNext(pos);
    if (accept(range.attribute)) end = range.end.GetLinear();
  }
  return end;
}

bool codeUsable(DWORD a) { return a != MAP_NA && a != MAP_CROM && a != MAP_TEST; }
bool dataUsable(DWORD a) { return a != MAP_NA; }

void setAddressLimits(CNqBaseApp& app) {
  g_dwCodeMapEnd = lastEnd(g_pCodeMemMap, codeUsable);
  g_dwDataMapEnd = lastEnd(g_pDataMemMap, dataUsable);
  // A chip without segments has a physical-segment map of one N/A range: the code map's
  // end is then the code end, not 0 (which would refuse every address).
  const DWORD generalEnd = lastEnd(g_pGeneralMemMap, codeUsable);
  g_dwCodeEnd = generalEnd != 0 ? std::min<DWORD>(generalEnd, 0xFFFFF) : g_dwCodeMapEnd;
  g_dwGeneralMapEnd = g_dwCodeEnd;
  if (app.m_nDebugMode != 0) app.m_pGeneralMem = new CGeneralMemoryAccess(static_cast<BYTE>(g_dwCodeEnd >> 16), 1);
}

void createTargetObjects(CNqBaseApp& app) {
  app.m_pCodeMem = new CCodeMemoryAccess(app.m_nDebugMode);
  app.m_pDataMem = new CDataMemoryAccess();
  app.m_pExecCmd = new CExecutionCommand();
  app.m_pRegisterCmd = new CRegisterCommand();
  app.m_pSettingCmd = new CTargetSettingCommand();
  app.m_pSfrMem = new CSfrMemoryAccess();
  app.m_pCycleCounterCmd = new CCycleCounterCommand();
  app.m_pFlashCmd = new CFlashCommand();
}

void handImageTables(CNqBaseApp& app) {
  app.m_pCodeMem->SetImageTable(app.m_apImageBuffer);
  app.m_pCodeMem->SetImageIndexTable(app.m_anImageOfSegment);
  app.m_pCodeMem->SetImageCounter(&app.m_nImageBufferTop);
  if (!app.m_pGeneralMem) return;
  app.m_pGeneralMem->SetImageTable(app.m_apImageBuffer);
  app.m_pGeneralMem->SetImageIndexTable(app.m_anImageOfSegment);
  app.m_pGeneralMem->SetImageCounter(&app.m_nImageBufferTop);
}

// The simulator's share of the device: the ROM window, the memory model and the coverage
// range; FALSE (message 7175) when the target information's memory-model rule is broken.
BOOL setUpSimulator(CNqBaseApp& app) {
  CNqBaseApp::SimEntryPoints& sim = app.m_pfnSim;
  sim.SetRomWindowSize(0, DclLimits.romWindowEnd);
  sim.SetMemoryModel(g_dwCodeEnd > 0xFFFF ? 1 : 0);
  app.m_nCoverageStart = DclLimits.codeStart;
  app.m_nCoverageEnd = g_dwCodeEnd;
  app.UpdateCoverageCount(FALSE);
  if (app.m_nTrgModelRule == 0) return TRUE;
  if (app.m_nTrgModelRule == 1 && app.m_nTrgMemoryModel != 2) {
    sim.SetMemoryModel(app.m_nTrgMemoryModel);
    return TRUE;
  }
  app.ShowMessageId(IDS_TRG_INVALID_FORMAT, kErrorStyle, kNoHelp);
  return FALSE;
}

}  // namespace

BOOL ConnectTarget(CNqBaseApp& app) {
  app.m_strTargetMcuName = ReadSetting(app, TextSetting::TargetMCUName);
  app.m_nPidInTrg = static_cast<int>(ReadSetting(app, IntSetting::PidInTrg));
  if (app.m_bOpenComDialog && !app.m_bNoTargetDialog) noDialog("target settings");
  app.m_pConnection =
      new CTargetResources(app.m_nIceType, app.m_nComMode, app.m_nBaudrate, app.m_nPort, app.m_nDebugMode);
  if (!app.m_pConnection->IsOk()) {
    noDialog("target settings");
    std::fprintf(stderr, "Vexo: the target (kind %d) cannot be reached.\n", app.m_nIceType);
    return FALSE;
  }
  app.m_strFirmwareVersion = g_astrIceInfo[3];
  app.m_bStartupChecking = 1;
  // A failing check has shown its reason; the chip dialog that would follow is not built.
  return app.CheckTargetInformation();
}

BOOL BindSimulatorAtStart(CNqBaseApp& app) {
  // The engine reads the description once, when the library is loaded: the target
  // information's simulator section (plug-ins, peripherals) and the device definition's SWI
  // vector area must be in it by then.
  app.m_bSimDescPass = 1;
  const BOOL simulatorSection = app.ReadTargetInfoFile();
  app.m_bSimDescPass = 0;
  if (!simulatorSection || !app.LoadDeviceDefinition() || !app.WriteSimulatorDescription()) return FALSE;
  if (app.BindSimulator()) return TRUE;
  // An entry point that is missing has been reported; a library that cannot be loaded
  // has not.
  const std::string& why = app.m_SimulatorLibrary.error();
  if (!why.empty()) {
    std::string text = app.LoadResourceString(IDS_SIM_FILE_NOT_FOUND).str();
    if (std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, "Sivro.dll");
    app.ShowMessage((text + "\r\n" + why).c_str(), kErrorStyle, kNoHelp);
  }
  return FALSE;
}

BOOL SetUpTarget(CNqBaseApp& app) {
  WriteSetting(app, TextSetting::TargetMCUName, app.m_strTargetMcuName);
  app.m_strIceName = g_astrIceInfo[0];
  WriteSetting(app, TextSetting::IceName, app.m_strIceName);
  app.m_nTargetClass = app.m_nIceType == 4 ? 3 : 2;
  app.m_strHardwareVersion = g_astrIceInfo[2];
  app.ReadColorSettings();
  if (app.m_wModeWord) return TRUE;
  createTargetObjects(app);
  app.m_bStartupChecking = 0;
  if (!app.CheckTargetInformation()) return FALSE;
  // The simulator's binding read the device definition; the check above read the target
  // information again, whose ROM-window selector names one of the definition's symbols.
  if (app.m_nIceType == 4) {
    app.ResolveRomWindowSelector();
    SendDeviceDefinitionToSimulator(app);
  } else if (!app.LoadDeviceDefinition()) {
    return FALSE;
  }
  if (app.m_nDebugMode == 0) {
    app.m_pGeneralMem = new CGeneralMemoryAccess(1, app.m_nDebugMode);
    if (app.m_nIceType != 4) {
      g_pCodeMemMap->ReadFromTarget();
      g_pDataMemMap->ReadFromTarget();
      g_pGeneralMemMap->ReadFromTarget();
    }
  }
  app.m_pCodeMem->SetFlashCode(app.m_dwChipFlags & 1);
  if (app.m_pGeneralMem) app.m_pGeneralMem->SetFlashMode(app.m_dwChipFlags & 1);
  app.m_pExecCmd->CheckBreakAfterGo(FALSE);
  setAddressLimits(app);
  if (app.m_nIceType == 4 && !setUpSimulator(app)) return FALSE;
  handImageTables(app);
  if (app.m_bHasExecutedMemory) app.m_pEmuSystemCmd = new CExecutedMemoryAccess(g_dwCodeEnd);
  app.m_pExecCmd->CheckBreakAfterGo(FALSE);
  return TRUE;
}

void ReleaseTarget(CNqBaseApp& app) {
  delete app.m_pEmuSystemCmd;
  app.m_pEmuSystemCmd = nullptr;
  delete app.m_pCodeMem;
  app.m_pCodeMem = nullptr;
  delete app.m_pDataMem;
  app.m_pDataMem = nullptr;
  delete app.m_pGeneralMem;
  app.m_pGeneralMem = nullptr;
  delete app.m_pSettingCmd;
  app.m_pSettingCmd = nullptr;
  delete app.m_pRegisterCmd;
  app.m_pRegisterCmd = nullptr;
  delete app.m_pTraceMemCmd;
  app.m_pTraceMemCmd = nullptr;
  delete app.m_pExecCmd;
  app.m_pExecCmd = nullptr;
  delete app.m_pSfrMem;
  app.m_pSfrMem = nullptr;
  delete app.m_pCycleCounterCmd;
  app.m_pCycleCounterCmd = nullptr;
  delete app.m_pFlashCmd;
  app.m_pFlashCmd = nullptr;
  delete app.m_pConnection;
  app.m_pConnection = nullptr;
  if (app.m_SimulatorLibrary.isLoaded()) {
    app.m_pfnSim = CNqBaseApp::SimEntryPoints();
    app.m_SimulatorLibrary.unload();
  }
}
