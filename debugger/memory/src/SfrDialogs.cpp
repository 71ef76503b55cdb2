#include "memory/SfrDialogs.h"

#include <cstdio>

#include "frame/ProgramCounterScope.h"
#include "frame/ViewFrames.h"
#include "memory/MemoryFieldChecks.h"
#include "memory/RegisterViews.h"
#include "memory/SfrViews.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr UINT kStopBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr DWORD kWordKind = 2;

CNqBaseApp& app() { return *GetNqBaseApp(); }

INT_PTR runChangeModally(CSfrChangeDialog& dialog) { return dialog.DoModal(); }
INT_PTR runFindModally(CSfrSearchDialog& dialog) { return dialog.DoModal(); }

CString hexText(const char* format, unsigned value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return app().PrefixHexZero(text);
}

}  // namespace

SfrWindowDialogs& GetSfrWindowDialogs() {
  static SfrWindowDialogs dialogs{&runChangeModally, &runFindModally};
  return dialogs;
}

// --- Change SFR.

CSfrChangeDialog::CSfrChangeDialog(int bitWidth, CWnd* parent) : CDialog(IDD, parent), m_nBitWidth(bitWidth) {
  switch (bitWidth) {
    case 1: m_strRange = "(0-1)", m_largest = 1; break;
    case 4: m_strRange = "(0-F)", m_largest = 0xF; break;
    case 16: m_strRange = "(0-FFFF)", m_largest = 0xFFFF; break;
    default: m_strRange = "(0-FF)", m_largest = 0xFF; break;
  }
}

BOOL CSfrChangeDialog::Accept(const CString& text) {
  std::uint64_t value = 0;
  if (!ReadWideNumberField(text, ProgramCounterScope(), &value)) return FALSE;
  // All of the value counts: 100000000H is above every width, not 0.
  if (value > m_largest) return RefuseField(IDS_VALUE_OUT_OF_RANGE);
  m_dwValue = static_cast<DWORD>(value);
  app().AddValueHistory(text);
  return TRUE;
}

void CSfrChangeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_VALUE, m_comboValue);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Text(pDX, IDC_RANGE, m_strRange);
}

BOOL CSfrChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_comboValue, HistoryKind::Value);
  m_comboValue.SetWindowText(m_strValue);
  GotoDlgCtrl(&m_comboValue);
  return FALSE;
}

void CSfrChangeDialog::OnOK() {
  if (Accept(m_comboValue.GetWindowText())) return CDialog::OnOK();
  GotoDlgCtrl(&m_comboValue);
}

// --- Find SFR.

CSfrSearchDialog::CSfrSearchDialog(CSfrView* window, CWnd* parent) : CDialog(IDD, parent), m_pWindow(window) {}

void CSfrSearchDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_NAME, m_comboName); }

BOOL CSfrSearchDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const CStringList& names = app().m_History[4];
  for (POSITION pos = names.GetHeadPosition(); pos;) m_comboName.AddString(names.GetNext(pos));
  m_comboName.SetWindowText(m_strName);
  GotoDlgCtrl(&m_comboName);
  return FALSE;
}

BOOL CSfrSearchDialog::ValidateName(const CString& text) {
  m_strName = UpperSfrName(text);
  if (m_pWindow && m_pWindow->Rows().IsKnownName(m_strName)) return TRUE;
  app().ShowMessageId(IDS_SFR_NOT_FOUND, kStopBox, kNoHelp);
  GotoDlgCtrl(&m_comboName);
  return FALSE;
}

void CSfrSearchDialog::OnFind() {
  if (!ValidateName(m_comboName.GetWindowText())) return;
  if (!m_strName.IsEmpty()) {
    app().AddSfrHistory(m_strName);
    m_comboName.InsertString(0, m_strName);
  }
  if (m_pWindow) m_pWindow->FindSfr(m_strName);
}

void CSfrSearchDialog::OnOK() {
  if (!ValidateName(m_comboName.GetWindowText())) return;
  if (!m_strName.IsEmpty()) app().AddSfrHistory(m_strName);
  CDialog::OnOK();
}

BOOL CSfrSearchDialog::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nID == IDC_FIND) {
    if (nCode == CN_COMMAND) OnFind();
    if (nCode == CN_UPDATE_COMMAND_UI && pCmdUI) pCmdUI->Enable(TRUE);
    return TRUE;
  }
  return CDialog::OnCmdMsg(nID, nCode, pCmdUI);
}

// --- The change procedure.

BOOL ChangeSfr(const CSfrRows& rows, int row, int bit) {
  const SfrNameEntry* entry = rows.Entry(row);
  const CSfrMapNode* access = entry ? rows.Access(*entry) : nullptr;
  if (!access) return FALSE;
  const WORD flags = access->m_wValue;
  if (flags == 0 || !(flags & (SFR_BYTE_WRITE | SFR_WORD_WRITE))) {
    app().ShowMessageId(IDS_SFR_READ_ONLY, kStopBox, kNoHelp);
    return FALSE;
  }
  const bool bitMode = bit >= 0;
  CString name = entry->name;
  if (bitMode && (!(flags & (SFR_BYTE_READ | SFR_WORD_READ)) || bit > 7 || !rows.BitName(entry->address, bit, &name)))
    return FALSE;
  const bool word = entry->accessMark == kWordKind;
  CSfrChangeDialog dialog(bitMode ? 1 : (word && (flags & SFR_WORD_WRITE)) ? 16 : 8);
  dialog.m_strName = name;
  // The present value, when the register may be read at its own size.
  DWORD present = 0;
  bool known = false;
  if (!word && (flags & SFR_BYTE_READ)) {
    BYTE value = 0;
    known = rows.Port().ReadByte(entry->address, &value);
    present = value;
    dialog.m_strValue = bitMode ? hexText("%X", (present >> bit) & 1u) : hexText("%XH", present);
  } else if (word && (flags & SFR_WORD_READ)) {
    WORD value = 0;
    known = rows.Port().ReadWord(entry->address, &value);
    present = value;
    dialog.m_strValue = bitMode ? hexText("%X", (present >> bit) & 1u) : hexText("%XH", present);
  }
  // Nothing to merge a bit into: no change.
  if (bitMode && !known) return FALSE;
  if (GetSfrWindowDialogs().runChange(dialog) != IDOK) return FALSE;
  const DWORD value = dialog.m_dwValue;
  CSfrPort& port = rows.Port();
  if (bitMode) {
    const DWORD merged = (present & ~(1u << bit)) | (value << bit);
    if (flags & SFR_BYTE_WRITE)
      port.WriteByte(entry->address, static_cast<BYTE>(merged));
    else
      port.WriteWord(entry->address, static_cast<WORD>(merged));
  } else if (!word && (flags & SFR_BYTE_WRITE)) {
    port.WriteByte(entry->address, static_cast<BYTE>(value));
  } else {
    port.WriteWord(entry->address, static_cast<WORD>(value));
  }
  RefreshAfterSfrChange();
  return TRUE;
}

void RefreshAfterSfrChange() {
  ForFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template}, [](CView& view) {
    if (auto* registers = dynamic_cast<CRegisterFormView*>(&view)) registers->UpdateRegisters();
  });
  UpdateDocumentsOf({g_pSfrTemplate, g_pWatchTemplate, g_pDataTemplate});
}
