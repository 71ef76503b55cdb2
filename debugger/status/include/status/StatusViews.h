// The status window: a small form of one value a line over a document that holds
// nothing. Four view classes show it, one per group of target kinds (StatusLines.h has
// their forms, lines and orders); at most one status window is open, always of the
// current target kind. Every line is read through the target when it is rebuilt: by the
// refreshes the other windows, the run control and the macro commands call
// (CStatusRefreshView), by the view's own update, and on timer 0x8022 while the target
// runs, which rebuilds only the time line.
//
// Double-clicking a line or pressing Enter on it, and the context menu, run the line's
// action: change the program counter, break details, clear the trace memory, jump to the
// break address, change the cycle counter, the coverage range or the simulator's
// frequency; the W27 emulator's window counts its coverage at "Calc.". The actions that
// could disturb a run do nothing unless the target is stopped and no command works.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/ui/FormView.h"
#include "shell/ColorControls.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "status/StatusLines.h"

class CStatusDoc : public CDocument {
  DECLARE_DYNCREATE(CStatusDoc)
 public:
  CStatusDoc();
  CString m_strTitle;  // "Status", or "Status<n>" after the first
};

// How the status window runs its dialogs and reaches the target; tests replace them.
struct StatusWindowHooks {
  // The modal run of a dialog: IDOK or IDCANCEL.
  INT_PTR (*runModal)(CDialog& dialog) = nullptr;
  std::unique_ptr<CStatusTarget> (*makeTarget)(CNqBaseApp& app) = nullptr;
};
StatusWindowHooks& GetStatusWindowHooks();

class CStatusFormView : public CFormView, public CPlacedView<WINDOWPLACEMENT>, public CStatusRefreshView,
                        public CProjectRecordView {
  DECLARE_DYNAMIC(CStatusFormView)
 public:
  enum : UINT {
    ID_JUMP_TO_BREAK = 32917,
    ID_CHANGE_PC = 32918,
    ID_BREAK_DETAILS = 32920,
    ID_CHANGE_CYCLE_COUNTER = 32921,
    ID_SET_FREQUENCY = 33043,
    ID_SET_COVERAGE = 33045,
    IDC_CALC = 1364,
  };
  static constexpr UINT_PTR kTimerId = 0x8022;
  ~CStatusFormView() override;

  // --- The refreshes.
  void UpdatePc() override;
  void UpdateTraceCounter() override;
  // Every line in the kind's order, the break causes as the target layer holds them.
  void UpdateAll() override;
  void UpdateCoverage() override;

  // --- The framework.
  int OnCreate() override;
  void OnInitialUpdate() override;
  // Every line, the break causes read from the target anew.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnControlCode(UINT id, UINT code) override;
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // The frame moved to the placement's position with the size it has; then the lines.
  void RestorePlacement(WINDOWPLACEMENT placement) override;
  // The kind's project record (18, 29, 35 or 30): the frame's placement. Always 1.
  int WriteProjectRecord(std::ostream& out) override;

  // --- The actions.
  void RunLineAction(StatusLine line);
  void ChangeProgramCounter();
  void ShowBreakDetails();
  void ClearTrace();
  void JumpToBreakAddress();
  void ChangeCycleCounter();
  void ChangeCoverageRange();
  // The simulator's frequency, and the W27 emulator's "Calc." (nothing elsewhere).
  virtual void ChangeFrequency() {}
  virtual void CalculateCoverage() {}
  // The kind's context menu with its greyed items; FALSE when the resources lack it.
  BOOL BuildContextMenu(CMenu* menu);

  // --- What the window shows.
  StatusKind Kind() const { return m_kind; }
  // The line's one string; empty for an empty line or a line the form lacks.
  CString LineText(StatusLine line) const;
  CListBoxColor* Box(StatusLine line);

 protected:
  explicit CStatusFormView(StatusKind kind);
  const StatusForm& form() const { return StatusFormOf(m_kind); }
  bool shows(StatusLine line) const;
  void rebuild(StatusLine line);
  void rebuild(const std::vector<StatusLine>& lines);
  // The program counter, time, trace counter and break status lines, then the kind's
  // further lines; the break causes read anew first when asked.
  void rebuildShown(bool readCauses);
  CStatusTarget& target() { return *m_pTarget; }
  bool idle() const;
  // The coverage figure of the last "Calc." (the W27 emulator's window only).
  virtual CoverageCounts calculatedCoverage() const { return {}; }
  virtual void afterCoverageChange() {}

 private:
  StatusContext context() const;
  StatusLine timeLine() const { return shows(StatusLine::Time) ? StatusLine::Time : StatusLine::Timer; }
  std::optional<StatusLine> focusedLine() const;
  void openContextMenuAtTopLeft();

  StatusKind m_kind;
  int32_t m_nDebugMode;
  std::unique_ptr<CStatusTarget> m_pTarget;
  std::map<StatusLine, CListBoxColor> m_boxes;
};

// The standard window: the in-circuit emulator of kind 2, the on-chip debug emulator.
class CStatusDialogView : public CStatusFormView {
  DECLARE_DYNCREATE(CStatusDialogView)
 public:
  CStatusDialogView() : CStatusFormView(StatusKind::Plain) {}
};

// The window with a cycle counter: kinds 3 and 7.
class CStatusDialogViewAshling : public CStatusFormView {
  DECLARE_DYNCREATE(CStatusDialogViewAshling)
 public:
  CStatusDialogViewAshling() : CStatusFormView(StatusKind::Ashling) {}
};

// The W27 emulator's window (kind 8): its coverage is counted at "Calc.", whose text is
// red while the figure is out of date and blue once counted.
class CStatusDialogViewPvW27ICE : public CStatusFormView {
  DECLARE_DYNCREATE(CStatusDialogViewPvW27ICE)
 public:
  CStatusDialogViewPvW27ICE() : CStatusFormView(StatusKind::PvW27Ice) {}
  void OnInitialUpdate() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateAll() override;
  // 0 black, 1 blue, 2 red; another state changes nothing.
  void SetCoverageColor(BYTE state) override;
  void EnableCoverageCalc(BOOL enable) override { m_btnCalc.EnableWindow(enable); }
  // "Calc.": the figure counted over the coverage range, kept and shown.
  void CalculateCoverage() override;
  const CColorButton& CalcButton() const { return m_btnCalc; }

  DWORD m_nCoverageExecuted = 0;
  DWORD m_nCoverageBytes = 0;

 protected:
  CoverageCounts calculatedCoverage() const override { return {m_nCoverageExecuted, m_nCoverageBytes}; }
  void afterCoverageChange() override { OnUpdate(nullptr, 0, nullptr); }

 private:
  CColorButton m_btnCalc;
};

// The simulator's window: its time from the cycle count at its operating frequency, and
// its coverage counted at every refresh of the line.
class CStatusDialogViewSim : public CStatusFormView {
  DECLARE_DYNCREATE(CStatusDialogViewSim)
 public:
  CStatusDialogViewSim() : CStatusFormView(StatusKind::Sim) {}
  // Every line, the break causes read anew, the coverage counted again.
  void UpdateAllWithCoverage() override;
  void ChangeFrequency() override;
  // The application's coverage count back to 0.
  static void ResetCoverageCount();

 protected:
  void afterCoverageChange() override { UpdateAllWithCoverage(); }
};

// The open status window's view; null when none is open.
CStatusFormView* FirstStatusView();

// A status record (18, 29, 30 or 35) read back, its body the placement and the check
// byte: the status window of the current target kind, whichever kind wrote the record,
// opened and moved to the placement. FALSE for a body of another length or a wrong check
// byte.
BOOL OpenStatusWindowFromRecord(CNqBaseApp& app, const std::vector<BYTE>& body);
