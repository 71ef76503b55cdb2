// The frame of both option sheets: the set selector below the tabs (the label 1000, the
// list of set names 1001, "Add" 1002, "Delete" 1003 and "Help"), the switch of the shown
// set, Add with its "Add option set" dialog, Delete, and the commit that the first page's
// Apply runs. The sets themselves are the sheet model's (OptionSheetModel.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "options/OptionPage.h"
#include "options/OptionSheetModel.h"
#include "platform/ui/PropertySheet.h"

class COptionSheetFrame : public CPropertySheet {
  DECLARE_DYNAMIC(COptionSheetFrame)
 public:
  static constexpr UINT kFooterTemplate = 9300;
  static constexpr UINT kSetList = 1001, kAddSet = 1002, kDeleteSet = 1003, kHelp = 9;

  // pages: the page windows in tab order (owned by the derived sheet).
  COptionSheetFrame(UINT captionId, UINT helpTopicId, const LOGFONT& font, std::string projectFolder);

  BOOL OnInitDialog() override;
  BOOL OnControlCode(UINT id, UINT code) override;

  // The first page's Apply: every page checked on the shown set, the pages stored, the
  // sets handed to the project. FALSE (the refused page shown) when a field is refused.
  BOOL CommitFromPage();
  // Whether the sets changed in a way the caller must know (a modified page confirmed).
  BOOL m_bChanged = FALSE;
  const LOGFONT& DialogFont() const { return m_font; }
  // Where the folder buttons start when their field is empty.
  const std::string& ProjectFolder() const { return m_strProjectFolder; }
  ostra::options::SheetModel& Model() { return *m_pModel; }

  // How Add asks for the new set's name: the "Add option set" dialog unless a test puts
  // another in; false when cancelled.
  std::function<bool(CString& name)> m_askSetName;

  // The three commands of the selector, as the user gives them.
  void OnSelectSet(int index);
  void OnAddSet();
  void OnDeleteSet();

 protected:
  void AttachModel(ostra::options::SheetModel& model, std::vector<COptionPage*> pages);
  // The sheet's sets into the project.
  virtual void CommitToProject() = 0;

 private:
  COptionPage* activeOptionPage() const;
  void fillSetList();
  void showSets();

  UINT m_nHelpTopic;
  LOGFONT m_font;
  std::string m_strProjectFolder;
  ostra::options::SheetModel* m_pModel = nullptr;
  std::vector<COptionPage*> m_optionPages;
};

// "Add option set": the name of a new set, refused while the owner has a set of that
// name or when it cannot name a response file.
class CAddSetName : public CDialog {
 public:
  static constexpr UINT kTemplate = 135;
  static constexpr int kNameEdit = 1015;
  explicit CAddSetName(COptionSheetFrame& owner) : CDialog(kTemplate), m_owner(owner) {}
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  CString m_strName;

 private:
  COptionSheetFrame& m_owner;
};
