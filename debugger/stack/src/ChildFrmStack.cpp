#include "stack/ChildFrmStack.h"

#include <cstdio>

#include "shell/NqBaseApp.h"
#include "stack/StackView.h"
#include "target/RegisterCommand.h"

IMPLEMENT_DYNCREATE(CChildFrmStack, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrmStack, CMDIChildWnd)
  ON_COMMAND(CChildFrmStack::kSp, OnSp)
  ON_COMMAND(CChildFrmStack::kNormal, OnNormal)
  ON_COMMAND(CChildFrmStack::kFunction, OnFunction)
  ON_COMMAND(CChildFrmStack::kDetails, OnDetails)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kBarStyle = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;

// The buttons act on the active view of the main window's active child: this frame's
// own view when the user clicked them.
CStackView* activeStackView() {
  CWinApp* app = AfxGetApp();
  auto* main = dynamic_cast<CMDIFrameWnd*>(app ? app->m_pMainWnd : nullptr);
  CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
  return child ? dynamic_cast<CStackView*>(child->GetActiveView()) : nullptr;
}

}  // namespace

int CChildFrmStack::OnCreate() {
  if (CMDIChildWnd::OnCreate() == -1) return -1;
  if (!m_bar.Create(this, kBarTemplate, kBarStyle, kBarTemplate)) return -1;
  UpdateLR();
  m_bar.EnableDocking(CBRS_ALIGN_ANY);
  return 0;
}

void CChildFrmStack::UpdateLR() {
  CNqBaseApp* app = GetNqBaseApp();
  RegLR lr;
  char text[32] = " LR : N/A";
  if (app && app->m_pRegisterCmd && app->m_pRegisterCmd->GetLR(lr).IsOk())
    std::snprintf(text, sizeof text, " LR : %X", static_cast<unsigned>(lr.m_value & 0xFFFF));
  m_bar.SetDlgItemText(kLrLabel, text);
}

void CChildFrmStack::OnSp() {
  if (CStackView* view = activeStackView()) view->RefreshFromSp();
}

void CChildFrmStack::setMode(int mode) {
  if (CStackView* view = activeStackView()) view->SetDisplayMode(mode);
}
