// The two option sheets of a project, "Compiler and assembler command line options" with
// its eight pages and "Target options" with its three, and the page windows that do more
// than exchange plain fields: the microcontroller list, the folder buttons, the listing's
// spin control, the range lists and the macro list.
#pragma once

#include <set>
#include <string>

#include "options/CcQezPageModels.h"
#include "options/MacroRows.h"
#include "options/MemoryPageModels.h"
#include "options/OptionSheet.h"
#include "options/TargetPageModels.h"
#include "ostra/OstraProject.h"
#include "platform/ui/Dialog.h"

// Ties page windows, page models and set copies together for both sheets. Each sheet owns its page
// models, an OptionSheetModel that loads and stores sets through them, and the windows that show
// them. An edit lands in the page model's values first, reaches the sheet's copy of a set when the
// pages are stored, and goes on to the project in CommitToProject. The page classes extend
// COptionPage through its hooks: InitControls runs once with the window, RefreshLists with every
// refresh.
class CProjectCcQezOptionGeneral : public COptionPage {
 public:
  CProjectCcQezOptionGeneral(ostra::options::CcQezGeneralModel& model, const ostra::OstraSettings& settings)
      : COptionPage(172, model), m_settings(settings) {}

 protected:
  void InitControls() override;

 private:
  const ostra::OstraSettings& m_settings;
};

// A page whose folder buttons fill their edits.
class CFolderButtonsPage : public COptionPage {
 public:
  using EditOfButton = int (*)(int);
  // editOf is a plain function pointer, so it takes a static or free function such as
  // TargetGeneralModel::EditOfFolderButton; a result of 0 means the id is no folder button.
  CFolderButtonsPage(UINT templateId, ostra::options::PageModel& model, EditOfButton editOf)
      : COptionPage(templateId, model), m_editOf(editOf) {}

 protected:
  int FolderEditOf(UINT id) const override { return m_editOf(static_cast<int>(id)); }

 private:
  EditOfButton m_editOf;
};

class CProjectCcQezOptionList : public CFolderButtonsPage {
 public:
  explicit CProjectCcQezOptionList(ostra::options::CcQezListingModel& model);

 protected:
  void InitControls() override;
  void RefreshLists() override;
};

// The Memory settings pages: four range lists, each with its Add and Del.
class CMemoryRangesPage : public COptionPage {
 public:
  // groups must be the RangeGroups held by the same model: the model loads and stores that object,
  // so ranges added to another one would not reach the set.
  CMemoryRangesPage(UINT templateId, ostra::options::PageModel& model, ostra::options::RangeGroups& groups)
      : COptionPage(templateId, model), m_groups(groups) {}

 protected:
  void InitControls() override;
  void RefreshLists() override;
  bool OnButton(UINT id) override;

 private:
  ostra::options::RangeGroups& m_groups;
};

class CProjectCcQezOptionMacro : public COptionPage {
 public:
  CProjectCcQezOptionMacro(ostra::options::CcQezMacroModel& model, const ostra::OstraSettings& settings)
      : COptionPage(176, model), m_macros(model), m_settings(settings) {}

 protected:
  void InitControls() override;
  void RefreshLists() override;
  bool OnButton(UINT id) override;
  bool OnNotify(UINT id, NMHDR* hdr) override;
  void OnEdited(UINT id) override;
  // The histories go to the settings, not into a set. Typing in the two fields does not by itself
  // count as a change, since the model's OnEdit returns false.
  void OnConfirmed() override { m_macros.WriteHistory(m_settings); }

 private:
  void fillHistories();
  // Row numbers in the form the model's Edit and Delete take; with an empty set Edit does nothing.
  std::set<int> selectedRows();
  void afterRowsChanged(bool changed);
  ostra::options::CcQezMacroModel& m_macros;
  const ostra::OstraSettings& m_settings;
};

class CPrjOptCcQezSheet : public COptionSheetFrame {
  DECLARE_DYNAMIC(CPrjOptCcQezSheet)
 public:
  CPrjOptCcQezSheet(ostra::OstraProject& project, const LOGFONT& font);

 protected:
  // CommitFromPage gets here once the pages are checked and stored.
  void CommitToProject() override;

 private:
  ostra::OstraProject& m_project;
  ostra::options::CcQezGeneralModel m_general;
  ostra::options::CcQezDirectoryModel m_directory;
  ostra::options::CcQezOptimizationModel m_optimization;
  ostra::options::CcQezCodeGenerationModel m_codeGeneration;
  ostra::options::CcQezWarningModel m_warning;
  ostra::options::CcQezListingModel m_listing;
  ostra::options::CcQezMemoryModel m_memory;
  ostra::options::CcQezMacroModel m_macro;
  // Must stay below the page models: members are constructed in declaration order, and this
  // constructor already calls LoadFromSet on the models when it selects set 0.
  ostra::options::OptionSheetModel<ostra::projectCcQezOption> m_sets;
  CProjectCcQezOptionGeneral m_pageGeneral;
  CFolderButtonsPage m_pageDirectory;
  COptionPage m_pageOptimization;
  COptionPage m_pageCodeGeneration;
  COptionPage m_pageWarning;
  CProjectCcQezOptionList m_pageListing;
  CMemoryRangesPage m_pageMemory;
  CProjectCcQezOptionMacro m_pageMacro;
};

class CPrjOptTargetSheet : public COptionSheetFrame {
  DECLARE_DYNAMIC(CPrjOptTargetSheet)
 public:
  CPrjOptTargetSheet(ostra::OstraProject& project, const LOGFONT& font);

 protected:
  void CommitToProject() override;

 private:
  ostra::OstraProject& m_project;
  ostra::options::TargetGeneralModel m_general;
  ostra::options::TargetSegmentModel m_segment;
  ostra::options::TargetMemoryModel m_memory;
  // With no sets nothing is selected: Selected() stays -1 and the models are not loaded. Deleting
  // set 2 shows set 1; set 0 cannot be deleted.
  ostra::options::OptionSheetModel<ostra::projectTargetOption> m_sets;
  CFolderButtonsPage m_pageGeneral;
  COptionPage m_pageSegment;
  CMemoryRangesPage m_pageMemory;
};
