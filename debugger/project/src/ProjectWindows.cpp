#include "project/ProjectWindows.h"

#include "platform/ui/DocView.h"
#include "platform/ui/Frame.h"
#include "shell/NqBaseApp.h"

namespace project {

void CloseProjectWindows(CNqBaseApp& app) {
  // The watch windows close last: the others' closing may still hand them items.
  for (CMultiDocTemplate* kind :
       {g_pSourceTemplate, g_pDasmTemplate, g_pCodeTemplate, g_pDataTemplate, g_pGeneralTemplate, g_pTraceTemplate,
        g_pTraceSimTemplate, g_pStatusTemplate, g_pStatusAshlingTemplate, g_pStatusSimTemplate,
        g_pStatusPvW27IceTemplate, g_pRegisterTemplate, g_pRegister2Template, g_pSfrTemplate, g_pStackTemplate,
        g_pInterruptTemplate, g_pRealTimeRamTemplate, g_pWatchTemplate})
    if (kind) kind->CloseAllDocuments(TRUE);
  if (!app.m_bMacroRunning && g_nLogWindows != 0 && g_pLogFrame) {
    g_pLogFrame->ShowWindow(SW_HIDE);
    g_nLogWindows = 0;
  }
  for (int32_t* count : {&g_nSourceWindows, &g_nDasmWindows, &g_nCodeWindows, &g_nDataWindows, &g_nGeneralWindows,
                         &g_nStatusWindows, &g_nRegisterWindows, &g_nSfrWindows, &g_nTraceWindows, &g_nStackWindows,
                         &g_nWatchWindows, &g_nInterruptWindows, &g_nRealTimeRamWindows})
    *count = 0;
  // The windows the file opens number their titles from the first again.
  ClearWindowTitleSerials();
}

}  // namespace project
