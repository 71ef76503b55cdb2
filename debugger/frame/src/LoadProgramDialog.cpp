#include "frame/LoadProgramDialog.h"

#include "shell/NqBaseApp.h"

void CLoadPrgFileDialog::forceUnavailableOptions() {
  const CNqBaseApp& app = *GetNqBaseApp();
  const int kind = app.m_nIceType;
  if (kind != 5 && kind != 7 && kind != 8) m_nBlankKind = 0;
  if (!app.m_bHasTrace) m_bClearTrace = 0;
  if (!app.m_bHasExecutedMemory || (kind != 4 && kind != 8)) m_bCoverage = 0;
}

int CLoadPrgFileDialog::DoModal() {
  forceUnavailableOptions();
  m_request.rangeStart = &m_strStart;
  m_request.rangeEnd = &m_strEnd;
  return GetUiService().ChooseFile(m_request, &m_strPath);
}
