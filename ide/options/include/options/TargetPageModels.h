// The models of the General and Segment pages of the target option sheet (the linker's and
// the object converter's options, and the linker's segment placement). Its Memory
// settings page is in MemoryPageModels.h.
#pragma once

#include <string>

#include "options/PageModel.h"
#include "ostra/OptionSets.h"

namespace ostra::options {

using TargetPageModel = OptionPageModel<projectTargetOption>;

class TargetGeneralModel : public TargetPageModel {
 public:
  enum : int {
    kStackSize = 1059, kStackLabel = 1069, kStack = 1061, kDebugInfo = 1060, kPublicSymbols = 1063,
    kSearchEmulation = 1064, kStartup = 1062, kSuppressUnresolved = 1058, kOutputPath = 1065,
    kOutputBrowse = 1066, kExtraObjects = 1071, kExtraLibraries = 1073, kExtraOptions = 1074,
    kStopOnWarning = 1072, kCreateHex = 1126, kIntelHex = 1127, kS2 = 1128, kHexDebugInfo = 1129,
    kHexPathLabel = 1070, kHexPath = 1067, kHexBrowse = 1068,
  };
  TargetGeneralModel();
  ControlStates Enables() const override;
  bool OnClick(int id) override;
  LeaveCheck Leave() override;
  // The edit that a folder button fills, or 0.
  static int EditOfFolderButton(int button);
};

class TargetSegmentModel : public TargetPageModel {
 public:
  // Each check box enables its label and edit.
  struct Row {
    int check, label, edit;
  };
  static constexpr Row kRows[] = {
      {1063, 1087, 1039}, {1071, 1092, 1044}, {1065, 1088, 1040}, {1082, 1089, 1041},
      {1067, 1090, 1042}, {1069, 1091, 1043}, {1073, 1093, 1045}, {1079, 1094, 1046},
  };
  enum : int { kPriorityOn = 1073, kPriority = 1045, kCombineOn = 1079, kCombination = 1046 };
  TargetSegmentModel();
  ControlStates Enables() const override;
  LeaveCheck Leave() override;
};

}  // namespace ostra::options
