// CNqBaseApp, the application object of the debugger Vexo, and the process-wide objects
// beside it: the one face through which every window, dialog, loader, macro command and
// the target command layer reach the state the debugger shares (the target and its
// connection, the run-state flags, the target command objects, the bound simulator entry
// points, the chip description, options, colours and fonts, kept window placements,
// input histories and the files of the command line).
//
// One object per process: constructed before use (every field then holds its default),
// current until it is destroyed, reached through AfxGetApp of the shared platform
// library, also by the libraries loaded into the program (the emulator link finds its
// host face, CLinkHost, on it). Members that other pieces know under other names carry
// one name here. Members whose behaviour comes with a later part of the debugger are
// declared here and defined by the code that brings that behaviour.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "LinkHost.h"
#include "front/Sivro.h"
#include "platform/DynamicLibrary.h"
#include "platform/SharedMemory.h"
#include "platform/SharedMutex.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/WinTypes.h"
#include "quarn/QuarnJ5.h"
#include "shell/DclLimits.h"
#include "shell/SimEntryPoints.h"
#include "simulator/SimRecords.h"
#include "target/TargetAddress.h"
#include "watch/WatchItemNode.h"

// Objects of other parts of the debugger that the application holds by pointer.
class CAnlyExpVexo;
class CCmdUI;
class CCodeMemoryAccess;
class CCycleCounterCommand;
class CDataMemoryAccess;
class CDclInfo;
class CDocument;
class CEmulationDialog;
class CExecutedMemoryAccess;
class CExecutionCommand;
class CFindingDialog;
class CFlashCommand;
class CGamtel;
class CGeneralMemoryAccess;
class CLoadingDialog;
class CLogDoc;
class CMDIChildWnd;
class CMultiDocTemplate;
class CReadonlyRangeCollection;
class CRegisterCommand;
class CSfrAreaInfoCollection;
class CSfrMapCollection;
class CSfrMemoryAccess;
class CSfrsavRangeCollection;
class CTargetResources;
class CTargetSettingCommand;
class CTraceMemoryCommand;
class CUsbComm;
class CView;

// The 67 colour settings in slot order (the order of m_Colors), each with its profile key
// (the accessors are Get and Set followed by it) and its default: a system colour or a
// fixed 0x00BBGGRR value. They are written in another order (Colors.cpp).
#define VEXO_SYSTEM_COLOR(index) ColorDefault{index, 0}
#define VEXO_FIXED_COLOR(r, g, b) ColorDefault{-1, RGB(r, g, b)}
#define VEXO_COLOR_SLOTS(X)                                                                                   \
  X(ColorSrcChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) X(ColorSrcBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW))       \
  X(ColorSrcCursor, VEXO_FIXED_COLOR(255, 0, 0)) X(ColorSrcPcChar, VEXO_FIXED_COLOR(255, 255, 255))           \
  X(ColorSrcPcBack, VEXO_FIXED_COLOR(0, 100, 100)) X(ColorSrcAtrChar, VEXO_FIXED_COLOR(0, 0, 255))            \
  X(ColorSrcAtrBack, VEXO_FIXED_COLOR(220, 220, 220)) X(ColorDasmChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT))   \
  X(ColorDasmBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorDasmCursor, VEXO_FIXED_COLOR(255, 0, 0))           \
  X(ColorDasmPcChar, VEXO_FIXED_COLOR(255, 255, 255)) X(ColorDasmPcBack, VEXO_FIXED_COLOR(0, 100, 100))       \
  X(ColorDasmAtrChar, VEXO_FIXED_COLOR(0, 0, 255)) X(ColorDasmAtrBack, VEXO_FIXED_COLOR(220, 220, 220))       \
  X(ColorDasmLabelChar, VEXO_FIXED_COLOR(0, 0, 255)) X(ColorStatChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT))    \
  X(ColorStatBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorRegChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT))      \
  X(ColorRegBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorSfrNameChar, VEXO_FIXED_COLOR(0, 0, 255))           \
  X(ColorSfrBitNameChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT))                                                 \
  X(ColorSfrValChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) X(ColorSfrNameBack, VEXO_FIXED_COLOR(220, 220, 220)) \
  X(ColorSfrValBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorSfrCursor, VEXO_FIXED_COLOR(255, 0, 0))          \
  X(ColorCodeAdrChar, VEXO_FIXED_COLOR(0, 0, 255)) X(ColorCodeAsciiChar, VEXO_FIXED_COLOR(0, 100, 100))       \
  X(ColorCodeBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorCodeEmphasis, VEXO_FIXED_COLOR(255, 0, 0))         \
  X(ColorDataAdrChar, VEXO_FIXED_COLOR(0, 0, 255)) X(ColorDataAdrRevChar, VEXO_FIXED_COLOR(255, 0, 0))        \
  X(ColorDataAsciiChar, VEXO_FIXED_COLOR(0, 100, 100)) X(ColorDataBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW))      \
  X(ColorDataEmphasis, VEXO_FIXED_COLOR(255, 0, 0)) X(ColorGeneAdrChar, VEXO_FIXED_COLOR(0, 0, 255))          \
  X(ColorGeneAdrRevChar, VEXO_FIXED_COLOR(255, 0, 0)) X(ColorGeneAsciiChar, VEXO_FIXED_COLOR(0, 100, 100))    \
  X(ColorGeneBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorGeneEmphasis, VEXO_FIXED_COLOR(255, 0, 0))         \
  X(ColorTraceChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) X(ColorTraceChangeChar, VEXO_FIXED_COLOR(255, 0, 0)) \
  X(ColorTraceSrcChar, VEXO_FIXED_COLOR(0, 100, 100)) X(ColorTraceLocChar, VEXO_FIXED_COLOR(0, 0, 255))       \
  X(ColorTraceBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW)) X(ColorTraceCursor, VEXO_FIXED_COLOR(255, 0, 0))         \
  X(ColorWatchChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) X(ColorWatchBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW))   \
  X(ColorLogChar, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) X(ColorLogBack, VEXO_SYSTEM_COLOR(COLOR_WINDOW))       \
  X(ColorDataCharNA, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) X(ColorDataCharSC, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) \
  X(ColorDataCharUC, VEXO_FIXED_COLOR(128, 0, 128)) X(ColorDataCharSD, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT))   \
  X(ColorDataCharUD, VEXO_FIXED_COLOR(128, 0, 128)) X(ColorDataCharSCD, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT))  \
  X(ColorDataCharUCD, VEXO_FIXED_COLOR(128, 0, 128)) X(ColorDataCharSCT, VEXO_SYSTEM_COLOR(COLOR_WINDOWTEXT)) \
  X(ColorDataCharUCT, VEXO_FIXED_COLOR(128, 0, 128)) X(ColorDataCharCROM, VEXO_FIXED_COLOR(0, 100, 100))      \
  X(ColorDataCharMO, VEXO_FIXED_COLOR(0, 100, 100)) X(ColorDataCharTEST, VEXO_FIXED_COLOR(0, 100, 100))       \
  X(ColorDataCharSFR, VEXO_FIXED_COLOR(0, 100, 100)) X(ColorDataCharROMWIN, VEXO_FIXED_COLOR(0, 100, 100))    \
  X(ColorInterruptNormalChar, VEXO_SYSTEM_COLOR(COLOR_BTNTEXT))                                               \
  X(ColorInterruptAutoChar, VEXO_SYSTEM_COLOR(COLOR_BTNTEXT))                                                 \
  X(ColorInterruptNormalBack, VEXO_SYSTEM_COLOR(COLOR_BTNFACE))                                               \
  X(ColorInterruptAutoBack, VEXO_FIXED_COLOR(128, 255, 0))

// A colour's default: the system colour of that index, or (index -1) the value.
struct ColorDefault {
  int sysIndex;
  COLORREF value;
};

enum ColorSlot : int {
#define VEXO_COLOR_SLOT_ENUM(key, def) COLOR_SLOT_##key,
  VEXO_COLOR_SLOTS(VEXO_COLOR_SLOT_ENUM)
#undef VEXO_COLOR_SLOT_ENUM
      COLOR_SLOT_COUNT
};
static_assert(COLOR_SLOT_COUNT == 67);

// The eleven window fonts: slot, getter, setter, default getter.
#define VEXO_FONT_SLOTS(X)                                             \
  X(0, GetFontSource, SetFontSource, GetDefaultFontSource)             \
  X(1, GetFontDasm, SetFontDasm, GetDefaultFontDasm)                   \
  X(2, GetFontCode, SetFontCode, GetDefaultFontCode)                   \
  X(3, GetDataViewFont, SetDataViewFont, GetDefaultDataViewFont)       \
  X(4, GetFontData, SetFontData, GetDefaultFontData)                   \
  X(5, GetFontTrace, SetFontTrace, GetDefaultFontTrace)                \
  X(6, GetFontWatch, SetFontWatch, GetDefaultFontWatch)                \
  X(7, GetFontLog, SetFontLog, GetDefaultFontLog)                      \
  X(8, GetFontSfr, SetFontSfr, GetDefaultFontSfr)                      \
  X(9, GetFontRegister, SetFontRegister, GetDefaultFontRegister)       \
  X(10, GetFontStatus, SetFontStatus, GetDefaultFontStatus)
constexpr int FONT_SLOT_COUNT = 11;

// The option bits of a program load: what a program loader does with the file's content,
// symbols and debug information (0x01 to 0x80), and what the caller does around the load
// (the others). The start-up options m_wLoadOptions use the same bits.
enum AbsLoadFlags : DWORD {
  LOAD_CONTENT = 0x0001,            // write the program bytes into the target
  LOAD_SYMBOLS = 0x0002,            // register the public and local symbols
  LOAD_DEBUG_INFO = 0x0004,         // feed the debug information stores (absolute files)
  LOAD_CLEAR_SYMBOLS = 0x0008,      // delete the user symbols first
  LOAD_CLEAR_BREAKPOINTS = 0x0010,
  LOAD_RESET = 0x0020,              // reset the target after the download
  LOAD_NO_TARGET_CHECK = 0x0040,    // skip the absolute file's chip check ("/NTD")
  LOAD_FILL_ZERO = 0x0080,          // blank program memory is 00H, else 0FFH
  LOAD_KEEP_FLASH = 0x0100,         // blank program memory keeps the flash content
  LOAD_CLEAR_TRACE = 0x0200,
  LOAD_COVERAGE_RANGE = 0x0400,     // the coverage range becomes the loaded range
};

// The program file of the last successful download of an absolute file.
struct LoadedProgramInfo {
  CString strPath;
  int64_t timeModified = 0;  // seconds
  DWORD dwSize = 0;          // low 32 bits of the file size
  WORD dwOptions = 0;        // the option word used
  CCodeAddress adrStart;     // the code area start and the highest code address
  CCodeAddress adrEnd;
  BOOL bReloadPending = 0;
};

// The saved state of one watch tab, kept while the tab has no view.
struct WatchTabRecord {
  WINDOWPLACEMENT m_Placement;
  LONG m_anColumnWidth[5] = {100, 100, 50, 50, 70};
  CList<CWatchItemNode> m_Items;
  BOOL m_bSaved = 0;  // the widths and placement apply only once set
};
constexpr int WATCH_TAB_COUNT = 5;

// A range of code addresses that the source-level step-in skips or continues into.
struct CodeRangePair {
  DWORD first = 0;
  DWORD last = 0;
};

// Where the messages of a log-enabled run go: the log window registers itself.
class CLogSink {
 public:
  virtual ~CLogSink() = default;
  virtual void AppendLog(const CString& text) = 0;
};

class CNqBaseApp : public CWinApp, public CLinkHost {
 public:
  CNqBaseApp();
  ~CNqBaseApp() override;

  // --- Kept placements of closed windows: the frame's placement, then the view's state.
  struct sourceWinPlacement {
    WINDOWPLACEMENT wp;
    CString strUnit;
    CString strFile;
    LONG nTopLine = 0;
    LONG nCursorRow = 0;
    LONG nScrollPos = 0;
    LONG nPlacementIndex = 0;
    BYTE bShowLineNumber = 0;
    BYTE bShowAttribute = 0;
    BYTE bShowAddress = 0;
    LONG nTabWidth = 0;
    BYTE nTraceMode = 0;
    BYTE bNoTraceOnForceBreak = 0;
  };
  struct dasmWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopWord = 0;
    LONG nCursorLine = 0;
    LONG nScrollPos = 0;
    LONG nPlacementIndex = 0;
    BYTE bShowAddress = 0;
    BYTE bShowCode = 0;
    BYTE bShowAttribute = 0;
    BYTE bVectorAsData = 0;
    BYTE nPcTraceMode = 0;
    BYTE bNoTraceOnForceBreak = 0;
  };
  struct codeWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    LONG nScrollPos = 0;
    LONG nDisplayMode = 0;
  };
  struct dataWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    LONG nScrollPos = 0;
    LONG nDisplayMode = 0;
    BYTE bReverse = 0;
  };
  struct geneWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    LONG nScrollPos = 0;
    LONG nDisplayMode = 0;
    BYTE bReverse = 0;
    BYTE nSegment = 0;
  };
  struct sfrWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    LONG nSelectedRow = 0;
    LONG nScrollPos = 0;
    LONG nReserved = 0;
  };
  struct traceWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    LONG nScrollPos = 0;
    LONG nDisplayMode = 0;
  };
  struct stackWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    LONG nScrollPos = 0;
    LONG nDisplayMode = 0;
    LONG nRadix = 0;
  };
  struct realtimeDataWinPlacement {
    WINDOWPLACEMENT wp;
    LONG nTopRow = 0;
    BYTE nDisplayWidth = 0;
    BYTE nSegment = 0;
  };
  // A range record that only the settings pages use.
  struct exeMemRange {
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
  };
  struct WinPlacementLists {
    CList<sourceWinPlacement> source;
    CList<dasmWinPlacement> dasm;
    CList<codeWinPlacement> code;
    CList<dataWinPlacement> data;
    CList<geneWinPlacement> gene;
    CList<sfrWinPlacement> sfr;
    CList<traceWinPlacement> trace;
    CList<stackWinPlacement> stack;
    CList<realtimeDataWinPlacement> realtimeData;
    CList<exeMemRange> exeMemRanges;
  };

  // --- The simulator description written for the simulator engine.
  struct SimInterrupt {
    DWORD dwVector = 0;
    DWORD dwIeAddress = 0;
    WORD wIeBit = 0;
    DWORD dwIrqAddress = 0;
    WORD wIrqBit = 0;
    CString strSymbol;
  };
  struct SimPeripheral {
    CString strName;
    DWORD dwStart = 0;
    WORD wInterruptCount = 0;
    SimInterrupt interrupts[128];
  };
  struct SimDescription {
    CString strCoproName;
    WORD wCoproId = 0;
    WORD wPeripheralCount = 0;
    SimPeripheral peripherals[32];
    CString strMemoryName;
    CString strDebugName;
  };

  // --- The bound simulator entry points, one member each, null until bound.
  struct SimEntryPoints {
#define VEXO_SIM_ENTRY_MEMBER(name) decltype(&::name) name = nullptr;
    VEXO_SIM_ENTRY_POINTS(VEXO_SIM_ENTRY_MEMBER)
#undef VEXO_SIM_ENTRY_MEMBER
  };
  static const char* const kSimEntryNames[55];

  // --- Run state and modes.
  BOOL m_bBusy = 0;           // a long operation runs: commands and timers do nothing
  BOOL m_bRunning = 0;        // the target executes
  BOOL m_bStepping = 0;
  BOOL m_bMacroRunning = 0;   // messages go to the log instead of boxes
  BOOL m_bStartupDone = 0;
  BOOL m_bStartupChecking = 0;
  WORD m_wModeWord = 0;       // 0x1000 set-up, 0x2000 firmware download, 0x4000 diagnostics
  int m_nFrameResourceId = 104;
  BOOL m_bConfirmExit = 1;
  BOOL m_bWindowless = 0;      // no display: closing asks nothing (OK to 7057) and saves no project
  BOOL m_bForcedBreak = 0;
  BOOL m_bForceBreakDone = 0;  // the forced stop was accepted
  BOOL m_bRunStarting = 0;
  BOOL m_bRunLimit = 0;        // the macro run limit is armed
  int32_t m_nRunLimitTicks = 0;
  CEmulationDialog* m_pEmulationDialog = nullptr;
  BOOL m_bReloadAsking = 0;
  CFindingDialog* m_pFindingDialog = nullptr;
  BOOL m_bFinding = 0;

  // Sets the special start mode and returns the previous one.
  WORD SetModeWord(WORD mode);

  // --- Target selection and connection.
  int m_nIceType = 2;            // 2, 3 emulators, 4 simulator, 5 on-chip, 7, 8 newer emulators
  int m_nDebugMode = 0;
  int m_nComMode = 2;            // 1 COM port, 2 USB
  int m_nBaudrate = 0;
  int m_nPort = 1;
  BOOL m_bHiSpeedSerial = 0;
  BOOL m_bOpenComDialog = 1;
  BOOL m_bUpdateMode = 0;
  BOOL m_bUnmatchedDebugmode = 1;
  int m_nPidInTrg = 0;
  CString m_strTargetMcuName;
  BYTE m_nCoreFamily = 4;        // 4 J5, 5 W27
  BYTE m_nTargetClass = 0;
  CTargetResources* m_pConnection = nullptr;
  DWORD m_dwProjectFlags = 0;    // 0x08 ReloadProject, 0x10 SaveProjectAtExit
  BOOL m_bNoProject = 0;         // "NOPNQ"
  BOOL m_bNoTargetDialog = 0;    // "/NTD": no settings or chip dialog at start
  BOOL m_bNoTargetCheck = 0;     // "/NTD": no chip check of absolute files
  CString m_strProjectFile;
  CString m_strCurrentProjectFile;  // full path of the project last read or written
  CString m_strProgramFile;      // the program file of the command line
  CString m_strMacroFile;
  CString m_strTargetFileArg;    // "/T"
  CString m_strLastHexFile;
  BOOL m_bProjectCurrent = 0;
  BOOL m_bProjectReadPending = 0;
  BOOL m_bProgramReloadPending = 0;
  BOOL m_bProgramLoaded = 0;
  BOOL m_bProgramFromOutside = 0;
  BOOL m_bFlashProgrammed = 0;
  BOOL m_bTargetDisconnected = 0;
  // The USB transport's state, kept up to date by the emulator link.
  CUsbComm* m_pUsbComm = nullptr;
  int32_t m_bUsbConnected = 0;

  // --- Emulator information.
  CString m_strIceName;
  CString m_strHardwareVersion;
  CString m_strFirmwareVersion;
  CString m_strTcdFile;
  WORD m_wTcdVersion = 0;
  WORD m_wIceCode = 0;
  CString m_strQovCore;
  CString m_strQovInfo;
  CString m_strQovVersion;
  CString m_strDebugId;
  CString m_strIdRegister;
  int m_nHwBreakLimit = 0;
  CString m_strFpgaFile;
  CString m_strCoreRevision;
  CString m_strTrgVersion;
  CString m_strTrgFile;

  // --- Target features and further target information.
  BOOL m_bHasTrace = 0;
  BOOL m_bHasExecutedMemory = 0;   // IEBIT
  BOOL m_bHasRamDataMatch = 0;
  BOOL m_bHasExtBreak = 0;
  BOOL m_bHasPassCountBreak = 0;
  BOOL m_bCanAdjustEepromTime = 0; // EEPROMWR
  BOOL m_bCanReleaseFuse = 0;
  BOOL m_bHasEepromSettings1 = 0;  // EEPROMEXE
  BOOL m_bHasEepromSettings2 = 0;  // EEPROMACCESS
  BOOL m_bHasUserReset = 0;
  BOOL m_bHasRealtimeRamRead = 0;
  BOOL m_bHasMapChange = 1;
  BOOL m_bIeBitMemory = 0;         // the bit-memory form of the executed marks
  BOOL m_bCheckWork = 0;           // honour the read-only areas
  BOOL m_bSimDescPass = 0;         // the first, simulator-description reading of the target file
  int32_t m_nTrgMemoryModel = 2;   // SMALL 0, LARGE 1, other 2
  int32_t m_nTrgModelRule = 0;     // FALSE 0, TRUE 1, other 2
  int32_t m_nRomWinType = 0;       // none 0, fixed 1, selector 2
  CDataAddress m_RomWinSelectorAddr;
  CString m_strRomWinSelectorName; // the selector SFR, resolved once the device definition is read
  CCodeByteCell m_RomWinSelectorValue{0, 0x20};
  DWORD m_dwTrgTargetId[4] = {};   // target ID bits 0-31, 32-63, 64-95, 96-127
  WORD m_nTargetIdBits = 0;
  CReadonlyRangeCollection* m_pReadonlyRanges = nullptr;
  DWORD m_dwReadonlyStart = 0;     // the read-only area found last
  DWORD m_dwReadonlyEnd = 0;
  CSfrsavRangeCollection* m_pSfrSaveRanges = nullptr;
  CSfrMapCollection* m_pSfrAreaInfo = nullptr;     // SFR definitions of the device definition
  CSfrAreaInfoCollection* m_pSfrAreas = nullptr;   // SFR areas of the target information
  BYTE m_nInterruptFactors = 0;
  INTERRUPTTABLE m_InterruptTable[64] = {};
  INTERRUPTSETTING m_InterruptSettings[64] = {};
  BOOL m_bHasCoprocessor = 0;
  SimDescription m_SimDesc;
  // The string lists of the device definition and target information readers.
  CStringList m_StepInSkipSegs;
  CStringList m_StepInContSegs;
  CStringList m_CoprocessorNames;

  // --- Chip description (kinds 5, 7, 8).
  ULONGLONG m_qwChipId = 0;
  ULONGLONG m_qwChipIdHigh = 0;
  BYTE m_nChipHigh = 0;
  BYTE m_bChipNewFormat = 0;
  WORD m_wKeepOffset = 0;
  WORD m_wKeepSize = 0;
  BYTE m_nFlashBlocks = 0;
  BYTE m_nBlockSizeCount = 0;
  BYTE m_nChipRamByte = 0;
  BYTE m_bMaskRomFlag = 0;
  DWORD* m_pdwBlockSizes = nullptr;  // m_nBlockSizeCount entries; owned
  BYTE m_nChipAttr = 0;
  BYTE m_anChipDigits[4] = {};
  DWORD m_dwChipFlags = 2;           // bit 0: the code memory is flash
  DWORD m_dwFlashBlockSize = 0;
  DWORD m_dwLastBlockStart = 0;
  DWORD m_dwFlashEnd = 0;
  BOOL m_bMaskRomTarget = 0;
  BYTE m_nSecIdCount = 0;
  WORD m_awSecId[255] = {};
  CString m_strSecIdText;

  // --- Target command objects, created by start-up.
  CCodeMemoryAccess* m_pCodeMem = nullptr;
  CDataMemoryAccess* m_pDataMem = nullptr;
  CGeneralMemoryAccess* m_pGeneralMem = nullptr;
  CTargetSettingCommand* m_pSettingCmd = nullptr;
  CRegisterCommand* m_pRegisterCmd = nullptr;
  CTraceMemoryCommand* m_pTraceMemCmd = nullptr;
  CExecutionCommand* m_pExecCmd = nullptr;
  CExecutedMemoryAccess* m_pEmuSystemCmd = nullptr;
  CSfrMemoryAccess* m_pSfrMem = nullptr;
  CCycleCounterCommand* m_pCycleCounterCmd = nullptr;
  CFlashCommand* m_pFlashCmd = nullptr;
  QuarnJ5 m_DbgInfo;
  BOOL m_bLargeModel = 0;
  int m_nUserReset = 0;

  // --- Simulator.
  SimEntryPoints m_pfnSim;
  platform::DynamicLibrary m_SimulatorLibrary;
  // Loads the simulator library beside the program ("Sivro.dll", which needs its engine
  // there too) and binds the 55 entry points in table order, each tested right after its
  // binding. FALSE without a message when the library cannot be loaded; FALSE with
  // message 7157 when an entry point is missing, the table then empty and the library
  // unloaded.
  BOOL BindSimulator();

  // --- Download and coverage.
  BYTE m_abLoadedCode[0x10000] = {};   // one bit per code word that the last download wrote
  BYTE m_abLoadingCode[0x10000] = {};  // the same for the download in progress
  int32_t m_anImageOfSegment[256];     // image number of each segment, -1 none
  BYTE* m_apImageBuffer[256] = {};     // 64 KB program images, owned
  BYTE m_nImageBufferTop = 0;
  BOOL m_bProgramDownloaded = 0;
  BOOL m_bDebugInfoLoaded = 0;
  BOOL m_bCDebugInfo = 0;              // the absolute file had C-level debug records
  BOOL m_bAsmDebugInfo = 0;            // ... and assembler-level ones
  WORD m_wLoadOptions = 0x067F;
  WORD m_wSaveOptions = 0;
  DWORD m_dwSimFrequency = 32768;      // Hz
  DWORD m_nCoverageStart = 0;
  DWORD m_nCoverageEnd = 0;
  DWORD m_nCoverageCount = 0;
  BOOL m_bCoverageSet = 0;
  DATARANGE m_RealTimeRange;
  BYTE m_nRealTimeSegment = 0;
  BYTE m_abRealTimeSample[0x10000] = {};
  BYTE m_RealtimeWatchValues[8][8] = {};
  // Guards the image and the values between the sampler and the windows that copy them
  // out. Everything runs on the one user-interface thread, so the lock is the process's
  // own and never waits.
  std::mutex m_RealtimeImageLock;
  BOOL m_bCommLog = 0;
  std::FILE* m_pCommLogFile = nullptr;
  int m_hLcdMapping = -1;
  // The LCD picture of kinds 7 and 8 shared with the LCD reader, and the lock between
  // processes that guards every copy of it (made at start-up, the user's own).
  platform::SharedMemory m_lcdMapping;
  platform::SharedMutex m_lcdLock;
  int m_hInstanceMutex = -1;

  // --- User options (kept in the project file).
  BOOL m_bUpdateCodeWindow = 1;
  BOOL m_bAutoUpdateOnBreak = 0;
  BOOL m_bCodeChangeWarning = 0;
  BOOL m_bShowEmulationDialog = 0;
  BOOL m_bLogEmulationTime = 0;
  BOOL m_bLogErrors = 0;
  BOOL m_bRecentFileMenu = 1;
  BYTE m_nRecentFileCount = 8;
  BOOL m_bStepOverCLibrary = 0;
  BOOL m_bActivateRealtimeWatch = 0;
  BOOL m_bRegisterVarWarning = 1;
  BOOL m_bNoSoftwareBreak = 0;
  BOOL m_bClearTimerOnRun = 1;
  WORD m_wResetOptions = 6;            // 0x4 clear trace memory, 0x2 clear executed marks
  BOOL m_bDirsFollowProject = 0;
  CString m_strProjectDir;
  CString m_strProgramDir;
  CString m_strRamDataDir;
  CString m_strTraceDir;
  CString m_strWatchDir;
  CString m_strMacroDir;
  CStringList m_SourceDirs;
  CString m_strLastBrowseDir;  // the folder the Directories page's browsers chose last in this run

  BOOL GetWatchRegisterWarning() const { return m_bRegisterVarWarning; }
  void SetWatchRegisterWarning(BOOL on) { m_bRegisterVarWarning = on; }

  // --- Input histories: 1 address, 2 value, 3 text, 4 watch, 5 SFR, 6-8 and 10 break
  // and trace conditions, 9 unused, 11 script commands (list n is m_History[n - 1]).
  CStringList m_History[11];
  void AddAddressHistory(const CString& text);
  void AddValueHistory(const CString& text);
  void AddTextHistory(const CString& text);
  void AddWatchHistory(const CString& text);
  void AddSfrHistory(const CString& text);
  void AddConditionHistory1(const CString& text);
  void AddConditionHistory2(const CString& text);
  void AddConditionHistory3(const CString& text);
  void AddConditionHistory4(const CString& text);
  void AddScriptHistory(const CString& text);

  // --- Kept window placements.
  WinPlacementLists m_WinPlacements;
  BOOL m_bSavedSourcePlacement = 0;
  BOOL m_bSavedDasmPlacement = 0;
  BOOL m_bSavedCodePlacement = 0;
  BOOL m_bSavedDataPlacement = 0;
  BOOL m_bSavedGeneralPlacement = 0;
  BOOL m_bSavedSfrPlacement = 0;
  BOOL m_bSavedTracePlacement = 0;
  BOOL m_bSavedStackPlacement = 0;
  BOOL m_bSavedRealTimeRamPlacement = 0;
  BOOL m_bSavedRegisterPlacement = 0;
  BOOL m_bSavedStatusPlacement = 0;
  BOOL m_bSavedWatchPlacement = 0;
  BOOL m_bSavedLogPlacement = 0;
  BOOL m_bSavedInterruptPlacement = 0;
  WINDOWPLACEMENT m_wpRegister;
  WINDOWPLACEMENT m_wpStatus;
  BYTE m_abStatusExtra[3] = {};  // kept with the status placement
  DWORD m_dwStatusExtra = 0;
  WINDOWPLACEMENT m_wpWatch;
  WINDOWPLACEMENT m_wpLog;
  WINDOWPLACEMENT m_wpInterrupt;
  void AddSourceWinPlacement(sourceWinPlacement placement);
  void AddDasmWinPlacement(dasmWinPlacement placement);
  void AddCodeWinPlacement(codeWinPlacement placement);
  void AddDataWinPlacement(dataWinPlacement placement);
  void AddGeneWinPlacement(geneWinPlacement placement);
  void AddSfrWinPlacement(sfrWinPlacement placement);
  void AddTraceWinPlacement(traceWinPlacement placement);
  void AddStackWinPlacement(stackWinPlacement placement);
  void AddRealtimeDataWinPlacement(realtimeDataWinPlacement placement);
  void ClearRealtimeRamStates();
  void SetRegisterPlacement(WINDOWPLACEMENT placement);
  void SetStatusPlacement(WINDOWPLACEMENT placement);
  void SetWatchPlacement(WINDOWPLACEMENT placement);
  void SetLogPlacement(WINDOWPLACEMENT placement);
  void SetInterruptPlacement(WINDOWPLACEMENT placement);

  // --- Colours and fonts.
  COLORREF m_Colors[COLOR_SLOT_COUNT];
  LOGFONT m_Fonts[FONT_SLOT_COUNT];
  LOGFONT m_DefaultFonts[FONT_SLOT_COUNT];  // the built-in defaults; never change
#define VEXO_COLOR_ACCESSORS(key, def)                               \
  COLORREF Get##key() const { return m_Colors[COLOR_SLOT_##key]; } \
  void Set##key(COLORREF color) { m_Colors[COLOR_SLOT_##key] = color; }
  VEXO_COLOR_SLOTS(VEXO_COLOR_ACCESSORS)
#undef VEXO_COLOR_ACCESSORS
#define VEXO_FONT_ACCESSORS(slot, getter, setter, defaultGetter) \
  LOGFONT getter() const { return m_Fonts[slot]; }               \
  void setter(LOGFONT font) { m_Fonts[slot] = font; }            \
  LOGFONT defaultGetter() const { return m_DefaultFonts[slot]; }
  VEXO_FONT_SLOTS(VEXO_FONT_ACCESSORS)
#undef VEXO_FONT_ACCESSORS
  // The default of every colour slot: system colours as the user-interface service gives
  // them now.
  static COLORREF DefaultColor(int slot);
  // Every colour from the profile's "Settings", a missing key giving the slot's default.
  void ReadColorSettings();
  // Every colour into the profile's "Settings" in one write, in the Format page's order;
  // FALSE, and the profile as it was, when it cannot be written.
  BOOL WriteColorSettings() const;

  // --- Language and messages.
  BOOL m_bJapanese = 0;  // the user's locale is Japanese: texts and fonts follow it
  CString m_strProgramFolder;  // the program's folder, ending in "/"
  // The string-table text in the language in use; empty (and an internal error on the
  // error stream) for an id the table lacks.
  CString LoadResourceString(UINT id) const;
  // The text goes to the log while a macro runs or error logging is on; while a macro
  // runs no box is shown and the result is 0, else the box's answer.
  int ShowMessage(LPCTSTR text, UINT type, UINT helpId);
  int ShowMessageId(UINT stringId, UINT type, UINT helpId);
  // While a macro runs, every message it puts into the log but an information is also
  // handed here (the run driver's: the command failed); empty, nothing more happens.
  std::function<void(const CString&)> m_macroMessageReport;
  void SetLogSink(CLogSink* sink) { m_pLogSink = sink; }
  // An exception reached the event loop: message 7142 (the program then ends in order).
  void OnHandlerException(const char* what) override;
  CLogSink* GetLogSink() const { return m_pLogSink; }

  // --- Small application services.
  // Opens ("$$$COMLOG$$$.log", emptied) or closes the communication log.
  void SetCommunicationLog(BOOL on);
  // The attribute when it is one memory-map attribute bit from 2 to 0x2000, else 1.
  static WORD NormalizeMapAttribute(WORD attribute);
  // Loaded-code table: byte address / 16, bit (address mod 16) / 2.
  DWORD MarkLoadedCode(DWORD start, DWORD length);
  void CommitLoadedCode();
  DWORD CountLoadedCodeBytes(DWORD first, DWORD last) const;
  BOOL FindFirstLoadedCode(DWORD* address) const;
  BOOL FindLastLoadedCode(DWORD* address) const;
  void UpdateCoverageCount(BOOL bRead);
  // Monitors the data RAM of the segment (0: the data memory): the area, the image and
  // the sampling position start afresh. FALSE, with nothing changed, for a segment without
  // data RAM.
  BOOL SetRealTimeRamSegment(BYTE segment);
  // Told when the monitored area changes: the main frame starts its next sampling pass at
  // the area's start.
  static inline void (*s_onRealtimeAreaChanged)() = nullptr;
  BYTE GetRealtimeRamSegment() const { return m_nRealTimeSegment; }
  DATARANGE GetRealtimeRamArea() const { return m_RealTimeRange; }
  const BYTE* GetRealtimeRamImage() const { return m_abRealTimeSample; }
  // The File menu's history: its entries (or the placeholder of an empty list) put in
  // afresh, with the separator before them; or taken out with that separator. Found by
  // their command ids, so the reduced menus are handled alike.
  void RebuildRecentFileMenu();
  void RemoveRecentFileMenu();
  void AddTargetToolMenuItems();
  // A file opened by name (a recent file, the framework's open), handed to the main
  // frame's routing. TRUE in every case, so the framework keeps the entry.
  BOOL OpenDocumentFile(LPCTSTR path) override;

  // --- View management.
  void OnViewSource();
  void OnViewDisassembly();
  void OnViewCode();
  void OnViewData();
  void OnViewGeneral();
  void OnViewStatus();
  void OnViewRegister();
  void OnViewSfr();
  void OnViewTrace();
  void OnViewStack();
  void OnViewWatch();
  void OnViewLog();
  void OnViewInterrupt();
  void OnViewRealTimeRam();
  void OnUpdateViewSource(CCmdUI* pCmdUI);
  void OnUpdateViewDisassembly(CCmdUI* pCmdUI);
  void OnUpdateViewCode(CCmdUI* pCmdUI);
  void OnUpdateViewData(CCmdUI* pCmdUI);
  void OnUpdateViewGeneral(CCmdUI* pCmdUI);
  void OnUpdateViewStatus(CCmdUI* pCmdUI);
  void OnUpdateViewRegister(CCmdUI* pCmdUI);
  void OnUpdateViewSfr(CCmdUI* pCmdUI);
  void OnUpdateViewTrace(CCmdUI* pCmdUI);
  void OnUpdateViewStack(CCmdUI* pCmdUI);
  void OnUpdateViewWatch(CCmdUI* pCmdUI);
  void OnUpdateViewLog(CCmdUI* pCmdUI);
  void OnUpdateViewInterrupt(CCmdUI* pCmdUI);
  void OnUpdateViewRealTimeRam(CCmdUI* pCmdUI);
  void EnableViewFrames(BOOL enable);
  void SetViewFramesRunning(BOOL running);

  // --- Address checks and formatting.
  BOOL CheckCodeAddress(CCodeAddress address);
  BOOL CheckCodeArea(CCodeAddress* address);
  BOOL CheckDataArea(CDataAddress* address);
  BOOL CheckDataWriteArea(CDataAddress* address);
  BOOL IsDataAreaMapped(CDataAddress address);
  BOOL IsDataRamArea(CDataAddress* address);
  BOOL IsSfrAddress(CDataAddress address);
  BOOL CheckGeneralAddress(CGeneralAddress address);
  BOOL CheckGeneralArea(CGeneralAddress* address);
  BOOL IsExecutableAddress(DWORD address);
  BOOL IsEepromAddress(CGeneralAddress address);
  BOOL IsEepromRange(CGeneralAddress start, CGeneralAddress end);
  BOOL FindReadonlyRange(DWORD from, DWORD to);
  BOOL ClipRangeToWritable(DWORD* start, DWORD* end);
  CString PrefixHexZero(CString text);
  // Segment and offset of a linear address ("%02XH:%04XH", five offset digits from 0A000H
  // on, "0" before a leading letter).
  CString FormatLinearAddress(DWORD linear);
  CString FormatCodeAddress(CCodeAddress address);
  CString FormatDataAddress(CDataAddress address);
  CString FormatGeneralAddress(CGeneralAddress address);

  // --- Value texts.
  CString FormatBinaryByte(CCodeByteCell value);
  CString FormatBinaryWordBits(WORD value, int bits);
  CString FormatBinaryBits(DWORD value, int bits);
  CString FormatBinaryQwordBits(ULONGLONG value, int bits);
  CString FormatDecimalQword(ULONGLONG value);
  CString FormatHexQword(ULONGLONG value);

  // --- Target check, chip and device files.
  BOOL CheckTargetInformation();
  BOOL DecodeChipInformation();
  BOOL ReinitialiseTarget();
  BOOL CheckSecurityId();
  BOOL RunTargetSettingsDialog();
  BOOL ReadDclTargetName(CString path);
  BOOL ReadProjectCommSettings(CString path);
  BOOL LoadDeviceDefinition();
  BOOL ReadTargetInfoFile();
  BOOL ReadVamroTargetInfo();
  BOOL ReadStepInSkipSegments(CString fileName);
  BOOL ReadStepInContinueSegments(CString fileName);
  WORD MapAttributeFromName(CString name);
  // The ROM window selector's address from the symbol the target information named;
  // called once the device definition has registered its reserved symbols.
  void ResolveRomWindowSelector();
  BOOL WriteSimulatorDescription();

  // --- Program loading and projects.
  void OpenMainSourceWindow(CString programPath, int loadResult);
  void CheckProgramFileUnchanged(CString path);
  int ReadProjectFile(CString path, int allowOtherDebugger);
  int WriteProjectFile(CString path);    // 1, or -1 after its message
  int SaveProjectOnExit();               // 7029 first: 0 Cancel, 1 No or saved, -1 a failed write

  // --- The emulator link's face.
  int32_t GetIceType() const override { return m_nIceType; }
  int32_t GetUsbConnected() const override { return m_bUsbConnected; }
  void SetUsbConnected(int32_t connected) override { m_bUsbConnected = connected; }
  CUsbComm* GetUsbComm() const override { return m_pUsbComm; }
  void SetUsbComm(CUsbComm* comm) override { m_pUsbComm = comm; }
  bool IsComLogOn() const override { return m_bCommLog == 1 && m_pCommLogFile; }
  void WriteComLog(const std::string& text) override;
  // The link's messages, already formatted, go the way of every other message.
  int ShowMessage(uint32_t id, const std::string& text, uint32_t style) override;

 private:
  void InitFonts();
  void FreeOwnedBuffers();

  CLogSink* m_pLogSink = nullptr;
};

// The current application object of the debugger.
CNqBaseApp* GetNqBaseApp();

// --- Objects beside the application.
extern CAnlyExpVexo* g_pAnlyExp;     // the expression evaluator; null until the target layer makes it
extern QuarnJ5* g_pDbgInfo;          // the application's debug information
extern CDclInfo* g_pDclInfo;         // the device definition
extern CGamtel* g_pGamtel;           // the one emulator command object, or null
extern CLoadingDialog* g_pLoadingDialog;  // the progress box of the running load, or null

// The 21 document templates, in the order start-up registers them.
extern CMultiDocTemplate* g_pBaseTemplate;
extern CMultiDocTemplate* g_pSourceTemplate;
extern CMultiDocTemplate* g_pDasmTemplate;
extern CMultiDocTemplate* g_pCodeTemplate;
extern CMultiDocTemplate* g_pDataTemplate;
extern CMultiDocTemplate* g_pGeneralTemplate;
extern CMultiDocTemplate* g_pStatusTemplate;
extern CMultiDocTemplate* g_pStatusAshlingTemplate;
extern CMultiDocTemplate* g_pStatusSimTemplate;
extern CMultiDocTemplate* g_pStatusPvW27IceTemplate;
extern CMultiDocTemplate* g_pRegisterTemplate;
extern CMultiDocTemplate* g_pRegister2Template;
extern CMultiDocTemplate* g_pSfrTemplate;
extern CMultiDocTemplate* g_pTraceTemplate;
extern CMultiDocTemplate* g_pTraceSimTemplate;
extern CMultiDocTemplate* g_pStackTemplate;
extern CMultiDocTemplate* g_pWatchTemplate;
extern CMultiDocTemplate* g_pLogTemplate;
extern CMultiDocTemplate* g_pSelfTestLogTemplate;
extern CMultiDocTemplate* g_pInterruptTemplate;
extern CMultiDocTemplate* g_pRealTimeRamTemplate;

// Open windows per kind and the title serials.
extern int32_t g_nSourceWindows, g_nDasmWindows, g_nCodeWindows, g_nDataWindows, g_nGeneralWindows,
    g_nStatusWindows, g_nRegisterWindows, g_nSfrWindows, g_nTraceWindows, g_nStackWindows, g_nWatchWindows,
    g_nLogWindows, g_nInterruptWindows, g_nRealTimeRamWindows;
extern int32_t g_nDasmSerial, g_nCodeSerial, g_nDataSerial, g_nGeneralSerial, g_nStatusSerial, g_nRegisterSerial,
    g_nSfrSerial, g_nTraceSerial, g_nStackSerial, g_nWatchSerial, g_nInterruptSerial, g_nRealTimeRamSerial;
// Every kind's title serial to 0, once all windows are closed: the next window of a kind
// takes its base title again.
void ClearWindowTitleSerials();
extern BOOL g_bLogWindowCreated;
extern CLogDoc* g_pLogDoc;
extern CMDIChildWnd* g_pLogFrame;

// The five watch tab records (made by the application), the active tab (-1 before any)
// and its view.
extern WatchTabRecord* g_WatchTabRecords;
extern int g_nActiveWatchTab;
extern CView* g_pActiveWatchView;

// The loaded program.
extern LoadedProgramInfo g_LoadedProgram;
extern CString g_strProgramPath;   // the program whose debug information is loaded
extern CString g_strProgramName;   // the module name of the absolute file
extern CString g_strRamDataName;
extern CString g_strMainUnit;
extern CList<CodeRangePair>* g_StepInSkipRanges;
extern CList<CodeRangePair>* g_StepInContRanges;

// Address limits: the device definition's, and those start-up takes from the memory maps
// (ends of the last usable range: code map, code and physical-segment maps together, at
// most 0xFFFFF, data map, physical-segment map), and the flash keep address.
extern DWORD g_dwCodeMapEnd;
extern DWORD g_dwCodeEnd;
extern DWORD g_dwDataMapEnd;
extern DWORD g_dwGeneralMapEnd;
extern DWORD g_dwKeepAddress;
