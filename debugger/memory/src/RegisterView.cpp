// The register window's document and views: the cells, the refresh, the pop-up menu and
// its commands, the placement and the project record.
#include <cstdio>

#include "frame/ViewFrames.h"
#include "memory/RegisterChangeDialog.h"
#include "memory/RegisterForms.h"
#include "memory/RegisterViews.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/PagedScroll.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"
#include "target/RegisterCommand.h"
#include "target/RegisterIdTable.h"

IMPLEMENT_DYNCREATE(CRegisterDoc, CDocument)
IMPLEMENT_DYNAMIC(CRegisterFormView, CFormView)
IMPLEMENT_DYNCREATE(CRegDialogView, CRegisterFormView)
IMPLEMENT_DYNCREATE(CRegDialogView2, CRegisterFormView)

namespace {

constexpr UINT kStopBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr BYTE kRecordType = 0x11;
constexpr UINT kKeyF10 = 0x79;

CNqBaseApp& app() { return *GetNqBaseApp(); }

INT_PTR runModally(CRegisterChangeDialog& dialog) { return dialog.DoModal(); }

// The first view of the first watch document that takes items, opening the watch window
// when none is open.
CWatchItemSink* watchWindow() {
  if (g_nWatchWindows == 0) app().OnViewWatch();
  POSITION pos = g_pWatchTemplate ? g_pWatchTemplate->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? g_pWatchTemplate->GetNextDoc(pos) : nullptr;
  POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
  return v ? dynamic_cast<CWatchItemSink*>(doc->GetNextView(v)) : nullptr;
}

bool addToWatchWindow(const CString& expression, int callerKind) {
  CWatchItemSink* watch = watchWindow();
  if (!watch) return false;
  watch->AddWatchItem(expression, callerKind);
  return true;
}

// --- The pop-up menus 116 and 157, from the RegisterId table.

struct PopupMenu {
  std::vector<std::vector<MenuItemDef>> submenus;
  std::vector<MenuItemDef> items;
};

MenuItemDef changeItem(int id) {
  const RegisterIdRow* row = FindRegisterIdRow(id);
  return {row->command, row->menuText, nullptr, 0};
}

const PopupMenu& popupMenu(bool coprocessor) {
  static PopupMenu menus[2];
  PopupMenu& menu = menus[coprocessor ? 1 : 0];
  if (!menu.items.empty()) return menu;
  auto ids = [](std::initializer_list<int> list) {
    std::vector<MenuItemDef> items;
    for (int id : list) items.push_back(changeItem(id));
    return items;
  };
  auto run = [](int first, int count) {
    std::vector<MenuItemDef> items;
    for (int i = 0; i < count; ++i) items.push_back(changeItem(first + i));
    return items;
  };
  struct Sub {
    const char* text;
    std::vector<MenuItemDef> items;
  };
  std::vector<Sub> subs = {
      {"&PSW", coprocessor ? run(REGID_PSW, 4) : run(REGID_PSW, 3)},
      {"&LR", coprocessor ? run(REGID_LR, 4) : run(REGID_LR, 3)},
      {"&CSR", coprocessor ? ids({REGID_CSR, REGID_LCSR, REGID_ECSR1, REGID_ECSR1 + 1, REGID_ECSR1 + 2})
                           : ids({REGID_CSR, REGID_LCSR, REGID_ECSR1, REGID_ECSR1 + 1})},
      {nullptr, ids({REGID_DSR})},
      {nullptr, ids({REGID_EA})},
      {"&R0-R15", run(REGID_R0, 16)},
      {"&ER0-ER14", run(REGID_ER0, 8)},
      {"&XR0-XR12", run(REGID_XR0, 4)},
      {"&QR0-QR8", run(REGID_QR0, 2)},
  };
  if (coprocessor) {
    subs.push_back({"CR&0-CR15", run(REGID_CR0, 16)});
    subs.push_back({"CER0-CER1&4", run(REGID_CER0, 8)});
    subs.push_back({"CXR0-CXR1&2", run(REGID_CXR0, 4)});
    subs.push_back({"CQR0-CQR&8", run(REGID_CQR0, 2)});
  }
  menu.submenus.reserve(subs.size());
  menu.items = {{CRegisterFormView::ID_DISPLAY_CONTROL, "Display Control-registers", nullptr, 0},
                {CRegisterFormView::ID_DISPLAY_EXCEPTION, "Display Exceptional Registers", nullptr, 0},
                {CRegisterFormView::ID_DISPLAY_GENERAL, "Display General Registers", nullptr, 0}};
  if (coprocessor) menu.items.push_back({CRegisterFormView::ID_DISPLAY_COPROCESSOR, "Display Co-processor Registers", nullptr, 0});
  menu.items.push_back({0, "", nullptr, 0});
  for (Sub& sub : subs) {
    if (!sub.text) {
      menu.items.push_back(sub.items.front());
      continue;
    }
    menu.submenus.push_back(std::move(sub.items));
    const std::vector<MenuItemDef>& items = menu.submenus.back();
    menu.items.push_back({0, sub.text, items.data(), static_cast<int>(items.size())});
  }
  menu.items.push_back(changeItem(REGID_SP));
  menu.items.push_back({0, "", nullptr, 0});
  menu.items.push_back({CRegisterFormView::ID_WATCH, "&Watch...", nullptr, 0});
  return menu;
}

}  // namespace

RegisterWindowDialogs& GetRegisterWindowDialogs() {
  static RegisterWindowDialogs dialogs{&runModally, &addToWatchWindow};
  return dialogs;
}

CRegisterDoc::CRegisterDoc() {
  m_strTitle = app().LoadResourceString(IDS_REGISTER_TITLE);
  if (g_nRegisterSerial != 0) m_strTitle += CString(std::to_string(g_nRegisterSerial + 1));
}

void CListBoxReg::SetValueText(const CString& text) {
  ResetContent();
  if (text.IsEmpty()) return;
  AddString(text);
  SetItemColors(0, app().GetColorRegChar(), app().GetColorRegBack());
}

// --- The view.

CRegisterFormView::CRegisterFormView(bool coprocessor)
    : CFormView(*RegisterFormTemplate(coprocessor ? g_RegDialog2Form.formId : g_RegDialogForm.formId)),
      m_bCoprocessor(coprocessor),
      m_nShownForm(form().formId) {
  for (const std::vector<int>& row : RegisterFormRows(RegisterMaskOfFormId(m_nShownForm)))
    for (int id : row)
      if (id != kEmptyRegisterCell) m_cells[id];
}

CRegisterFormView::~CRegisterFormView() {
  if (g_nRegisterWindows > 0) --g_nRegisterWindows;
  if (g_nRegisterSerial > 0) --g_nRegisterSerial;
}

CListBoxReg* CRegisterFormView::Cell(int registerId) {
  auto it = m_cells.find(registerId);
  return it == m_cells.end() ? nullptr : &it->second;
}

bool CRegisterFormView::OffersRegister(int registerId) const {
  if (registerId < 0 || registerId >= REGID_COUNT) return false;
  if (m_bCoprocessor) return true;
  return registerId != 3 && registerId != 8 && registerId != 13 && registerId < REGID_CR0;
}

bool CRegisterFormView::inputIgnored() const {
  const CNqBaseApp& a = app();
  return a.m_bBusy || a.m_bRunning || a.m_bStepping;
}

void CRegisterFormView::DoDataExchange(CDataExchange* pDX) {
  for (auto& [id, cell] : m_cells) DDX_Control(pDX, static_cast<int>(RegisterValueControl(id)), cell);
}

int CRegisterFormView::OnCreate() {
  if (CFormView::OnCreate() == -1) return -1;
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    // Neither sized nor maximised: the frame fits the form.
    frame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
    frame->MoveWindow(RECT{0, 0, 500, m_bCoprocessor ? 600 : 300});
    const int rows = static_cast<int>(RegisterFormRows(RegisterMaskOfFormId(m_nShownForm)).size());
    frame->MoveWindow(RECT{0, 0, 396, 60 + 34 * rows});
  }
  return 0;
}

void CRegisterFormView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  if (CFrameWnd* frame = GetParentFrame())
    if (auto* doc = dynamic_cast<CRegisterDoc*>(GetDocument())) frame->SetWindowText(doc->m_strTitle);
}

void CRegisterFormView::OnUpdate(CView*, LPARAM, CObject*) { UpdateRegisters(); }

void CRegisterFormView::UpdateRegisters() {
  for (auto& [id, cell] : m_cells) cell.SetValueText("");
  CRegisterCommand* registers = app().m_pRegisterCmd;
  if (!registers) return;
  const std::map<int, CString> texts =
      ReadRegisterCells(RegisterMaskOfFormId(m_nShownForm), [registers](int id, ULONGLONG* value) {
        return registers->GetById(id, value).IsOk();
      });
  for (const auto& [id, text] : texts)
    if (CListBoxReg* cell = Cell(id)) cell->SetValueText(text);
}

void CRegisterFormView::OnDestroy() {
  WINDOWPLACEMENT placement;
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetWindowPlacement(&placement))
    app().SetRegisterPlacement(placement);
  CFormView::OnDestroy();
}

void CRegisterFormView::RestorePlacement(WINDOWPLACEMENT placement) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  ApplyPlacementKeepingSize(frame, placement);
  RepaintNow(*this);
}

int CRegisterFormView::WriteProjectRecord(std::ostream& out) {
  WriteFrameRecord(out, kRecordType, GetParentFrame(), {form().groupMask});
  return 1;
}

// --- Commands.

BOOL CRegisterFormView::OnControlCode(UINT id, UINT code) {
  const int registerId = RegisterOfValueControl(id);
  if (code == LBN_DBLCLK && registerId >= 0) {
    if (!inputIgnored()) ChangeRegister(registerId);
    return TRUE;
  }
  return CFormView::OnControlCode(id, code);
}

BOOL CRegisterFormView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  const int registerId = RegisterIdOfCommand(nID);
  const bool toggle = nID >= ID_DISPLAY_CONTROL && nID <= (m_bCoprocessor ? ID_DISPLAY_COPROCESSOR : ID_DISPLAY_GENERAL);
  const bool ours = toggle || nID == ID_WATCH || OffersRegister(registerId);
  if (ours && nCode == CN_UPDATE_COMMAND_UI) {
    if (pCmdUI) pCmdUI->Enable(TRUE);
    return TRUE;
  }
  if (ours && nCode == CN_COMMAND) {
    if (toggle)
      OnDisplayToggle(static_cast<BYTE>(1u << (nID - ID_DISPLAY_CONTROL)));  // may destroy this view
    else if (nID == ID_WATCH)
      AddToWatch();
    else
      ChangeRegister(registerId);
    return TRUE;
  }
  // Enter on a value cell: the change of its register, then the form's own handling.
  if (nID == IDOK && nCode == CN_COMMAND && !pCmdUI) {
    if (CWnd* focus = GetFocus())
      for (auto& [id, cell] : m_cells)
        if (&cell == focus) {
          ChangeRegister(id);
          break;
        }
  }
  return CFormView::OnCmdMsg(nID, nCode, pCmdUI);
}

void CRegisterFormView::OnDisplayToggle(BYTE bit) {
  BYTE& mask = form().groupMask;
  const BYTE groups = m_bCoprocessor ? 0xF : 0x7;
  if ((mask & bit) && (mask & groups) == bit) {
    app().ShowMessageId(IDS_DISPLAY_NOTHING, kStopBox, kNoHelp);
    return;
  }
  mask ^= bit;
  // Closed, then made again with the new form where this one stood.
  CNqBaseApp& a = app();
  a.OnViewRegister();
  a.OnViewRegister();
}

BOOL CRegisterFormView::ChangeRegister(int registerId) {
  CRegisterCommand* registers = app().m_pRegisterCmd;
  if (!registers || !OffersRegister(registerId)) return FALSE;
  ULONGLONG present = 0;
  const bool read = registers->GetById(registerId, &present).IsOk();
  CRegisterChangeDialog dialog(registerId, registers, static_cast<DWORD>(present), static_cast<DWORD>(present >> 32));
  if (!read) dialog.SetPresentUnknown();  // the command layer has told the user
  if (GetRegisterWindowDialogs().runChange(dialog) != IDOK) return FALSE;
  ULONGLONG value = dialog.m_NewValue;
  // A link register holds a code address: always even.
  if (registerId >= REGID_LR && registerId <= REGID_ELR1 + 2) value &= 0xFFFE;
  registers->SetById(registerId, value);
  RefreshAfterChange();
  return TRUE;
}

void CRegisterFormView::RefreshAfterChange() {
  CNqBaseApp& a = app();
  if (a.m_pRegisterCmd) a.m_pRegisterCmd->ReadPC();
  RedrawFirstViewsOf({m_bCoprocessor ? g_pRegister2Template : g_pRegisterTemplate});
  UpdateDocumentsOf({g_pSfrTemplate, g_pWatchTemplate, g_pDataTemplate, g_pStackTemplate});
  // The status windows with a cycle counter or coverage show every line anew after a
  // change of the core's registers; the coprocessor's leave them but the program counter.
  auto refresh = [](bool all) {
    return [all](CView& view) {
      if (auto* status = dynamic_cast<CStatusRefreshView*>(&view)) all ? status->UpdateAll() : status->UpdatePc();
    };
  };
  ForFirstViewsOf({g_pStatusTemplate, g_pStatusAshlingTemplate}, refresh(false));
  ForFirstViewsOf({g_pStatusSimTemplate, g_pStatusPvW27IceTemplate}, refresh(!m_bCoprocessor));
  ForFirstViewsOf({g_pDasmTemplate, g_pSourceTemplate}, [](CView& view) {
    RepaintNow(view);
  });
}

// --- Watch.

void CRegisterFormView::AddToWatch() { watchFocusedRegister(); }

void CRegisterFormView::watchFocusedRegister() {
  CString name;
  if (CWnd* focus = GetFocus())
    for (auto& [id, cell] : m_cells)
      if (&cell == focus) name = FindRegisterIdRow(id)->name;
  GetRegisterWindowDialogs().addWatchItem(name, 3);
}

// --- The pop-up menu.

void CRegisterFormView::BuildContextMenu(CMenu& menu) const {
  const PopupMenu& popup = popupMenu(m_bCoprocessor);
  menu.Load(popup.items.data(), static_cast<int>(popup.items.size()));
  const BYTE mask = form().groupMask;
  for (int bit = 0; bit < (m_bCoprocessor ? 4 : 3); ++bit)
    if (mask & (1u << bit)) menu.CheckMenuItem(ID_DISPLAY_CONTROL + bit, MF_BYCOMMAND | MF_CHECKED);
}

void CRegisterFormView::OnContextMenu(CWnd*, CPoint point) {
  if (inputIgnored()) return;
  CMenu menu;
  BuildContextMenu(menu);
  const UINT chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y);
  if (chosen) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

void CRegisterFormView::openPopupAtTopLeft() {
  POINT corner{0, 0};
  ClientToScreen(&corner);
  OnContextMenu(this, CPoint(corner.x, corner.y));
}

void CRegisterFormView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == kKeyF10 && (GetKeyState(VK_SHIFT) & 0x8000)) return openPopupAtTopLeft();
  CFormView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CRegisterFormView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == kKeyF10 && (GetKeyState(VK_SHIFT) & 0x8000)) return openPopupAtTopLeft();
  CFormView::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

// --- The project record.

BOOL OpenRegisterWindowFromRecord(CNqBaseApp& a, const std::vector<BYTE>& body) {
  WINDOWPLACEMENT placement;
  if ((body.size() != 46 && body.size() != 45) || !ReadPlacementBody(body, &placement)) return FALSE;
  if (body.size() == 46) (a.m_bHasCoprocessor ? g_RegDialog2Form : g_RegDialogForm).groupMask = body[44];
  if (g_nRegisterWindows != 0) a.OnViewRegister();
  a.OnViewRegister();
  CMultiDocTemplate* kind = a.m_bHasCoprocessor ? g_pRegister2Template : g_pRegisterTemplate;
  POSITION pos = kind ? kind->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? kind->GetNextDoc(pos) : nullptr;
  POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
  if (auto* view = v ? dynamic_cast<CRegisterFormView*>(doc->GetNextView(v)) : nullptr)
    view->RestorePlacement(placement);
  return TRUE;
}
