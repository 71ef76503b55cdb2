// The "Emulating" box: it stands on the screen while the program executes, when the
// settings ask for it. Its Stop button stops the program, or, between the steps of a
// macro, the macro. The box owns itself and goes with its window.
#pragma once

#include "platform/ui/Dialog.h"
#include "shell/NqBaseApp.h"

class CEmulationDialog : public CDialog {
 public:
  enum { IDD = 173, IDC_STOP = 1050 };
  CEmulationDialog() : CDialog(IDD) {}

  BOOL OnInitDialog() override;
  void OnStop();

  DECLARE_MESSAGE_MAP()

 protected:
  void PostNcDestroy() override;
};

// A run starts: the box opens when the settings ask for it.
void OpenEmulationDialog(CNqBaseApp& app);
// The run ended: the box, if open, goes.
void CloseEmulationDialog(CNqBaseApp& app);
