// The Project page of the Environment settings sheet: whether start-up opens the project
// used last and whether closing the main window saves the project first. Apply writes
// both to the profile and to the application's project flags.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_PROJECT = 25900;

class CPropertyProjectDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyProjectDialog)
 public:
  CPropertyProjectDialog() : CPropertyPage(IDD_PROPERTY_PROJECT) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;
  void OnChanged() { SetModified(TRUE); }

  int m_bReloadProject = 0;
  int m_bSaveProjectAtExit = 0;

  DECLARE_MESSAGE_MAP()
};
