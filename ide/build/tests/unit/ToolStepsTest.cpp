// The commands of the four steps: argument vectors without a shell, the project folder as
// working folder, PATH led by the tool's folder and the tool's own variable; the folder
// lists; and names that would change a response file's words, refused by their field.
#include <gtest/gtest.h>

#include <algorithm>

#include "TempFolder.h"
#include "ostra/build/ToolSteps.h"

namespace {

using namespace ostra;
using namespace ostra::build;

// The inherited list holds a PATH and a DCL that a step may replace and a HOME that has to
// survive, so the checks can tell replaced entries from kept ones.
StepContext context() {
  ToolFolders folders{"/opt/j5/tarn", "/opt/j5/bin", "/opt/j5/dcl", {"/opt/j5/inc", "/usr/inc"}, {"/opt/j5/lib"}};
  return {"/p/", folders, {"PATH=/usr/bin", "HOME=/h", "DCL=/old"}};
}

// Compares whole entries, so name and value are checked together: "PATH=/usr/bin" does not match
// "PATH=/opt/j5/bin:/usr/bin".
bool has(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST(ToolStepsTest, CommandsOfTheFourSteps) {
  projectCcQezOption cc;
  projectTargetOption target;
  // Steps and expected rows are paired by index, and the loop also picks the tool folder and the
  // DCL rule by index, so a step added or moved needs all three adjusted.
  const StepPlan steps[] = {
      MakeCompileStep(context(), cc, "fast", "/p/src/main.c"),
      MakeAssembleStep(context(), cc, "fast", "/p/src/main.asm", false),
      MakeAssembleStep(context(), cc, "fast", "/p/boot.asm", true),
      MakeLinkStep(context(), target, "_default", {"main.obj ", "demo.abs", ""}),
      MakeHexStep(context(), target, "demo.abs", "demo.hex"),
  };
  // Sources below "/p/" are expected relative to the working folder: "/p/src/main.c" becomes
  // "src/main.c". The last row has no response file, and its variable is just the inherited HOME.
  struct Expected {
    std::vector<std::string> args;
    std::string responseName;
    std::string variable;
    std::string heading;
  } expected[] = {
      {{"/opt/j5/tarn/Tarn", "@", "src/main.c"}, "fast.~cc", "INCLJ5=/opt/j5/inc;/usr/inc;", "src/main.c Compiling...\r\n"},
      {{"/opt/j5/bin/Kasmo", "src/main.asm", "@"}, "fast.~~a", "DCL=/opt/j5/dcl", "src/main.asm Assembling...\r\n"},
      {{"/opt/j5/bin/Kasmo", "boot.asm", "@"}, "fast.~as", "DCL=/opt/j5/dcl", "boot.asm Assembling...\r\n"},
      {{"/opt/j5/bin/Trel", "@"}, "_default.~rl", "SORVI=/opt/j5/lib;", "Linking...\r\n"},
      {{"/opt/j5/bin/Wyst", "/H", "demo.abs", "demo.hex"}, "", "HOME=/h", "Generating HEX file...\r\n"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // Stops at a refused step and shows its error, as comparing the fields of its command would
    // only add noise.
    ASSERT_TRUE(steps[i].ok()) << steps[i].error;
    const StepCommand& c = steps[i].command;
    EXPECT_EQ(c.args, expected[i].args);
    EXPECT_EQ(c.responseName, expected[i].responseName);
    EXPECT_EQ(c.heading, expected[i].heading);
    EXPECT_EQ(c.folder, "/p/");
    EXPECT_TRUE(has(c.environment, expected[i].variable));
    EXPECT_TRUE(has(c.environment, "HOME=/h"));
    const std::string toolFolder = i == 0 ? "/opt/j5/tarn" : "/opt/j5/bin";
    EXPECT_TRUE(has(c.environment, "PATH=" + toolFolder + ":/usr/bin"));
    // The check above would pass even with the inherited "PATH=/usr/bin" still beside the new
    // entry; the count catches such a duplicate.
    EXPECT_EQ(std::count_if(c.environment.begin(), c.environment.end(),
                            [](const std::string& e) { return e.rfind("PATH=", 0) == 0; }),
              1);
    // The assembler's DCL replaces the inherited one; the other steps keep it.
    EXPECT_EQ(has(c.environment, "DCL=/old"), i != 1 && i != 2);
  }
}

TEST(ToolStepsTest, NamesThatWouldChangeTheToolsWordsAreRefusedByField) {
  // The field is also the expected start of the error, so it must match the reported name exactly.
  // The last case leaves the options alone and puts the blank in the source name.
  struct Case {
    const char* field;
    std::function<void(projectCcQezOption&)> change;
    std::string source;
  } cases[] = {
      {"includePath", [](projectCcQezOption& o) { o.includePath = "inc; my inc"; }, "/p/a.asm"},
      {"intermediatePath", [](projectCcQezOption& o) { o.intermediatePath = "obj#1"; }, "/p/a.asm"},
      {"printPath", [](projectCcQezOption& o) { o.printPath = "@lists"; }, "/p/a.asm"},
      {"prototypePath", [](projectCcQezOption& o) { o.prototypePath = "pro\tto"; }, "/p/a.asm"},
      {"printFileExt", [](projectCcQezOption& o) { o.printFileExt = "p;n"; }, "/p/a.asm"},
      {"source file", [](projectCcQezOption&) {}, "/p/my file.asm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    projectCcQezOption o;
    c.change(o);
    for (const StepPlan& plan : {MakeAssembleStep(context(), o, "_default", c.source, true),
                                 MakeCompileStep(context(), o, "_default", c.source)}) {
      EXPECT_FALSE(plan.ok());
      // Searching backwards from position 0 can match only at the start, so this tests the prefix
      // and leaves the rest of the message free.
      EXPECT_EQ(plan.error.rfind(std::string(c.field) + " : ", 0), 0u) << plan.error;
      EXPECT_TRUE(plan.command.args.empty());
    }
  }
  projectTargetOption target;
  // The blank inside "out put" is what gets refused; a trailing one, as in "main.obj " of the
  // first test, is accepted.
  EXPECT_EQ(MakeLinkStep(context(), target, "_default", {"a.obj ", "out put/a.abs", ""}).error.rfind("outputPath", 0),
            0u);
  EXPECT_EQ(MakeHexStep(context(), target, "a.abs", "hex;/a.hex").error.rfind("hexOutputPath", 0), 0u);
  // A blank inside an option set's own text is no name and passes.
  projectCcQezOption plain;
  // Here blanks stand only around the names or in an empty entry, unlike "my inc" above, which has
  // one within a name.
  plain.includePath = " inc ; ; /usr/j5/inc/ ";
  EXPECT_TRUE(MakeAssembleStep(context(), plain, "_default", "/p/a.asm", true).ok());
}

TEST(ToolStepsTest, FolderListsAndPreparedFolders) {
  // Blanks around an entry go, the blank entry is dropped and "src" loses both trailing
  // backslashes, but "/" stays whole because it is the root.
  EXPECT_EQ(LoadFolderList(" inc ; ;src\\\\;/;/usr/j5/inc/"),
            (std::vector<std::string>{"inc", "src", "/", "/usr/j5/inc"}));
  EXPECT_TRUE(LoadFolderList("").empty());
  TempFolder temp;
  const std::string project = temp.path.string() + "/";
  EXPECT_EQ(PrepareFolder("  ", project), project + "./");
  EXPECT_EQ(PrepareFolder(" obj ", project), project + "obj/");
  // The returned name alone would not show that the folder was made, so the disk is checked too.
  EXPECT_TRUE(std::filesystem::is_directory(temp.path / "obj"));
  // One level only: a missing parent is not made, the name stays.
  EXPECT_EQ(PrepareFolder("a/b", project), project + "a/b/");
  EXPECT_FALSE(std::filesystem::exists(temp.path / "a"));
}

}  // namespace
