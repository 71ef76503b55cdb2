// The Mapping page with its change dialog answered by the test: the areas the dialog was
// opened for, with their setting ranges, in order, and the answers it gives (none or an
// empty one: Cancel).
#pragma once

#include <optional>
#include <vector>

#include "settings/PropertyMmapDialog.h"

class CAnsweredMappingPage : public CPropertyMmapDialog {
 public:
  std::vector<MapArea> asked;
  std::vector<SettingRange> limits;
  std::vector<std::optional<MapArea>> answers;

 protected:
  INT_PTR AskChange(int, const MapArea& area, const SettingRange& range, MapArea* changed) override {
    asked.push_back(area);
    limits.push_back(range);
    std::optional<MapArea> answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.erase(answers.begin());
    }
    if (!answer) return IDCANCEL;
    *changed = *answer;
    return IDOK;
  }
};
