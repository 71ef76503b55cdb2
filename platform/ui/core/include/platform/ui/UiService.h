// The one way a program and the libraries loaded into it ask or tell the user something:
// message boxes and questions, progress boxes with a Stop button, status boxes, the
// wait cursor, the pump of long operations and the system colours. One service is
// current per process; the windowed program installs the toolkit's, tests a scripted one,
// and without either the console service answers (ConsoleUiService.h).
//
// Message boxes take the Windows type bits and give the Windows results, so that the
// callers' logic reads as the original's; every box is modal to the application (the
// system-modal bit is accepted and means nothing more) and help ids are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/ui/WinTypes.h"

// Buttons.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button and modality.
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_SYSTEMMODAL = 0x1000;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The results a box of these type bits offers, in button order (one to three).
struct MessageBoxButtons {
  int results[3] = {};
  int count = 0;
  int defaultIndex = 0;  // from the default-button bits
  int defaultResult() const { return results[defaultIndex]; }
};
MessageBoxButtons ButtonsOf(UINT type);

// A progress box while it is open: a line of text, a percentage text and a bar; closing
// the view closes the box.
class CProgressView {
 public:
  virtual ~CProgressView() = default;
  virtual void SetText(const CString& text) = 0;
  virtual void SetPercentText(const CString& text) = 0;
  virtual void SetBarPos(int pos) = 0;  // 0 to 100
};

// A status box while it is open: one line of text, no buttons.
class CStatusBoxView {
 public:
  virtual ~CStatusBoxView() = default;
  virtual void SetText(const CString& text) = 0;
};

// What a progress or status box is: its dialog resource, caption and first text, and for
// a box with a timer of its own the period and what each tick does.
struct BoxSpec {
  BoxSpec() = default;
  BoxSpec(UINT id, CString boxCaption, CString boxText, int tickMs = 0, std::function<void()> tick = nullptr)
      : templateId(id), caption(std::move(boxCaption)), text(std::move(boxText)), tickPeriodMs(tickMs),
        onTick(std::move(tick)) {}
  UINT templateId = 0;
  CString caption;
  CString text;
  int tickPeriodMs = 0;
  std::function<void()> onTick;
};

// What a file dialog asks for: open or save, its title, the filter in the
// "text|pattern|...|" form, the extension a name without one gets, the folder it starts
// in (empty: the current one) and the name it proposes.
struct FileDialogRequest {
  BOOL open = TRUE;
  CString title;
  CString filter;
  CString defaultExt;
  CString initialFolder;
  CString fileName;
  // A save dialog of the toolkit asks before it replaces a file (CFileDialog asks itself).
  BOOL askOverwrite = TRUE;
  // The filter entry shown first, counted from 1.
  int filterIndex = 1;
  // An open dialog in which several files may be chosen: every chosen path comes into
  // `paths` (the first of them also as the path of ChooseFile).
  std::vector<CString>* paths = nullptr;
  // The read-range fields ("Starting address", "End address") of a dialog that has them:
  // the texts they start with, and what they hold at OK. Null for a dialog without them.
  CString* rangeStart = nullptr;
  CString* rangeEnd = nullptr;
  // The dialog template of the controls the dialog adds below its file choice (0: none):
  // its check boxes and radio buttons exchange the values of `checks`, its edit fields
  // and combo boxes the texts of `texts`, by control id; a control of neither stays as
  // its template has it, and a static with an id of `previewId` shows what `preview`
  // gives for the file selected (an empty text for none).
  UINT templateId = 0;
  std::map<UINT, BOOL*> checks;
  std::set<UINT> disabled;  // controls shown greyed
  std::map<UINT, CString*> texts;
  UINT previewId = 0;
  std::function<CString(const CString& path)> preview;
};

// What the font chooser gives back: the face, the size in tenths of a point, the weight
// (400 regular, 700 bold) and whether it is italic.
struct FontChoice {
  CString face;
  int pointSize10 = 0;
  LONG weight = 400;
  BOOL italic = FALSE;
};

class CUiService {
 public:
  virtual ~CUiService() = default;

  // Shows the text and returns the button chosen (IDOK for a box with only OK).
  virtual int MessageBox(const CString& text, const CString& caption, UINT type) = 0;

  // Opens a modeless progress box; its Stop button calls onStop, on the caller's thread,
  // from inside PumpPending.
  virtual std::unique_ptr<CProgressView> OpenProgressBox(const BoxSpec& box, std::function<void()> onStop) = 0;
  virtual std::unique_ptr<CStatusBoxView> OpenStatusBox(const BoxSpec& box) = 0;

  // Handles the user-interface events that are waiting now and returns; it never waits
  // for new ones. Long operations call it between their steps.
  virtual void PumpPending() = 0;

  // A modal dialog shown where no window can be made: the id of the button that ends it
  // (IDCANCEL here, as if the user closed it at once).
  virtual int AnswerDialog(UINT templateId, const CString& caption);

  // A file-open or file-save dialog: IDOK with the chosen path, or IDCANCEL (also where
  // no dialog can be shown).
  virtual int ChooseFile(const FileDialogRequest& request, CString* path);

  // The folder chooser under the title, opened at the start folder (empty: its own
  // choice): IDOK with the folder's path, or IDCANCEL.
  virtual int ChooseFolder(const CString& title, const CString& start, CString* chosen);

  // The toolkit's colour chooser, starting at the colour: IDOK with the colour chosen, or
  // IDCANCEL (also where none can be shown).
  virtual int ChooseColor(COLORREF initial, COLORREF* chosen);
  // The font chooser, starting at the font: IDOK with the choice, or IDCANCEL. The flags
  // are the chooser's CF_ bits (FontDialog.h); with CF_FIXEDPITCHONLY it offers the
  // fixed-pitch faces alone.
  virtual int ChooseFont(const LOGFONT& initial, DWORD flags, FontChoice* chosen);

  // Opens the topic ("::/html/<page>.htm") of the program's help book; without an
  // installed help book, as here, nothing happens.
  virtual void ShowHelpTopic(const CString&) {}

  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;

  // The clock of the operations that wait on the target: milliseconds of a steady clock,
  // and a wait that blocks the thread that long. The tests' service keeps a clock of its
  // own that only its waits move, so nothing there depends on real time.
  virtual uint64_t NowMs();
  virtual void WaitMs(int ms);

  // A system colour; without a display a fixed set: black text on white windows, black
  // button text on light grey buttons.
  virtual COLORREF GetSysColor(int index);
};

// The current service: the installed one, else the console service.
CUiService& GetUiService();
// Installs a service (nullptr returns to the console one); returns the one it replaces.
CUiService* SetUiService(CUiService* service);

// GetUiService().GetSysColor(index).
COLORREF GetSysColor(int index);

// The wait cursor for one scope.
class CWaitCursor {
 public:
  CWaitCursor() { GetUiService().BeginWaitCursor(); }
  ~CWaitCursor() { GetUiService().EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
