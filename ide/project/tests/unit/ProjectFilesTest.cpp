#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "ostra/ProjectPaths.h"

namespace {

using ostra::TreeFolder;

struct ProjectFilesTest : ProjectFixture {
  ostra::ProjectFiles& files() { return project->m_files; }
  std::vector<std::string> texts(TreeFolder folder) {
    std::vector<std::string> out;
    for (const ostra::TreeItem& item : files().Items(folder)) out.push_back(item.text.str());
    return out;
  }
  int item(TreeFolder folder, const std::string& text) {
    for (const ostra::TreeItem& i : files().Items(folder))
      if (i.text == text.c_str()) return i.id;
    return 0;
  }
  // A source that uses the given include files, as the build's dependency scan enters it.
  void addSourceUsing(const std::string& name, const std::vector<std::string>& includes) {
    touch(name);
    ASSERT_TRUE(add(ostra::kSourceFile, name));
    ostra::srcFileStatusInfo* source = nullptr;
    ASSERT_TRUE(files().m_mapSrcFiles.Lookup(name.c_str(), source));
    for (const std::string& include : includes) {
      std::string full = touch(include);
      CString key = ostra::PathKey(full);
      ostra::incFileStatusInfo* record = nullptr;
      if (!files().m_mapIncFiles.Lookup(key, record)) {
        files().AddProjectFile(ostra::kIncludeFile, full, full, false);
        files().m_mapIncFiles.Lookup(key, record);
      }
      files().LinkInclude(*source, key, *record);
    }
  }
};

TEST_F(ProjectFilesTest, KeysIgnoreCaseSoASecondSpellingIsRefused) {
  touch("Main.c");
  EXPECT_TRUE(add(ostra::kSourceFile, "Main.c"));
  EXPECT_FALSE(project->m_files.AddProjectFile(ostra::kSourceFile, dir.file("main.c"), "main.c", false));
  EXPECT_EQ(host.shown, std::vector<int>{ostra::IDS_FILE_ALREADY_IN_PROJECT});
  EXPECT_EQ(host.texts[0], dir.file("main.c") + "\n\nFile already in project");
  ostra::srcFileStatusInfo* source = nullptr;
  ASSERT_TRUE(files().m_mapSrcFiles.Lookup("main.c", source));
  EXPECT_EQ(source->m_strPath, dir.file("Main.c"));  // the user's spelling is kept
}

TEST_F(ProjectFilesTest, MissingFilesAreRefusedAndSystemIncludesSilently) {
  EXPECT_FALSE(add(ostra::kSourceFile, "gone.c"));
  EXPECT_FALSE(files().AddProjectFile(ostra::kIncludeFile, dir.file("sys.h"), dir.file("sys.h"), true));
  EXPECT_FALSE(files().AppendProjectFile(ostra::kIncludeFile, dir.file("sys.h"), dir.file("sys.h"), true));
  EXPECT_EQ(host.shown, (std::vector<int>{ostra::IDS_ADD_FILE_FAILED, ostra::IDS_ADD_FILE_FAILED}));
  EXPECT_EQ(host.texts[0], dir.file("gone.c") + "\n\nFailed to add file project");
}

TEST_F(ProjectFilesTest, SourcesThatBuildOneObjectFileAreRefused) {
  touch("a/main.c");
  touch("b/main.c");
  touch("b/Main.asm");
  EXPECT_TRUE(add(ostra::kSourceFile, "a/main.c"));
  EXPECT_FALSE(add(ostra::kSourceFile, "b/main.c"));
  EXPECT_FALSE(add(ostra::kSourceFile, "b/Main.asm"));
  EXPECT_EQ(host.shown, (std::vector<int>{ostra::IDS_SAME_OBJECT_NAME, ostra::IDS_SAME_OBJECT_NAME}));
  EXPECT_NE(host.texts[0].find(dir.file("a/main.c")), std::string::npos);
  // A project file may hold such a pair; the build refuses it.
  EXPECT_TRUE(files().AddProjectFile(ostra::kSourceFile, dir.file("b/main.c"), "b/main.c", false, true));
}

TEST_F(ProjectFilesTest, SourcesTakeTheProjectsSetAndHeadersBecomeOtherFiles) {
  touch("z.c");
  touch("a.asm");
  touch("defs.h");
  project->m_strProjectSetName = "Size";
  EXPECT_TRUE(add(ostra::kSourceFile, "z.c"));
  EXPECT_TRUE(add(ostra::kSourceFile, "a.asm"));
  EXPECT_TRUE(add(ostra::kOtherFile, "defs.h"));
  ostra::srcFileStatusInfo* source = nullptr;
  ASSERT_TRUE(files().m_mapSrcFiles.Lookup("z.c", source));
  EXPECT_EQ(source->m_strSetName, "Size");
  EXPECT_EQ(texts(TreeFolder::Source), (std::vector<std::string>{"a.asm", "z.c"}));
  EXPECT_EQ(texts(TreeFolder::Root), std::vector<std::string>{"defs.h"});
  EXPECT_EQ(files().m_mapIncFiles.GetCount(), 0);
}

TEST_F(ProjectFilesTest, LibraryFolderIsTheLinkOrder) {
  for (const char* name : {"b.lib", "a.lib", "c.lib", "x.obj", "w.obj"}) touch(name);
  add(ostra::kLibraryFile, "b.lib");
  add(ostra::kLibraryFile, "a.lib");
  EXPECT_EQ(texts(TreeFolder::Library), (std::vector<std::string>{"a.lib", "b.lib"}));
  add(ostra::kObjectFile, "x.obj");
  EXPECT_EQ(texts(TreeFolder::Library), (std::vector<std::string>{"x.obj", "a.lib", "b.lib"}));
  ASSERT_TRUE(files().SetLibraryLinkage(item(TreeFolder::Library, "b.lib"), true, 0));
  EXPECT_EQ(texts(TreeFolder::Library), (std::vector<std::string>{"x.obj", "b.lib", "a.lib"}));
  add(ostra::kLibraryFile, "c.lib");  // the newest searched library comes first
  add(ostra::kObjectFile, "w.obj");
  EXPECT_EQ(texts(TreeFolder::Library), (std::vector<std::string>{"w.obj", "x.obj", "b.lib", "c.lib", "a.lib"}));
  // Back to searched, at the second place among the searched ones.
  ASSERT_TRUE(files().SetLibraryLinkage(item(TreeFolder::Library, "b.lib"), false, 1));
  EXPECT_EQ(texts(TreeFolder::Library), (std::vector<std::string>{"w.obj", "x.obj", "c.lib", "b.lib", "a.lib"}));
  EXPECT_FALSE(files().SetLibraryLinkage(item(TreeFolder::Library, "x.obj"), true, 0));
}

TEST_F(ProjectFilesTest, IncludeFilesLeaveWithTheLastSourceThatUsesThem) {
  addSourceUsing("a.c", {"inc/common.h", "inc/a.h"});
  addSourceUsing("b.c", {"inc/common.h"});
  EXPECT_EQ(texts(TreeFolder::Include), (std::vector<std::string>{"a.h", "common.h"}));

  // The user cannot remove an include file; only its sources take it away.
  EXPECT_FALSE(files().RemoveProjectFile(item(TreeFolder::Include, "common.h"), false));
  EXPECT_FALSE(project->m_bProjectModified);
  EXPECT_TRUE(files().RemoveProjectFile(item(TreeFolder::Source, "a.c"), false));
  EXPECT_EQ(texts(TreeFolder::Include), std::vector<std::string>{"common.h"});
  EXPECT_TRUE(files().RemoveProjectFile(item(TreeFolder::Source, "b.c"), false));
  EXPECT_TRUE(texts(TreeFolder::Include).empty());
  EXPECT_EQ(files().m_mapIncFiles.GetCount(), 0);
  EXPECT_TRUE(project->m_bProjectModified);
}

TEST_F(ProjectFilesTest, TheDependencyScanRemovesAnIncludeFromEverySource) {
  addSourceUsing("a.c", {"common.h"});
  addSourceUsing("b.c", {"common.h"});
  EXPECT_TRUE(files().RemoveProjectFile(item(TreeFolder::Include, "common.h"), true));
  EXPECT_EQ(files().m_mapIncFiles.GetCount(), 0);
  ostra::srcFileStatusInfo* a = nullptr;
  ASSERT_TRUE(files().m_mapSrcFiles.Lookup("a.c", a));
  EXPECT_EQ(a->m_mapIncFiles.GetCount(), 0);
  EXPECT_TRUE(files().RemoveProjectFile(item(TreeFolder::Source, "a.c"), false));  // nothing dangles
}

TEST_F(ProjectFilesTest, SystemIncludesShowOnlyWithTheDisplaySetting) {
  std::string full = touch("sys/stdio.h");
  ASSERT_TRUE(files().AddProjectFile(ostra::kIncludeFile, full, full, true));
  EXPECT_EQ(files().m_mapIncFiles.GetCount(), 1);
  EXPECT_TRUE(texts(TreeFolder::Include).empty());
  project->settings().WriteProfileInt("Settings", "System Include Display", 1);
  files().RefreshSystemIncludes();
  EXPECT_EQ(texts(TreeFolder::Include), std::vector<std::string>{"stdio.h"});
  project->settings().WriteProfileInt("Settings", "System Include Display", 0);
  files().RefreshSystemIncludes();
  EXPECT_TRUE(texts(TreeFolder::Include).empty());
}

TEST_F(ProjectFilesTest, OtherAndLibraryFilesAreRemovedFromTheirTables) {
  touch("notes.c");
  touch("x.obj");
  add(ostra::kOtherFile, "notes.c");  // as a project file may hold it
  add(ostra::kObjectFile, "x.obj");
  EXPECT_TRUE(files().RemoveProjectFile(item(TreeFolder::Root, "notes.c"), false));
  EXPECT_TRUE(files().RemoveProjectFile(item(TreeFolder::Library, "x.obj"), false));
  EXPECT_EQ(files().m_mapOtherFiles.GetCount(), 0);
  EXPECT_EQ(files().m_mapLibFiles.GetCount(), 0);
  EXPECT_FALSE(files().RemoveProjectFile(12345, false));
}

}  // namespace
