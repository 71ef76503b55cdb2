// The memory windows' dialogs as the program opens them: each hook of MemoryDialogs runs
// its dialog modally and carries out what it returns.
#include "memory/MemoryChangeDialogs.h"
#include "memory/MemoryCommandDialogs.h"
#include "memory/MemoryDialogs.h"
#include "memory/MemoryFillCopy.h"
#include "memory/MemoryPropertyDialogs.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/DclLimits.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The name is compared with the string resource afresh on each call, so the answer follows a
// change of m_strIceName. It picks the byte-by-byte path in FillDataMemory and is handed on to
// WriteDataChange.
bool belvoran() { return app().m_strIceName == app().LoadResourceString(IDS_ICE_BELVORAN); }

// Code and physical segments: a change may leave the loaded program's line data behind.
bool codeChangeConfirmed() {
  // With the warning switched off, or with no program path set, there is nothing to ask and the
  // change goes ahead without a box.
  if (!app().m_bCodeChangeWarning || g_strProgramPath.IsEmpty()) return true;
  // Only Cancel stops the change; whatever else the box returns counts as consent.
  return app().ShowMessageId(IDS_CODE_CHANGE_WARNING, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) != IDCANCEL;
}

// A fill reaches the whole memory: none of it may be read-only.
bool wholeMemoryWritable(DWORD first, DWORD last) {
  // The refusal message is shown here, so a caller only has to return false without a message of
  // its own.
  if (!app().FindReadonlyRange(first, last)) return true;
  RefuseField(IDS_READ_ONLY_AREA);
  return false;
}

// The comma expression stores the address and then yields true, and it is reached only after IDOK:
// a cancelled dialog leaves *linear as the caller had it. The segment matters to the General
// dialog alone.
bool runJump(MemoryKind kind, BYTE segment, DWORD* linear) {
  switch (kind) {
    case MemoryKind::Code: {
      CCodeJumpDialog dialog;
      return dialog.DoModal() == IDOK && (*linear = dialog.m_dwAddress, true);
    }
    case MemoryKind::Data: {
      CDataJumpDialog dialog;
      return dialog.DoModal() == IDOK && (*linear = dialog.m_dwAddress, true);
    }
    case MemoryKind::General: {
      CGeneralJumpDialog dialog(segment);
      return dialog.DoModal() == IDOK && (*linear = dialog.m_dwAddress, true);
    }
  }
  // Reached only by a kind outside the three cases.
  return false;
}

// Returns true only when a fill was carried out. The questions that can forbid it come before the
// dialog, so the user types no value for a fill that would then be refused.
bool runFill(MemoryKind kind, BYTE segment) {
  switch (kind) {
    case MemoryKind::Code: {
      // The order counts: after a cancelled warning the read-only check is not run, so the user
      // does not get a second box.
      if (!codeChangeConfirmed() || !wholeMemoryWritable(DclLimits.codeStart, DclLimits.codeEnd)) return false;
      CCodeFillDialog dialog;
      // The access pointer is tested after the modal dialog has closed, directly before it is
      // dereferenced.
      if (dialog.DoModal() != IDOK || !app().m_pCodeMem) return false;
      // The wait cursor lasts until the end of the case, so it covers the refresh as well as the
      // fill.
      CWaitCursor wait;
      FillCodeMemory(*app().m_pCodeMem, dialog.m_dwValue);
      RefreshAfterCodeWrite();
      return true;
    }
    // Data memory holds no program code, so neither the code warning nor the read-only check
    // applies.
    case MemoryKind::Data: {
      CDataFillDialog dialog;
      if (dialog.DoModal() != IDOK || !app().m_pDataMem) return false;
      CWaitCursor wait;
      FillDataMemory(*app().m_pDataMem, dialog.m_dwValue, belvoran());
      RefreshAfterDataWrite();
      return true;
    }
    case MemoryKind::General: {
      if (!codeChangeConfirmed() || !wholeMemoryWritable(DclLimits.generalStart, DclLimits.generalEnd)) return false;
      CGeneralFillDialog dialog;
      if (dialog.DoModal() != IDOK || !app().m_pGeneralMem) return false;
      CWaitCursor wait;
      FillGeneralSegment(*app().m_pGeneralMem, segment, dialog.m_dwValue);
      RefreshAfterGeneralWrite();
      return true;
    }
  }
  return false;
}

// Data is copied without a question, General only after the code warning, and Code has no copy at
// all: it falls to the false return below.
bool runCopy(MemoryKind kind) {
  if (kind == MemoryKind::Data) {
    CDataCopyDialog dialog;
    if (dialog.DoModal() != IDOK || !app().m_pDataMem) return false;
    CWaitCursor wait;
    CopyDataMemory(*app().m_pDataMem, dialog.m_dwStart, dialog.m_dwEnd, dialog.m_dwDestination);
    RefreshAfterDataWrite();
    return true;
  }
  if (kind != MemoryKind::General || !codeChangeConfirmed()) return false;
  CGeneralCopyDialog dialog;
  if (dialog.DoModal() != IDOK || !app().m_pGeneralMem) return false;
  CWaitCursor wait;
  CopyGeneralMemory(*app().m_pGeneralMem, dialog.m_dwStart, dialog.m_dwEnd, dialog.m_dwDestination);
  RefreshAfterGeneralWrite();
  return true;
}

// The layout is both input and result. It is written back only after IDOK, so a cancelled dialog
// changes nothing.
bool runProperties(MemoryKind kind, MemoryLayout* layout) {
  CCodePropertyDialog code;
  CDataPropertyDialog data;
  CGeneralPropertyDialog general;
  // The three dialogs are different types, so the casts to the common base let the conditional
  // yield one reference. The objects live to the end of the function, and the reference with them.
  CMemoryPropertyDialog& dialog = kind == MemoryKind::Code   ? static_cast<CMemoryPropertyDialog&>(code)
                                  : kind == MemoryKind::Data ? static_cast<CMemoryPropertyDialog&>(data)
                                                             : general;
  // These must be set before DoModal, because OnInitDialog puts m_nWidth into the spin and the
  // edit field.
  dialog.m_nFormat = layout->format;
  dialog.m_bReverse = layout->reverse ? 1 : 0;
  dialog.m_nWidth = layout->bytesPerRow;
  if (dialog.DoModal() != IDOK) return false;
  layout->format = dialog.m_nFormat;
  layout->reverse = dialog.m_bReverse != 0;
  // OnOK has already brought the width into the permitted range, so it is taken over as it is.
  layout->bytesPerRow = dialog.m_nWidth;
  return true;
}

// For Code and General this function writes nothing itself and reports only how the dialog ended.
// For Data the dialog merely gathers m_Change, and the write follows here.
bool runChange(MemoryKind kind, const CString& start, const CString& value) {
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
      if (dialog.DoModal() != IDOK || !app().m_pDataMem) return false;
      CWaitCursor wait;
      // The windows are refreshed only if WriteDataChange reports success. The true below says
      // that the dialog was accepted, not that bytes were written.
      if (WriteDataChange(*app().m_pDataMem, dialog.m_Change, app().m_nDebugMode, belvoran())) RefreshAfterDataWrite();
      return true;
    }
  }
  return false;
}

}  // namespace

// Fills the one shared MemoryDialogs set. The two wrapping lambdas exist because the hooks pass a
// segment that runChange and runCopy do not take.
void InstallMemoryDialogs() {
  MemoryDialogs& dialogs = GetMemoryDialogs();
  dialogs.change = [](MemoryKind kind, const CString& start, const CString& value, BYTE) {
    return runChange(kind, start, value);
  };
  dialogs.jump = runJump;
  dialogs.fill = runFill;
  dialogs.copy = [](MemoryKind kind, BYTE) { return runCopy(kind); };
  dialogs.properties = runProperties;
}
