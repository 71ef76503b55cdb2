/*
 * Checks the path helpers: taking a project's folder, making paths relative, choosing the build
 * log's path, admitting new file names and resolving file names. The log and resolving tests
 * create real files and folders in a temporary folder, because their results depend on what exists
 * on disk; the others work on literal strings and the current directory. Backslashes in the input
 * are expected to come out as forward slashes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "ostra/ProjectPaths.h"

namespace {

TEST(ProjectPaths, ProjectFolderIsTheFilesFolder) {
  EXPECT_EQ(ostra::GetProjectFolder("/proj/App.PID"), "/proj/");
  EXPECT_EQ(ostra::GetProjectFolder("\\proj\\sub\\App.pid"), "/proj/sub/");
  // An empty project path stands for the current directory. The root is already "/" and must not
  // gain a second slash.
  std::string current = std::filesystem::current_path().string();
  EXPECT_EQ(ostra::GetProjectFolder(""), current == "/" ? "/" : current + "/");
}

TEST(ProjectPaths, RelativePathsClimbOneLevelPerFolder) {
  struct Case {
    const char* base;
    const char* target;
    const char* expected;
  };
  // The common part ends at a "/", not at the last equal character: "/proj/" and "/project/a.c"
  // share only "/", so the base's one remaining folder gives "../project/a.c". From "/proj/a/b/"
  // two folders remain after "/proj/", hence "../../c.c".
  const Case cases[] = {
      {"/proj/", "/proj/src/a.c", "src/a.c"},
      {"/proj/sub/", "/proj/other/a.c", "../other/a.c"},
      {"/proj/a/b/", "/proj/c.c", "../../c.c"},
      {"/proj/", "/project/a.c", "../project/a.c"},
      {"/proj/a.c", "/proj/a.c", "a.c"},  // equal strings: the part after the last common "/"
      {"\\proj\\", "\\proj\\Src\\Main.c", "Src/Main.c"},
      {"/proj/", "lib/x.lib", "lib/x.lib"},  // already relative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " " + c.target);
    EXPECT_EQ(ostra::MakeRelativePath(c.base, c.target), c.expected);
  }
}

TEST(ProjectPaths, BuildLogPathFollowsTheSetting) {
  TempFolder dir;
  std::string project = dir.path.string() + "/";
  std::filesystem::create_directories(dir.path / "logs");
  dir.write("logs/kept.txt", "");
  dir.write("given", "");
  struct Case {
    const char* setting;
    std::string expected;  // empty: no log path
  };
  // An existing folder, with or without its trailing slash, receives the project's name with .log;
  // any other name is taken as a file and gains .log only when it has no extension. The folder and
  // files made above decide this: "logs" gives logs/App.log, but "fresh" gives fresh.log.
  const Case cases[] = {
      {"", project + "App.log"},
      {"logs", project + "logs/App.log"},
      {"logs/", project + "logs/App.log"},
      {"logs/kept.txt", project + "logs/kept.txt"},
      {"given", project + "given.log"},
      {"new.txt", project + "new.txt"},
      {"fresh", project + "fresh.log"},
      {"logs/fresh", project + "logs/fresh.log"},
      {"out\\build", ""},  // the folder out does not exist
      {"missing/", ""},  // names no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::optional<std::string> log = ostra::GetBuildLogPath(c.setting, project + "App.pid", project);
    EXPECT_EQ(log.value_or(""), c.expected);
  }
}

TEST(ProjectPaths, NewProjectNamesArePrintableAsciiWithoutTheShellsCharacters) {
  for (const char* name : {"blink.pid", "My_Project-2.pid", "a.b", "x~y!$%&'[]^`{}.pid"})
    EXPECT_TRUE(ostra::IsAllowedProjectFileName(name)) << name;
  // Spaces, control characters and bytes outside ASCII are refused along with the punctuation; the
  // last name holds a two-byte UTF-8 letter.
  for (const char* name : {"my project.pid", "a(b).pid", "a*b", "a+b", "a,b", "a;b", "a<b", "a=b", "a>b", "a?b",
                           "a|b", "a#b", "a\\b", "a@b", "a\"b", "tab\there", "caf\xc3\xa9.pid"})
    EXPECT_FALSE(ostra::IsAllowedProjectFileName(name)) << name;
}

TEST(ProjectPaths, ResolvingKeepsTheSpellingAndFindsAnotherCase) {
  TempFolder dir;
  std::string project = dir.path.string() + "/";
  std::filesystem::create_directories(dir.path / "Src");
  dir.write("Src/Main.c", "");
  // The last argument picks the form of the result: true gives the full path, false the path
  // relative to the project folder.
  EXPECT_EQ(ostra::ResolveProjectPath("Src\\Main.c", project, true).value_or(""), project + "Src/Main.c");
  // The result carries the spelling on disk, Main.c, not the one asked for.
  EXPECT_EQ(ostra::ResolveProjectPath("Src/main.C", project, false).value_or(""), "Src/Main.c");
  EXPECT_EQ(ostra::ResolveProjectPath("./Src/../Src/Main.c", project, false).value_or(""), "Src/Main.c");
  EXPECT_FALSE(ostra::ResolveProjectPath("Src/gone.c", project, true));
  EXPECT_FALSE(ostra::ResolveProjectPath("Src", project, true));  // a folder is no project file
  // The key is built from the text alone, so names that differ only in case or slash direction
  // compare equal.
  EXPECT_EQ(ostra::PathKey("Src\\Main.C"), "src/main.c");
}

}  // namespace
