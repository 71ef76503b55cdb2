// A new application object holds every default; this file is the one place of the tests
// that lists them.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "AppFixture.h"

namespace {

struct FieldCase {
  const char* name;
  long long value;
  long long expected;
};

}  // namespace

TEST(AppDefaults, EveryFieldStartsWithItsDefault) {
  AppFixture f;
  CNqBaseApp& a = *f.app;
  const FieldCase cases[] = {
      // Run state and modes.
      {"m_bBusy", a.m_bBusy, 0}, {"m_bRunning", a.m_bRunning, 0}, {"m_bStepping", a.m_bStepping, 0},
      {"m_bMacroRunning", a.m_bMacroRunning, 0}, {"m_bStartupDone", a.m_bStartupDone, 0},
      {"m_bStartupChecking", a.m_bStartupChecking, 0}, {"m_wModeWord", a.m_wModeWord, 0},
      {"m_nFrameResourceId", a.m_nFrameResourceId, 104}, {"m_bConfirmExit", a.m_bConfirmExit, 1},
      {"m_bForcedBreak", a.m_bForcedBreak, 0}, {"m_bForceBreakDone", a.m_bForceBreakDone, 0},
      {"m_bRunLimit", a.m_bRunLimit, 0}, {"m_nRunLimitTicks", a.m_nRunLimitTicks, 0},
      {"m_bReloadAsking", a.m_bReloadAsking, 0}, {"m_bFinding", a.m_bFinding, 0},
      // Target kind and link settings.
      {"m_nIceType", a.m_nIceType, 2}, {"m_nDebugMode", a.m_nDebugMode, 0}, {"m_nComMode", a.m_nComMode, 2},
      {"m_nBaudrate", a.m_nBaudrate, 0}, {"m_nPort", a.m_nPort, 1}, {"m_bHiSpeedSerial", a.m_bHiSpeedSerial, 0},
      {"m_bOpenComDialog", a.m_bOpenComDialog, 1}, {"m_bUpdateMode", a.m_bUpdateMode, 0},
      {"m_bUnmatchedDebugmode", a.m_bUnmatchedDebugmode, 1}, {"m_nPidInTrg", a.m_nPidInTrg, 0},
      {"m_nCoreFamily", a.m_nCoreFamily, 4}, {"m_nTargetClass", a.m_nTargetClass, 0},
      {"m_dwProjectFlags", a.m_dwProjectFlags, 0}, {"m_bNoProject", a.m_bNoProject, 0},
      {"m_bNoTargetDialog", a.m_bNoTargetDialog, 0}, {"m_bProjectCurrent", a.m_bProjectCurrent, 0},
      {"m_bTargetDisconnected", a.m_bTargetDisconnected, 0}, {"m_bUsbConnected", a.m_bUsbConnected, 0},
      // Target features: all off but the map change.
      {"m_bHasTrace", a.m_bHasTrace, 0}, {"m_bHasExecutedMemory", a.m_bHasExecutedMemory, 0},
      {"m_bHasRamDataMatch", a.m_bHasRamDataMatch, 0}, {"m_bHasExtBreak", a.m_bHasExtBreak, 0},
      {"m_bHasPassCountBreak", a.m_bHasPassCountBreak, 0}, {"m_bCanAdjustEepromTime", a.m_bCanAdjustEepromTime, 0},
      {"m_bCanReleaseFuse", a.m_bCanReleaseFuse, 0}, {"m_bHasEepromSettings1", a.m_bHasEepromSettings1, 0},
      {"m_bHasEepromSettings2", a.m_bHasEepromSettings2, 0}, {"m_bHasUserReset", a.m_bHasUserReset, 0},
      {"m_bHasRealtimeRamRead", a.m_bHasRealtimeRamRead, 0}, {"m_bHasMapChange", a.m_bHasMapChange, 1},
      {"m_nTrgMemoryModel", a.m_nTrgMemoryModel, 2}, {"m_nTrgModelRule", a.m_nTrgModelRule, 0},
      {"m_nRomWinType", a.m_nRomWinType, 0}, {"selector value", a.m_RomWinSelectorValue.m_nValue, 0},
      {"selector attribute", a.m_RomWinSelectorValue.m_dwAttribute, 0x20},
      {"m_bHasCoprocessor", a.m_bHasCoprocessor, 0}, {"m_nInterruptFactors", a.m_nInterruptFactors, 0},
      // Chip description.
      {"m_dwChipFlags", a.m_dwChipFlags, 2}, {"m_nSecIdCount", a.m_nSecIdCount, 0},
      {"m_qwChipId", static_cast<long long>(a.m_qwChipId), 0},
      // Download and coverage.
      {"m_wLoadOptions", a.m_wLoadOptions, 0x067F}, {"m_wSaveOptions", a.m_wSaveOptions, 0},
      {"m_dwSimFrequency", a.m_dwSimFrequency, 32768}, {"m_nImageBufferTop", a.m_nImageBufferTop, 0},
      {"m_bProgramDownloaded", a.m_bProgramDownloaded, 0}, {"m_bDebugInfoLoaded", a.m_bDebugInfoLoaded, 0},
      {"m_bCDebugInfo", a.m_bCDebugInfo, 0}, {"m_bAsmDebugInfo", a.m_bAsmDebugInfo, 0},
      {"m_nCoverageStart", a.m_nCoverageStart, 0}, {"m_nCoverageEnd", a.m_nCoverageEnd, 0},
      {"m_nCoverageCount", a.m_nCoverageCount, 0}, {"m_nRealTimeSegment", a.m_nRealTimeSegment, 0},
      {"m_bCommLog", a.m_bCommLog, 0}, {"m_hLcdMapping", a.m_hLcdMapping, -1},
      // User options.
      {"m_bUpdateCodeWindow", a.m_bUpdateCodeWindow, 1}, {"m_bAutoUpdateOnBreak", a.m_bAutoUpdateOnBreak, 0},
      {"m_bCodeChangeWarning", a.m_bCodeChangeWarning, 0}, {"m_bShowEmulationDialog", a.m_bShowEmulationDialog, 0},
      {"m_bLogEmulationTime", a.m_bLogEmulationTime, 0}, {"m_bLogErrors", a.m_bLogErrors, 0},
      {"m_bRecentFileMenu", a.m_bRecentFileMenu, 1}, {"m_nRecentFileCount", a.m_nRecentFileCount, 8},
      {"m_bStepOverCLibrary", a.m_bStepOverCLibrary, 0}, {"m_bActivateRealtimeWatch", a.m_bActivateRealtimeWatch, 0},
      {"m_bRegisterVarWarning", a.m_bRegisterVarWarning, 1}, {"m_bNoSoftwareBreak", a.m_bNoSoftwareBreak, 0},
      {"m_bClearTimerOnRun", a.m_bClearTimerOnRun, 1}, {"m_wResetOptions", a.m_wResetOptions, 6},
      {"m_bDirsFollowProject", a.m_bDirsFollowProject, 0},
      // Kept placements and histories start empty.
      {"saved source placement", a.m_bSavedSourcePlacement, 0}, {"saved log placement", a.m_bSavedLogPlacement, 0},
      {"source placements", a.m_WinPlacements.source.GetCount(), 0}, {"address history", a.m_History[0].GetCount(), 0},
      {"the active watch tab", g_nActiveWatchTab, -1},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.expected);
  }
  const void* const nullPointers[] = {
      a.m_pConnection, a.m_pCodeMem,      a.m_pDataMem,        a.m_pGeneralMem,      a.m_pSettingCmd,
      a.m_pRegisterCmd, a.m_pTraceMemCmd, a.m_pExecCmd,        a.m_pEmuSystemCmd,    a.m_pSfrMem,
      a.m_pCycleCounterCmd, a.m_pFlashCmd, a.m_pEmulationDialog, a.m_pFindingDialog, a.m_pReadonlyRanges,
      a.m_pSfrSaveRanges, a.m_pSfrAreaInfo, a.m_pSfrAreas,     a.m_pdwBlockSizes,    a.m_pCommLogFile,
      a.m_pUsbComm,     g_pAnlyExp,       g_pLoadingDialog,
  };
  for (std::size_t i = 0; i < std::size(nullPointers); ++i) EXPECT_EQ(nullPointers[i], nullptr) << "pointer " << i;
  EXPECT_EQ(g_pDbgInfo, &a.m_DbgInfo);
  EXPECT_EQ(AfxGetApp(), f.app.get());
}

TEST(AppDefaults, TablesOfTheDownloadTheInterruptsAndTheWatchTabs) {
  AppFixture f;
  CNqBaseApp& a = *f.app;
  for (int segment = 0; segment < 256; ++segment) {
    EXPECT_EQ(a.m_anImageOfSegment[segment], -1) << segment;
    EXPECT_EQ(a.m_apImageBuffer[segment], nullptr) << segment;
  }
  INTERRUPTSETTING expected{};
  expected.unused1 = 1;
  for (const INTERRUPTSETTING& setting : a.m_InterruptSettings)
    EXPECT_EQ(std::memcmp(&setting, &expected, sizeof expected), 0);
  for (BYTE b : a.m_abLoadedCode) ASSERT_EQ(b, 0);
  for (BYTE b : a.m_abLoadingCode) ASSERT_EQ(b, 0);
  ASSERT_NE(g_WatchTabRecords, nullptr);
  for (int tab = 0; tab < WATCH_TAB_COUNT; ++tab) {
    const WatchTabRecord& r = g_WatchTabRecords[tab];
    EXPECT_EQ(std::vector<LONG>(r.m_anColumnWidth, r.m_anColumnWidth + 5), (std::vector<LONG>{100, 100, 50, 50, 70}));
    EXPECT_TRUE(r.m_Items.IsEmpty());
    EXPECT_EQ(r.m_bSaved, 0);
  }

  const char* const simEntries[] = {
      "SetCodeMemorySize", "SetDataMemorySize", "SetCallbackFunc", "SetWait", "SetRomWindowSize",
      "SetCodeMemoryDefaultCode", "LoadHexFile", "SimReset", "SimStart", "SimStop", "WriteCodeMemory",
      "ReadDataMemory", "WriteDataMemory", "WriteBitDataMemory", "ReadReg", "WriteReg", "LogStart", "LogStop",
      "ReadCodeMemory", "LogStart2", "SetMappingMIO", "GetMappingMIO", "SetMappingPIO", "GetMappingPIO",
      "SetMappingGIO", "GetMappingGIO", "FillMemoryJ5", "SetBreakPoint", "ClearBreakPoint", "GetBreakStatus",
      "SetBreakCondition", "GetBreakCondition", "SimStart_Break", "SimStart_Restart", "StepIn", "StepOver",
      "CheckBreakGo", "CheckBreakStep", "ReadTraceMemory", "GetTracePointer", "SetTraceCountBP",
      "GetTraceCountBP", "SearchTraceMemory", "ClearTracePointer", "GetCycleCounter", "SetCycleCounter",
      "SetMemoryModel", "ReadIEMemory", "ReadRegAll", "GetIEIncCount", "SetIECntAddress", "SetCoreRevision",
      "SetInterruptInfo", "SetInterruptSetting", "GetInterruptSetting"};
  static_assert(std::size(simEntries) == 55);
  for (int i = 0; i < 55; ++i) EXPECT_STREQ(CNqBaseApp::kSimEntryNames[i], simEntries[i]) << i;
  int unbound = 0;
#define VEXO_COUNT_NULL(name) unbound += a.m_pfnSim.name == nullptr;
  VEXO_SIM_ENTRY_POINTS(VEXO_COUNT_NULL)
#undef VEXO_COUNT_NULL
  EXPECT_EQ(unbound, 55);
}

TEST(AppDefaults, ColoursInSlotOrderWithTheProfilesOwnOrder) {
  AppFixture f;
  struct ColorCase {
    const char* key;
    COLORREF value;
    int storedAt;  // position among the colour keys a fresh profile gets
  };
  const COLORREF wt = kWindowText, wb = kWindow, bt = kButtonText, bf = kButtonFace;
  const ColorCase slots[] = {
      {"ColorSrcChar", wt, 0}, {"ColorSrcBack", wb, 1}, {"ColorSrcCursor", 0x0000FF, 2},
      {"ColorSrcPcChar", 0xFFFFFF, 3}, {"ColorSrcPcBack", 0x646400, 4}, {"ColorSrcAtrChar", 0xFF0000, 5},
      {"ColorSrcAtrBack", 0xDCDCDC, 6}, {"ColorDasmChar", wt, 7}, {"ColorDasmBack", wb, 8},
      {"ColorDasmCursor", 0x0000FF, 9}, {"ColorDasmPcChar", 0xFFFFFF, 10}, {"ColorDasmPcBack", 0x646400, 11},
      {"ColorDasmAtrChar", 0xFF0000, 12}, {"ColorDasmAtrBack", 0xDCDCDC, 13}, {"ColorDasmLabelChar", 0xFF0000, 14},
      {"ColorStatChar", wt, 39}, {"ColorStatBack", wb, 40}, {"ColorRegChar", wt, 41}, {"ColorRegBack", wb, 42},
      {"ColorSfrNameChar", 0xFF0000, 43}, {"ColorSfrBitNameChar", wt, 44}, {"ColorSfrValChar", wt, 45},
      {"ColorSfrNameBack", 0xDCDCDC, 46}, {"ColorSfrValBack", wb, 47}, {"ColorSfrCursor", 0x0000FF, 48},
      {"ColorCodeAdrChar", 0xFF0000, 15}, {"ColorCodeAsciiChar", 0x646400, 16}, {"ColorCodeBack", wb, 17},
      {"ColorCodeEmphasis", 0x0000FF, 18}, {"ColorDataAdrChar", 0xFF0000, 19}, {"ColorDataAdrRevChar", 0x0000FF, 20},
      {"ColorDataAsciiChar", 0x646400, 21}, {"ColorDataBack", wb, 22}, {"ColorDataEmphasis", 0x0000FF, 23},
      {"ColorGeneAdrChar", 0xFF0000, 24}, {"ColorGeneAdrRevChar", 0x0000FF, 25}, {"ColorGeneAsciiChar", 0x646400, 26},
      {"ColorGeneBack", wb, 27}, {"ColorGeneEmphasis", 0x0000FF, 28}, {"ColorTraceChar", wt, 29},
      {"ColorTraceChangeChar", 0x0000FF, 30}, {"ColorTraceSrcChar", 0x646400, 31},
      {"ColorTraceLocChar", 0xFF0000, 34},  // stored after the trace cursor
      {"ColorTraceBack", wb, 32}, {"ColorTraceCursor", 0x0000FF, 33}, {"ColorWatchChar", wt, 35},
      {"ColorWatchBack", wb, 36}, {"ColorLogChar", wt, 37}, {"ColorLogBack", wb, 38}, {"ColorDataCharNA", wt, 49},
      {"ColorDataCharSC", wt, 50}, {"ColorDataCharUC", 0x800080, 51}, {"ColorDataCharSD", wt, 52},
      {"ColorDataCharUD", 0x800080, 53}, {"ColorDataCharSCD", wt, 54}, {"ColorDataCharUCD", 0x800080, 55},
      {"ColorDataCharSCT", wt, 56}, {"ColorDataCharUCT", 0x800080, 57}, {"ColorDataCharCROM", 0x646400, 58},
      {"ColorDataCharMO", 0x646400, 59}, {"ColorDataCharTEST", 0x646400, 60}, {"ColorDataCharSFR", 0x646400, 61},
      {"ColorDataCharROMWIN", 0x646400, 62}, {"ColorInterruptNormalChar", bt, 63},
      {"ColorInterruptAutoChar", bt, 64}, {"ColorInterruptNormalBack", bf, 65}, {"ColorInterruptAutoBack", 0x00FF80, 66},
  };
  static_assert(std::size(slots) == COLOR_SLOT_COUNT);
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
    SCOPED_TRACE(slots[slot].key);
    EXPECT_EQ(f.app->m_Colors[slot], slots[slot].value);
  }
  EXPECT_EQ(f.app->GetColorTraceLocChar(), 0xFF0000u);
  EXPECT_EQ(f.app->GetColorInterruptAutoBack(), 0x00FF80u);

  f.app->WriteColorSettings();
  std::vector<std::string> stored;
  std::istringstream text(f.read(kVexoIniName));
  for (std::string line; std::getline(text, line);)
    if (line.find('=') != std::string::npos) stored.push_back(line.substr(0, line.find('=')));
  ASSERT_EQ(stored.size(), std::size(slots));
  for (const ColorCase& c : slots) EXPECT_EQ(stored[c.storedAt], c.key);
}

TEST(AppDefaults, FontsFollowTheLanguageOfTheLocale) {
  struct FontCase {
    LONG height, width;
    const char* face;
  };
  const char* gothic = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
  const FontCase courier{-13, 0, "Courier New"}, wideWatch{14, 7, "Courier New"}, japanese{-13, 0, gothic};
  struct LocaleCase {
    const char* lang;
    FontCase slots[FONT_SLOT_COUNT];
  } cases[] = {
      {"en_US.UTF-8",
       {courier, courier, courier, courier, courier, courier, wideWatch, courier, courier, courier, courier}},
      {"ja_JP.UTF-8",
       {japanese, courier, courier, courier, courier, courier, japanese, japanese, courier, courier, courier}},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.lang);
    AppFixture f(c.lang);
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
      SCOPED_TRACE(slot);
      const LOGFONT& font = f.app->m_Fonts[slot];
      EXPECT_EQ(font.lfHeight, c.slots[slot].height);
      EXPECT_EQ(font.lfWidth, c.slots[slot].width);
      EXPECT_STREQ(font.lfFaceName, c.slots[slot].face);
      EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
      EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH);
      EXPECT_EQ(font.lfWeight, 0);
      EXPECT_EQ(std::memcmp(&f.app->m_DefaultFonts[slot], &font, sizeof font), 0);
    }
    LOGFONT changed = f.app->GetFontWatch();
    changed.lfHeight = 20;
    f.app->SetFontWatch(changed);
    EXPECT_EQ(f.app->GetFontWatch().lfHeight, 20);
    EXPECT_EQ(f.app->GetDefaultFontWatch().lfHeight, c.slots[6].height);  // the defaults never change
  }
}
