// The Directories page of the Environment settings sheet: the default folders of the
// project, program, RAM data, trace, watch item and macro files, the folders searched for
// sources, and the option that makes every folder follow the project folder. Leaving the
// page makes typed folders absolute (against the debugger's current folder); Apply stores
// them in the application, which the project file saves.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_DIRECTORIES = 25903;

class CPropertyDirectryDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyDirectryDialog)
 public:
  CPropertyDirectryDialog() : CPropertyPage(IDD_PROPERTY_DIRECTORIES) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;

  void OnSameDirectory();
  void OnChanged() { SetModified(TRUE); }
  void OnBrowseProject() { Browse(0); }
  void OnBrowseProgram() { Browse(1); }
  void OnBrowseSource();
  void OnBrowseRamData() { Browse(3); }
  void OnBrowseTrace() { Browse(4); }
  void OnBrowseWatch() { Browse(5); }
  void OnBrowseMacro() { Browse(6); }

  // In row order: project, program, source list, RAM data, trace, watch item, macro.
  CString m_strFolders[7];
  int m_bSameDirAsProject = 0;

  DECLARE_MESSAGE_MAP()

 private:
  bool RowEnabled(int row) const;
  void EnableRows();
  void Browse(int row);
};
