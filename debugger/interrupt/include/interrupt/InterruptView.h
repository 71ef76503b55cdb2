// The simulator's interrupt window: one button per interrupt source of the chip, drawn by
// the view in the source's colours (auto generation on or off) on a grid that fills
// column by column. A click on a button raises the source's interrupt request at once;
// the context menu's "Interrupt Setting..." edits the sources' settings, which go to the
// application and the simulator.
#pragma once

#include <array>
#include <ostream>
#include <vector>

#include "interrupt/InterruptLayout.h"
#include "interrupt/InterruptSettingDialog.h"
#include "platform/ui/DocView.h"
#include "shell/ManagedView.h"
#include "simulator/SimRecords.h"

class CInterruptDoc : public CDocument {
  DECLARE_DYNCREATE(CInterruptDoc)
 public:
  CInterruptDoc();
  CString m_strTitle;  // "Interrupt", or "Interrupt<n>" after the first
};

// One drawn button: its cell, its source and colours.
struct InterruptButton {
  int source = 0;
  RECT cell{};
  CString text;
  COLORREF textColor = 0;
  COLORREF faceColor = 0;
};

class CInterruptDialogView : public CView, public CPlacedView<WINDOWPLACEMENT>, public CProjectRecordView {
  DECLARE_DYNCREATE(CInterruptDialogView)
 public:
  static constexpr int kSources = 64;
  enum { ID_INTERRUPT_SETTING = 33108, kPopupMenu = 310 };
  // A button's size in pixels (50 by 14 dialog units).
  static constexpr CSize kButtonSize{100, 24};

  CInterruptDialogView();
  ~CInterruptDialogView() override;

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  // The visible buttons in source order, shown or hidden by their display flags.
  void RebuildButtonList();
  // The grid for the client area; the frame snaps to it.
  void LayoutButtons(CSize client);
  // The button of the source pressed: its request flag set in the simulated memory, the
  // windows that show memory refreshed.
  void OnInterruptButton(int source);
  // "Interrupt Setting..." at the point of the last context menu.
  void OnInterruptSetting();
  // Runs the dialog modally: its result.
  virtual int RunSettingDialog(CInterruptSettingDialog& dialog);
  // The source under a client point (the first one when none is visible there).
  int SourceAt(POINT client) const;

  // Project record 32 written for this window, and a saved placement applied.
  int WriteProjectRecord(std::ostream& out) override;
  void RestorePlacement(WINDOWPLACEMENT placement) override;

  const std::vector<InterruptButton>& Buttons() const { return m_Buttons; }
  const InterruptGrid& Grid() const { return m_Grid; }

  int m_nCount = 0;
  std::array<INTERRUPTSETTING, kSources> m_Settings{};
  POINT m_LastMenuPoint{0, 0};

 protected:
  void OnDestroy() override;

 private:
  void takeApplicationSettings();
  void snapFrame(CSize client);
  std::vector<InterruptButton> m_Buttons;
  InterruptGrid m_Grid;
  CSize m_Client{};
  BOOL m_bInitialised = FALSE;
};
