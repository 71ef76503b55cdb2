// CMainFrame, the debugger's main window: its tool bar and two-pane status bar, the menu
// and accelerators of the frame id start-up chose, and every command of its menus that
// is not a view's own, each with its enable rule. The rules read the application's run
// state, so the frame object answers updates without a window (the tests run it so).
//
// Commands whose behaviour comes with later work have handlers that do nothing; their
// rules are in place, and a command whose rule belongs to that work too has no update
// handler and is disabled.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/afx/CArray.h"
#include "platform/ui/Frame.h"
#include "project/ProjectProgram.h"
#include "shell/FileOpenRouter.h"
#include "shell/VexoProfile.h"
#include "target/BreakCollections.h"
#include "target/TargetAddress.h"

class CSrcModuleSelectDialog;
class CMacroScriptDialog;
class COutDialog;
class CSelfTestDialog;
class CLogView;
class CMainFrame;
struct MacroInfo;
struct MacroParam;
using MacroParams = CArray<MacroParam>;

// How the last macro run ended.
enum class MacroRunEnd : int {
  NotStarted,     // refused, no log window, or the script did not load
  Completed,      // the script's end or EXIT
  CommandFailed,  // the script's end or EXIT, after a command that reported an error
  Aborted,        // an expression that did not evaluate, the nesting bound, or a stop
};

// A macro command's body: it reads the line's parameters and writes to the log.
using MacroBody = std::function<void(CMainFrame&, MacroInfo&)>;

// The status-bar pane of the run state; posting it as a message wakes the idle update.
constexpr UINT StatusPaneId = 33005;
// The frame's polling timer: 100 ms while the target executes, 30 ms while it steps.
constexpr UINT_PTR PollTimerId = 0x8022;
constexpr UINT PollRunningMs = 100;
constexpr UINT PollSteppingMs = 30;
// The newer in-circuit emulators' sampling timers while the target runs.
constexpr UINT_PTR RealtimeSampleTimerId = 0x815a;
constexpr UINT RealtimeSampleMs = 100;
constexpr UINT_PTR LcdUpdateTimerId = 0x815c;
constexpr UINT LcdUpdateMs = 6;
// The views' own timers (0x8022) while the target runs: the watch window's, the real-time
// RAM monitors' at the start of a run, and theirs as every frame tick sets them again.
constexpr UINT WatchPollMs = 10;
constexpr UINT RealtimeRamStartMs = 10;
constexpr UINT RealtimeRamRearmMs = 50;
// The watch window's real-time tab.
constexpr int kRealtimeWatchTab = 4;
// Software breakpoints are patched into flash blocks of segments 0 to 15, one block of at
// most a segment each.
constexpr int kPatchSegments = 16;
constexpr DWORD kBlockImageCells = 0x10000;
// Messages of the frame's map.
constexpr UINT WM_APP_2 = WM_APP + 2;
constexpr UINT WM_APP_3 = WM_APP + 3;
constexpr UINT WM_SRC_SELECT_CLOSED = WM_APP + 12;

class CMainFrame : public CMDIFrameWnd,
                   public CFileOpenRouter,
                   public project::CProjectProgramLoader {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  int OnCreate() override;
  void OnDestroy() override;
  void OnClose() override;

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  BOOL m_bOneRunBreakAdded = 0;
  CSrcModuleSelectDialog* m_pSrcSelectDialog = nullptr;
  BOOL m_bSrcSelectOpen = 0;
  // Opens "Switch display files" for a document (none from the File menu); set by the
  // program, which links the source windows.
  static inline void (*s_openSourceSelect)(CDocument*) = nullptr;
  // Tool > Script command's window while it exists; the flag is set while it is open.
  CMacroScriptDialog* m_pScriptDialog = nullptr;
  BOOL m_bScriptDialogOpen = 0;
  // "Data writing..." while a macro's port output repeats.
  COutDialog* m_pOutDialog = nullptr;
  // "Self test" while a macro's self test runs.
  CSelfTestDialog* m_pSelfTestDialog = nullptr;
  // VAMRO_T_EN opens the on-chip emulator's tests to a script, VAMRO_T_DS closes them.
  BOOL m_bVamroTestEnabled = 0;

  // --- File.
  void OnFileOpenProject();
  void OnFileSaveProject();
  void OnFileSaveProjectAs();
  void OnFileLoadProgram();
  // The File menu's recent-file entries brought up to date at once, as its opening does:
  // a menu that grows while it opens is drawn at its old size, the entries and Exit cut off.
  void UpdateFileMenu();
  void OnFileSaveProgram();
  void OnFileCompareProgram();
  void OnFileLoadRamData();
  void OnFileSaveRamData();
  void OnFileLoadIcd();
  void OnFileLoadTcd();
  void OnFileSelectSourceFile();
  void OnUpdateFileSelectSourceFile(CCmdUI* pCmdUI);
  // --- Run.
  void OnRunReset();
  void OnRunChangePc();
  void OnRunExecute();
  void OnRunResetAndRun();
  void OnRunForceBreak();
  void OnUpdateRunForceBreak(CCmdUI* pCmdUI);
  void OnRunStepOver();
  void OnRunStepIn();
  void OnRunStepOut();
  void OnUpdateRunStepOut(CCmdUI* pCmdUI);
  void OnRunExecuteDebugMode();
  void OnRunResetAndRunDebugMode();
  void OnRunDeviceReset();
  // Before one instruction step over: when the instruction at the program counter is a
  // call, the enabled breakpoints are set for the step as a run sets them (the one at the
  // program counter left out), so that the call stops at one it meets. Every end of the
  // step disarms them.
  void ArmStepBreakpoints();
  void DisarmStepBreakpoints();
  // Whether an enabled breakpoint that takes part in runs lies at the program counter: a
  // step of several that stops there ends the count.
  BOOL IsAtBreakpoint();
  void OnUpdateRunDeviceReset(CCmdUI* pCmdUI);
  void OnRunListBreakpoints();
  void OnRunClearAllBreakpoints();
  void OnRunValidateBreakpoints();
  void OnUpdateRunValidateBreakpoints(CCmdUI* pCmdUI);
  void OnRunBreakConditions();
  void OnRunAddSyncOutPoint();
  void OnRunListSyncOutPoints();
  void OnRunClearAllSyncOutPoints();
  void OnRunResetSyncOut();
  void OnRunTraceTriggerSet();
  // --- Tool.
  void OnToolRunMacro();
  void OnToolStopMacro();
  void OnToolScriptCommand();
  void OnUpdateToolScriptCommand(CCmdUI* pCmdUI);
  void OnToolSymbolList();
  void OnToolAddWatchItem();
  void OnToolOperationSettings();
  void OnUpdateToolOperationSettings(CCmdUI* pCmdUI);
  void OnToolEnvironmentSettings();
  // Realtime LCD monitor: switched on, the LCD image-check program runs on the chosen
  // ".ld8" file and the picture is published; switched off, the publishing stops.
  void OnToolRealtimeLcdMonitor();
  void OnUpdateToolRealtimeLcdMonitor(CCmdUI* pCmdUI);
  void OnToolReleaseFuse();
  void OnUpdateToolReleaseFuse(CCmdUI* pCmdUI);
  void OnToolAdjustEepromTime();
  void OnUpdateToolAdjustEepromTime(CCmdUI* pCmdUI);
  void OnToolEepromSettings();
  void OnUpdateToolEepromSettings(CCmdUI* pCmdUI);
  // --- Window.
  void OnWindowCloseActive();
  void OnUpdateWindowCloseActive(CCmdUI* pCmdUI);
  void OnWindowCloseAll();
  void OnUpdateWindowReplicate(CCmdUI* pCmdUI);
  void OnWindowUpdate();
  void OnUpdateWindowUpdate(CCmdUI* pCmdUI);
  void OnUpdateWindowArrange(CCmdUI* pCmdUI);
  // --- Help and the special modes.
  void OnDownloadFirmware();
  void OnRunDiagnostics();
  void OnReadTcdFile();
  void OnCompareTcd();
  void OnHelpUpdateFirmware();
  void OnUpdateHelpUpdateFirmware(CCmdUI* pCmdUI);
  void OnAppAbout();
  void OnUpdateAppAbout(CCmdUI* pCmdUI);
  void OnSystemInfo();
  void OnUpdateSystemInfo(CCmdUI* pCmdUI);
  void OnUpdateAppExit(CCmdUI* pCmdUI);
  // The memory windows' command ids that the frame answers with empty handlers.
  void OnMemoryWindowCommand(UINT id);
  void OnUpdateMemoryWindowCommand(CCmdUI* pCmdUI);

  // --- The common rules, one update handler each.
  void OnUpdateIdle(CCmdUI* pCmdUI);
  void OnUpdateProject(CCmdUI* pCmdUI);
  void OnUpdateFree(CCmdUI* pCmdUI);
  void OnUpdateNoStep(CCmdUI* pCmdUI);
  void OnUpdateMacro(CCmdUI* pCmdUI);
  void OnUpdateKind(CCmdUI* pCmdUI);

  void OnUpdateStatusPane(CCmdUI* pCmdUI);

  // --- The memory bounds of the RAM data and ICD commands. The lowest start and the
  // highest end over the data map's ranges other than N/A, SFR and ROM window (RAM
  // bounds) or other than N/A (map bounds); data address 0:0000 for both when there are
  // none.
  void GetDataRamBounds(DATARANGE& range);
  void GetDataMapBounds(DATARANGE& range);
  // The same over the physical-segment map's data-type ranges (8, 0x10, 0x20, 0x40), as
  // linear addresses: 1, or 0 with both outputs untouched when there are none.
  int GetPhysicalSegmentBounds(DWORD& low, DWORD& high);

  // --- Run control and polling.
  // TRUE when the address pass-count break and the RAM data-match breaks lie in usable
  // memory; else message 7133 or 7132.
  BOOL CheckBreakAddresses();
  // One polling tick while the target runs, and while it steps.
  void CheckBreakWhileRunning();
  void CheckStepEnd();
  void OnTimer(UINT_PTR id) override;

  // --- Program loading: the file into the target with the option word, over the code
  // range; FALSE when the file does not exist or a question was cancelled, TRUE otherwise
  // (a loader that failed has said why).
  BOOL LoadProgramFile(CString path, DWORD options, CCodeAddress adrStart, CCodeAddress adrEnd,
                       BOOL bKeepSourceWindows);
  // The loader's result of the last LoadProgramFile (1 loaded).
  int m_nLoadResult = 0;
  // A project's program, over the whole code range.
  BOOL LoadProjectProgram(const CString& path, DWORD options) override;
  // The source windows after a load of an absolute file, set by the program, which links
  // them: the first window of the new program (the path and the loader's result), and
  // every open source view reloaded. Without them no source window opens.
  static inline void (*s_openMainSourceWindow)(const CString& path, int loadResult) = nullptr;
  static inline void (*s_reloadSourceViews)() = nullptr;
  // The data windows' titles after a RAM data file was read (the file's name), and the
  // code windows' after a program was loaded; set by the program, which links them.
  static inline void (*s_retitleDataWindows)(const CString& name) = nullptr;
  static inline void (*s_retitleCodeWindows)() = nullptr;
  // The watch window, set by the program, which links it: an expression (or an empty
  // text) in an evaluation mode offered to the active watch tab through its add-watch
  // dialog, and a watch item file read into the active tab (1, or -1 when refused); both
  // open the window first when none is open.
  static inline void (*s_addWatchItem)(const CString& text, int mode) = nullptr;
  static inline int (*s_loadWatchItemFile)(const CString& path) = nullptr;
  // The breakpoint list and the break-condition dialog of the target's kind, set by the
  // program, which links them; each runs its dialog modally.
  static inline void (*s_openBreakpointList)() = nullptr;
  static inline void (*s_openBreakConditions)() = nullptr;
  // The sync-out points added through their add dialog (and sent), their list dialog, the
  // trace start trigger, the EEPROM dialogs and the system information of the target,
  // set by the program, which links them.
  static inline void (*s_addSyncOutPoints)() = nullptr;
  static inline void (*s_openSyncOutList)() = nullptr;
  static inline void (*s_openTraceTrigger)() = nullptr;
  static inline void (*s_openEepromWriteTime)() = nullptr;
  static inline void (*s_openEepromSettings)() = nullptr;
  static inline void (*s_openSystemInfo)() = nullptr;
  // After the firmware update mode was entered: the debugger ends through its normal
  // exit without a question, the target kind marking the update for the end.
  void EndAfterFirmwareUpdate();
  // A RAM data file into data memory over the range: the loader's result (0 when it did
  // not open); the data, watch and physical-segment windows refreshed and, after a good
  // load, g_strRamDataName set.
  int LoadRamDataFile(const CString& path, const DATARANGE& range);
  // An ICD file into the emulator's configuration memory while the windows wait; the
  // loader reports what goes wrong, and a good load asks for the restart.
  void LoadIcdFile(const CString& path);
  // After a project was read: its condition lists keep what the last break left of them.
  void TakeOverProjectCounts();
  // The highest address of the data map's RAM ranges (8, 0x10, 0x20, 0x40): 1, or 0 with
  // the output untouched when it has none.
  int GetHighestRamAddress(DWORD& high);

  // --- The change check of the loaded program: on the program's activation, and at once
  // for the message of another program. A changed file is offered for a reload (while
  // the target runs, at the next break).
  void OnActivateApp(BOOL bActive, DWORD threadId) override;
  LRESULT OnActiveAppMessage(WPARAM, LPARAM);
  // The LCD picture's data bytes, from the emulator's LCD information (0: none).
  WORD m_wLcdDataSize = 0;

  // --- The real-time RAM image and the LCD picture of the newer emulators.
  // One block of the monitored area and the real-time watch values into the image: TRUE
  // when it was stored or the application was busy (nothing done), FALSE when a read
  // failed (image, values and position as they were).
  BOOL SampleRealtimeRamBlock();
  // The whole area once, from its start: TRUE after the pass or when busy, FALSE at the
  // first block that failed.
  BOOL RefreshRealtimeRamAll();
  // The LCD picture read and published (nothing while busy, switched off or without a
  // picture size).
  void WriteLcdSharedMemory();
  // The real-time RAM monitors refilled from the image (their timers stopped first when
  // asked); the real-time watch tab's switch before a run; the views' own timers.
  void UpdateRealtimeRamViews(BOOL killTimers);
  void SwitchWatchToRealtimeTab();
  void ArmRealtimeViewTimers(UINT watchMs, UINT realtimeRamMs);
  // The real-time windows once the target stopped (kinds 7 and 8): a full pass from the
  // area's start, the monitors refilled, the LCD picture published.
  void RefreshRealtimeAfterStop();
  // Where the next block starts (0: the area's start).
  DWORD m_dwRealtimeSampleAddr = 0;
  BOOL m_bLcdMonitorOn = 0;
  BYTE* m_pLcdView = nullptr;  // the shared memory while the monitor is on
  WORD m_wLcdInfo0 = 0, m_wLcdInfo1 = 0;
  std::vector<BYTE> m_abLcdStaging = std::vector<BYTE>(0x10000);

  // --- The emulator's FPGA data file into its FPGA memory, while the windows wait (the
  // loader reports what goes wrong).
  void UploadFpgaDataFile(const CString& path);

  // --- Macros: runs the script; 1 when it ran (to its end, an error or a stop), -1 when
  // it did not start.
  // A macro folder given is the one relative names go below, in place of the script's.
  int RunMacro(const CString& path, const CString* macroFolder = nullptr);
  // The same, and the path goes on the recent-file list when the run started.
  int RunMacroAndRemember(const CString& path);
  // A file opened by name, routed by its extension (compared without regard to case): a
  // program is loaded with the option word of its kind, RAM data read, a project read, a
  // macro script run; a watch item file loads nothing (the watch window does not read
  // one yet) and says so. Nothing happens while the target runs or steps, while busy or
  // while a macro runs. The path goes on the recent-file list after a good load, and
  // for a file of an unknown kind.
  void OpenFileByName(const std::string& path) override;
  CLogView* m_pLogView = nullptr;
  // The running script's folder, ending in "/"; relative file names of commands go below it.
  CString m_strMacroFolder;
  MacroRunEnd m_nMacroRunEnd = MacroRunEnd::NotStarted;
  // The bodies by command code (the software and hardware breakpoint bodies under the
  // codes of SBP and HBP); a code without one answers as a refused command does.
  std::map<int, MacroBody> m_macroBodies;
  // Where the next ASM line without an address assembles: set by STARTASM and moved past
  // every ASM's words, for the frame's lifetime; invalid (kind kAsmAddressInvalid) after
  // a refused STARTASM or a write that ran off its range.
  static constexpr WORD kAsmAddressInvalid = 0xFFFF;
  CCodeAddress m_AsmAddress;

  // --- Macro bodies of run control and breaks (debugger/macro): each takes the line's
  // parameters, returns when its work is done and reports only into the log.
  // G, STPOV, STP: they return when the run or the steps have ended.
  void MacroGo(MacroParams& params);
  // G on kind 5 and on kinds 7 and 8: the run's breakpoints prepared as Execute does.
  void MacroGoOnChip(MacroParams& params);
  void MacroGoNewIce(MacroParams& params);
  void MacroStepOver(MacroParams& params);
  void MacroStep(MacroParams& params);
  // SBC, DBP, SBP and HBP (the target kind picks the body), RBP, DBS.
  void MacroBreakCondition(MacroParams& params);
  void MacroShowBreakpoints();
  void MacroSetSoftwareBreakpoint(MacroParams& params);
  void MacroSetHardwareBreakpoint(MacroParams& params);
  void MacroRemoveBreakpoint(MacroParams& params);
  void MacroShowBreakStatus();
  // SRD1 and SRD2: the channel is 1 or 2.
  void MacroRamDataMatchBreak(MacroParams& params, int channel);
  // MMAP, PMAP, GMAP (list, or one range given an attribute), DSO, SSO, RSO.
  void MacroCodeMap(MacroParams& params);
  void MacroDataMap(MacroParams& params);
  void MacroGeneralMap(MacroParams& params);
  void MacroShowSyncOut();
  void MacroSetSyncOut(MacroParams& params);
  void MacroRemoveSyncOut(MacroParams& params);
  // RST, SRC, URST, OSC, XT.
  void MacroReset();
  void MacroResetCondition(MacroParams& params);
  void MacroUserReset(MacroParams& params);
  void MacroOscillator(MacroParams& params);
  void MacroXtClock(MacroParams& params);

  // The go of kinds 2, 3 and 4 from the program counter: go-with-break when an enabled
  // breakpoint lies there and the breakpoints take part, else a plain go.
  void GoAtProgramCounter(BOOL breakpointsValid);

  // --- The reduced debug modes' start: a run, to the code address when bToAddress is
  // set (always with the plain go, never the go-with-break).
  void ExecuteTo(BOOL bToAddress, DWORD dwAddress);
  // --- Step out's return addresses (0 when none is found) and the attribute byte of the
  // function at a code address (0 when none is found).
  BYTE GetFunctionAttributes(DWORD address);
  DWORD GetExceptionReturnAddress();
  DWORD GetLinkReturnAddress();
  DWORD GetFrameReturnAddress();
  // --- The program counter the Change program counter dialog accepted, written to the
  // target, and the windows that show it refreshed.
  void ApplyProgramCounter(const CPcAddress& pc);
  void OnUpdateWindowCloseAll(CCmdUI* pCmdUI);

  // --- Run control of the on-chip emulator (kind 5) and the newer in-circuit emulators
  // (kinds 7 and 8): the run's breakpoints are rearranged and software breakpoints patched
  // into flash before the go, and undone at the break. ExecuteOnChip and ExecuteNewIce
  // return TRUE once the view frames were enabled again.
  BOOL ExecuteOnChip();
  BOOL ExecuteNewIce();
  void CheckBreakOnChip();
  void CheckBreakNewIce();
  // The rearrangement before a run; FALSE abandons the start (blocks patched before the
  // failure stay marked for the next run or break).
  BOOL PrepareBreakpointsForRun(const CCodeAddress& pc);
  // A start that did not run gives records 1 to 3 back at once: kept, a run-to record
  // would be taken for the user's at the next run and stay in the list for good.
  void UndoRunRecordsOfAbandonedStart();
  // The code bytes under the software breakpoints written back and the one-run changes of
  // the list undone; FALSE when a block failed (its mark and those after it stay).
  BOOL RestoreBreakpointsAfterRun();
  // The exit trap as a close while running saves it, and its reading back after the
  // deferred project read of a resumed start (the three records and the flags).
  ExitTraps GetExitTraps() const;
  void RestoreExitTraps(const ExitTraps& traps);
  void RestoreExitTrapsFromProfile();
  // After the project read of a resumed start: the list the project kept, as the closed
  // run had rearranged it, gets the user's types back and loses the run's own record, and
  // the flash under its software breakpoints gets their code back.
  void UndoExitTrapsOfResumedRun();

  CPermBrkPointNode m_ExitNode1, m_ExitNode2;
  // Record 3 has size 0 (equal to no breakpoint) until a run-to address fills it.
  CPermBrkPointNode m_ExitNode3 = SpentRunToRecord();
  BOOL m_bExitNode1 = 0, m_bExitNode2 = 0, m_bExitNode2Erase = 0;
  CCodeAddress m_BlockStart[kPatchSegments];
  DWORD m_BlockSize[kPatchSegments] = {};
  BOOL m_bBlockPatched[kPatchSegments] = {};
  // A block whose write failed: the target layer still holds its image.
  BOOL m_bBlockWriteOwed[kPatchSegments] = {};
  std::vector<CCodeByteCell> m_BlockImage = std::vector<CCodeByteCell>(kBlockImageCells);

  LRESULT OnApp2(WPARAM, LPARAM);
  LRESULT OnApp3(WPARAM, LPARAM);
  LRESULT OnSrcSelectClosed(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // The run-state pane and tool bar at once, and a wake-up of the idle update.
  void ShowRunState();
  void StopLcdMonitor();
  void SetLcdMenuText(UINT textId);
  // N of the picture: the data size, cut (and said once in the log) to what the shared
  // memory holds behind its header.
  WORD PublishedLcdDataSize();
  BOOL m_bLcdSizeCutTold = 0;
  // The go of Execute with its run state, timer and "Emulating" box.
  void StartRun(BOOL breakpointsValid);
  // The permanent breakpoints, sent when they take part in the run; whether they do.
  BOOL SendBreakpointsForRun();
  // The start shared by Execute and Reset and run: breakpoints, log line, ROM window,
  // refresh, the run state (ending the busy state first when asked), then the go.
  void RunWithBreakpoints(BOOL endBusy);
  // The run state set just before the go (ending the busy state first when asked).
  void EnterRunState(BOOL endBusy);
  void StartStep(bool over);
  enum class StepBreakpoints { None, Sent, Prepared };
  StepBreakpoints m_stepBreakpoints = StepBreakpoints::None;
  CPermBrkPointCollection m_StepBreakpointsSent;
  // ExecuteTo's run once the breakpoints are sent: the refresh, the run state, the go.
  void StartDebugModeRun(BOOL bToAddress, DWORD dwAddress);
  void HandleBreak(BOOL tempBreaksGiven);
  void AbortRun();
  // The address-break and data-match lists keep their first node with the counts the last
  // break left (the second data-match count too when asked).
  void TakeOverPassCounts(BOOL tempBreaksGiven, bool bothDataCounts = false);
  void RefreshAfterBreak();
  void RunLimitAndTail();
  // The break handling shared by every kind once the run's breakpoints are undone.
  void FinishBreak(BOOL tempBreaksGiven);
  BOOL ExecuteOnEmulator(bool newIce);
  void CheckBreakOnEmulator(bool newIce);
  void HandleEmulatorBreak(bool newIce);
  void TakeOverTraceModeCounts();
  // The list and the exit records as a preparation found them, for a refused run.
  struct RunBreakpointState {
    CList<CPermBrkPointNode> list;
    CPermBrkPointNode node1, node2, node3;
    BOOL node1Flag, node2Flag, node2EraseFlag;
  };
  RunBreakpointState SaveRunBreakpointState(const CPermBrkPointCollection& list) const;
  void RestoreRunBreakpointState(CPermBrkPointCollection& list, const RunBreakpointState& state);
  BOOL KeepWithinHardwareLimit(CPermBrkPointCollection& list, bool record2Retyped, const RunBreakpointState& before);
  // Record 3 or 2 of a run-to address; true when record 2 was made hardware.
  bool EnterRunToRecord(CPermBrkPointCollection& list);
  BOOL PatchSoftwareBreakpoints();
  // The block of each segment that holds enabled software breakpoints, as a run patches it.
  void PlanSoftwareBreakBlocks(bool wanted[kPatchSegments]);
  // The blocks a closed run patched (its marks went with the closed debugger) are worked
  // out again from the list and put back.
  BOOL RestorePatchesOfClosedRun();
  BOOL RewriteBlock(int segment, bool patch);
  BOOL RestorePatchedBlocks();
  // The one-run changes of records 1 to 3 undone on the list (records 2 and 3 only when
  // the run had a run-to address).
  void UndoRunRecords(CPermBrkPointCollection& list, bool valid, bool runToRecords);
  static CPermBrkPointNode SpentRunToRecord() {
    CPermBrkPointNode node;
    node.m_wSize = 0;
    return node;
  }
};

// The option word of a program opened by name: 0x000F for ".abs", 0x000B for ".hex" and
// ".s", with the user's breakpoint, reset, blank-area and coverage choices of the last
// load, and its trace choice when the target has trace memory.
WORD ByNameLoadOptions(const std::string& extension, WORD lastOptions, BOOL hasTrace);

// The firmware version text with every "." removed, read as a decimal number ("2.00"
// gives 200); 0 when it is not a number.
int FirmwareVersionNumber(const CString& version);
