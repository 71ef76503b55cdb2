/*
 * Adds the two ROM window addresses to what the base memory model moves: they are formatted as hex
 * text on loading and parsed back into numbers on storing.
 */
#include "options/MemoryPageModels.h"

#include "options/FieldChecks.h"
#include "ostra/AddressText.h"

namespace ostra::options {

using T = projectTargetOption;

TargetMemoryModel::TargetMemoryModel()
    : MemoryPageModel({BindCheck(kRomWindowOn, &T::romWindowOn), BindCheck(kAllowDifferences, &T::allowMemoryInfoDifferences)},
                      true) {}

void TargetMemoryModel::LoadFromSet(const projectTargetOption& set) {
  MemoryPageModel::LoadFromSet(set);
  Text(kRomWindowStart) = FormatHexNumber(set.romWindowStart);
  Text(kRomWindowEnd) = FormatHexNumber(set.romWindowEnd);
}

void TargetMemoryModel::StoreToSet(projectTargetOption& set) const {
  MemoryPageModel::StoreToSet(set);
  // Unchecked texts that do not read give 0: they matter only while the region is given.
  auto value = [](const CString& text) {
    const ParsedAddress parsed = ParseSegmentAddress(text.str());
    return parsed.valid ? parsed.value : 0u;
  };
  set.romWindowStart = value(Text(kRomWindowStart));
  set.romWindowEnd = value(Text(kRomWindowEnd));
}

ControlStates TargetMemoryModel::Enables() const {
  ControlStates states = MemoryPageModel::Enables();
  // The four controls of the region follow its one check box; their texts stay when it goes off
  // and are stored all the same.
  const bool on = IsSet(kRomWindowOn);
  for (int id : {kRomWindowLabel, kRomWindowStart, kRomWindowDash, kRomWindowEnd}) states.emplace_back(id, on);
  return states;
}

LeaveCheck TargetMemoryModel::Leave() {
  // With the region off the texts are not checked. With it on, ParseOffset16 has to accept both,
  // and the start is tested first.
  if (!IsSet(kRomWindowOn)) return std::nullopt;
  for (int id : {kRomWindowStart, kRomWindowEnd})
    if (!ParseOffset16(Text(id).str()).valid) return FieldRefusal{IDS_INVALID_VALUE, Text(id).str(), {}, id};
  return std::nullopt;
}

}  // namespace ostra::options
