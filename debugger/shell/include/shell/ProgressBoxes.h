// The progress boxes of long operations, "Loading..." and "Saving": a line of text, a
// percentage, a bar and a Stop button, shown through the user-interface service while
// the operation works on the one user-interface thread. The operation turns its work
// loop through ContinueWork, which keeps the windows alive and handles Stop:
//
//   pump the waiting events -> Stop pressed? ask "Cancel?": OK ends the operation as
//   failed (and, while a macro runs, "Processing canceled" goes to the log), Cancel goes
//   on and a later Stop asks again -> the percentage, when its whole number has grown.
#pragma once

#include <memory>

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

class CWnd;

class CProgressBox {
 public:
  virtual ~CProgressBox();
  CProgressBox(const CProgressBox&) = delete;
  CProgressBox& operator=(const CProgressBox&) = delete;

  // Opens the box modeless from its dialog resource, showing m_strText; Stop cleared.
  BOOL Create(UINT templateId);
  BOOL Create() { return Create(m_nTemplateId); }
  void DestroyWindow();
  bool IsOpen() const { return m_pView != nullptr; }

  void SetText(const CString& text);
  void SetPercentText(const CString& text);
  void SetBarPos(int pos);

  // One turn of the work loop (above); FALSE when the user confirmed the cancel.
  BOOL ContinueWork(int percentDone);

  CString m_strText;  // the line of text (control 1176)
  BOOL m_bStop = 0;   // set by Stop, read and cleared by the operation

 protected:
  CProgressBox(UINT templateId, const char* caption, const CString& text);
  // A box with a timer of its own sets the period; each tick calls OnTimer.
  int m_nTickPeriodMs = 0;
  virtual void OnTimer() {}
  // Asks "Cancel?" after Stop; TRUE when the answer ends the operation.
  virtual BOOL ConfirmCancel();

 private:
  void OnStop() { m_bStop = 1; }

  UINT m_nTemplateId;
  CString m_strCaption;
  int m_nShownPercent = 0;
  std::unique_ptr<CProgressView> m_pView;
};

class CLoadingDialog : public CProgressBox {
 public:
  enum { IDD = 182 };
  explicit CLoadingDialog(const CString& text, CWnd* parent = nullptr);

  int m_nPos = 0;  // 0 to 100, advanced by the box's own timer

 protected:
  // Moves the bar 10 % a tick, back to 0 after 100 %: the box shows life while a step of
  // the operation gives no percentage.
  void OnTimer() override;
};

class CSavingDialog : public CProgressBox {
 public:
  enum { IDD = 194 };
  explicit CSavingDialog(const CString& text, CWnd* parent = nullptr);
};
