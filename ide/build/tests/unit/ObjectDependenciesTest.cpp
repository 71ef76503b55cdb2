// The dependency scan on hand-built object files: the names of both kinds of source-file
// record, entries with file number 0 skipped, a record whose name runs past its end
// skipped with a line, other records ignored; and the include tables it keeps: new
// includes enter, a header named twice is one, an object without records empties the
// source's map and includes no other source uses leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "TempFolder.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/ObjectDependencies.h"
#include "platform/RegistryStore.h"

namespace {

using namespace ostra;
using namespace ostra::build;
using namespace ostra::build::objectbytes;

TEST(ObjectDependencies, ReadsTheNamesOfSourceFileRecords) {
  const Bytes object = join({
      objtools::emptyRecord(objtools::MODULE_HEADER_RECORD),
      sourceRecord(objtools::ASM_DEBUG_RECORD, 2, {{1, "a.asm"}, {0, "skipped.inc"}, {2, "b.inc"}}),
      sourceRecord(objtools::ASM_DEBUG_RECORD, 3, {{1, "other subtype.inc"}}),
      sourceRecord(objtools::C_DEBUG_RECORD, 0x0A, {{3, "c.h"}}),
      sourceRecord(objtools::C_DEBUG_RECORD, 0x0A, {{4, "good.h"}, {5, "long.h"}}, 40),
      sourceRecord(objtools::C_DEBUG_RECORD, 0x0A, {{6, "d.h"}}),
  });
  const SourceFileNames found = ReadSourceFileNames(object);
  EXPECT_EQ(found.names, (std::vector<std::string>{"a.asm", "b.inc", "c.h", "d.h"}));
  ASSERT_EQ(found.damage.size(), 1u);
  EXPECT_NE(found.damage[0].find("0x13"), std::string::npos);

  // A record the reader refuses (a checksum that does not sum) ends the walk.
  Bytes broken = sourceRecord(objtools::C_DEBUG_RECORD, 0x0A, {{1, "x.h"}});
  broken.back() ^= 1;
  const SourceFileNames cut = ReadSourceFileNames(join({sourceRecord(objtools::ASM_DEBUG_RECORD, 2, {{1, "a.inc"}}), broken}));
  EXPECT_EQ(cut.names, std::vector<std::string>{"a.inc"});
  EXPECT_EQ(cut.damage.size(), 1u);
  EXPECT_TRUE(ReadSourceFileNames({}).names.empty());
}

struct NullHost : ProjectHost {
  void ShowMessage(int, const std::string&, MessageIcon) override {}
  bool AskOkCancel(int, const std::string&) override { return true; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

TEST(ObjectDependencies, KeepsTheIncludeTablesInStep) {
  TempFolder temp;
  const std::string folder = temp.path.string() + "/";
  platform::RegistryStore store{temp.file("registry.ini")};
  OstraSettings settings{store, temp.file("ide")};
  NullHost host;
  OstraProject project{settings, host};
  project.m_strProjectPath = folder + "p.pid";
  BuildEngine engine{settings, StepContext{folder, {}, {}}};
  for (const char* name : {"a.asm", "b.asm", "shared.inc", "only-a.inc"}) temp.write(name, "");
  ASSERT_TRUE(project.m_files.AddProjectFile(kSourceFile, folder + "a.asm", "a.asm", false));
  ASSERT_TRUE(project.m_files.AddProjectFile(kSourceFile, folder + "b.asm", "b.asm", false));
  srcFileStatusInfo *a = nullptr, *b = nullptr;
  project.m_files.m_mapSrcFiles.Lookup("a.asm", a);
  project.m_files.m_mapSrcFiles.Lookup("b.asm", b);
  auto scan = [&](srcFileStatusInfo& source, const Bytes& bytes) {
    std::ofstream(folder + "x.obj", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ReadObjectDependencies(project, engine, folder + "x.obj", source);
  };
  project.m_bProjectModified = false;
  ASSERT_TRUE(scan(*a, sourceRecord(objtools::ASM_DEBUG_RECORD, 2, {{1, "a.asm"}, {2, "shared.inc"}, {3, "only-a.inc"}})));
  ASSERT_TRUE(scan(*b, sourceRecord(objtools::ASM_DEBUG_RECORD, 2, {{1, "b.asm"}, {2, "shared.inc"}})));
  EXPECT_TRUE(project.m_bProjectModified);
  EXPECT_EQ(project.m_files.Items(TreeFolder::Include).size(), 4u);  // each source names itself too
  EXPECT_EQ(a->m_mapIncFiles.GetCount(), 3);

  // A header named twice, under two spellings, is one include; what a no longer names
  // leaves a's map, and only-a.inc the project.
  ASSERT_TRUE(scan(*a, sourceRecord(objtools::ASM_DEBUG_RECORD, 2, {{1, "a.asm"}, {2, "shared.inc"}, {3, "./shared.inc"}})));
  EXPECT_EQ(a->m_mapIncFiles.GetCount(), 2);
  incFileStatusInfo* named = nullptr;
  ASSERT_TRUE(project.m_files.m_mapIncFiles.Lookup(CString(PathKey(folder + "shared.inc")), named));
  EXPECT_EQ(named->m_listSources.GetCount(), 2);
  EXPECT_FALSE(project.m_files.m_mapIncFiles.Lookup(CString(PathKey(folder + "only-a.inc")), named));

  // a's object without records: a's map empties; only what b still uses stays.
  ASSERT_TRUE(scan(*a, objtools::emptyRecord(objtools::MODULE_HEADER_RECORD)));
  EXPECT_EQ(a->m_mapIncFiles.GetCount(), 0);
  incFileStatusInfo* shared = nullptr;
  ASSERT_TRUE(project.m_files.m_mapIncFiles.Lookup(CString(PathKey(folder + "shared.inc")), shared));
  EXPECT_EQ(shared->m_listSources.GetCount(), 1);
  EXPECT_FALSE(project.m_files.m_mapIncFiles.Lookup(CString(PathKey(folder + "only-a.inc")), shared));
  EXPECT_EQ(project.m_files.Items(TreeFolder::Include).size(), 2u);

  // A record damaged by its name length: skipped with a line, the scan still succeeds.
  ASSERT_TRUE(scan(*b, sourceRecord(objtools::ASM_DEBUG_RECORD, 2, {{2, "shared.inc"}}, 9)));
  EXPECT_NE(engine.OutputText().find("x.obj : A source-file record is damaged"), std::string::npos);
  EXPECT_EQ(project.m_files.m_mapIncFiles.GetCount(), 0);

  EXPECT_FALSE(ReadObjectDependencies(project, engine, folder + "missing.obj", *a));
}

}  // namespace
