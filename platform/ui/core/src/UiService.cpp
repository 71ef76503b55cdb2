/*
 * Supplies the base user-interface service and the access point through which callers reach the
 * current one. GetUiService returns the installed service or a console fallback, and the global
 * GetSysColor goes through it. The base methods answer file, folder, color and font choices as
 * cancelled. ButtonsOf turns message box flags into an ordered list of results with a default.
 */
#include "platform/ui/UiService.h"

#include <chrono>
#include <thread>

#include "platform/ui/ConsoleUiService.h"

namespace {

CUiService* g_pService = nullptr;

}  // namespace

MessageBoxButtons ButtonsOf(UINT type) {
  MessageBoxButtons buttons;
  auto set = [&](std::initializer_list<int> results) {
    // count is both the next free slot and, at the end, the number of buttons.
    for (int r : results) buttons.results[buttons.count++] = r;
  };
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: set({IDOK, IDCANCEL}); break;
    case MB_ABORTRETRYIGNORE: set({IDABORT, IDRETRY, IDIGNORE}); break;
    case MB_YESNOCANCEL: set({IDYES, IDNO, IDCANCEL}); break;
    case MB_YESNO: set({IDYES, IDNO}); break;
    case MB_RETRYCANCEL: set({IDRETRY, IDCANCEL}); break;
    default: set({IDOK}); break;
  }
  // The default-button bits move the default; one past the last button keeps the first.
  int index = static_cast<int>((type & MB_DEFMASK) >> 8);
  // MB_YESNO with MB_DEFBUTTON2 gives index 1, so IDNO becomes the default. With MB_DEFBUTTON3 the
  // index is 2, which is not below the count of 2, so defaultIndex is left alone.
  if (index < buttons.count) buttons.defaultIndex = index;
  return buttons;
}

COLORREF CUiService::GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    default: return RGB(0, 0, 0);
  }
}

int CUiService::ChooseFile(const FileDialogRequest&, CString*) { return IDCANCEL; }
int CUiService::ChooseFolder(const CString&, const CString&, CString*) { return IDCANCEL; }
int CUiService::ChooseColor(COLORREF, COLORREF*) { return IDCANCEL; }
int CUiService::ChooseFont(const LOGFONT&, DWORD, FontChoice*) { return IDCANCEL; }

uint64_t CUiService::NowMs() {
  using namespace std::chrono;
  // The steady clock never goes back when the system time is changed, so differences between
  // readings are usable; the value is not a time of day.
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CUiService::WaitMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

CUiService& GetUiService() {
  // The fallback is built on the first call and lives until the program ends, so the returned
  // reference needs no owner.
  static CConsoleUiService console;
  return g_pService ? *g_pService : console;
}

// Returns the earlier pointer so a caller can put it back later. Null returns to the console
// fallback. The service is not owned here and must outlive its use.
CUiService* SetUiService(CUiService* service) {
  CUiService* previous = g_pService;
  g_pService = service;
  return previous;
}

COLORREF GetSysColor(int index) { return GetUiService().GetSysColor(index); }

int CUiService::AnswerDialog(UINT, const CString&) { return IDCANCEL; }
