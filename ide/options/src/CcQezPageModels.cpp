/*
 * Binds the controls of the compiler option pages to fields of projectCcQezOption and keeps the
 * rules that tie those controls together. The constructors hand their base class a table of
 * bindings, which COptionPage walks to move values between controls and model. Enables() derives
 * the enabled states from the values held now, OnClick() applies what a click changes beyond its
 * own control, and Leave() tidies or checks texts before a page is left. The page must copy its
 * controls into the model first, since these methods see only the model's values.
 */
#include "options/CcQezPageModels.h"

#include "options/FieldChecks.h"
#include "ostra/ProjectPaths.h"

namespace ostra::options {

using R = projectCcQezOption;

// --- General.

CcQezGeneralModel::CcQezGeneralModel()
    : CcQezPageModel({BindText(kMcu, &R::mcuName), BindRadio({kSmall, kLarge}, &R::memoryModel),
                      BindRadio({kNear, kFar}, &R::dataAccess), BindCheck(kProhibitFar, &R::prohibitFar),
                      BindCheck(kAnsi, &R::ansiExtensions), BindText(kCompilerExtra, &R::compilerExtraOptions),
                      BindCheck(kCaseSensitive, &R::caseSensitiveSymbols), BindCheck(kGeneralBranch, &R::generalBranch),
                      BindRadio({kShiftJis, kEuc}, &R::japaneseEncoding), BindText(kAssemblerExtra, &R::assemblerExtraOptions),
                      BindCheck(kDebugInfo, &R::debugInfo), BindCheck(kChangeLength, &R::changeIdentifierLength),
                      BindText(kLength, &R::identifierLength), BindCheck(kStopOnWarning, &R::stopOnWarning)}) {}

ControlStates CcQezGeneralModel::Enables() const {
  const bool length = IsSet(kChangeLength);
  // A radio group is held as the index of the chosen button under the id of its first one, so 0
  // under kNear means kNear and 1 means kFar; kProhibitFar can be changed only in the first case.
  return {{kProhibitFar, Int(kNear) == 0}, {kLengthLabel, length}, {kLength, length}};
}

LeaveCheck CcQezGeneralModel::Leave() {
  // With the box off the length is not looked at, so a text out of range does not hold the user on
  // the page.
  if (!IsSet(kChangeLength)) return std::nullopt;
  // Both ends are allowed: 31 and 254 pass, while 30, 255 and an empty text are refused with the
  // focus on kLength.
  return CheckIntegerRange(Text(kLength), 31, 254, kLength);
}

// --- Directory.

CcQezDirectoryModel::CcQezDirectoryModel()
    : CcQezPageModel({BindText(kInclude, &R::includePath), BindText(kIntermediate, &R::intermediatePath),
                      BindText(kPrint, &R::printPath), BindText(kPrototype, &R::prototypePath)}) {}

// Maps a folder button to the edit it fills. 0 means that the button is none of these, and
// COptionPage::OnControlCode then tries its other handlers.
int CcQezDirectoryModel::EditOfFolderButton(int button) {
  switch (button) {
    case 1051: return kInclude;
    case 1052: return kIntermediate;
    case 1053: return kPrint;
    case 1054: return kPrototype;
    default: return 0;
  }
}

LeaveCheck CcQezDirectoryModel::Leave() {
  for (int id : {kInclude, kIntermediate, kPrint, kPrototype}) TrimInPlace(Text(id));
  return std::nullopt;
}

// --- Optimization.

CcQezOptimizationModel::CcQezOptimizationModel()
    : CcQezPageModel({BindRadio({kNone, kBasic, kLoop, kGlobal, kLoopGlobal, kMaximum, kSpeed}, &R::optimizeLevel),
                      BindCheck(kLocalsOnStack, &R::localsOnStack), BindCheck(kAliasCheck, &R::aliasCheck)}) {}

ControlStates CcQezOptimizationModel::Enables() const { return {{kAliasCheck, Int(kNone) != 0}}; }

bool CcQezOptimizationModel::OnClick(int id) {
  // Only a click on a level sets or clears the alias checks; loading a set keeps them.
  if (id == kNone) Int(kAliasCheck) = 0;
  else if (id == kBasic || id == kLoop || id == kGlobal || id == kLoopGlobal || id == kMaximum || id == kSpeed)
    Int(kAliasCheck) = 1;
  // The base class sees the click too, after the alias check is settled, and its result decides
  // whether the page is marked as modified.
  return CcQezPageModel::OnClick(id);
}

// --- Code Generation.

CcQezCodeGenerationModel::CcQezCodeGenerationModel()
    : CcQezPageModel({BindRadio({kUsing, kNoUsing}, &R::romWindow, true), BindCheck(kStackSize, &R::specifyStackSize),
                      BindText(kStack, &R::stackSize), BindCheck(kProbe, &R::stackProbe), BindCheck(kUnsignedChar, &R::unsignedChar),
                      BindCheck(kPragma, &R::pragmaSpaceDelimiters), BindCheck(kSegmentNaming, &R::segmentNaming),
                      BindCheck(kFastEmulation, &R::fastEmulationLibrary), BindCheck(kPacking, &R::specialPacking),
                      BindCheck(kOutputObject, &R::outputObject)}) {}

ControlStates CcQezCodeGenerationModel::Enables() const {
  const bool stack = IsSet(kStackSize);
  return {{kStackLabel, stack}, {kStack, stack}};
}

LeaveCheck CcQezCodeGenerationModel::Leave() {
  if (!IsSet(kStackSize)) return std::nullopt;
  // 2 and 65534 are the accepted ends; 0, 3 and 65535 are refused, and so is an empty field once
  // kStackSize is set.
  return CheckEvenRange(Text(kStack), 2, 65534, kStack);
}

// --- Warnings.

CcQezWarningModel::CcQezWarningModel()
    : CcQezPageModel({BindRadio({kLevel0, kLevel1, kLevel2, kLevel3}, &R::warningLevel),
                      BindCheck(1153, &R::checkSegmentDefinition), BindCheck(1154, &R::checkDirectiveSyntax),
                      BindCheck(1155, &R::checkExpression), BindCheck(1156, &R::checkAddressing), BindCheck(1157, &R::checkSfrAccess),
                      BindCheck(1158, &R::checkRomWindow), BindCheck(kNoPrototype, &R::prohibitNoPrototype),
                      BindCheck(kSpecifiedAsErrors, &R::specifiedWarningsAsErrors), BindText(kCodes, &R::errorWarningCodes),
                      BindCheck(kAllAsErrors, &R::allWarningsAsErrors)}) {}

ControlStates CcQezWarningModel::Enables() const {
  // Level 0 and kAllAsErrors shut each other out: index 0 disables the check box, and the set
  // check box disables the level 0 button. The code list needs kSpecifiedAsErrors on and
  // kAllAsErrors off.
  const bool all = IsSet(kAllAsErrors);
  const bool codes = !all && IsSet(kSpecifiedAsErrors);
  return {{kAllAsErrors, Int(kLevel0) != 0}, {kSpecifiedAsErrors, !all}, {kNoPrototype, !all},
          {kLevel0, !all},                   {kCodesLabel, codes},       {kCodes, codes}};
}

bool CcQezWarningModel::OnClick(int id) {
  if (id != kCheckAll && id != kClearAll) return CcQezPageModel::OnClick(id);
  const int value = id == kCheckAll ? 1 : 0;
  bool changed = false;
  for (int check : kAssemblerChecks) {
    // The comparison has to come before the assignment. With checks 1, 1, 0 and kCheckAll, the
    // third one makes changed true; with all at 1 already it stays false and the page is not
    // marked.
    changed = changed || Int(check) != value;
    Int(check) = value;
  }
  return changed;
}

// --- Listing.

CcQezListingModel::CcQezListingModel(std::string projectFolder)
    : CcQezPageModel({BindCheck(kErrorList, &R::errorList), BindText(kErrorListExt, &R::errorListExt),
                      BindCheck(kCallTree, &R::callTree), BindText(kCallTreeExt, &R::callTreeExt),
                      BindCheck(kPrototypeList, &R::prototypeList), BindText(kPrototypeListExt, &R::prototypeListExt),
                      BindCheck(kPreprocess, &R::preprocessList), BindText(kPreprocessExt, &R::preprocessListExt),
                      BindRadio({kRemoveComment, kLeaveComment}, &R::keepComments), BindCheck(kVariableMap, &R::variableMapInfo),
                      BindCheck(kPrintFile, &R::printFile), BindText(kPrintFileExt, &R::printFileExt),
                      BindCheck(kAsmListing, &R::printAsmListing), BindCheck(kSymbolTable, &R::printSymbolTable),
                      BindCheck(kCrossReference, &R::printCrossReference), BindCheck(kInstructionFlags, &R::printInstructionFlags),
                      BindCheck(kPageLengthOn, &R::pageLengthOn), BindText(kPageLength, &R::pageLength),
                      BindCheck(kPageWidthOn, &R::pageWidthOn), BindText(kPageWidth, &R::pageWidth),
                      BindCheck(kExpandTabs, &R::expandTabs), BindText(kTabSpaces, &R::tabSpaces),
                      BindCheck(kExternDecl, &R::externDeclFile), BindText(kExternDeclExt, &R::externDeclExt),
                      BindCheck(kSaveBuildLog, &R::saveBuildLog), BindText(kBuildLogPath, &R::buildLogPath)}),
      m_projectFolder(std::move(projectFolder)) {}

ControlStates CcQezListingModel::Enables() const {
  ControlStates states;
  for (const auto& [check, label, edit] : kExtensionLabels) {
    states.emplace_back(label, IsSet(check));
    states.emplace_back(edit, IsSet(check));
  }
  // The preprocessed output excludes the three other lists, and they exclude it.
  const bool lists = IsSet(kErrorList) || IsSet(kCallTree) || IsSet(kPrototypeList);
  // When a set holds both kinds, the lists win: with kErrorList and kPreprocess both 1, preprocess
  // is false, so the three list boxes stay enabled and kPreprocess with its details is disabled.
  const bool preprocess = !lists && IsSet(kPreprocess);
  for (int id : {kErrorList, kCallTree, kPrototypeList}) states.emplace_back(id, !preprocess);
  states.emplace_back(kPreprocess, !lists);
  for (int id : std::initializer_list<int>{1061, kPreprocessExt, kRemoveComment, kLeaveComment}) states.emplace_back(id, preprocess);
  const bool print = IsSet(kPrintFile);
  for (int id : std::initializer_list<int>{1058, kPrintFileExt, kAsmListing, kSymbolTable, kCrossReference, kInstructionFlags, kPageLengthOn,
                 kPageWidthOn, kExpandTabs})
    states.emplace_back(id, print);
  // A detail needs both its own box and kPrintFile, so turning printing off disables it without
  // clearing its box.
  for (int id : {kPageLengthLabel, kPageLength}) states.emplace_back(id, print && IsSet(kPageLengthOn));
  for (int id : {kPageWidthLabel, kPageWidth}) states.emplace_back(id, print && IsSet(kPageWidthOn));
  for (int id : {kTabLabel, kTabSpaces, kTabSpin}) states.emplace_back(id, print && IsSet(kExpandTabs));
  for (int id : {kBuildLogLabel, kBuildLogPath, kBuildLogBrowse}) states.emplace_back(id, IsSet(kSaveBuildLog));
  return states;
}

LeaveCheck CcQezListingModel::Leave() {
  // The call tree's extension keeps its blanks, as it always has.
  for (int id : {kBuildLogPath, kErrorListExt, kExternDeclExt, kPreprocessExt, kPrintFileExt, kPrototypeListExt})
    TrimInPlace(Text(id));
  // The project file keeps these numbers in one byte each: a larger one would be cut.
  const bool print = IsSet(kPrintFile);
  const std::pair<int, int> byteFields[] = {{kPageLengthOn, kPageLength}, {kPageWidthOn, kPageWidth}, {kExpandTabs, kTabSpaces}};
  // A number is checked only while kPrintFile and its own box are both set; 0 and 255 pass, 256 is
  // refused. Page length comes before width and width before tabs, so the first bad field gets the
  // focus.
  for (const auto& [on, edit] : byteFields)
    if (print && IsSet(on))
      if (LeaveCheck refused = CheckIntegerRange(Text(edit), 0, 255, edit)) return refused;
  const CString& log = Text(kBuildLogPath);
  // An empty path is accepted as it is. Otherwise the path is judged together with the project
  // folder, and the refusal carries it for the message.
  if (!log.IsEmpty() && !IsValidBuildLogSetting(log.str(), m_projectFolder))
    return FieldRefusal{IDS_INVALID_PATH, log.str(), {}, kBuildLogPath};
  return std::nullopt;
}

}  // namespace ostra::options
