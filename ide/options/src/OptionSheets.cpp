/*
 * Puts together the two option sheets, one for compiler sets and one for target sets, and holds
 * the pages that need more than bound controls. Each sheet owns its page models, a set model over
 * them and the pages, and gives the finished sets back to the project in CommitToProject. The
 * memory and macro pages pass button events to their models and then refill their lists from them,
 * so that list items and model rows keep the same indexes.
 */
#include "options/OptionSheets.h"

#include "options/FieldChecks.h"
#include "ostra/DeviceFiles.h"
#include "ostra/ProjectMessages.h"
#include "platform/ui/CWinApp.h"
#include "resources/OstraStringIds.h"

using namespace ostra;
using namespace ostra::options;

IMPLEMENT_DYNAMIC(CPrjOptCcQezSheet, COptionSheetFrame)
IMPLEMENT_DYNAMIC(CPrjOptTargetSheet, COptionSheetFrame)

namespace {

void limitText(CDialog& page, int id, int chars) {
  if (auto* edit = dynamic_cast<CEdit*>(page.GetDlgItem(id))) edit->LimitText(chars);
}

}  // namespace

// --- General: the microcontrollers of the device files, the typed name kept as typed.

void CProjectCcQezOptionGeneral::InitControls() {
  limitText(*this, CcQezGeneralModel::kLength, 3);
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(CcQezGeneralModel::kMcu));
  if (!combo) return;
  const ToolFolder& dcl = kDclFolder;
  // The exact search skips a name already in the list, so a microcontroller named twice appears
  // once.
  for (const std::string& name :
       InstalledMicrocontrollers({m_settings.ideFolder(), m_settings.ReadToolSetting(dcl.tool, dcl.name, dcl.defaultValue)}))
    if (combo->FindStringExact(-1, name.c_str()) < 0) combo->AddString(name.c_str());
}

// --- Listing.

CProjectCcQezOptionList::CProjectCcQezOptionList(CcQezListingModel& model)
    : CFolderButtonsPage(175, model, [](int id) { return id == CcQezListingModel::kBuildLogBrowse ? int(CcQezListingModel::kBuildLogPath) : 0; }) {}

void CProjectCcQezOptionList::InitControls() {
  limitText(*this, CcQezListingModel::kPageLength, 80);
  limitText(*this, CcQezListingModel::kPageWidth, 80);
  limitText(*this, CcQezListingModel::kTabSpaces, 2);
}

void CProjectCcQezOptionList::RefreshLists() {
  auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(CcQezListingModel::kTabSpin));
  if (!spin) return;
  spin->SetRange(1, 15);
  spin->SetBuddy(GetDlgItem(CcQezListingModel::kTabSpaces));
  const std::optional<long> tabs = DecimalValue(Model().Text(CcQezListingModel::kTabSpaces).str());
  // Only values within the spin button's range move it: 8 sets position 8, while an empty text, 0
  // or 20 leaves the position as it was.
  if (tabs && *tabs >= 1 && *tabs <= 15) spin->SetPos(static_cast<int>(*tabs));
}

// --- Memory settings.

void CMemoryRangesPage::InitControls() {
  const CString heading = AfxLoadString(::IDS_ADDRESS_COLUMN);
  // A page template may lack a group's list: that group gets no column here, and RefreshLists
  // passes it over.
  for (const RangeGroup& g : kRangeGroups)
    if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(g.list)))
      list->InsertColumn(0, heading, LVCFMT_LEFT, list->GetStringWidth(heading) + 140);
}

void CMemoryRangesPage::RefreshLists() {
  for (int g = 0; g < 4; ++g) {
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kRangeGroups[g].list));
    if (!list) continue;
    list->DeleteAllItems();
    for (const std::string& row : m_groups.Rows(g)) list->InsertItem(list->GetItemCount(), row.c_str());
  }
}

bool CMemoryRangesPage::OnButton(UINT id) {
  const int group = RangeGroups::GroupOfButton(static_cast<int>(id));
  // Not one of the range buttons: false lets COptionPage go on with its usual click handling.
  if (group < 0) return false;
  // Add is given the model, which therefore has to hold what is in the controls now.
  UpdateData(TRUE);
  if (kRangeGroups[group].add == static_cast<int>(id)) {
    const RangeGroups::AddResult added = m_groups.Add(group, Model());
    if (added.modified) MarkModified();
    RefreshControls();
    // Shown last, because the refresh rewrites the fields and could undo the selection that
    // ShowRefusal makes.
    if (added.refusal) ShowRefusal(*added.refusal);
    return true;
  }
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kRangeGroups[group].list));
  if (list && m_groups.Delete(group, list->GetNextItem(-1, LVNI_SELECTED))) MarkModified();
  RefreshControls();
  return true;
}

// --- Macro.

void CProjectCcQezOptionMacro::InitControls() {
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(CcQezMacroModel::kList))) {
    const CString macro = AfxLoadString(::IDS_MACRO_COLUMN), text = AfxLoadString(::IDS_STRING_COLUMN);
    list->InsertColumn(0, macro, LVCFMT_LEFT, list->GetStringWidth(macro) + 130);
    list->InsertColumn(1, text, LVCFMT_LEFT, list->GetStringWidth(text) + 120);
  }
  m_macros.ReadHistory(m_settings);
  fillHistories();
}

void CProjectCcQezOptionMacro::fillHistories() {
  const std::pair<int, const std::vector<CString>*> fields[] = {{CcQezMacroModel::kName, &m_macros.m_nameHistory},
                                                                {CcQezMacroModel::kText, &m_macros.m_textHistory}};
  for (const auto& [id, history] : fields) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!combo) continue;
    // Emptying the combo box can take the text in its edit field along, so that text is saved and
    // put back.
    const CString typed = combo->GetWindowText();
    combo->ResetContent();
    for (const CString& entry : *history) combo->AddString(entry);
    combo->SetWindowText(typed);
  }
}

void CProjectCcQezOptionMacro::RefreshLists() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(CcQezMacroModel::kList));
  if (!list) return;
  list->DeleteAllItems();
  for (const MacroRow& row : m_macros.Rows()) {
    const int item = list->InsertItem(list->GetItemCount(), row.name);
    list->SetItemText(item, 1, row.text);
  }
}

// Starts at -1 and searches on from the item found last until GetNextItem returns -1: with items 1
// and 3 selected the result is {1, 3}. The indexes serve as row numbers in the model because
// RefreshLists adds the rows in that order.
std::set<int> CProjectCcQezOptionMacro::selectedRows() {
  std::set<int> rows;
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(CcQezMacroModel::kList)))
    for (int item = list->GetNextItem(-1, LVNI_SELECTED); item >= 0; item = list->GetNextItem(item, LVNI_SELECTED))
      rows.insert(item);
  return rows;
}

void CProjectCcQezOptionMacro::afterRowsChanged(bool changed) {
  if (changed) MarkModified();
  // The histories go first: filling them keeps the old typed text, which the refresh then replaces
  // with the model's, empty after an Add.
  fillHistories();
  RefreshControls();
  if (CWnd* name = GetDlgItem(CcQezMacroModel::kName)) GotoDlgCtrl(name);
}

bool CProjectCcQezOptionMacro::OnButton(UINT id) {
  UpdateData(TRUE);
  switch (id) {
    case CcQezMacroModel::kAdd:
      // If the user declines the replacement, Add returns false: the page is not marked, but the
      // refresh and the move to the name field still happen.
      afterRowsChanged(m_macros.Add([] {
        return AfxMessageBox(AfxLoadString(::IDS_MACRO_REPLACE), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
      }));
      return true;
    case CcQezMacroModel::kEdit: {
      bool changed = false;
      if (LeaveCheck refused = m_macros.Edit(selectedRows(), changed)) {
        ShowRefusal(*refused);
        // The click counts as handled even when refused; false would send it on to the model's
        // OnClick.
        return true;
      }
      if (changed) afterRowsChanged(true);
      return true;
    }
    case CcQezMacroModel::kDelete:
      if (m_macros.Delete(selectedRows())) MarkModified();
      RefreshControls();
      return true;
    default:
      return false;
  }
}

bool CProjectCcQezOptionMacro::OnNotify(UINT id, NMHDR* hdr) {
  if (id != CcQezMacroModel::kList || hdr->code != LVN_ITEMCHANGED) return false;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(hdr);
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  // Both bits have to be in the new state: a row that loses the selection, or is selected without
  // the focus, does not overwrite the fields.
  if ((change->uNewState & both) != both) return false;
  m_macros.SelectRow(change->iItem);
  // RefreshControls would refill the list and lose the selection just made, so only the fields and
  // the buttons are updated.
  UpdateData(FALSE);
  for (const auto& [control, enabled] : m_macros.Enables())
    if (CWnd* w = GetDlgItem(control)) w->EnableWindow(enabled ? TRUE : FALSE);
  return true;
}

void CProjectCcQezOptionMacro::OnEdited(UINT id) {
  if (id != CcQezMacroModel::kName) return;
  // OnControlCode leaves typed text in the control, and NameTyped tests the model's copy, so the
  // name is fetched first.
  m_macros.Text(CcQezMacroModel::kName) = GetDlgItemText(CcQezMacroModel::kName);
  m_macros.NameTyped();
  for (const auto& [control, enabled] : m_macros.Enables())
    if (CWnd* w = GetDlgItem(control)) w->EnableWindow(enabled ? TRUE : FALSE);
}

// --- The sheets.

CPrjOptCcQezSheet::CPrjOptCcQezSheet(OstraProject& project, const LOGFONT& font)
    : COptionSheetFrame(::IDS_CCQEZ_SHEET_CAPTION, ::IDS_HELP_COMPILE_OPT, font, project.GetProjectFolder()),
      m_project(project),
      m_listing(project.GetProjectFolder()),
      m_sets(project.m_ccQezSets, {&m_general, &m_directory, &m_optimization, &m_codeGeneration, &m_warning, &m_listing,
                                   &m_memory, &m_macro}),
      m_pageGeneral(m_general, project.settings()),
      m_pageDirectory(173, m_directory, &CcQezDirectoryModel::EditOfFolderButton),
      m_pageOptimization(174, m_optimization),
      m_pageCodeGeneration(196, m_codeGeneration),
      m_pageWarning(197, m_warning),
      m_pageListing(m_listing),
      m_pageMemory(198, m_memory, m_memory.Groups()),
      m_pageMacro(m_macro, project.settings()) {
  // The last pop-up of the project tree on a source names the set to show.
  m_sets.Preselect(project.m_nTreeMenuMode == 1 ? project.m_strFileSetName : project.m_strProjectSetName);
  // The order of the pages has to match that of the models given to m_sets, as one index stands
  // for both in SwitchTo, CheckShown and the refusals of CheckAndStore.
  AttachModel(m_sets, {&m_pageGeneral, &m_pageDirectory, &m_pageOptimization, &m_pageCodeGeneration, &m_pageWarning,
                       &m_pageListing, &m_pageMemory, &m_pageMacro});
}

void CPrjOptCcQezSheet::CommitToProject() { m_project.CommitCcQezSets(m_sets.Sets(), m_sets.Deleted()); }

CPrjOptTargetSheet::CPrjOptTargetSheet(OstraProject& project, const LOGFONT& font)
    : COptionSheetFrame(::IDS_TARGET_SHEET_CAPTION, ::IDS_HELP_TARGET_OPT, font, project.GetProjectFolder()),
      m_project(project),
      m_sets(project.m_targetSets, {&m_general, &m_segment, &m_memory}),
      m_pageGeneral(190, m_general, &TargetGeneralModel::EditOfFolderButton),
      m_pageSegment(177, m_segment),
      m_pageMemory(189, m_memory, m_memory.Groups()) {
  m_sets.Preselect(project.m_strTargetSetName);
  // General, segment, memory is also the order of the models in m_sets, which keeps the page
  // indexes in step.
  AttachModel(m_sets, {&m_pageGeneral, &m_pageSegment, &m_pageMemory});
}

void CPrjOptTargetSheet::CommitToProject() { m_project.CommitTargetSets(m_sets.Sets(), m_sets.Deleted()); }
