// The window of an option page: it exchanges its model's values with the controls of its
// template, applies the model's enable rules, hands clicks and typing to the model and
// marks itself modified when the model says so, and refuses to be left while the model's
// check refuses a field (message, focus on the field with its text selected).
#pragma once

#include "options/PageModel.h"
#include "platform/ui/PropertySheet.h"

class COptionSheetFrame;

// The refused field's message, then the focus on the field with its text selected.
void ShowFieldRefusal(CDialog& dialog, const ostra::options::FieldRefusal& refusal);

class COptionPage : public CPropertyPage {
  DECLARE_DYNAMIC(COptionPage)
 public:
  COptionPage(UINT templateId, ostra::options::PageModel& model) : CPropertyPage(templateId), m_model(model) {}

  void SetOptionSheet(COptionSheetFrame* sheet, bool commitsSets) {
    m_pOptionSheet = sheet;
    m_bCommitsSets = commitsSets;
  }
  ostra::options::PageModel& Model() { return m_model; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  // Page confirmation (Apply, OK): a modified page tells the sheet that sets changed.
  void OnOK() override;
  BOOL OnControlCode(UINT id, UINT code) override;
  BOOL OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) override;

  // The rules applied and the values shown; nothing while the page has no window.
  void RefreshControls();
  // The refused field's message, then the focus on the field with its text selected.
  void ShowRefusal(const ostra::options::FieldRefusal& refusal);
  void MarkModified() { SetModified(TRUE); }

 protected:
  // For pages with more than plain fields: made once with the window, shown anew with
  // every refresh, their push buttons and notifications.
  virtual void InitControls() {}
  virtual void RefreshLists() {}
  virtual bool OnButton(UINT) { return false; }
  virtual bool OnNotify(UINT, NMHDR*) { return false; }
  // Typing in an edit field or combo box of the page, after the model was told.
  virtual void OnEdited(UINT) {}
  // The edit that a folder button of the page fills, or 0.
  virtual int FolderEditOf(UINT) const { return 0; }
  // What a confirmed, modified page keeps beyond the sets.
  virtual void OnConfirmed() {}
  COptionSheetFrame* OptionSheet() const { return m_pOptionSheet; }

 private:
  void browseFolder(int edit);

  ostra::options::PageModel& m_model;
  COptionSheetFrame* m_pOptionSheet = nullptr;
  bool m_bCommitsSets = false;
  bool m_bRefreshing = false;
};
