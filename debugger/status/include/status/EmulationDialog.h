// The "Emulating" box: it stands on the screen while the program executes, when the
// settings ask for it. Its Stop button stops the program while it runs (the action its
// opener gives), and otherwise the macro that is between two of its steps. The box owns
// itself and goes with its window; the application's pointer to it is cleared then.
#pragma once

#include <functional>

#include "platform/ui/Dialog.h"

class CEmulationDialog : public CDialog {
 public:
  enum { IDD = 173, IDC_STOP = 1050 };
  explicit CEmulationDialog(std::function<void()> stopProgram) : CDialog(IDD), m_stopProgram(std::move(stopProgram)) {}

  BOOL OnInitDialog() override;
  void OnStop();

  DECLARE_MESSAGE_MAP()

 protected:
  void PostNcDestroy() override;

 private:
  std::function<void()> m_stopProgram;
};
