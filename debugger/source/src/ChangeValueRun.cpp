// The change of an object: its dialog with the present address or value, the write where
// the dialog leaves it to its opener, and the refresh of the windows that show it.
#include <cstdio>
#include <memory>

#include "frame/ViewFrames.h"
#include "memory/MemoryChangeDialogs.h"
#include "memory/RegisterChangeDialog.h"
#include "memory/SfrDialogs.h"
#include "memory/SfrRows.h"
#include "platform/ui/PagedScroll.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "source/ChangeValue.h"
#include "target/RegisterCommand.h"
#include "watch/WatchItemNode.h"
#include "watch/WatchTreeListView.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

// A run function set in GetChangeValueDialogs() takes the place of DoModal, and its result is
// handled just as the dialog's own would be.
INT_PTR runDialog(CDialog& dialog) {
  const auto& run = GetChangeValueDialogs().run;
  return run ? run(dialog) : dialog.DoModal();
}

// The format must take one unsigned value. A DWORD gives at most eight hex digits, so the text
// with its suffix stays well inside the 24 bytes.
CString presentText(const char* format, DWORD value) {
  char text[24];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return app().PrefixHexZero(text);
}

// The windows a register change may show in, whatever the dialog ended with.
void refreshAfterRegisterChange() {
  RefreshAfterSfrChange();
  UpdateDocumentsOf({g_pStackTemplate});
  UpdateStatusPc();
  ForFirstViewsOf({g_pDasmTemplate}, [](CView& view) {
    if (auto* dasm = dynamic_cast<CRunStartView*>(&view)) dasm->UpdateView();
  });
  ForFirstViewsOf({g_pSourceTemplate}, [](CView& view) { RepaintNow(view); });
}

// The refresh at the end runs on each path: after OK, after Cancel, and also when no dialog could
// be opened.
void changeRegister(const ChangeObject& object) {
  CRegisterCommand* registers = app().m_pRegisterCmd;
  // Without a register command or with a negative registerId there is nothing to ask about, so
  // only the refresh is left to do.
  if (registers && object.registerId >= 0) {
    ULONGLONG present = 0;
    const bool read = registers->GetById(object.registerId, &present).IsOk();
    // The dialog takes the value in two halves: 0x1122334455667788 goes in as 0x55667788 and
    // 0x11223344.
    CRegisterChangeDialog dialog(object.registerId, registers, static_cast<DWORD>(present),
                                 static_cast<DWORD>(present >> 32));
    if (!read) dialog.SetPresentUnknown();  // the command layer has told the user
    if (runDialog(dialog) == IDOK) {
      // Shifting a 64-bit value by 64 is undefined in C++, so widths from 64 up take all ones
      // directly. A 16-bit register gives (1 << 16) - 1 = 0xFFFF, which cuts off what the register
      // cannot hold.
      const ULONGLONG mask = object.bitsWritten >= 64 ? ~0ull : (1ull << object.bitsWritten) - 1;
      registers->SetById(object.registerId, dialog.m_NewValue & mask);
    }
  }
  refreshAfterRegisterChange();
}

// Unlike a single bit, a whole SFR can be written without knowing its present value, so the dialog
// opens even when the SFR is not readable. The access rights were already checked when the object
// was made.
void changeSfr(const ChangeObject& object, const CString& text) {
  const std::unique_ptr<CSfrPort> port = MakeApplicationSfrPort(app());
  CSfrChangeDialog dialog(object.word ? 16 : 8);
  dialog.m_strName = text;
  // The read has the SFR's own width, as the write below has. A failed read leaves m_strValue
  // unset here and does not stop the change.
  if (object.readable && !object.word) {
    BYTE value = 0;
    if (port->ReadByte(object.address, &value)) dialog.m_strValue = presentText("%XH", value);
  } else if (object.readable) {
    WORD value = 0;
    if (port->ReadWord(object.address, &value)) dialog.m_strValue = presentText("%XH", value);
  }
  // Nothing has been written yet, so a cancelled dialog needs no refresh.
  if (runDialog(dialog) != IDOK) return;
  if (object.word)
    port->WriteWord(object.address, static_cast<WORD>(dialog.m_dwValue));
  else
    port->WriteByte(object.address, static_cast<BYTE>(dialog.m_dwValue));
  RefreshAfterSfrChange();
}

// The bit merged into its byte as read; a byte that cannot be read is left alone, as
// the SFR window leaves it, for its other bits would be written blind.
void changeSfrBit(const ChangeObject& object, const CString& text) {
  const std::unique_ptr<CSfrPort> port = MakeApplicationSfrPort(app());
  BYTE present = 0;
  // The order of the test matters: a register without read access is never read, not even to find
  // out that it fails.
  if (!object.readable || !port->ReadByte(object.address, &present)) return;
  CSfrChangeDialog dialog(1);
  dialog.m_strName = text;
  dialog.m_strValue = presentText("%X", (present >> object.bit) & 1u);
  if (runDialog(dialog) != IDOK) return;
  // With present 0xA5, bit 1 and a new value of 1, the mask is 0x02 and the merged byte is 0xA5 |
  // 0x02 = 0xA7. The new value is cut to one bit, so it cannot spill into the neighbouring bits.
  const BYTE mask = static_cast<BYTE>(1u << object.bit);
  const BYTE merged = static_cast<BYTE>((present & ~mask) | ((dialog.m_dwValue & 1u) << object.bit));
  port->WriteByte(object.address, merged);
  RefreshAfterSfrChange();
}

// For dialogs that need only a start address. The result is not looked at, and nothing is written
// here after the dialog closes.
template <class Dialog>
void runMemoryDialog(const CString& start) {
  Dialog dialog;
  dialog.m_strStart = start;
  runDialog(dialog);
}

// In contrast to runMemoryDialog, the data dialog only collects the change in m_Change; it is
// applied here, and only after OK.
void changeData(DWORD address) {
  CDataChangeDialog dialog;
  dialog.m_strStart = app().FormatDataAddress(CDataAddress(address));
  if (runDialog(dialog) == IDOK) ApplyDataChange(dialog.m_Change);
}

}  // namespace

// The one shared instance is built at the first call. It is returned by reference, so a run
// function stored in it holds for each later dialog of this code.
ChangeValueDialogs& GetChangeValueDialogs() {
  static ChangeValueDialogs dialogs;
  return dialogs;
}

// The object must come from ChangeObjectOf, which fills the fields each kind needs. A refusal
// travels as an object too, so its message is shown here, in one place for both callers. Nothing
// ends without a message.
void RunChange(const ChangeObject& object, const CString& text) {
  switch (object.kind) {
    case ChangeKind::Code: return runMemoryDialog<CCodeChangeDialog>(app().FormatCodeAddress(CCodeAddress(object.address)));
    case ChangeKind::General:
      return runMemoryDialog<CGeneralChangeDialog>(app().FormatGeneralAddress(CGeneralAddress(object.address)));
    case ChangeKind::Data: return changeData(object.address);
    case ChangeKind::Sfr: return changeSfr(object, text);
    case ChangeKind::SfrBit: return changeSfrBit(object, text);
    case ChangeKind::Register: return changeRegister(object);
    case ChangeKind::Refused: app().ShowMessageId(object.message, kErrorBox, kNoHelp); return;
    case ChangeKind::Nothing: return;
  }
}

// The text is needed twice: first to find the location, then in ChangeObjectOf to tell a word SFR
// or a bit symbol from a plain address. It also serves as the name shown in the SFR dialogs.
void ChangeValueOfText(const CString& text, EXP_MODE first) {
  const std::optional<ChangeLocation> location = LocateCodeWindowText(ApplicationEvaluations(), text, first);
  if (!location) {
    app().ShowMessageId(IDS_WATCH_CANNOT_EVALUATE, kErrorBox, kNoHelp);
    return;
  }
  RunChange(ChangeObjectOf(*location, text, ApplicationFacts()), text);
}

// An item that is not valid has no usable location, so it is turned away before LocateWatchItem is
// asked.
void ChangeWatchedValue(const CWatchItemNode& item) {
  if (!item.m_bValid) {
    app().ShowMessageId(IDS_WATCH_CANNOT_EVALUATE, kErrorBox, kNoHelp);
    return;
  }
  RunChange(ChangeObjectOf(LocateWatchItem(item), item.m_strExpression, ApplicationFacts()), item.m_strExpression);
}

// The pointer is a static member, so one call serves all views of the class.
void InstallWatchChangeValue() { CWatchTreeListView::s_changeValue = &ChangeWatchedValue; }
