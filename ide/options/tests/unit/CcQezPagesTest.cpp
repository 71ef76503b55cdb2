// The pages of the compiler and assembler option sheet as models: their enable rules,
// the clicks that change values, and the checks when a page is left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TempFolder.h"
#include "options/CcQezPageModels.h"
#include "options/FieldChecks.h"

using namespace ostra;
using namespace ostra::options;

namespace {

// Fails the test when no entry names the control, so a missing rule cannot pass for a disabled
// one. If an id is listed twice, the later entry decides.
bool enabledIn(const ControlStates& states, int id) {
  bool found = false, enabled = false;
  for (const auto& [control, on] : states)
    if (control == id) {
      found = true;
      enabled = on;
    }
  EXPECT_TRUE(found) << "no rule for control " << id;
  return enabled;
}

}  // namespace

// LeaveCheck holds a refusal when the page may not be left, so EXPECT_FALSE(page.Leave()) means
// the values were accepted. Each text is tried with the box clear, where even a bad one passes,
// and again with the box set.
TEST(CcQezPages, IdentifierLengthAndStackSizeAreCheckedOnlyWhileTheirBoxIsSet) {
  struct Case {
    const char* text;
    bool passes;
  };
  // Both limits belong to the range: 31 and 254 pass, 30 and 255 do not. "+40" is refused although
  // 40 would fit, so a sign is not accepted as part of the number.
  const Case lengths[] = {{"31", true}, {"254", true}, {"30", false}, {"255", false}, {"3x", false}, {"", false}, {"+40", false}};
  for (const Case& c : lengths) {
    SCOPED_TRACE(c.text);
    CcQezGeneralModel page;
    page.LoadFromSet(projectCcQezOption{});
    page.Text(CcQezGeneralModel::kLength) = c.text;
    EXPECT_FALSE(page.Leave()) << "the box is clear";
    page.Int(CcQezGeneralModel::kChangeLength) = 1;
    const LeaveCheck refused = page.Leave();
    EXPECT_EQ(!refused, c.passes);
    if (refused) EXPECT_EQ(*refused, (FieldRefusal{IDS_INTEGER_BETWEEN, "31", "254", CcQezGeneralModel::kLength}));
  }
  // 1023 lies between 2 and 65534 and fails for being odd; 0 and 65536 are even and fail for being
  // outside.
  const Case stacks[] = {{"1024", true}, {"2", true}, {"65534", true}, {"1023", false}, {"0", false}, {"65536", false}, {"12a", false}};
  for (const Case& c : stacks) {
    SCOPED_TRACE(c.text);
    CcQezCodeGenerationModel page;
    page.LoadFromSet(projectCcQezOption{});
    page.Text(CcQezCodeGenerationModel::kStack) = c.text;
    EXPECT_FALSE(page.Leave());
    page.Int(CcQezCodeGenerationModel::kStackSize) = 1;
    const LeaveCheck refused = page.Leave();
    EXPECT_EQ(!refused, c.passes);
    if (refused) EXPECT_EQ(*refused, (FieldRefusal{IDS_EVEN_NUMBER_RANGE, "2", "65534", CcQezCodeGenerationModel::kStack}));
  }
}

TEST(CcQezPages, GeneralPageEnablesTheFarBoxWithNearAndTheLengthWithItsBox) {
  CcQezGeneralModel page;
  page.LoadFromSet(projectCcQezOption{});
  EXPECT_TRUE(enabledIn(page.Enables(), CcQezGeneralModel::kProhibitFar));
  EXPECT_FALSE(enabledIn(page.Enables(), CcQezGeneralModel::kLength));
  // A radio group's value is kept under the id of its first button as a zero-based index: 0 is
  // kNear, 1 the button after it.
  page.Int(CcQezGeneralModel::kNear) = 1;  // Far chosen
  page.Int(CcQezGeneralModel::kChangeLength) = 1;
  EXPECT_FALSE(enabledIn(page.Enables(), CcQezGeneralModel::kProhibitFar));
  EXPECT_TRUE(enabledIn(page.Enables(), CcQezGeneralModel::kLengthLabel));
  EXPECT_TRUE(enabledIn(page.Enables(), CcQezGeneralModel::kLength));
}

// A set can hold level 0 together with alias checks. Loading must leave both as they are, or just
// opening the page would alter the set; a click on a level is what brings them in line.
TEST(CcQezPages, OnlyAClickOnALevelSetsOrClearsTheAliasChecks) {
  CcQezOptimizationModel page;
  projectCcQezOption set;
  set.optimizeLevel = 0;
  set.aliasCheck = 1;
  page.LoadFromSet(set);
  EXPECT_EQ(page.Int(CcQezOptimizationModel::kAliasCheck), 1) << "loading keeps the value";
  EXPECT_FALSE(enabledIn(page.Enables(), CcQezOptimizationModel::kAliasCheck));

  // The group's value is written first, then OnClick gets the id of the button clicked.
  page.Int(CcQezOptimizationModel::kNone) = 0;
  EXPECT_TRUE(page.OnClick(CcQezOptimizationModel::kNone));
  EXPECT_EQ(page.Int(CcQezOptimizationModel::kAliasCheck), 0);
  page.Int(CcQezOptimizationModel::kNone) = 1;  // Basic
  EXPECT_TRUE(page.OnClick(CcQezOptimizationModel::kBasic));
  EXPECT_EQ(page.Int(CcQezOptimizationModel::kAliasCheck), 1);
  EXPECT_TRUE(enabledIn(page.Enables(), CcQezOptimizationModel::kAliasCheck));
  page.StoreToSet(set);
  EXPECT_EQ(set.optimizeLevel, 1);
  EXPECT_EQ(set.aliasCheck, 1);
}

// The member and the group count in opposite directions: romWindow 1 shows as button 0, and button
// 1 is stored as romWindow 0. A direct binding of value to index would swap the two choices.
TEST(CcQezPages, TheRomWindowGroupShowsTheFieldsOneOnItsFirstButton) {
  CcQezCodeGenerationModel page;
  projectCcQezOption set;
  set.romWindow = 1;
  page.LoadFromSet(set);
  EXPECT_EQ(page.Int(CcQezCodeGenerationModel::kUsing), 0) << "Using is the first button";
  page.Int(CcQezCodeGenerationModel::kUsing) = 1;
  page.StoreToSet(set);
  EXPECT_EQ(set.romWindow, 0);
}

TEST(CcQezPages, WarningRulesFollowTheLevelAndAllWarningsAsErrors) {
  using W = CcQezWarningModel;
  struct Case {
    const char* what;
    int level, all, specified;
    bool allEnabled, level0Enabled, specifiedEnabled, codesEnabled;
  };
  // The rows follow four rules. All-as-errors needs a level above 0. The level 0 button, the
  // prototype box and specified-as-errors need all-as-errors clear. The codes need that too, and
  // specified-as-errors set. In the first row two rules meet: all-as-errors is set but disabled by
  // level 0, and still disables the others.
  const Case cases[] = {
      {"level 0 disables all-as-errors", 0, 1, 0, false, false, false, false},
      {"level 0, all clear", 0, 0, 1, false, true, true, true},
      {"level 1, all set", 1, 1, 1, true, false, false, false},
      {"level 2, specified only", 2, 0, 1, true, true, true, true},
      {"level 3, nothing", 3, 0, 0, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    W page;
    projectCcQezOption set;
    set.warningLevel = c.level;
    set.allWarningsAsErrors = c.all;
    set.specifiedWarningsAsErrors = c.specified;
    page.LoadFromSet(set);
    const ControlStates states = page.Enables();
    EXPECT_EQ(enabledIn(states, W::kAllAsErrors), c.allEnabled);
    EXPECT_EQ(enabledIn(states, W::kLevel0), c.level0Enabled);
    EXPECT_EQ(enabledIn(states, W::kSpecifiedAsErrors), c.specifiedEnabled);
    EXPECT_EQ(enabledIn(states, W::kNoPrototype), c.level0Enabled);
    EXPECT_EQ(enabledIn(states, W::kCodes), c.codesEnabled);
    EXPECT_EQ(enabledIn(states, W::kCodesLabel), c.codesEnabled);
    EXPECT_EQ(page.Int(W::kAllAsErrors), c.all) << "the rules never change a value";
  }
}

// OnClick returns whether a value changed, so a second click on the same button reports false.
TEST(CcQezPages, CheckAllAndClearAllChangeThePageOnlyWhenABoxChanges) {
  CcQezWarningModel page;
  page.LoadFromSet(projectCcQezOption{});  // all six checks are set by default
  EXPECT_FALSE(page.OnClick(CcQezWarningModel::kCheckAll));
  EXPECT_TRUE(page.OnClick(CcQezWarningModel::kClearAll));
  for (int id : CcQezWarningModel::kAssemblerChecks) EXPECT_EQ(page.Int(id), 0);
  EXPECT_FALSE(page.OnClick(CcQezWarningModel::kClearAll));
  // One control is set by hand, so kCheckAll starts from a mixed state and still has boxes to
  // change.
  page.Int(1156) = 1;
  EXPECT_TRUE(page.OnClick(CcQezWarningModel::kCheckAll));
  projectCcQezOption set;
  page.StoreToSet(set);
  EXPECT_EQ(set.checkSfrAccess, 1);
}

TEST(CcQezPages, ListingRulesTieTheListsThePrintFileAndTheLog) {
  using L = CcQezListingModel;
  L page("/");
  projectCcQezOption set;
  // Page length and tab expansion are switched on in the set, yet their edits must stay disabled
  // below because the print file is off.
  set.printFile = 0;
  set.pageLengthOn = 1;
  set.expandTabs = 1;
  page.LoadFromSet(set);
  ControlStates s = page.Enables();
  for (int id : {L::kErrorList, L::kCallTree, L::kPrototypeList, L::kPreprocess}) EXPECT_TRUE(enabledIn(s, id));
  for (int id : {L::kPreprocessExt, L::kRemoveComment, L::kLeaveComment, L::kPageLengthOn, L::kPageLength, L::kTabSpaces,
                 L::kTabSpin, L::kBuildLogPath})
    EXPECT_FALSE(enabledIn(s, id)) << id;

  // The error list and the preprocess output exclude each other. With the error list chosen,
  // kPreprocess is disabled while the call tree stays available.
  page.Int(L::kErrorList) = 1;
  s = page.Enables();
  EXPECT_FALSE(enabledIn(s, L::kPreprocess));
  EXPECT_FALSE(enabledIn(s, L::kRemoveComment));
  EXPECT_TRUE(enabledIn(s, L::kErrorListExt));
  EXPECT_TRUE(enabledIn(s, L::kCallTree));

  // The other direction: kPreprocess disables all three lists and opens its own extension and
  // comment choices.
  page.Int(L::kErrorList) = 0;
  page.Int(L::kPreprocess) = 1;
  s = page.Enables();
  for (int id : {L::kErrorList, L::kCallTree, L::kPrototypeList}) EXPECT_FALSE(enabledIn(s, id));
  for (int id : {L::kPreprocessExt, L::kRemoveComment, L::kLeaveComment}) EXPECT_TRUE(enabledIn(s, id));

  page.Int(L::kPrintFile) = 1;
  page.Int(L::kSaveBuildLog) = 1;
  s = page.Enables();
  for (int id : {L::kPageLengthLabel, L::kPageLength, L::kTabLabel, L::kTabSpaces, L::kTabSpin, L::kBuildLogBrowse})
    EXPECT_TRUE(enabledIn(s, id)) << id;
  // The print file alone does not enable the page width, unlike the length and tab edits, whose
  // boxes were set at the start.
  EXPECT_FALSE(enabledIn(s, L::kPageWidth));
}

TEST(CcQezPages, TheBuildLogPathMustNameAFileInAnExistingFolder) {
  TempFolder dir;
  std::filesystem::create_directory(dir.file("out"));
  const std::string before = std::filesystem::current_path();
  struct Case {
    const char* path;
    bool passes;
  };
  // Relative paths are resolved against the folder given to the model, and what counts is whether
  // the folder part exists. "build.log" has none and passes, "logs/build.log" fails because logs
  // was not created. A backslash separates folders too, otherwise "logs\\build" would pass as a
  // plain file name. Outer blanks are ignored and an empty path is accepted.
  const Case cases[] = {{"build.log", true},      {"out", true},        {"out/build.log", true},
                        {"logs/build.log", false}, {"logs\\build", false}, {"out/", true},
                        {"  out/b.log ", true},    {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CcQezListingModel page(dir.path.string() + "/");
    page.LoadFromSet(projectCcQezOption{});
    page.Text(CcQezListingModel::kBuildLogPath) = c.path;
    const LeaveCheck refused = page.Leave();
    EXPECT_EQ(!refused, c.passes);
    if (refused) EXPECT_EQ(refused->message, IDS_INVALID_PATH);
    if (refused) EXPECT_EQ(refused->focusId, CcQezListingModel::kBuildLogPath);
  }
  // The working directory belongs to the whole process, so a check that changed it would affect
  // whatever runs afterwards.
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(CcQezPages, LeavingTheListingTrimsAllButTheCallTreeExtensionAndChecksOneByteNumbers) {
  using L = CcQezListingModel;
  L page("/");
  page.LoadFromSet(projectCcQezOption{});
  page.Text(L::kErrorListExt) = " ler ";
  page.Text(L::kCallTreeExt) = " cal ";
  // Leave trims and checks in one call; the trimmed text is left in the page's values.
  EXPECT_FALSE(page.Leave());
  EXPECT_EQ(page.Text(L::kErrorListExt), "ler");
  EXPECT_EQ(page.Text(L::kCallTreeExt), " cal ");

  // A page length the project file cannot keep in its byte is refused while it is used.
  page.Text(L::kPageLength) = "300";
  EXPECT_FALSE(page.Leave()) << "page length not given";
  page.Int(L::kPageLengthOn) = 1;
  EXPECT_EQ(page.Leave(), (FieldRefusal{IDS_INTEGER_BETWEEN, "0", "255", L::kPageLength}));
  // 255 is still accepted, so with kPageLengthOn set the next refusal has to come from the tab
  // field.
  page.Text(L::kPageLength) = "255";
  page.Int(L::kExpandTabs) = 1;
  page.Text(L::kTabSpaces) = "x";
  EXPECT_EQ(page.Leave()->focusId, L::kTabSpaces);
}

TEST(CcQezPages, TheDirectoryPageTrimsItsFolders) {
  CcQezDirectoryModel page;
  page.LoadFromSet(projectCcQezOption{});
  // A tab is trimmed as well as spaces.
  page.Text(CcQezDirectoryModel::kPrint) = "  lst \t";
  EXPECT_FALSE(page.Leave());
  projectCcQezOption set;
  page.StoreToSet(set);
  EXPECT_EQ(set.printPath, "lst");
  // 1053 is the button whose chosen folder goes into the print edit.
  EXPECT_EQ(CcQezDirectoryModel::EditOfFolderButton(1053), CcQezDirectoryModel::kPrint);
}
