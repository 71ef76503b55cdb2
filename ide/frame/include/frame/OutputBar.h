// The output window: a docking bar at the bottom of the main frame with the read-only text
// in which every build shows its headings, option lines and the tools' messages. It copies,
// clears and saves the messages and jumps from a compiler or assembler message to the
// source line it names. It also runs the builds: the build engine's worker does the steps,
// and the frame's timer brings what the build says into the window a bounded piece at a
// time, so that a build that writes much never stops the window for long.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "ostra/build/BuildEngine.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SizingControlBar.h"

class CMainFrame;
class COutputBar;

class CMyRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(CMyRichEditCtrl)
 public:
  COutputBar* m_pBar = nullptr;
  CString m_strFileName;  // the file the messages were last saved to
};

// A line that names a source and a line: "name(digits)" followed anywhere by "Error" or
// "Warning". The file name and the line number, or nothing.
struct JumpTarget {
  std::string file;
  int line = 0;
};
std::optional<JumpTarget> ParseJumpLine(const std::string& line);

class COutputBar : public CSizingControlBar, public CRichEditListener {
  DECLARE_DYNAMIC(COutputBar)
 public:
  COutputBar();
  ~COutputBar() override;

  BOOL CreateBar(CMainFrame* frame);
  CMyRichEditCtrl& Edit() { return m_edit; }
  const CMyRichEditCtrl& Edit() const { return m_edit; }

  // --- Text.
  void AppendText(const std::string& text);
  void ClearOutput();
  void ApplyOutputFont();
  // The text of the lines the selection touches.
  std::string CurrentLine() const;
  int CaretLine() const;  // 1-based
  BOOL IsJumpLine() const { return ParseJumpLine(CurrentLine()).has_value(); }
  void JumpToErrorLine();

  // --- Saving the messages.
  BOOL SaveMessages();
  BOOL SaveMessagesAs();
  BOOL SaveToFile(const CString& name);

  // --- The pop-up menu.
  void PreparePopupMenu(CMenu& menu);
  void ShowPopupMenu(CPoint screen);
  void RunPopupCommand(UINT id);
  void ToggleDocking();

  // --- Builds. Start: FALSE when a build runs or its worker cannot start.
  BOOL StartBuild(ostra::build::StepContext context, const std::string& projectPath, const std::string& source,
                  ostra::build::BuildEngine::Plan plan);
  void CancelBuild();
  BOOL IsBuilding() const { return m_pEngine && m_pEngine->IsBuilding(); }
  ostra::build::BuildEngine* Engine() const { return m_pEngine.get(); }
  BOOL CancelRequested() const { return m_pEngine && m_pEngine->CancelRequested(); }
  // Brings what the build said into the window, at most a piece of text at a time; TRUE
  // when the build's end came with it.
  BOOL DrainBuild();
  // Whether anything of the last build waits to be shown: until its end is drained, the
  // worker may have queued text the window has not taken yet.
  BOOL HasPendingOutput() const { return !m_pending.empty() || (m_pEngine && !m_bEndShown); }
  // How many bytes of text one turn of the timer shows at most.
  static constexpr std::size_t kTextPerTurn = 256 * 1024;

  // --- CRichEditListener.
  BOOL OnEditKeyDown(UINT key, BYTE modifiers) override;
  void OnEditEnter() override;
  void OnEditDoubleClick() override;
  void OnEditContextMenu(CPoint screen) override;
  void OnEditFocus() override;

  // Copy and Select all of the Edit menu while the window has the focus.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 private:
  CMainFrame& frame() const;
  void loadOutputSettings();

  CMyRichEditCtrl m_edit;
  std::unique_ptr<ostra::build::BuildEngine> m_pEngine;
  std::deque<ostra::build::BuildEvent> m_pending;
  BOOL m_bDraining = FALSE;
  BOOL m_bEndShown = FALSE;
  DWORD m_dwLastDockSide = CBRS_ALIGN_BOTTOM;
};
