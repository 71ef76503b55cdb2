// The log window: the debugger's running transcript of messages, run start and break
// lines and macro output. One log window per run of the debugger, created on first use
// and afterwards only shown and hidden (View > Log, Close active window).
#pragma once

#include <cstdio>
#include <ostream>

#include "platform/ui/TextView.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

class CLogDoc : public CDocument {
  DECLARE_DYNCREATE(CLogDoc)
};

class CLogView : public CTextView, public CPlacedView<WINDOWPLACEMENT>, public CProjectRecordView {
  DECLARE_DYNCREATE(CLogView)
 public:
  // The caret moves to the end first; the text goes in there and marks the log modified.
  void AppendLog(const CString& text);
  // The text goes in at the caret; the modified flag stays.
  void AppendLogAtCaret(const CString& text);
  // The last line written: the text after a leading line break (at most 300 characters
  // of it), or the texts since the last one, joined.
  CString GetLastLine() const { return m_strLastLine; }
  // The n-th word (from 1) of the last line, white space separating; empty when it has
  // fewer words. At most 123 characters.
  CString GetLastLineWord(int n) const;
  // Empties the log, asking first ("Clear log?") unless a macro runs. The last line stays.
  void ClearLog();
  // Writes the whole log, CR LF line ends, to the file (appended to it with append);
  // message 7045 when it cannot be written.
  void SaveLogTo(const CString& path, BOOL append);

  // The log window's frame takes the placement (a project file's or a kept one).
  void SetPlacement(WINDOWPLACEMENT placement);
  void RestorePlacement(WINDOWPLACEMENT placement) override { SetPlacement(placement); }
  // The project file's record of the log window (its frame's placement), written only
  // while the window is shown. Always 1: a stream that fails is the writer's to find.
  int WriteProjectRecord(std::ostream& out) override;

  // Creation: the log font and colours, the title "Log", the frame at 0,0 620 by 400.
  void OnInitialUpdate() override;
  // The frame's placement is kept for the next creation.
  void OnDestroy() override;
  ~CLogView() override;

  // Close active window (Ctrl+F4) while the log is active hides it.
  void OnWindowCloseActive();

  // The context menu: the edit commands, Clear log and Save log, with Cut, Copy and
  // Delete greyed while nothing is selected.
  void BuildContextMenu(CMenu& menu) const;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  // The standard edit commands, also from the Edit menu while the log is active.
  void OnEditCut() { EditCommand(ID_EDIT_CUT); }
  void OnEditCopy() { EditCommand(ID_EDIT_COPY); }
  void OnEditPaste() { EditCommand(ID_EDIT_PASTE); }
  void OnEditClear() { EditCommand(ID_EDIT_CLEAR); }
  void OnEditSelectAll() { EditCommand(ID_EDIT_SELECT_ALL); }
  void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
  void OnClearLog() { ClearLog(); }
  // Asks for a file (its extension "log" when it has none), writes the log there and
  // names the window after the file.
  void OnSaveLog();

  DECLARE_MESSAGE_MAP()

 private:
  void rememberLastLine(const std::string& text);
  CString m_strLastLine;
};

// A run without windows shows the log as it grows: every text appended to the log also
// goes to the stream (LF line ends) as it arrives; nullptr stops it.
void SetLogTranscript(std::FILE* stream);

// The log's first view: the first view of the first log document that has one; null
// when there is none.
CLogView* FirstLogView();
// The diagnostics' log window (of the second log template) made once, shown when hidden;
// its view, or null.
CLogView* ShowDiagnosticsLog(CNqBaseApp& app);

// Where the application's messages go while they are logged: the log window, opened
// through View > Log the first time.
class CLogWindowSink : public CLogSink {
 public:
  explicit CLogWindowSink(CNqBaseApp& app) : m_app(app) {}
  void AppendLog(const CString& text) override;

 private:
  CNqBaseApp& m_app;
};

// Appends "\r\n", the label and the local date and time as "yyyy/mm/dd hh:mm:ss" to the
// log, opening it first when it was never created (the run start and break lines).
void AppendTimeStampedLogLine(CNqBaseApp& app, const char* label);
