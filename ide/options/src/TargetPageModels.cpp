/*
 * Binds the controls of two target option pages to members of projectTargetOption and adds their
 * enable rules and the checks made on leaving. Enables derives its states from the check boxes and
 * changes no value, while the General page's OnClick and Leave may write to the page. Leave
 * returns nullopt when the page may be left, otherwise a refusal naming the field to focus.
 */
#include "options/TargetPageModels.h"

#include "options/FieldChecks.h"

namespace ostra::options {

using T = projectTargetOption;

// --- General.

TargetGeneralModel::TargetGeneralModel()
    : TargetPageModel({BindCheck(kStackSize, &T::specifyStackSize), BindText(kStack, &T::stackSize),
                       BindCheck(kDebugInfo, &T::debugInfo), BindCheck(kPublicSymbols, &T::publicSymbolList),
                       BindCheck(kSearchEmulation, &T::searchEmulationLibraries), BindCheck(kStartup, &T::useStartupRoutine),
                       BindCheck(kSuppressUnresolved, &T::suppressUnresolvedErrors), BindText(kOutputPath, &T::outputPath),
                       BindText(kExtraObjects, &T::extraObjects), BindText(kExtraLibraries, &T::extraLibraries),
                       BindText(kExtraOptions, &T::extraOptions), BindCheck(kStopOnWarning, &T::stopOnWarning),
                       BindCheck(kCreateHex, &T::createHex), BindRadio({kIntelHex, kS2}, &T::hexFormat),
                       BindCheck(kHexDebugInfo, &T::hexDebugInfo), BindText(kHexPath, &T::hexOutputPath)}) {}

// Returns the edit that a browse button fills, or 0 for any other button.
int TargetGeneralModel::EditOfFolderButton(int button) {
  return button == kOutputBrowse ? kOutputPath : button == kHexBrowse ? kHexPath : 0;
}

ControlStates TargetGeneralModel::Enables() const {
  const bool stack = IsSet(kStackSize);
  const bool hex = IsSet(kCreateHex);
  // The startup box is disabled while the emulation libraries are searched, so the value OnClick
  // gave it cannot be clicked away.
  ControlStates states{{kStackLabel, stack}, {kStack, stack}, {kStartup, !IsSet(kSearchEmulation)}};
  for (int id : {kIntelHex, kS2, kHexDebugInfo, kHexPathLabel, kHexPath, kHexBrowse}) states.emplace_back(id, hex);
  return states;
}

// Expects the box's new state to be in the values already. Clearing the emulation box leaves
// kStartup at 1 and merely enables it again.
bool TargetGeneralModel::OnClick(int id) {
  // Searching the emulation libraries needs the startup routine: set, and kept so.
  if (id == kSearchEmulation && IsSet(kSearchEmulation)) Int(kStartup) = 1;
  return TargetPageModel::OnClick(id);
}

LeaveCheck TargetGeneralModel::Leave() {
  // Trimming comes before the early return, so the paths are cleaned up even when the stack size
  // box is clear.
  TrimInPlace(Text(kOutputPath));
  TrimInPlace(Text(kHexPath));
  if (!IsSet(kStackSize)) return std::nullopt;
  return CheckEvenRange(Text(kStack), 2, 65534, kStack);
}

// --- Segment.

TargetSegmentModel::TargetSegmentModel()
    : TargetPageModel({BindCheck(1063, &T::codeSegmentsOn), BindText(1039, &T::codeSegments),
                       BindCheck(1071, &T::tableSegmentsOn), BindText(1044, &T::tableSegments),
                       BindCheck(1065, &T::dataSegmentsOn), BindText(1040, &T::dataSegments),
                       BindCheck(1082, &T::bitSegmentsOn), BindText(1041, &T::bitSegments),
                       BindCheck(1067, &T::nvdataSegmentsOn), BindText(1042, &T::nvdataSegments),
                       BindCheck(1069, &T::nvbitSegmentsOn), BindText(1043, &T::nvbitSegments),
                       BindCheck(kPriorityOn, &T::segmentPriorityOn), BindText(kPriority, &T::segmentPriority),
                       BindCheck(kCombineOn, &T::combineSegmentsOn), BindText(kCombination, &T::segmentCombination)}) {}

ControlStates TargetSegmentModel::Enables() const {
  ControlStates states;
  // A row's label and edit share the state of its check box.
  for (const Row& row : kRows) {
    states.emplace_back(row.label, IsSet(row.check));
    states.emplace_back(row.edit, IsSet(row.check));
  }
  return states;
}

// A text whose box is clear is not looked at. If both have an open bracket, the refusal names
// kCombination.
LeaveCheck TargetSegmentModel::Leave() {
  // The combination first, then the priority, as the linker reads them.
  for (const auto& [on, edit] : {std::pair{kCombineOn, kCombination}, std::pair{kPriorityOn, kPriority}})
    if (IsSet(on) && !BracketsClosed(Text(edit).str())) return FieldRefusal{IDS_INVALID_BRACKET, {}, {}, edit};
  return std::nullopt;
}

}  // namespace ostra::options
