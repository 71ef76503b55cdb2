// The memory windows' dialogs as the program opens them: each hook of MemoryDialogs runs
// its dialog modally and carries out what it returns.
#include "memory/MemoryChangeDialogs.h"
#include "memory/MemoryDialogs.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/DataMemoryAccess.h"

namespace {

bool runChange(MemoryKind kind, const CString& start, const CString& value) {
  CNqBaseApp& app = *GetNqBaseApp();
  switch (kind) {
    case MemoryKind::Code: {
      CCodeChangeDialog dialog;
      dialog.m_strStart = start, dialog.m_strValue = value;
      return dialog.DoModal() == IDOK;
    }
    case MemoryKind::General: {
      CGeneralChangeDialog dialog;
      dialog.m_strStart = start, dialog.m_strValue = value;
      return dialog.DoModal() == IDOK;
    }
    case MemoryKind::Data: {
      CDataChangeDialog dialog;
      dialog.m_strStart = start, dialog.m_strValue = value;
      if (dialog.DoModal() != IDOK || !app.m_pDataMem) return false;
      CWaitCursor wait;
      const bool belvoran = app.m_strIceName == app.LoadResourceString(IDS_ICE_BELVORAN);
      if (WriteDataChange(*app.m_pDataMem, dialog.m_Change, app.m_nDebugMode, belvoran)) RefreshAfterDataWrite();
      return true;
    }
  }
  return false;
}

}  // namespace

void InstallMemoryDialogs() {
  MemoryDialogs& dialogs = GetMemoryDialogs();
  dialogs.change = [](MemoryKind kind, const CString& start, const CString& value, BYTE) {
    return runChange(kind, start, value);
  };
}
