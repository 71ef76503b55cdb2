// The model of the Macro page of the compiler and assembler option sheet: the macros of the
// shown set as rows in the list's order (by name, without regard to case), the name and
// text fields with their histories, and Add, Edit and Delete.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "options/PageModel.h"
#include "ostra/OptionSets.h"
#include "ostra/ToolSettings.h"

namespace ostra::options {

struct MacroRow {
  CString name;
  CString text;
  int noText = 0;  // 1 when the text is empty
  friend bool operator==(const MacroRow&, const MacroRow&) = default;
};

class CcQezMacroModel : public OptionPageModel<projectCcQezOption> {
 public:
  enum : int { kName = 1035, kText = 1037, kList = 1029, kAdd = 1030, kEdit = 1152, kDelete = 1031 };
  static constexpr int kHistoryLimit = 100;

  CcQezMacroModel() : OptionPageModel({}) {}

  void LoadFromSet(const projectCcQezOption& set) override;
  void StoreToSet(projectCcQezOption& set) const override;
  // Delete exactly when there are rows; Add and Edit as the name field decides.
  ControlStates Enables() const override;
  // The two fields are exchanged with their combo boxes; typing in them changes nothing.
  std::vector<BoundControl> BoundControls() const override { return {{kName, FieldKind::Text}, {kText, FieldKind::Text}}; }
  bool OnEdit(int) override { return false; }

  const std::vector<MacroRow>& Rows() const { return m_rows; }
  // A row selected: its name and text into the fields.
  void SelectRow(int row);
  // The name field typed in or focused.
  void NameTyped();

  // The answer to "Specified macro already defined. OK to replace?": true for OK.
  using ReplaceQuestion = std::function<bool()>;
  // Add of the fields' macro; true when the rows changed.
  bool Add(const ReplaceQuestion& askReplace);
  // Edit of the selected rows into the fields' macro: nothing without a selection; a name
  // of another row refused.
  LeaveCheck Edit(const std::set<int>& selected, bool& changed);
  // Delete of the selected rows; true when rows went.
  bool Delete(const std::set<int>& selected);

  // The histories of the two fields, newest first, read from and written to the section
  // "MacroHistory" (at most 100 of each; entries beyond those written are left as they are).
  std::vector<CString> m_nameHistory;
  std::vector<CString> m_textHistory;
  void ReadHistory(const OstraSettings& settings);
  void WriteHistory(const OstraSettings& settings) const;

 private:
  int findRow(const CString& name) const;
  int insertRow(MacroRow row);
  std::vector<MacroRow> m_rows;
  bool m_bAddEnabled = false;
};

}  // namespace ostra::options
