// The models of the Memory settings pages of both option sheets: the four range groups,
// and on the target sheet the ROM window region and the memory information switch.
#pragma once

#include "options/PageModel.h"
#include "options/RangeGroups.h"
#include "ostra/OptionSets.h"

namespace ostra::options {

// Typing in the range edits does not change the page; Add and Del do.
template <class RECORD>
class MemoryPageModel : public OptionPageModel<RECORD> {
 public:
  MemoryPageModel(std::vector<FieldBinding<RECORD>> bindings, bool refuseZero)
      : OptionPageModel<RECORD>(std::move(bindings)), m_ranges(refuseZero) {}

  void LoadFromSet(const RECORD& set) override {
    OptionPageModel<RECORD>::LoadFromSet(set);
    m_ranges.LoadFrom(set.rangeLists());
  }
  void StoreToSet(RECORD& set) const override {
    OptionPageModel<RECORD>::StoreToSet(set);
    m_ranges.StoreTo(set.rangeLists());
  }
  // The range edits are exchanged too: Add reads what they hold.
  std::vector<BoundControl> BoundControls() const override {
    std::vector<BoundControl> controls = OptionPageModel<RECORD>::BoundControls();
    for (const RangeGroup& g : kRangeGroups) {
      controls.push_back({g.startEdit, FieldKind::Text});
      controls.push_back({g.endEdit, FieldKind::Text});
    }
    return controls;
  }
  ControlStates Enables() const override { return m_ranges.Enables(); }
  RangeGroups& Groups() { return m_ranges; }
  RangeGroups::AddResult Add(int group) { return m_ranges.Add(group, *this); }
  bool Delete(int group, int selectedRow) { return m_ranges.Delete(group, selectedRow); }
  const RangeGroups& Ranges() const { return m_ranges; }

 private:
  RangeGroups m_ranges;
};

class CcQezMemoryModel : public MemoryPageModel<projectCcQezOption> {
 public:
  CcQezMemoryModel() : MemoryPageModel({}, false) {}
};

class TargetMemoryModel : public MemoryPageModel<projectTargetOption> {
 public:
  enum : int {
    kRomWindowOn = 1081, kRomWindowLabel = 1099, kRomWindowStart = 1188, kRomWindowDash = 1192,
    kRomWindowEnd = 1189, kAllowDifferences = 1084,
  };
  TargetMemoryModel();
  void LoadFromSet(const projectTargetOption& set) override;
  void StoreToSet(projectTargetOption& set) const override;
  ControlStates Enables() const override;
  bool OnEdit(int id) override { return id == kRomWindowStart || id == kRomWindowEnd; }
  LeaveCheck Leave() override;
};

}  // namespace ostra::options
