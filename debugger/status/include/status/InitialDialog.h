// The "Initializing" box the connection set-up shows while it links to the target: one
// line of text, no buttons, no parent. It lives from Create to DestroyWindow (or the
// object's end); a text set while it is open shows at once.
#pragma once

#include <memory>

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

class CInitialDialog {
 public:
  enum { IDD = 150 };

  CInitialDialog() = default;
  CInitialDialog(const CInitialDialog&) = delete;
  CInitialDialog& operator=(const CInitialDialog&) = delete;

  BOOL Create();
  void DestroyWindow() { m_pView.reset(); }
  bool IsOpen() const { return m_pView != nullptr; }
  void SetText(const CString& text);

  CString m_strText;  // the text of static control 1509

 private:
  std::unique_ptr<CStatusBoxView> m_pView;
};
