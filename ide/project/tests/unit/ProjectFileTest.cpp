#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "PidBytes.h"
#include "ProjectFixture.h"
#include "ostra/ProjectPaths.h"
#include "platform/InputFile.h"

namespace {

using ostra::kDefaultSetName;

struct ProjectFileTest : ProjectFixture {
  Bytes readBytes(const std::string& path) {
    Bytes bytes;
    platform::readInputFile(path, bytes);
    return bytes;
  }
  std::string writeFile(const std::string& name, const Bytes& bytes) {
    return dir.write(name, std::string(bytes.begin(), bytes.end()));
  }
  // Writes the project to a file of the test folder and gives its bytes.
  Bytes saved(const std::string& name = "p.pid") {
    EXPECT_TRUE(project->WriteProjectFile(dir.file(name)));
    return readBytes(dir.file(name));
  }
  std::vector<int> recordTypes(const Bytes& bytes) {
    std::vector<int> types;
    for (std::size_t at = 0; at + 3 <= bytes.size(); at += 3 + (bytes[at + 1] | bytes[at + 2] << 8))
      types.push_back(bytes[at]);
    return types;
  }
};

TEST_F(ProjectFileTest, ANewProjectWritesTheKnownRecordsInOrder) {
  Bytes bytes = saved();
  const Bytes header = {0x01, 0x14, 0x00, 0x05, 0x4F, 0x73, 0x74, 0x72, 0x61, 0x04, 0x00, 0x08,
                        0x5F, 0x64, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0x70, 0x01, 0x31};
  const Bytes begin = {0x03, 0x0A, 0x00, 0x08, 0x5F, 0x64, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74, 0xB4};
  const Bytes noOtherFiles = {0x21, 0x03, 0x00, 0x00, 0x00, 0x00};
  ASSERT_GE(bytes.size(), header.size() + begin.size()) << hexDump(bytes);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 23), header) << hexDump(bytes);
  EXPECT_EQ(Bytes(bytes.begin() + 23, bytes.begin() + 36), begin) << hexDump(bytes);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), noOtherFiles.begin(), noOtherFiles.end()), bytes.end())
      << hexDump(bytes);
  EXPECT_EQ(recordTypes(bytes), (std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 4, 20, 22, 24, 23, 21, 30, 32, 33, 40}));
}

// A project with something in every record: two sets of each kind, ranges, macros, files
// of every kind with include files, a force-linked library and an editor window.
struct FullProjectTest : ProjectFileTest {
  void build() {
    ostra::projectCcQezOption& def = *project->m_ccQezSets.Find(kDefaultSetName);
    def.mcuName = "M610";
    def.includePath = "inc;..\\common";
    def.stackSize = "2048";
    def.identifierLength = "127";
    def.romRanges.InsertInOrder({0x10000, 0x1FFFF});
    def.macros.InsertOrReplace({"DEBUG", "", 1});
    def.macros.InsertOrReplace({"LEVEL", "3", 0});
    def.buildLogPath = "logs";
    project->AddCcQezSet("Size", kDefaultSetName);
    project->m_ccQezSets.Find("Size")->optimizeLevel = 5;
    project->AddTargetSet("Hex", kDefaultSetName);
    ostra::projectTargetOption& hex = *project->m_targetSets.Find("Hex");
    hex.createHex = 1;
    hex.romWindowOn = 1;
    hex.romWindowEnd = 0x7FFF;
    hex.ramRanges.InsertInOrder({0x8000, 0x8FFF});
    hex.segmentPriority = "(CODE)";
    project->m_strTargetSetName = "Hex";
    project->m_strProjectSetName = "Size";

    for (const char* name : {"src/Main.c", "src/util.asm", "inc/board.h", "sys/stdio.h", "lib/b.lib", "lib/a.lib",
                             "x.obj", "notes.txt"})
      touch(name);
    add(ostra::kSourceFile, "src/Main.c");
    add(ostra::kSourceFile, "src/util.asm");
    add(ostra::kLibraryFile, "lib/b.lib");
    add(ostra::kLibraryFile, "lib/a.lib");
    add(ostra::kObjectFile, "x.obj");
    project->m_files.SetLibraryLinkage(project->m_files.Items(ostra::TreeFolder::Library)[2].id, true, 0);
    add(ostra::kOtherFile, "notes.txt");
    ostra::srcFileStatusInfo* main = nullptr;
    project->m_files.m_mapSrcFiles.Lookup("src/main.c", main);
    for (auto [name, system] : {std::pair{"inc/board.h", false}, std::pair{"sys/stdio.h", true}}) {
      std::string full = dir.file(name);
      project->m_files.AddProjectFile(ostra::kIncludeFile, full, full, system);
      ostra::incFileStatusInfo* include = nullptr;
      project->m_files.m_mapIncFiles.Lookup(CString(ostra::PathKey(full)), include);
      project->m_files.LinkInclude(*main, ostra::PathKey(full), *include);
    }
    project->m_openWindows.push_back({CString(dir.file("src/Main.c")), {44, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 10, 400, 20, 300}});
  }
};

TEST_F(FullProjectTest, ReadingWhatWasWrittenGivesTheSameProjectAndBytes) {
  build();
  Bytes first = saved();
  project->ResetProject();
  ASSERT_EQ(project->ReadProjectFile(false, dir.file("p.pid")), 0) << ::testing::PrintToString(host.texts);
  EXPECT_TRUE(host.shown.empty());
  EXPECT_FALSE(project->m_bProjectModified);
  EXPECT_EQ(saved("again.pid"), first) << hexDump(first);

  EXPECT_EQ(project->m_strProjectPath, dir.file("p.pid"));
  EXPECT_EQ(project->m_strTargetSetName, "Hex");
  EXPECT_EQ(project->m_strProjectSetName, "Size");
  const ostra::projectCcQezOption& def = *project->m_ccQezSets.Find(kDefaultSetName);
  EXPECT_EQ(def.mcuName, "M610");
  EXPECT_EQ(def.includePath, "inc;..\\common");
  EXPECT_EQ(def.identifierLength, "127");
  EXPECT_EQ(def.macros.GetCount(), 2);
  EXPECT_EQ(def.macros.GetHead(), (ostra::CBuildMacroNode{"DEBUG", "", 1}));
  EXPECT_EQ(def.romRanges.GetHead(), (ostra::CAdrsRangeNode{0x10000, 0x1FFFF}));
  EXPECT_EQ(project->m_ccQezSets.m_listNames.GetTail(), "Size");
  EXPECT_EQ(project->m_targetSets.Find("Hex")->segmentPriority, "(CODE)");
  EXPECT_EQ(project->m_targetSets.Find("Hex")->romWindowEnd, 0x7FFFu);

  std::vector<std::string> libraries;
  for (const ostra::TreeItem& item : project->m_files.Items(ostra::TreeFolder::Library)) libraries.push_back(item.text.str());
  EXPECT_EQ(libraries, (std::vector<std::string>{"x.obj", "b.lib", "a.lib"}));
  ostra::srcFileStatusInfo* main = nullptr;
  ASSERT_TRUE(project->m_files.m_mapSrcFiles.Lookup("src/main.c", main));
  EXPECT_EQ(main->m_strPath, dir.file("src/Main.c"));
  EXPECT_EQ(main->m_strSetName, "Size");
  EXPECT_EQ(main->m_mapIncFiles.GetCount(), 2);
  ostra::incFileStatusInfo* stdio = nullptr;
  ASSERT_TRUE(project->m_files.m_mapIncFiles.Lookup(CString(ostra::PathKey(dir.file("sys/stdio.h"))), stdio));
  EXPECT_EQ(stdio->m_bSystem, 1);
  EXPECT_EQ(stdio->m_listSources.GetHead(), main);
  ASSERT_EQ(project->m_openWindows.size(), 1u);
  EXPECT_EQ(project->m_openWindows[0].m_placement[8], 400u);
}

TEST_F(FullProjectTest, PathsAreStoredRelativeToTheFileWritten) {
  build();
  std::filesystem::create_directories(dir.path / "sub");
  Bytes bytes = saved("sub/moved.pid");
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("..\\src\\Main.c"), std::string::npos);
  EXPECT_NE(text.find("..\\lib\\a.lib"), std::string::npos);
  project->ResetProject();
  ASSERT_EQ(project->ReadProjectFile(false, dir.file("sub/moved.pid")), 0);
  EXPECT_EQ(project->m_files.m_mapSrcFiles.GetCount(), 2);
  EXPECT_EQ(project->m_files.m_mapLibFiles.GetCount(), 3);
}

TEST_F(FullProjectTest, MissingFilesAreReportedAndMarkTheProjectChanged) {
  build();
  saved();
  std::filesystem::remove(dir.file("src/util.asm"));
  std::filesystem::remove(dir.file("lib/a.lib"));
  std::filesystem::rename(dir.file("notes.txt"), dir.file("NOTES.TXT"));  // found under another case
  project->ResetProject();
  ASSERT_EQ(project->ReadProjectFile(false, dir.file("p.pid")), 0);
  EXPECT_EQ(host.shown, (std::vector<int>{ostra::IDS_ADD_FILE_FAILED, ostra::IDS_ADD_FILE_FAILED}));
  EXPECT_TRUE(project->m_bProjectModified);
  ostra::otherFileStatusInfo* notes = nullptr;
  ASSERT_TRUE(project->m_files.m_mapOtherFiles.Lookup("notes.txt", notes));
  EXPECT_EQ(notes->m_strPath, dir.file("NOTES.TXT"));
}

// The records of a set and of the file lists as files of an older version hold them.
Bytes oldProjectFile(std::uint32_t version, int searchEmulation, const std::vector<std::string>& projectSets) {
  bool v102 = version >= 0x0102, v103 = version >= 0x0103, v104 = version >= 0x0104, v105 = version > 0x0104;
  Bytes file = record(1, Fields().bstr("Ostra").byte(4).byte(0).bstr("T1").word(version));
  file += record(3, Fields().bstr("Old"));
  Fields general;
  general.bstr("M610").flags({1, 1});
  if (version >= 0x0170) general.byte(1);
  general.flags({0, 0, 1, 1, 0, 1}).byte(200);
  if (v105) general.bstr("-X").bstr("-Y").byte(1);
  file += record(5, general);
  Fields folders;
  folders.wstr("inc").wstr("tmp").wstr("lst");
  if (v103) folders.wstr("proto");
  file += record(6, folders);
  Fields optimise;
  optimise.byte(4);
  if (v102) optimise.byte(0);
  optimise.byte(0);
  file += record(7, optimise);
  Fields code;
  code.flags({0, 1}).word(4096).flags({1, 1, 0, 0, 0, 0});
  if (version > 0x0150) code.byte(1);
  file += record(8, code);
  Fields warnings;
  warnings.flags({2, 1, 0, 1, 0, 1, 0});
  if (v105) warnings.flags({1, 1}).bstr("W001").byte(0);
  file += record(9, warnings);
  Fields listing;
  listing.byte(1);
  if (v103) listing.bstr("el");
  listing.byte(1).bstr("ct").byte(1);
  if (v103) listing.bstr("pr");
  listing.byte(0);
  if (v103) listing.bstr("pp");
  listing.byte(0);
  if (v102) listing.byte(1);
  listing.byte(1);
  if (v103) listing.bstr("lst");
  listing.flags({1, 1, 0, 0, 1}).byte(66).byte(1).byte(100).byte(1).byte(4);
  if (!v103) listing.byte(0x5A);
  listing.byte(1);
  if (v103) listing.bstr("ex").byte(1).wstr("build.log");
  file += record(10, listing);
  file += record(11, Fields().byte(1).dword(0x10000).dword(0x1FFFF).flags({0, 0, 0}));
  file += record(12, Fields().byte(1).bstr("M").bstr("1").word(0));
  file += record(4, Fields().bstr("Old"));
  for (std::size_t i = 0; i < projectSets.size(); ++i) {
    std::string name = "T" + std::to_string(i + 1);
    file += record(20, Fields().bstr(name));
    Fields target;
    target.byte(1).word(512).flags({1, 0, searchEmulation, 0});
    if (v105) target.byte(0);
    target.wstr("out");
    if (v105) target.wstr("").wstr("").wstr("").byte(0);
    target.flags({1, 1, 0}).wstr("hex");
    if (version > 0x0150) target.bstr(projectSets[i]);
    file += record(22, target);
    file += record(21, Fields().bstr(name));
  }
  int countWidth = v104 ? 2 : 1;
  auto count = [countWidth](Fields& f, std::uint32_t n) -> Fields& {
    return countWidth == 2 ? f.word(n) : f.byte(static_cast<int>(n));
  };
  Fields sources;
  count(sources, 1).bstr("src\\main.c").bstr("Old");
  count(sources, 1).bstr("inc\\board.h").byte(0);
  file += record(30, sources);
  Fields libraries;
  count(libraries, 2).bstr("x.obj");
  if (v105) libraries.byte(1);
  libraries.bstr("lib\\a.lib");
  if (v105) libraries.byte(0);
  file += record(32, libraries);
  Fields others;
  count(others, 0);
  file += record(33, others);
  file += record(40, Fields().dword(0));
  return file;
}

TEST_F(ProjectFileTest, OlderVersionsReadWithTheValuesTheyLack) {
  for (const char* name : {"src/main.c", "inc/board.h", "x.obj", "lib/a.lib"}) touch(name);
  struct Case {
    std::uint32_t version;
    int searchEmulation;
    bool question;
  };
  for (Case c : {Case{0x0100, 0, false}, Case{0x0100, 1, false}, Case{0x0104, 1, false}, Case{0x0150, 0, true},
                 Case{0x0170, 0, false}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.version << " emulation " << c.searchEmulation);
    host.shown.clear();
    project->ResetProject();
    project->m_strProjectSetName = "Kept";
    std::string path = writeFile("old.pid", oldProjectFile(c.version, c.searchEmulation, {"A", "B"}));
    ASSERT_EQ(project->ReadProjectFile(false, path), 0) << ::testing::PrintToString(host.texts);
    EXPECT_EQ(host.shown, c.question ? std::vector<int>{ostra::IDS_DIFFERENT_VERSION} : std::vector<int>{});

    const ostra::projectCcQezOption& s = *project->m_ccQezSets.Find("Old");
    EXPECT_EQ(s.mcuName, "M610");
    EXPECT_EQ(s.identifierLength, "200");
    EXPECT_EQ(s.stackSize, "4096");
    EXPECT_EQ(s.pageLength, "66");
    EXPECT_EQ(s.callTreeExt, "ct");
    bool v102 = c.version >= 0x0102, v103 = c.version >= 0x0103, v105 = c.version > 0x0104;
    EXPECT_EQ(s.errorListExt, v103 ? "el" : "ler");
    EXPECT_EQ(s.prototypeListExt, v103 ? "pr" : "pro");
    EXPECT_EQ(s.preprocessListExt, v103 ? "pp" : "i");
    EXPECT_EQ(s.printFileExt, v103 ? "lst" : "prn");
    EXPECT_EQ(s.externDeclExt, v103 ? "ex" : "ext");
    EXPECT_EQ(s.prototypePath, v103 ? "proto" : "");
    EXPECT_EQ(s.buildLogPath, v103 ? "build.log" : "");
    EXPECT_EQ(s.localsOnStack, v102 ? 0 : 1);
    EXPECT_EQ(s.variableMapInfo, v102 ? 1 : 0);
    EXPECT_EQ(s.compilerExtraOptions, v105 ? "-X" : "");
    EXPECT_EQ(s.errorWarningCodes, v105 ? "W001" : "");
    EXPECT_EQ(s.specialPacking, c.version > 0x0150 ? 1 : 0);
    EXPECT_EQ(s.prohibitFar, c.version >= 0x0170 ? 1 : 0);
    EXPECT_EQ(s.romRanges.GetCount(), 1);
    EXPECT_EQ(s.macros.GetHead().m_strName, "M");

    const ostra::projectTargetOption& t = *project->m_targetSets.Find("T1");
    EXPECT_EQ(t.stackSize, "512");
    EXPECT_EQ(t.outputPath, "out");
    EXPECT_EQ(t.useStartupRoutine, v105 ? 0 : c.searchEmulation);
    EXPECT_EQ(project->m_strTargetSetName, "T1");
    // Each target set's general record carries the project's set: the last one read wins.
    EXPECT_EQ(project->m_strProjectSetName, c.version > 0x0150 ? "B" : "Kept");

    ostra::srcFileStatusInfo* main = nullptr;
    ASSERT_TRUE(project->m_files.m_mapSrcFiles.Lookup("src/main.c", main));
    EXPECT_EQ(main->m_strSetName, "Old");
    EXPECT_EQ(main->m_mapIncFiles.GetCount(), v105 ? 1 : 0);
    EXPECT_EQ(project->m_files.m_mapIncFiles.GetCount(), v105 ? 1 : 0);
    ostra::libFileStatusInfo* library = nullptr;
    ASSERT_TRUE(project->m_files.m_mapLibFiles.Lookup("lib/a.lib", library));
    EXPECT_EQ(library->m_bObject, 0);
    ASSERT_TRUE(project->m_files.m_mapLibFiles.Lookup("x.obj", library));
    EXPECT_EQ(library->m_bObject, 1);
  }
}

TEST_F(ProjectFileTest, AFileWithoutSetsGivesTheDefaultSets) {
  project->AddCcQezSet("Mine", kDefaultSetName);
  Bytes file = record(1, Fields().bstr("Ostra").byte(4).byte(0).bstr("_default").word(0x0170));
  ASSERT_EQ(project->ReadProjectFile(false, writeFile("bare.pid", file)), 0);
  EXPECT_EQ(project->m_ccQezSets.GetCount(), 1);
  EXPECT_NE(project->m_ccQezSets.Find(kDefaultSetName), nullptr);
  EXPECT_NE(project->m_targetSets.Find(kDefaultSetName), nullptr);
}

TEST(ProgramStart, ADetachedProgramStartsWithoutAShell) {
  EXPECT_TRUE(ostra::StartDetachedProgram({"/bin/true"}));
  EXPECT_FALSE(ostra::StartDetachedProgram({"/no/such/program", "x"}));
  EXPECT_FALSE(ostra::StartDetachedProgram({"true"}));  // no search of PATH
  EXPECT_FALSE(ostra::StartDetachedProgram({}));
}

TEST_F(ProjectFileTest, VersionAndFamilyQuestionsCanStopTheRead) {
  struct Case {
    int family;
    std::uint32_t version;
    int question;
  };
  for (Case c : {Case{4, 0x0105, ostra::IDS_DIFFERENT_VERSION}, Case{4, 0x0171, ostra::IDS_DIFFERENT_VERSION},
                 Case{5, 0x0170, ostra::IDS_UNSUPPORTED_FAMILY}}) {
    SCOPED_TRACE(c.question);
    host.shown.clear();
    host.answers = {false};
    Bytes file = record(1, Fields().bstr("Ostra").byte(c.family).byte(0).bstr("Mine").word(c.version));
    EXPECT_EQ(project->ReadProjectFile(false, writeFile("q.pid", file)), -1);
    EXPECT_EQ(host.shown, std::vector<int>{c.question});
    EXPECT_EQ(project->m_strTargetSetName, kDefaultSetName);
    EXPECT_TRUE(project->m_strProjectPath.IsEmpty());
  }
}

// A damaged file is refused whole: the open project stays as it was.
TEST_F(ProjectFileTest, DamagedFilesAreRefusedAndTheProjectStaysAsItWas) {
  touch("keep.c");
  add(ostra::kSourceFile, "keep.c");
  project->AddCcQezSet("Mine", kDefaultSetName);
  project->m_bProjectModified = true;
  Bytes good = saved("good.pid");
  project->m_strProjectPath = dir.file("good.pid");

  Bytes header = record(1, Fields().bstr("Ostra").byte(4).byte(0).bstr("_default").word(0x0170));
  Bytes badChecksum = good;
  badChecksum[10] ^= 1;
  Bytes shortCount = header;
  shortCount += record(33, Fields().word(5).bstr("a.txt"));
  Bytes longString = header;
  longString += record(3, Fields().byte(50).bytes("_default"));
  Bytes beyondFile = header;
  beyondFile += Bytes{33, 0x40, 0x00, 0, 0};
  Bytes outsideCcQez = header;
  outsideCcQez += record(5, Fields().bstr("MJ5"));
  Bytes outsideTarget = header;
  outsideTarget += record(3, Fields().bstr("a")) ;
  outsideTarget += record(4, Fields().bstr("a"));
  outsideTarget += record(23, Fields().flags({0, 0, 0, 0, 0}).dword(0).dword(0).byte(0));
  Bytes slashName = header;
  slashName += record(3, Fields().bstr("../x"));
  Bytes blankTarget = record(1, Fields().bstr("Ostra").byte(4).byte(0).bstr("a b").word(0x0170));
  Bytes extraBytes = header;
  extraBytes += record(4, Fields().bstr("x").byte(0));
  Bytes zeroLength = header;
  zeroLength += Bytes{3, 0, 0};

  struct Case {
    const char* name;
    Bytes bytes;
    int message;
    const char* detail;
  };
  const Case cases[] = {
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), ostra::IDS_INVALID_PROJECT_FILE, "the file ends inside the record"},
      {"count past its record", shortCount, ostra::IDS_INVALID_PROJECT_FILE, "Record 33 (other files) at offset 23: path: runs past the record"},
      {"string past its record", longString, ostra::IDS_INVALID_PROJECT_FILE, "name: text runs past the record (byte 3"},
      {"length past the file", beyondFile, ostra::IDS_INVALID_PROJECT_FILE, "the file ends inside the record"},
      {"bad checksum", badChecksum, ostra::IDS_INVALID_PROJECT_FILE, "the checksum does not match"},
      {"set record outside a set", outsideCcQez, ostra::IDS_CCQEZ_SET_NOT_FOUND, "Record 5 (general) at offset 23: outside"},
      {"target record outside a set", outsideTarget, ostra::IDS_TARGET_SET_NOT_FOUND, "Record 23"},
      {"set name with a path", slashName, ostra::IDS_INVALID_PROJECT_FILE, "\"../x\" cannot name an option set"},
      {"target set name with a blank", blankTarget, ostra::IDS_INVALID_PROJECT_FILE, "\"a b\" cannot name"},
      {"bytes left in a record", extraBytes, ostra::IDS_INVALID_PROJECT_FILE, "1 bytes after the fields are left unread"},
      {"no checksum byte", zeroLength, ostra::IDS_INVALID_PROJECT_FILE, "no checksum byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.shown.clear();
    host.texts.clear();
    EXPECT_EQ(project->ReadProjectFile(false, writeFile("bad.pid", c.bytes)), -1);
    ASSERT_EQ(host.shown, std::vector<int>{c.message});
    EXPECT_EQ(host.texts[0].rfind(ostra::MessageText(c.message), 0), 0u);
    EXPECT_NE(host.texts[0].find(c.detail), std::string::npos) << host.texts[0];
    EXPECT_EQ(project->m_strProjectPath, dir.file("good.pid"));
    EXPECT_EQ(project->m_ccQezSets.GetCount(), 2);
    EXPECT_EQ(project->m_files.m_mapSrcFiles.GetCount(), 1);
    EXPECT_TRUE(project->m_bProjectModified);
  }
  host.shown.clear();
  EXPECT_EQ(project->ReadProjectFile(false, dir.file("missing.pid")), -1);
  EXPECT_EQ(host.shown, std::vector<int>{ostra::IDS_FILE_OPEN_FAILED});
}

// A list longer than 65,535 bytes keeps only the low 16 bits of its length.
TEST_F(ProjectFileTest, ListLengthsMayHaveLostWholeMultiplesOf65536) {
  touch("doc.txt");
  Fields windows;
  const std::uint32_t count = 1500;
  windows.dword(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    windows.bstr("doc.txt");
    for (int k = 0; k < 11; ++k) windows.dword(i);
  }
  Bytes list = record(40, windows);
  ASSERT_TRUE(list.empty());  // too long for a true length
  std::size_t length = windows.b.size() + 1;
  std::uint8_t sum = 0;
  for (std::uint8_t b : windows.b) sum = static_cast<std::uint8_t>(sum + b);
  Bytes file = record(1, Fields().bstr("Ostra").byte(4).byte(0).bstr("_default").word(0x0170));
  file += Bytes{40, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
  file += windows.b;
  file.push_back(static_cast<std::uint8_t>(-sum));
  ASSERT_EQ(project->ReadProjectFile(false, writeFile("long.pid", file)), 0) << ::testing::PrintToString(host.texts);
  EXPECT_EQ(project->m_openWindows.size(), count);

  // The writer refuses a payload that its length cannot say.
  host.shown.clear();
  EXPECT_FALSE(project->WriteProjectFile(dir.file("long.pid")));
  EXPECT_EQ(host.shown, std::vector<int>{ostra::IDS_TOO_MANY_FILES});
  EXPECT_EQ(readBytes(dir.file("long.pid")), file);
}

TEST_F(ProjectFileTest, AFailedSaveKeepsTheOldFileAndTheModifiedMark) {
  Bytes old = saved();
  std::size_t entries = dir.entries();
  project->AddCcQezSet("New", kDefaultSetName);
  project->m_bProjectModified = true;
  project->m_writeBytes = [](std::FILE* stream, const std::vector<std::uint8_t>& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size() / 2, stream);
    return false;
  };
  EXPECT_FALSE(project->SaveProject(dir.file("p.pid")));
  EXPECT_EQ(host.shown, std::vector<int>{ostra::IDS_SAVE_PROJECT_FAILED});
  EXPECT_TRUE(project->m_bProjectModified);
  EXPECT_EQ(readBytes(dir.file("p.pid")), old);
  EXPECT_EQ(dir.entries(), entries);  // no temporary left behind

  project->m_writeBytes = nullptr;
  std::filesystem::create_directories(dir.path / "folder.pid");
  EXPECT_FALSE(project->SaveProject(dir.file("folder.pid")));
  EXPECT_TRUE(project->m_bProjectModified);
  EXPECT_TRUE(project->SaveProject(dir.file("p.pid")));
  EXPECT_FALSE(project->m_bProjectModified);
  EXPECT_NE(readBytes(dir.file("p.pid")), old);
}

TEST_F(ProjectFileTest, ASaveIntoAReadOnlyFolderFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  std::filesystem::create_directories(dir.path / "ro");
  Bytes old = saved("ro/p.pid");
  ::chmod(dir.file("ro").c_str(), 0555);
  project->m_bProjectModified = true;
  EXPECT_FALSE(project->SaveProject(dir.file("ro/p.pid")));
  ::chmod(dir.file("ro").c_str(), 0755);
  EXPECT_TRUE(project->m_bProjectModified);
  EXPECT_EQ(readBytes(dir.file("ro/p.pid")), old);
}

TEST_F(ProjectFileTest, AnotherProgramsFileGoesToThatProgramOnlyFromTheCommandLine) {
  std::filesystem::create_directories(dir.path / "bin");
  std::string program = dir.write("bin/Vexo", "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  dir.write("bin/Plain", "");
  ostra::OstraSettings settings = project->settings();
  settings.WriteToolSetting("Vexo", "ExePath", dir.file("bin"));
  settings.WriteToolSetting("Plain", "ExePath", dir.file("bin"));
  settings.WriteToolSetting("Empty", "ExePath", "");
  auto fileOf = [this](const std::string& application) {
    return writeFile("other.pnq", record(1, Fields().bstr(application).byte(4).byte(0).bstr("x").word(0x0170)));
  };
  struct Case {
    const char* application;
    bool handOver;
    int result;
  };
  for (Case c : {Case{"Vexo", false, -1}, Case{"Vexo", true, -2}, Case{"Nothing", true, -1}, Case{"Empty", true, -1},
                 Case{"Plain", true, -1}, Case{"../bin/Vexo", true, -1}, Case{"Vexo -x", true, -1}}) {
    SCOPED_TRACE(c.application);
    host.shown.clear();
    host.started.clear();
    EXPECT_EQ(project->ReadProjectFile(c.handOver, fileOf(c.application)), c.result);
    if (c.result == -2) {
      EXPECT_TRUE(host.shown.empty());
      EXPECT_EQ(host.started, (std::vector<std::vector<std::string>>{{program, dir.file("other.pnq")}}));
    } else {
      EXPECT_EQ(host.shown, std::vector<int>{ostra::IDS_INVALID_PROJECT_FILE});
      EXPECT_TRUE(host.started.empty());
    }
  }
  host.shown.clear();
  host.startSucceeds = false;
  EXPECT_EQ(project->ReadProjectFile(true, fileOf("Vexo")), -1);
  EXPECT_EQ(host.shown, std::vector<int>{ostra::IDS_INVALID_PROJECT_FILE});
}

}  // namespace
