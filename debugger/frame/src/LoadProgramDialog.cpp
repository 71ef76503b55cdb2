#include "frame/LoadProgramDialog.h"

#include "shell/NqBaseApp.h"

void CLoadPrgFileDialog::Prepare(FileDialogRequest& request) {
  const CNqBaseApp& app = *GetNqBaseApp();
  const int kind = app.m_nIceType;
  if (kind != 5 && kind != 7 && kind != 8) {
    m_nBlankKind = 0;
    request.disabled.insert(IDC_FLASH_CONTENT);
  }
  if (!app.m_bHasTrace) {
    m_bClearTrace = 0;
    request.disabled.insert(IDC_CLEAR_TRACE);
  }
  if (!app.m_bHasExecutedMemory || (kind != 4 && kind != 8)) {
    m_bCoverage = 0;
    request.disabled.insert(IDC_COVERAGE);
  }
  if (m_bNoClearBreak) request.disabled.insert(IDC_CLEAR_BREAK);
  // A blank area that keeps the flash content has no blank value.
  if (m_nBlankKind == 1) request.disabled.insert({IDC_BLANK_FF, IDC_BLANK_00});
  m_bFixed = m_nBlankKind == 0, m_bFlash = m_nBlankKind == 1;
  m_bFF = m_nBlankValue == 0, m_b00 = m_nBlankValue == 1;
  request.checks = {{IDC_LOAD_CODE, &m_bLoadCode},   {IDC_LOAD_DEBUG, &m_bLoadDebug},   {IDC_CLEAR_BREAK, &m_bClearBreak},
                    {IDC_CLEAR_TRACE, &m_bClearTrace}, {IDC_RESET, &m_bReset},         {IDC_FIXED_VALUE, &m_bFixed},
                    {IDC_FLASH_CONTENT, &m_bFlash},   {IDC_BLANK_FF, &m_bFF},           {IDC_BLANK_00, &m_b00},
                    {IDC_COVERAGE, &m_bCoverage}};
}

void CLoadPrgFileDialog::Finish() {
  m_nBlankKind = m_bFlash ? 1 : 0;
  m_nBlankValue = m_b00 ? 1 : 0;
}
