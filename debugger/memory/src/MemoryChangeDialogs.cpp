#include "memory/MemoryChangeDialogs.h"

#include <cstdio>

#include "frame/ViewFrames.h"
#include "memory/MemoryFieldChecks.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

using Field = CMemoryChangeDialog::Field;

namespace {

constexpr DWORD kGeneralFirst = 0x10000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

Field refuse(UINT id, Field field) {
  RefuseField(id);
  return field;
}

bool inReadOnlyArea(DWORD from, DWORD to) { return app().m_bCheckWork && app().FindReadonlyRange(from, to); }

bool belvoran() { return app().m_strIceName == app().LoadResourceString(IDS_ICE_BELVORAN); }

bool targetBusy() { return app().m_bBusy || app().m_bRunning || app().m_bStepping; }

CString hexText(const char* format, DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

// The physical-segment attributes a change may write: code ranges only in debug mode 0.
bool generalAttributeAllowed(WORD attribute) {
  const bool data = attribute == MAP_SYSTEM_DATA || attribute == MAP_USER_DATA || attribute == MAP_SYSTEM_CODE_DATA ||
                    attribute == MAP_USER_CODE_DATA || attribute == MAP_MASK_OPTION;
  const bool code = attribute == MAP_SYSTEM_CODE || attribute == MAP_USER_CODE || attribute == MAP_SYSTEM_CODE_TABLE ||
                    attribute == MAP_USER_CODE_TABLE;
  return data || (code && app().m_nDebugMode == 0);
}

// Physical-segment addresses: from 0x10000 to the end of the area, in a usable range.
Field checkGeneralAddress(DWORD linear, Field field) {
  if (linear < kGeneralFirst || linear > DclLimits.generalEnd) return refuse(IDS_ADDRESS_OUT_OF_RANGE, field);
  CGeneralAddress address(linear);
  if (!app().CheckGeneralAddress(address)) return field;
  if (!app().CheckGeneralArea(&address)) return refuse(IDS_REGION_REFUSED, field);
  return Field::None;
}

}  // namespace

// --- What the four dialogs share.

BOOL CMemoryChangeDialog::Accept(const CString& start, const CString& end, const CString& value) {
  m_strStart = start, m_strEnd = end, m_strValue = value;
  m_failed = CheckFields(start, end, value, ProgramCounterScope());
  if (m_failed != Field::None) return FALSE;
  return Apply();
}

void CMemoryChangeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, static_cast<int>(m_ids.value), m_comboValue);
  DDX_Control(pDX, static_cast<int>(m_ids.start), m_comboStart);
  DDX_Control(pDX, static_cast<int>(m_ids.end), m_comboEnd);
}

BOOL CMemoryChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_comboStart, HistoryKind::Address);
  FillFieldList(m_comboEnd, HistoryKind::Address);
  FillFieldList(m_comboValue, HistoryKind::Value);
  m_comboStart.SetWindowText(m_strStart);
  m_comboEnd.SetWindowText(m_strEnd);
  m_comboValue.SetWindowText(m_strValue);
  GotoDlgCtrl(FocusesEmptyStart() && m_strStart.IsEmpty() ? &m_comboStart : &m_comboValue);
  return FALSE;
}

void CMemoryChangeDialog::OnOK() {
  if (Accept(m_comboStart.GetWindowText(), m_comboEnd.GetWindowText(), m_comboValue.GetWindowText()))
    return CDialog::OnOK();
  switch (m_failed) {
    case Field::Start: GotoDlgCtrl(&m_comboStart); break;
    case Field::End: GotoDlgCtrl(&m_comboEnd); break;
    case Field::Ignored: break;
    // A failed value, or the next instruction after one written.
    default: GotoDlgCtrl(&m_comboValue); break;
  }
}

void CMemoryChangeDialog::ShowNextStart(const CString& startText) {
  m_strStart = startText;
  m_strEnd.Empty();
  m_strValue.Empty();
  m_Change.hasEnd = false;
  m_comboStart.SetWindowText(app().PrefixHexZero(startText));
  m_comboEnd.SetWindowText("");
  m_comboValue.SetWindowText("");
}

void CMemoryChangeDialog::KeepTexts(bool atHead) {
  KeepFieldText(m_strStart, HistoryKind::Address, &m_comboStart, atHead);
  KeepFieldText(m_strEnd, HistoryKind::Address, &m_comboEnd, atHead);
  KeepFieldText(m_strValue, HistoryKind::Value, &m_comboValue, atHead);
}

BOOL CMemoryChangeDialog::RefusePosition() {
  m_failed = refuse(IDS_REGION_REFUSED, Field::Start);
  return FALSE;
}

// --- Code memory.

Field CCodeChangeDialog::CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) {
  MemoryChange c;
  const auto checkCode = [](DWORD linear, Field field) {
    if (linear > DclLimits.codeEnd) return refuse(IDS_ADDRESS_OUT_OF_RANGE, field);
    CCodeAddress address(linear);
    return app().CheckCodeArea(&address) ? Field::None : refuse(IDS_REGION_REFUSED, field);
  };
  if (!ReadAddressField(start, scope, &c.start)) return Field::Start;
  if (Field f = checkCode(c.start, Field::Start); f != Field::None) return f;
  if (inReadOnlyArea(c.start, 0)) return refuse(IDS_READ_ONLY_AREA, Field::Start);
  if (!end.IsEmpty()) {
    if (!ReadAddressField(end, scope, &c.end)) return Field::End;
    if (Field f = checkCode(c.end, Field::End); f != Field::None) return f;
    if (c.start > c.end) return refuse(IDS_START_ABOVE_END, Field::End);
    if (inReadOnlyArea(c.start, c.end)) return refuse(IDS_READ_ONLY_AREA, Field::End);
    c.hasEnd = true;
  }
  if (!ReadValueList(value, c.start, {true, false, 0xFFFF}, &c.values, &c.instruction)) return Field::Value;
  m_Change = c;
  return Field::None;
}

BOOL CCodeChangeDialog::Apply() {
  CWaitCursor wait;
  const int count = app().m_pCodeMem ? WriteCodeChange(*app().m_pCodeMem, m_Change, belvoran()) : -1;
  if (count < 0) return RefusePosition();
  RefreshAfterCodeWrite();
  KeepTexts(true);
  if (!m_Change.instruction) return TRUE;
  const DWORD next = m_Change.hasEnd ? m_Change.end + 1 : m_Change.start + 2 * static_cast<DWORD>(count);
  ShowNextStart(hexText("%XH", next));
  return FALSE;
}

// --- Data memory: checks only; the data window writes.

BOOL CDataChangeDialog::OnInitDialog() {
  CMemoryChangeDialog::OnInitDialog();
  if (!m_strValue.IsEmpty()) m_comboValue.SetWindowText(app().PrefixHexZero(m_strValue));
  return FALSE;
}

Field CDataChangeDialog::CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) {
  MemoryChange c;
  if (!ReadAddressField(start, scope, &c.start)) return Field::Start;
  CDataAddress first(c.start);
  if (!app().CheckDataWriteArea(&first)) return Field::Start;
  if (!end.IsEmpty()) {
    if (!ReadAddressField(end, scope, &c.end)) return Field::End;
    CDataAddress last(c.end);
    if (!app().CheckDataWriteArea(&last)) return Field::End;
    if (c.start > c.end) return refuse(IDS_START_ABOVE_END, Field::Start);
    c.hasEnd = true;
  }
  if (!ReadValueList(value, c.start, {false, true, 0xFF}, &c.values, &c.instruction)) return Field::Value;
  m_Change = c;
  return Field::None;
}

BOOL CDataChangeDialog::Apply() {
  KeepTexts(false);
  return TRUE;
}

// --- Physical segments 1 and higher.

CString GeneralStartText(DWORD linear) {
  const DWORD offset = linear & 0xFFFF;
  char text[24];
  std::snprintf(text, sizeof text, offset <= 0x9FFF ? "%02XH:%04XH" : "%02XH:%05XH",
                static_cast<unsigned>(linear >> 16), static_cast<unsigned>(offset));
  return text;
}

Field CGeneralChangeDialog::CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) {
  if (targetBusy()) return Field::Ignored;
  MemoryChange c;
  if (!ReadAddressField(start, scope, &c.start)) return Field::Start;
  if (Field f = checkGeneralAddress(c.start, Field::Start); f != Field::None) return f;
  CGeneralAddress first(c.start);
  app().CheckGeneralArea(&first);
  if (!generalAttributeAllowed(first.m_wKind)) return refuse(IDS_REGION_REFUSED, Field::Start);
  if (inReadOnlyArea(c.start, 0)) return refuse(IDS_READ_ONLY_AREA, Field::Start);
  if (!end.IsEmpty()) {
    if (!ReadAddressField(end, scope, &c.end)) return Field::End;
    if (Field f = checkGeneralAddress(c.end, Field::End); f != Field::None) return f;
    if (c.start > c.end) return refuse(IDS_START_ABOVE_END, Field::End);
    if ((c.start >> 16) != (c.end >> 16)) return refuse(IDS_ACROSS_SEGMENTS, Field::End);
    if (inReadOnlyArea(c.start, c.end)) return refuse(IDS_READ_ONLY_AREA, Field::End);
    c.hasEnd = true;
  }
  if (!ReadValueList(value, c.start, {true, true, 0xFFFF}, &c.values, &c.instruction)) return Field::Value;
  if (c.instruction && c.hasEnd) return refuse(IDS_END_WITH_INSTRUCTION, Field::End);
  m_Change = c;
  return Field::None;
}

BOOL CGeneralChangeDialog::Apply() {
  CWaitCursor wait;
  const int count = app().m_pGeneralMem ? WriteGeneralChange(*app().m_pGeneralMem, m_Change, belvoran()) : -1;
  if (count < 0) return RefusePosition();
  RefreshAfterGeneralWrite();
  KeepTexts(false);
  if (!m_Change.instruction) return TRUE;
  ShowNextStart(GeneralStartText(m_Change.start + 2 * static_cast<DWORD>(count)));
  return FALSE;
}

// --- The disassembly window's.

Field CCodeChangeDasmDialog::checkAddress(DWORD linear, Field field) {
  if (linear >= kGeneralFirst) {
    CGeneralAddress address(linear);
    return app().CheckGeneralArea(&address) ? Field::None : refuse(IDS_REGION_REFUSED, field);
  }
  CCodeAddress address(linear);
  if (!app().CheckCodeArea(&address)) return refuse(IDS_REGION_REFUSED, field);
  // Code-and-data ranges are not the disassembly's to change.
  const WORD a = address.m_wKind;
  const bool code = a == MAP_SYSTEM_CODE || a == MAP_USER_CODE || a == MAP_SYSTEM_CODE_TABLE ||
                    a == MAP_USER_CODE_TABLE || a == MAP_MASK_OPTION;
  return code ? Field::None : refuse(IDS_REGION_REFUSED, field);
}

Field CCodeChangeDasmDialog::CheckFields(const CString& start, const CString& end, const CString& value, DWORD scope) {
  if (targetBusy()) return Field::Ignored;
  const DWORD limit = g_dwCodeEnd;
  MemoryChange c;
  c.wordsOnly = true;
  if (!ReadAddressField(start, scope, &c.start)) return Field::Start;
  if (c.start > limit) return refuse(IDS_ADDRESS_OUT_OF_RANGE, Field::Start);
  if (Field f = checkAddress(c.start, Field::Start); f != Field::None) return f;
  if (inReadOnlyArea(c.start, 0)) return refuse(IDS_READ_ONLY_AREA, Field::Start);
  if (!end.IsEmpty()) {
    if (!ReadAddressField(end, scope, &c.end)) return Field::End;
    if (c.end > limit) return refuse(IDS_ADDRESS_OUT_OF_RANGE, Field::End);
    if (c.start > c.end) return refuse(IDS_START_ABOVE_END, Field::End);
    if (Field f = checkAddress(c.end, Field::End); f != Field::None) return f;
    if (inReadOnlyArea(c.start, c.end)) return refuse(IDS_READ_ONLY_AREA, Field::End);
    c.hasEnd = true;
  }
  if (!ReadValueList(value, c.start, {true, false, 0xFFFF}, &c.values, &c.instruction)) return Field::Value;
  m_Change = c;
  return Field::None;
}

int CCodeChangeDasmDialog::writeParts(DWORD* nextStart) {
  MemoryChange code = m_Change, general = m_Change;
  bool codePart = m_Change.start < kGeneralFirst, generalPart = !codePart;
  if (codePart && m_Change.hasEnd && m_Change.end >= kGeneralFirst) {
    // Cut where code memory ends: the rest goes to the physical segments.
    generalPart = true;
    general.start = DclLimits.generalStart;
    code.end = DclLimits.codeEnd;
  }
  const bool repeat = RepeatsChange(m_Change, belvoran());
  int count = 0;
  if (codePart) {
    CCodeMemoryAccess* memory = app().m_pCodeMem;
    if (!memory || !memory->Seek(CCodeAddress(code.start)).IsOk()) return -1;
    count = code.hasEnd && repeat ? RepeatCodeWords(*memory, ClipToWritableCode(code.start, code.end), code.values)
                                  : WriteCodeChange(*memory, code, false);
    *nextStart = code.hasEnd ? code.end + 1 : code.start + 2 * static_cast<DWORD>(count);
  }
  if (generalPart) {
    CGeneralMemoryAccess* memory = app().m_pGeneralMem;
    if (!memory || !memory->Seek(CGeneralAddress(general.start)).IsOk()) return -1;
    count = general.hasEnd && repeat
                ? RepeatGeneralWords(*memory, ClipToWritableGeneral(general.start, general.end), general.values)
                : WriteGeneralChange(*memory, general, false);
    *nextStart = general.hasEnd ? general.end + 1 : general.start + 2 * static_cast<DWORD>(count);
  }
  return count;
}

BOOL CCodeChangeDasmDialog::Apply() {
  KeepTexts(true);
  CWaitCursor wait;
  DWORD next = 0;
  if (writeParts(&next) < 0) return RefusePosition();
  RefreshAfterCodeWrite();
  UpdateDocumentsOf({g_pGeneralTemplate});
  if (!m_Change.instruction) return TRUE;
  ShowNextStart(hexText("%XH", next));
  return FALSE;
}

// --- Refreshes.

namespace {

void updateDisassembly() {
  ForFirstViewsOf({g_pDasmTemplate}, [](CView& view) { view.OnUpdate(nullptr, kHintCodeMemoryWritten, nullptr); });
}

}  // namespace

void RefreshAfterCodeWrite() {
  RedrawFirstViewsOf({g_pCodeTemplate});
  updateDisassembly();
  if (CDataMemoryAccess* data = app().m_pDataMem) data->InvalidateCache();
  RedrawFirstViewsOf({g_pDataTemplate});
  UpdateDocumentsOf({g_pStackTemplate, g_pWatchTemplate});
}

void RefreshAfterGeneralWrite() {
  UpdateDocumentsOf({g_pGeneralTemplate});
  updateDisassembly();
  UpdateDocumentsOf({g_pWatchTemplate});
}

void RefreshAfterDataWrite() { UpdateDocumentsOf({g_pDataTemplate, g_pWatchTemplate}); }
