// "Reload" (dialog 174): the question whether the program file that another program
// changed is to be loaded again; OK reloads it.
#pragma once

#include "platform/ui/Dialog.h"

class CConfirmReloadDialog : public CDialog {
 public:
  enum { IDD = 174 };
  explicit CConfirmReloadDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
};
