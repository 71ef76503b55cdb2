// Construction and destruction of the application object, and the process-wide objects
// beside it.
#include "shell/NqBaseApp.h"

#include <cstring>

#include "platform/Path.h"
#include "platform/ui/Locale.h"
#include "platform/ui/Wnd.h"
#include "shell/FileOpenRouter.h"
#include "target/AreaLists.h"
#include "target/SfrInfo.h"
#include "target/SfrMap.h"

CAnlyExpVexo* g_pAnlyExp = nullptr;
QuarnJ5* g_pDbgInfo = nullptr;
CDclInfo* g_pDclInfo = nullptr;
CGamtel* g_pGamtel = nullptr;
CLoadingDialog* g_pLoadingDialog = nullptr;

CMultiDocTemplate* g_pBaseTemplate = nullptr;
CMultiDocTemplate* g_pSourceTemplate = nullptr;
CMultiDocTemplate* g_pDasmTemplate = nullptr;
CMultiDocTemplate* g_pCodeTemplate = nullptr;
CMultiDocTemplate* g_pDataTemplate = nullptr;
CMultiDocTemplate* g_pGeneralTemplate = nullptr;
CMultiDocTemplate* g_pStatusTemplate = nullptr;
CMultiDocTemplate* g_pStatusAshlingTemplate = nullptr;
CMultiDocTemplate* g_pStatusSimTemplate = nullptr;
CMultiDocTemplate* g_pStatusPvW27IceTemplate = nullptr;
CMultiDocTemplate* g_pRegisterTemplate = nullptr;
CMultiDocTemplate* g_pRegister2Template = nullptr;
CMultiDocTemplate* g_pSfrTemplate = nullptr;
CMultiDocTemplate* g_pTraceTemplate = nullptr;
CMultiDocTemplate* g_pTraceSimTemplate = nullptr;
CMultiDocTemplate* g_pStackTemplate = nullptr;
CMultiDocTemplate* g_pWatchTemplate = nullptr;
CMultiDocTemplate* g_pLogTemplate = nullptr;
CMultiDocTemplate* g_pSelfTestLogTemplate = nullptr;
CMultiDocTemplate* g_pInterruptTemplate = nullptr;
CMultiDocTemplate* g_pRealTimeRamTemplate = nullptr;

int32_t g_nSourceWindows = 0, g_nDasmWindows = 0, g_nCodeWindows = 0, g_nDataWindows = 0, g_nGeneralWindows = 0,
        g_nStatusWindows = 0, g_nRegisterWindows = 0, g_nSfrWindows = 0, g_nTraceWindows = 0, g_nStackWindows = 0,
        g_nWatchWindows = 0, g_nLogWindows = 0, g_nInterruptWindows = 0, g_nRealTimeRamWindows = 0;
int32_t g_nDasmSerial = 0, g_nCodeSerial = 0, g_nDataSerial = 0, g_nGeneralSerial = 0, g_nStatusSerial = 0,
        g_nRegisterSerial = 0, g_nSfrSerial = 0, g_nTraceSerial = 0, g_nStackSerial = 0, g_nWatchSerial = 0,
        g_nInterruptSerial = 0, g_nRealTimeRamSerial = 0;
void ClearWindowTitleSerials() {
  for (int32_t* serial : {&g_nDasmSerial, &g_nCodeSerial, &g_nDataSerial, &g_nGeneralSerial, &g_nStatusSerial,
                          &g_nRegisterSerial, &g_nSfrSerial, &g_nTraceSerial, &g_nStackSerial, &g_nWatchSerial,
                          &g_nInterruptSerial, &g_nRealTimeRamSerial})
    *serial = 0;
}
BOOL g_bLogWindowCreated = 0;
CLogDoc* g_pLogDoc = nullptr;
CMDIChildWnd* g_pLogFrame = nullptr;

WatchTabRecord* g_WatchTabRecords = nullptr;
int g_nActiveWatchTab = -1;
CView* g_pActiveWatchView = nullptr;

LoadedProgramInfo g_LoadedProgram;
CString g_strProgramPath;
CString g_strProgramName;
CString g_strRamDataName;
CString g_strMainUnit;
CList<CodeRangePair>* g_StepInSkipRanges = nullptr;
CList<CodeRangePair>* g_StepInContRanges = nullptr;

DclLimitValues DclLimits;
DWORD g_dwCodeMapEnd = 0;
DWORD g_dwCodeEnd = 0;
DWORD g_dwDataMapEnd = 0;
DWORD g_dwGeneralMapEnd = 0;
DWORD g_dwKeepAddress = 0;

const char* const CNqBaseApp::kSimEntryNames[55] = {
#define VEXO_SIM_ENTRY_NAME(name) #name,
    VEXO_SIM_ENTRY_POINTS(VEXO_SIM_ENTRY_NAME)
#undef VEXO_SIM_ENTRY_NAME
};

namespace {

const char kCourierNew[] = "Courier New";
const char kMsGothic[] = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // ＭＳ ゴシック

// Font slots of the source, watch and log windows, which take the Japanese face.
constexpr int kSourceFont = 0, kWatchFont = 6, kLogFont = 7;

LOGFONT fixedFont(const char* face) {
  LOGFONT font;
  font.lfHeight = -13;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

}  // namespace

CNqBaseApp::CNqBaseApp() : CWinApp("VEXO") {
  UseUserLocale();
  m_bJapanese = IsJapaneseUserLocale();
  m_strProgramFolder = platform::programFolder();
  g_pDbgInfo = &m_DbgInfo;
  InitFonts();
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) m_Colors[slot] = DefaultColor(slot);
  for (INTERRUPTSETTING& setting : m_InterruptSettings) setting.unused1 = 1;
  for (int32_t& image : m_anImageOfSegment) image = -1;
  // The objects beside the application start afresh with every application object.
  g_WatchTabRecords = new WatchTabRecord[WATCH_TAB_COUNT];
  g_nActiveWatchTab = -1;
  g_pActiveWatchView = nullptr;
  g_StepInSkipRanges = new CList<CodeRangePair>;
  g_StepInContRanges = new CList<CodeRangePair>;
}

CNqBaseApp::~CNqBaseApp() {
  SetCommunicationLog(FALSE);
  FreeOwnedBuffers();
  delete[] g_WatchTabRecords;
  g_WatchTabRecords = nullptr;
  delete g_StepInSkipRanges;
  delete g_StepInContRanges;
  g_StepInSkipRanges = g_StepInContRanges = nullptr;
  g_pDbgInfo = nullptr;
}

void CNqBaseApp::FreeOwnedBuffers() {
  delete m_pSfrAreas;
  m_pSfrAreas = nullptr;
  delete m_pSfrSaveRanges;
  m_pSfrSaveRanges = nullptr;
  delete m_pReadonlyRanges;
  m_pReadonlyRanges = nullptr;
  delete m_pSfrAreaInfo;
  m_pSfrAreaInfo = nullptr;
  delete[] m_pdwBlockSizes;
  m_pdwBlockSizes = nullptr;
  for (BYTE*& image : m_apImageBuffer) {
    delete[] image;
    image = nullptr;
  }
}

// Courier New at height -13, except the watch font at 14 by 7; on a Japanese system the
// source, watch and log fonts take the Japanese fixed-pitch face at -13 instead.
void CNqBaseApp::InitFonts() {
  for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
    bool japaneseFace = m_bJapanese && (slot == kSourceFont || slot == kWatchFont || slot == kLogFont);
    m_Fonts[slot] = fixedFont(japaneseFace ? kMsGothic : kCourierNew);
  }
  if (!m_bJapanese) {
    m_Fonts[kWatchFont].lfHeight = 14;
    m_Fonts[kWatchFont].lfWidth = 7;
  }
  for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) m_DefaultFonts[slot] = m_Fonts[slot];
}

WORD CNqBaseApp::SetModeWord(WORD mode) {
  WORD previous = m_wModeWord;
  m_wModeWord = mode;
  return previous;
}

BOOL CNqBaseApp::OpenDocumentFile(LPCTSTR path) {
  if (auto* router = dynamic_cast<CFileOpenRouter*>(m_pMainWnd)) router->OpenFileByName(path ? path : "");
  return TRUE;
}

CNqBaseApp* GetNqBaseApp() { return static_cast<CNqBaseApp*>(AfxGetApp()); }
