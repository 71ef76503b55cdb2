// The File menu's load dialog (template 179): a file-open dialog with the loader's
// options and the address range to read. The options are plain members, set before and
// read after the dialog.
#pragma once

#include "frame/FileCommandDialogs.h"

class CLoadPrgFileDialog : public CRangeFileDialog {
 public:
  enum {
    IDD = 179,
    IDC_LOAD_CODE = 1154,
    IDC_LOAD_DEBUG = 1151,
    IDC_CLEAR_BREAK = 1142,
    IDC_CLEAR_TRACE = 1633,
    IDC_RESET = 1157,
    IDC_FIXED_VALUE = 1057,
    IDC_FLASH_CONTENT = 1634,
    IDC_BLANK_FF = 1051,
    IDC_BLANK_00 = 1052,
    IDC_COVERAGE = 1071,
  };
  // The dialog's face: its title, filter, default extension and start folder.
  explicit CLoadPrgFileDialog(FileDialogRequest request) : CRangeFileDialog(std::move(request), IDD) {}

  BOOL m_bLoadCode = 0;
  BOOL m_bLoadDebug = 0;
  BOOL m_bClearBreak = 0;
  BOOL m_bReset = 0;
  BOOL m_bClearTrace = 0;
  int m_nBlankValue = 0;  // 0 0FFH, 1 00H
  int m_nBlankKind = 0;   // 0 fixed value, 1 content of flash memory
  BOOL m_bCoverage = 0;
  BOOL m_bNoClearBreak = 0;

 protected:
  // The options the target cannot use are forced off and shown greyed (flash content but
  // on kinds 5, 7, 8; trace without trace memory; coverage without executed marks or but
  // on kinds 4 and 8).
  void Prepare(FileDialogRequest& request) override;
  void Finish() override;

 private:
  // The radio buttons, one value each while the dialog is open.
  BOOL m_bFixed = 0, m_bFlash = 0, m_bFF = 0, m_b00 = 0;
};
