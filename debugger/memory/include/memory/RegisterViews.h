// The register window: a form of register cells (RegisterForms.h) over a document that
// holds nothing; every value is read through the application's register command object
// when the window is refreshed (UpdateRegisters, which the break and step handling and
// every register or SFR change call). CRegDialogView shows the control, exception and
// general registers, CRegDialogView2 the coprocessor registers besides; the device's
// coprocessor flag picks the class. The pop-up menu switches groups on and off (the
// window is then made again with the form of the new mask, where the old one stood),
// opens "Change register" for every register and pair of the window's class, and adds
// the focused register to the watch window. At most one register window is open.
#pragma once

#include <map>
#include <ostream>
#include <vector>

#include "frame/ViewManagement.h"
#include "platform/ui/FormView.h"
#include "platform/ui/ListBox.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

class CRegisterDoc : public CDocument {
  DECLARE_DYNCREATE(CRegisterDoc)
 public:
  CRegisterDoc();
  CString m_strTitle;  // "Register", or "Register<n>" after the first
};

// A value cell's box: one string in the register colours of the settings.
class CListBoxReg : public CListBox {
 public:
  void SetValueText(const CString& text);
};

// What opens the change and watch dialogs of the register window; tests replace them.
struct RegisterWindowDialogs {
  // The modal run of a change dialog: IDOK or IDCANCEL.
  INT_PTR (*runChange)(class CRegisterChangeDialog& dialog) = nullptr;
  // The watch window's add-item dialog for the text, in assembly mode (caller kind 3);
  // false when there is no watch window to add to.
  bool (*addWatchItem)(const CString& expression, int callerKind) = nullptr;
};
RegisterWindowDialogs& GetRegisterWindowDialogs();

class CRegisterFormView : public CFormView, public CPlacedView<WINDOWPLACEMENT>, public CProjectRecordView {
  DECLARE_DYNAMIC(CRegisterFormView)
 public:
  enum : UINT {
    ID_DISPLAY_CONTROL = 33078, ID_DISPLAY_EXCEPTION = 33079, ID_DISPLAY_GENERAL = 33080,
    ID_DISPLAY_COPROCESSOR = 33081, ID_WATCH = 32916
  };
  ~CRegisterFormView() override;

  // Empties every cell, then fills the shown groups' cells until the first failed read.
  void UpdateRegisters();
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  int OnCreate() override;
  void OnDestroy() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnControlCode(UINT id, UINT code) override;
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // The frame moved to the placement's position; the window keeps its size.
  void RestorePlacement(WINDOWPLACEMENT placement) override;
  // Record 0x11: the frame's placement and the class's display mask; 1.
  int WriteProjectRecord(std::ostream& out) override;
  // The Watch command of the Tool menu while this window is active.
  void AddToWatch();
  // After a register write: the registers, SFR, watch, data, stack, status, disassembly
  // and source windows read again.
  void RefreshAfterChange();

  // The pop-up menu of the class, its display toggles checked by the mask.
  void BuildContextMenu(CMenu& menu) const;
  // A display toggle (33078 to 33081): the last group shown cannot go (7159).
  void OnDisplayToggle(BYTE bit);
  // "Change register" for the id and, on OK, the write and the refresh; TRUE when written.
  BOOL ChangeRegister(int registerId);
  // Whether the class offers a change of the id.
  bool OffersRegister(int registerId) const;
  // The value cell of a register, null when the form has none.
  CListBoxReg* Cell(int registerId);
  bool HasCoprocessorRegisters() const { return m_bCoprocessor; }
  BYTE DisplayMask() const { return form().groupMask; }
  int FormId() const { return m_nShownForm; }

 protected:
  explicit CRegisterFormView(bool coprocessor);
  RegisterFormState& form() const { return m_bCoprocessor ? g_RegDialog2Form : g_RegDialogForm; }

 private:
  bool inputIgnored() const;
  void openPopupAtTopLeft();
  void watchFocusedRegister();

  bool m_bCoprocessor;
  int m_nShownForm;  // the form this window was made with
  std::map<int, CListBoxReg> m_cells;  // by RegisterId
};

class CRegDialogView : public CRegisterFormView {
  DECLARE_DYNCREATE(CRegDialogView)
 public:
  CRegDialogView() : CRegisterFormView(false) {}
  // The class-wide display mask and form id (view management keeps them).
  static inline BYTE& m_byGroupMask = g_RegDialogForm.groupMask;
  static inline int32_t& m_nFormId = g_RegDialogForm.formId;
};

class CRegDialogView2 : public CRegisterFormView {
  DECLARE_DYNCREATE(CRegDialogView2)
 public:
  CRegDialogView2() : CRegisterFormView(true) {}
  static inline BYTE& m_byGroupMask = g_RegDialog2Form.groupMask;
  static inline int32_t& m_nFormId = g_RegDialog2Form.formId;
};

// Record 0x11 read back (its body: placement, mask when present, check byte): the mask
// into the class the device selects, the window opened with the form of the mask and
// moved to the placement. FALSE for a body of another length or a wrong check byte.
BOOL OpenRegisterWindowFromRecord(CNqBaseApp& app, const std::vector<BYTE>& body);
