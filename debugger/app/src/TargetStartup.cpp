#include "TargetStartup.h"

#include <cstdio>
#include <string>

#include "StartupChipChecks.h"
#include "UsbComm.h"
#include "files/TargetSettingsDialog.h"
#include "files/TargetSetup.h"
#include "frame/MainFrame.h"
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
#include "target/MemoryMaps.h"
#include "target/RegisterCommand.h"
#include "target/SfrMemoryAccess.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"
#include "target/TraceMemoryCommand.h"

void SendDeviceDefinitionToSimulator(CNqBaseApp& app);

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kSetupFrame = 107;

// Without a display the target settings cannot be asked for: start-up takes what the
// profile holds and says so.
void noDialog(const char* which) {
  std::fprintf(stderr, "Vexo: the %s dialog cannot be shown; the settings of vexo.ini are used.\n", which);
}

void setAddressLimits(CNqBaseApp& app) {
  UpdateMapEnds();
  // Other debug modes have no physical-segment object yet: it is made now with the
  // segments the map gives.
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

bool onChipKind(int kind) { return kind == 5 || kind == 7 || kind == 8; }

// The physical-segment object of debug mode 0; the in-circuit emulators report their
// three maps, the other kinds have them from the target information.
void makeGeneralMemory(CNqBaseApp& app) {
  app.m_pGeneralMem = new CGeneralMemoryAccess(1, app.m_nDebugMode);
  if (app.m_nIceType != 2 && app.m_nIceType != 3) return;
  g_pCodeMemMap->ReadFromTarget();
  g_pDataMemMap->ReadFromTarget();
  g_pGeneralMemMap->ReadFromTarget();
}

// What the target reports of its settings once the maps are known, and a last look at
// its run state (an on-chip debug emulator of kind 5 was stopped by the connection).
void readTargetSettings(CNqBaseApp& app) {
  const int kind = app.m_nIceType;
  const bool inCircuit = kind == 2 || kind == 3;
  const bool debugMode0 = app.m_nDebugMode == 0;
  if (debugMode0 && (inCircuit || kind == 8)) CTargetSettingCommand().GetSyncOutTriggerCount();
  if (debugMode0 && inCircuit) {
    CTargetSettingCommand model;
    const BYTE large = model.ReadMemoryModel();
    app.m_bLargeModel = model.IsOk() ? large : 1;
  }
  if (!app.m_bRunning && debugMode0 && (inCircuit || kind == 8))
    app.m_nUserReset = CTargetSettingCommand().GetUserReset();
  if (kind == 7 || kind == 8) {
    app.m_bHasRealtimeRamRead = 1;
    app.SetRealTimeRamSegment(0);
  }
  if (kind != 5) app.m_pExecCmd->CheckBreakAfterGo(FALSE);
}

// The target settings dialog where the profile or the project asks for it; FALSE when it
// was cancelled. Without a display the profile's settings stand.
bool runSettingsDialog(CNqBaseApp& app) {
  if (!TargetSettingsDialogAvailable()) {
    noDialog("target settings");
    return true;
  }
  return app.RunTargetSettingsDialog();
}

// The connection settings: the profile's, a project's connection record, or the dialog.
bool chooseConnection(CNqBaseApp& app) {
  const CString lastProject = ReadSetting(app, TextSetting::ProjectFile);
  const bool reload = (app.m_dwProjectFlags & 0x08) != 0;
  if (app.m_bOpenComDialog && !app.m_bNoTargetDialog) {
    if (!app.m_bRunning && reload && !lastProject.IsEmpty()) app.ReadProjectCommSettings(lastProject);
    return runSettingsDialog(app);
  }
  const bool projectArgument = !app.m_strProjectFile.IsEmpty() && !(app.m_bRunning && app.m_bNoProject);
  if (projectArgument) return app.ReadProjectCommSettings(app.m_strProjectFile) == 1 || runSettingsDialog(app);
  if ((app.m_bRunning || reload) && !lastProject.IsEmpty())
    return app.ReadProjectCommSettings(lastProject) != 0 || runSettingsDialog(app);
  return true;
}

// An on-chip debug emulator's program is stopped by the connection, which the user must
// agree to.
bool refuseEarly(CNqBaseApp& app) {
  if (!SetupFrameSuitsTarget(app)) return false;
  if (app.m_nIceType == 5 && !app.m_bUpdateMode &&
      app.DoMessageBox(app.LoadResourceString(IDS_FORCED_BREAK_QUESTION), MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) !=
          IDOK)
    return false;
  return true;
}

// The connection, made again with the settings of the dialog until it stands.
bool connect(CNqBaseApp& app) {
  for (;;) {
    app.m_pConnection =
        new CTargetResources(app.m_nIceType, app.m_nComMode, app.m_nBaudrate, app.m_nPort, app.m_nDebugMode);
    if (app.m_pConnection->IsOk()) return true;
    if (!TargetSettingsDialogAvailable() || !app.RunTargetSettingsDialog()) {
      std::fprintf(stderr, "Vexo: the target (kind %d) cannot be reached.\n", app.m_nIceType);
      return false;
    }
    delete app.m_pConnection;
    app.m_pConnection = nullptr;
  }
}

// In debug mode 1 the emulator's FPGA data, named by the target information, goes in
// while the target is stopped (the poll just before tells); what goes wrong is the
// loader's to say, and start-up goes on.
void uploadFpgaData(CNqBaseApp& app, CMainFrame& frame) {
  const bool running = app.m_pExecCmd->TestStatusBit100();
  if (!running && app.m_nDebugMode == 1 && !app.m_strFpgaFile.IsEmpty()) frame.UploadFpgaDataFile(app.m_strFpgaFile);
}

void copyEmulatorInformation(CNqBaseApp& app) {
  app.m_strFirmwareVersion = g_astrIceInfo[3];
  if (onChipKind(app.m_nIceType)) {
    app.m_qwChipId = g_qwTargetId;
    app.m_dwChipFlags = static_cast<DWORD>(g_qwTargetId >> 16) & 0xF;
    app.m_strDebugId = g_astrIceInfo[7];
  } else if (app.m_nDebugMode == 1) {
    app.m_strQovCore = g_astrIceInfo[4];
    app.m_strQovInfo = g_astrIceInfo[5];
    app.m_strQovVersion = g_astrIceInfo[6];
    app.m_strDebugId = g_astrIceInfo[7];
  }
}

}  // namespace

BOOL SetupFrameSuitsTarget(CNqBaseApp& app) {
  if (app.m_nFrameResourceId != kSetupFrame || app.m_nIceType == 2 || app.m_nIceType == 3) return TRUE;
  app.ShowMessageId(IDS_SETUP_NEEDS_PVICE, kErrorStyle, kNoHelp);
  return FALSE;
}

BOOL ConnectTarget(CNqBaseApp& app, BOOL& dialogAsked) {
  app.m_strTargetMcuName = ReadSetting(app, TextSetting::TargetMCUName);
  app.m_nPidInTrg = static_cast<int>(ReadSetting(app, IntSetting::PidInTrg));
  dialogAsked = app.m_bOpenComDialog;
  app.m_bRunning = ReadSetting(app, IntSetting::ExitOnEmulation) == 1;
  if (!chooseConnection(app)) return FALSE;
  if (!refuseEarly(app)) return FALSE;
  if (!connect(app)) return FALSE;
  copyEmulatorInformation(app);
  app.m_bStartupChecking = 1;
  // A failing check has shown its reason; the chip may be chosen again.
  return CheckTargetInformationChoosingChip(app);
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

BOOL SetUpTarget(CNqBaseApp& app, CMainFrame& frame, BOOL dialogAsked) {
  if (!CheckInCircuitChip(app, dialogAsked)) return FALSE;
  if (app.m_nFrameResourceId != kSetupFrame) WriteSetting(app, TextSetting::TargetMCUName, app.m_strTargetMcuName);
  TakeEmulatorIdentity(app);
  if (!CheckEmulatorName(app)) return FALSE;
  app.ReadColorSettings();
  if (app.m_wModeWord) return TRUE;
  createTargetObjects(app);
  app.m_bStartupChecking = 0;
  if (!CheckTargetInformationChoosingChip(app)) return FALSE;
  if (onChipKind(app.m_nIceType) && !IdentifyOnChipTarget(app)) return FALSE;
  // The simulator's binding read the device definition; the check above read the target
  // information again, whose ROM-window selector names one of the definition's symbols.
  if (app.m_nIceType == 4) {
    app.ResolveRomWindowSelector();
    SendDeviceDefinitionToSimulator(app);
  } else if (!app.LoadDeviceDefinition()) {
    return FALSE;
  }
  if (!CheckRomInformation(app)) return FALSE;
  if (onChipKind(app.m_nIceType) && !SetUpFlashGeometry(app)) return FALSE;
  if (app.m_nDebugMode == 0) makeGeneralMemory(app);
  app.m_pCodeMem->SetFlashCode(app.m_dwChipFlags & 1);
  if (app.m_pGeneralMem) app.m_pGeneralMem->SetFlashMode(app.m_dwChipFlags & 1);
  if (app.m_nIceType != 5) app.m_pExecCmd->CheckBreakAfterGo(FALSE);
  uploadFpgaData(app, frame);
  if (app.m_nDebugMode != 0 || onChipKind(app.m_nIceType)) SendDataSegmentInformation();
  setAddressLimits(app);
  if (app.m_nIceType == 4 && !setUpSimulator(app)) return FALSE;
  handImageTables(app);
  if (app.m_bHasExecutedMemory) app.m_pEmuSystemCmd = new CExecutedMemoryAccess(g_dwCodeEnd);
  readTargetSettings(app);
  return TRUE;
}

BOOL StartUpdateMode(CNqBaseApp& app) {
  app.m_strHardwareVersion = g_astrIceInfo[2];
  app.m_strFirmwareVersion = g_astrIceInfo[3];
  if (app.m_strFirmwareVersion.IsEmpty()) {
    const std::string vendor = app.m_pUsbComm ? app.m_pUsbComm->getVendor() : "";
    if (vendor != "TEZ SEMICONDUCTOR CO.,LTD." && vendor != "Vorne Semiconductor Co.,Ltd.") {
      app.DoMessageBox(app.LoadResourceString(IDS_UPDATE_USB_DRIVER), MB_ICONQUESTION, kNoHelp);
      return FALSE;
    }
    app.m_strFirmwareVersion = "2.00";
  }
  TakeEmulatorIdentity(app);
  const std::string name = app.m_strIceName.str();
  const bool otherKind = (name == "Vamro" && (app.m_nIceType == 7 || app.m_nIceType == 8)) ||
                         ((name == "Pv.J5ICE" || name == "Pv.W27ICE") && app.m_nIceType == 5);
  if (otherKind) {
    app.ShowMessageId(IDS_ILLEGAL_EMULATOR_TYPE, kErrorStyle, kNoHelp);
    return FALSE;
  }
  createTargetObjects(app);
  if (app.m_nDebugMode == 0) makeGeneralMemory(app);
  app.m_bStartupChecking = 0;
  app.CheckTargetInformation();  // the maintenance frame needs none of what it reads
  CTargetSettingCommand().SetDsrInfo(1, 0xF000);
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
