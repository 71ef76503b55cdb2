// Property sheets: a modal window of tabs, one page (a dialog template) per tab, with OK,
// Cancel and Apply. The sheet and its pages are plain objects that exist before and after
// their windows: a page's window (its OnInitDialog) is made when the page is first shown,
// and all page windows go with the sheet's. Without a back end the sheet and its pages
// run as objects, so a test shows pages, fills their controls and presses the buttons.
//
// The rules, as the sheets of the original framework keep them: leaving a page asks its
// OnKillActive (which takes the controls into the members) and stays when it refuses;
// a page shown again exchanges its members into its controls (OnSetActive). Apply and OK
// first ask the active page's OnKillActive, then the OnApply of every page whose window
// exists, in page order; a page that refuses is shown and the sheet stays open. After a
// successful Apply the pages are no longer modified, so Apply is disabled until a page
// calls SetModified again. Cancel asks the active page's OnQueryCancel and then tells
// every page with a window through OnReset.
//
// A sheet may hold controls of its own below the tabs (a template's controls, reached with
// GetDlgItem): their clicks and notifications go to the sheet's message map.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"

class CPropertySheet;

// The buttons PressButton takes, with the original numbers.
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
// The command id of the Apply button.
constexpr UINT ID_APPLY_NOW = 0x3021;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  // The page of that template; its tab shows the template's caption.
  explicit CPropertyPage(UINT templateId);
  ~CPropertyPage() override;

  // The page is shown: TRUE. Its first showing made its window (OnInitDialog) just before;
  // any later one puts the members into the controls again.
  virtual BOOL OnSetActive();
  // The page is left (another tab, Apply, OK): the controls into the members; FALSE keeps
  // the page.
  virtual BOOL OnKillActive();
  // Apply or OK: OnOK, and TRUE; FALSE keeps the sheet open on this page.
  virtual BOOL OnApply();
  // Cancel: whether the sheet may close (asked of the active page only).
  virtual BOOL OnQueryCancel() { return TRUE; }
  // Cancel: OnCancel.
  virtual void OnReset() { OnCancel(); }
  // A page's OK and Cancel do nothing of their own (the sheet's buttons end the sheet).
  void OnOK() override {}
  void OnCancel() override {}

  // The page changed something that Apply would store: the sheet's Apply is enabled
  // while any page is modified.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bModified; }

  CPropertySheet* GetParentSheet() const { return m_pSheet; }
  UINT GetTemplateId() const { return m_nPageTemplate; }
  // The tab text: the template's caption.
  CString GetCaption() const;

 protected:
  std::unique_ptr<CDialogPeer> MakePeer(CWindowBackend& backend, const DialogDef& def) override;

 private:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
  UINT m_nPageTemplate;
  BOOL m_bModified = FALSE;
  BOOL m_bShownBefore = FALSE;
};

// What a back end does for a sheet's window: the tabs and the buttons, the windows of the
// pages inside the tabs and the controls below them.
class CPropertySheetPeer : public CWndPeer {
 public:
  // The window of the page in the tab of that index, with its template's controls.
  virtual std::unique_ptr<CDialogPeer> CreatePagePeer(int index, CPropertyPage* page, const DialogDef& def) = 0;
  // The toolkit's control of the sheet's own control with this id, or null.
  virtual std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) = 0;
  // Shows the tab without asking the sheet.
  virtual void SelectPage(int index) = 0;
  virtual void EnableApply(BOOL enable) = 0;
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
};

class CPropertySheet : public CWnd, public CControlOwner {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  // The caption is the string of that id, or the text.
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  // Pages in tab order, owned by the caller; added before the sheet is made.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
  int GetActiveIndex() const { return m_nActive; }
  // Shows the page as a click on its tab does; FALSE when the page shown refused to be
  // left or the index is out of range.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

  // The controls of that template of the resource set stand below the tabs (before the
  // sheet is made).
  void SetFooterTemplate(UINT templateId) { m_nFooterTemplate = templateId; }
  CWnd* GetDlgItem(int id) const { return m_controls.Find(static_cast<UINT>(id)); }

  // Makes the sheet, runs it until OK or Cancel and destroys it: IDOK or IDCANCEL, -1
  // when it could not be made. Without a window the user-interface service answers with
  // the button the user would press (IDOK, IDCANCEL or ID_APPLY_NOW, then Cancel).
  virtual INT_PTR DoModal();
  // Makes the sheet as DoModal does, without running it: the start page is shown; the
  // caller drives it (PressButton) and destroys it.
  BOOL Create();
  // After the window and the start page are made.
  virtual BOOL OnInitDialog() { return TRUE; }
  // The button pressed as the user presses it; FALSE when it was refused (a page kept the
  // sheet open).
  BOOL PressButton(int button);
  BOOL IsApplyEnabled() const { return m_bApplyEnabled; }
  // Ends the sheet with the result (IDOK, IDCANCEL).
  void EndDialog(int result);
  BOOL IsEnded() const { return m_bEnded; }
  BOOL DestroyWindow() override;
  CPropertySheetPeer* SheetPeer() const;

  // The back end's reports: a tab clicked, the sheet's window gone.
  void OnUserSelectPage(int index);
  void OnSheetWindowGone();
  // A page's modified mark changed.
  void OnPageModified();

  // --- CControlOwner (the controls below the tabs).
  BOOL OnControlCode(UINT id, UINT code) override;
  BOOL OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) override;
  void OnControlFocus(CControl* control) override { m_controls.OnFocus(control); }
  void OnRadioChecked(CControl* radio) override { m_controls.UncheckOthers(radio); }

 private:
  friend class CPropertyPage;
  void ForgetPage(CPropertyPage* page);
  BOOL ShowPage(int index);
  BOOL ApplyPages();
  BOOL CancelPages();
  void DestroyPages();

  UINT m_nCaptionId = 0;
  CString m_strCaption;
  CWnd* m_pParentWnd;
  std::vector<CPropertyPage*> m_pages;
  int m_nStartPage;
  int m_nActive = -1;
  UINT m_nFooterTemplate = 0;
  CControlSet m_controls{this};
  BOOL m_bApplyEnabled = FALSE;
  BOOL m_bEnded = FALSE;
  int m_nResult = IDCANCEL;
};
