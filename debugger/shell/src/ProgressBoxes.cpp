#include "shell/ProgressBoxes.h"

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

CProgressBox::CProgressBox(UINT templateId, const char* caption, const CString& text)
    : m_strText(text), m_nTemplateId(templateId), m_strCaption(caption) {}

CProgressBox::~CProgressBox() = default;

BOOL CProgressBox::Create(UINT templateId) {
  m_nTemplateId = templateId;
  m_bStop = 0;
  m_nShownPercent = 0;
  m_pView = GetUiService().OpenProgressBox({templateId, m_strCaption, m_strText}, [this] { OnStop(); });
  return m_pView != nullptr;
}

void CProgressBox::DestroyWindow() { m_pView.reset(); }

void CProgressBox::SetText(const CString& text) {
  m_strText = text;
  if (m_pView) m_pView->SetText(text);
}

void CProgressBox::SetPercentText(const CString& text) {
  if (m_pView) m_pView->SetPercentText(text);
}

void CProgressBox::SetBarPos(int pos) {
  if (m_pView) m_pView->SetBarPos(pos);
}

BOOL CProgressBox::ConfirmCancel() {
  CNqBaseApp* app = GetNqBaseApp();
  // Asked even while a macro runs: only the user can stop the operation.
  int answer = AfxMessageBox(app->LoadResourceString(IDS_CANCEL_QUESTION), MB_OKCANCEL | MB_ICONQUESTION);
  m_bStop = 0;
  if (answer != IDOK) return FALSE;
  if (app->m_bMacroRunning) app->ShowMessageId(IDS_PROCESSING_CANCELED, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
  return TRUE;
}

BOOL CProgressBox::ContinueWork(int percentDone) {
  GetUiService().PumpPending();
  if (m_bStop == 1 && ConfirmCancel()) return FALSE;
  if (percentDone > m_nShownPercent) {
    m_nShownPercent = percentDone;
    SetPercentText(platform::format("%02d%%", percentDone));
    SetBarPos(percentDone);
  }
  return TRUE;
}

CLoadingDialog::CLoadingDialog(const CString& text, CWnd*) : CProgressBox(IDD, "Loading...", text) {}

CSavingDialog::CSavingDialog(const CString& text, CWnd*) : CProgressBox(IDD, "Saving", text) {}
