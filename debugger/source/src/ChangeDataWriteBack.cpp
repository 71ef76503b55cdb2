// The write-back of the data change dialog that Change value opens, and the refresh of
// every window that may show the changed bytes.
#include "frame/ViewFrames.h"
#include "memory/RegisterViews.h"
#include "platform/ui/PagedScroll.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "source/ChangeValue.h"
#include "target/DataMemoryAccess.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

void refreshAfterDataChange() {
  UpdateDocumentsOf({g_pCodeTemplate});
  ForFirstViewsOf({g_pDasmTemplate}, [](CView& view) {
    if (auto* dasm = dynamic_cast<CRunStartView*>(&view)) dasm->UpdateView();
  });
  if (CDataMemoryAccess* data = app().m_pDataMem) data->InvalidateCache();
  UpdateDocumentsOf({g_pDataTemplate});
  ForFirstViewsOf({g_pDataTemplate}, [](CView& view) { RepaintNow(view); });
  UpdateDocumentsOf({g_pWatchTemplate, g_pStackTemplate, g_pGeneralTemplate, g_pSfrTemplate});
  ForFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template}, [](CView& view) {
    if (auto* registers = dynamic_cast<CRegisterFormView*>(&view)) registers->UpdateRegisters();
  });
  ForFirstViewsOf({g_pSourceTemplate}, [](CView& view) { RepaintNow(view); });
  UpdateStatusPc();
}

}  // namespace

BOOL ApplyDataChange(const MemoryChange& change) {
  CDataMemoryAccess* data = app().m_pDataMem;
  if (!data) return FALSE;
  CWaitCursor wait;
  const bool belvoran = app().m_strIceName == app().LoadResourceString(IDS_ICE_BELVORAN);
  // The code windows' write-back knows no debug-mode variant: the data window's alone has one.
  if (!WriteDataChange(*data, change, 0, belvoran)) return FALSE;
  refreshAfterDataChange();
  return TRUE;
}
