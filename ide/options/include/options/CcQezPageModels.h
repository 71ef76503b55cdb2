// The models of the pages of the compiler and assembler option sheet that show plain
// fields: General, Directory, Optimization, Code Generation, Warnings and Listing. Each
// binds its controls to the fields of a compile/assemble set and adds its enable rules and
// its check on leaving. The Memory settings and Macro pages keep lists (RangeGroups.h,
// MacroRows.h).
#pragma once

#include <string>
#include <vector>

#include "options/PageModel.h"
#include "ostra/OptionSets.h"

namespace ostra::options {

using CcQezPageModel = OptionPageModel<projectCcQezOption>;

class CcQezGeneralModel : public CcQezPageModel {
 public:
  enum : int {
    kMcu = 1029, kSmall = 1072, kLarge = 1073, kNear = 1003, kFar = 1006, kProhibitFar = 1087,
    kAnsi = 1017, kCompilerExtra = 1085, kCaseSensitive = 1019, kGeneralBranch = 1023,
    kShiftJis = 1057, kEuc = 1058, kAssemblerExtra = 1086, kDebugInfo = 1032, kChangeLength = 1033,
    kLengthLabel = 1007, kLength = 1038, kStopOnWarning = 1059,
  };
  CcQezGeneralModel();
  ControlStates Enables() const override;
  LeaveCheck Leave() override;
};

class CcQezDirectoryModel : public CcQezPageModel {
 public:
  enum : int { kInclude = 1103, kIntermediate = 1104, kPrint = 1106, kPrototype = 1107 };
  CcQezDirectoryModel();
  LeaveCheck Leave() override;
  // The edit that a folder button fills, or 0.
  static int EditOfFolderButton(int button);
};

class CcQezOptimizationModel : public CcQezPageModel {
 public:
  enum : int {
    kNone = 1006, kBasic = 1008, kLoop = 1009, kGlobal = 1010, kLoopGlobal = 1011, kMaximum = 1013,
    kSpeed = 1007, kLocalsOnStack = 1014, kAliasCheck = 1012,
  };
  CcQezOptimizationModel();
  ControlStates Enables() const override;
  bool OnClick(int id) override;
};

class CcQezCodeGenerationModel : public CcQezPageModel {
 public:
  enum : int {
    kUsing = 1050, kNoUsing = 1051, kStackSize = 1074, kStackLabel = 1069, kStack = 1061, kProbe = 1017,
    kUnsignedChar = 1019, kPragma = 1023, kSegmentNaming = 1032, kFastEmulation = 1033, kPacking = 1034,
    kOutputObject = 1059,
  };
  CcQezCodeGenerationModel();
  ControlStates Enables() const override;
  LeaveCheck Leave() override;
};

class CcQezWarningModel : public CcQezPageModel {
 public:
  enum : int {
    kLevel0 = 1052, kLevel1 = 1053, kLevel2 = 1054, kLevel3 = 1055, kCheckAll = 1056, kClearAll = 1057,
    kNoPrototype = 1159, kSpecifiedAsErrors = 1160, kCodesLabel = 1084, kCodes = 1083, kAllAsErrors = 1161,
  };
  // The six assembler checks that Check all and Clear all set and clear.
  static constexpr int kAssemblerChecks[] = {1153, 1154, 1155, 1156, 1157, 1158};
  CcQezWarningModel();
  ControlStates Enables() const override;
  bool OnClick(int id) override;
};

class CcQezListingModel : public CcQezPageModel {
 public:
  enum : int {
    kErrorList = 1013, kErrorListExt = 1036, kCallTree = 1014, kCallTreeExt = 1033, kPrototypeList = 1015,
    kPrototypeListExt = 1037, kPreprocess = 1016, kPreprocessExt = 1039, kRemoveComment = 1001,
    kLeaveComment = 1071, kVariableMap = 1018, kPrintFile = 1017, kPrintFileExt = 1035, kAsmListing = 1045,
    kSymbolTable = 1046, kCrossReference = 1047, kInstructionFlags = 1051, kPageLengthOn = 1040,
    kPageLengthLabel = 1050, kPageLength = 1038, kPageWidthOn = 1041, kPageWidthLabel = 1053, kPageWidth = 1049,
    kExpandTabs = 1042, kTabLabel = 1056, kTabSpaces = 1174, kTabSpin = 1173, kExternDecl = 1048,
    kExternDeclExt = 1034, kSaveBuildLog = 1075, kBuildLogLabel = 1077, kBuildLogPath = 1076,
    kBuildLogBrowse = 1052,
  };
  // The labels of the extension edits, by the check box that enables them.
  static constexpr int kExtensionLabels[][3] = {
      {kErrorList, 1059, kErrorListExt}, {kCallTree, 1055, kCallTreeExt}, {kPrototypeList, 1060, kPrototypeListExt},
      {kExternDecl, 1057, kExternDeclExt}};

  // projectFolder: where a relative build log path is looked for.
  explicit CcQezListingModel(std::string projectFolder);
  ControlStates Enables() const override;
  LeaveCheck Leave() override;

 private:
  std::string m_projectFolder;
};

}  // namespace ostra::options
