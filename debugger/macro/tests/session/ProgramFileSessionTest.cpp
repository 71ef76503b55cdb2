// SAV, VER, DLOD, DSAV and SFRSAV in a session on the simulator: the files the savers
// write read back by srec_cat and by the loaders, where names go and what reaches the
// recent-file list, and the refusals that leave every file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../../files/tests/SrecCat.h"
#include "MacroSession.h"
#include "files/SavingFile.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/ui/RecentFileList.h"
#include "shell/DclLimits.h"
#include "target/AreaLists.h"

namespace fs = std::filesystem;

namespace {

// This becomes IceType in vexo.ini. With 4 the base session attaches no USB emulator and fills no
// target lists, so the memory maps are the simulator's own.
constexpr int kSimulator = 4;

// CLRLOG drops what earlier scripts logged, so the result belongs to this script alone. After ECHO
// OFF the command lines are not echoed, and a command that reports nothing leaves just "\n> ",
// which is how the tests below recognise silent success.
std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

// Keeps the list's own order. The tests take index 0 as the latest entry.
std::vector<std::string> recent(MacroSession& s) {
  std::vector<std::string> paths;
  for (int i = 0; i < s.app->m_pRecentFileList->GetSize(); ++i) paths.push_back((*s.app->m_pRecentFileList)[i].str());
  return paths;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened yields an empty
// string, so a lost file fails the comparison with its old contents.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a test adds to the session's folder, by path below it.
std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  // Directory iteration has no defined order, and the set_difference in added() needs both of its
  // ranges sorted.
  std::sort(names.begin(), names.end());
  return names;
}

// Fills code memory 100H to 1FFH with i * 7 + 3 cut to a byte. As 7 is odd, each of the 256 values
// occurs once, so a shifted or swapped byte shows up.
struct FileSession : MacroSession {
  // The base constructor has finished when the snapshot is taken, so the chip files and vexo.ini
  // count as already there. test.mcr does not: it appears with the first run().
  FileSession() : MacroSession(kSimulator), m_before(entriesOf(folder)) {
    std::vector<BYTE> bytes;
    for (int i = 0; i < 0x100; ++i) bytes.push_back(static_cast<BYTE>(i * 7 + 3));
    writeCode(0x100, bytes);
    // Made after the snapshot, so added() reports it and the destructor removes it with its
    // contents.
    fs::create_directory(folder / "sub");
  }
  ~FileSession() {
    // Sorting puts "sub" ahead of "sub/f.hex". By the time the inner name comes up it is gone,
    // which remove_all accepts without an error.
    for (const std::string& name : added()) fs::remove_all(folder / name);
  }
  FileSession(const FileSession&) = delete;
  FileSession& operator=(const FileSession&) = delete;

  // Compares names only, folders included. A file whose contents changed is not noticed, which is
  // why the tests also read old.hex.
  std::vector<std::string> added() const {
    std::vector<std::string> now = entriesOf(folder), names;
    std::set_difference(now.begin(), now.end(), m_before.begin(), m_before.end(), std::back_inserter(names));
    return names;
  }
  BYTE codeByte(DWORD address) {
    CCodeByteCell cell;
    app->m_pCodeMem->Seek(CCodeAddress(address)).ReadByte(cell);
    return cell.m_nValue;
  }

 private:
  std::vector<std::string> m_before;
};

}  // namespace

TEST(ProgramFileSession, SavedProgramReadsBackAsCodeMemoryHoldsIt) {
  FileSession s;
  ASSERT_TRUE(s.started);
  EXPECT_EQ(quiet(s, "SAV p.hex HEX [0 0FFFH] /NS"), "\n> ");
  // srec_cat serves as a reader independent of the debugger's own loaders. The range 0 to 0FFFH
  // includes both ends, hence 1000H bytes.
  const std::map<uint32_t, uint8_t> back = ReadBackBySrecCat((s.folder / "p.hex").string(), "-Intel");
  ASSERT_EQ(back.size(), 0x1000u);
  for (const auto& [address, value] : back) ASSERT_EQ(value, s.codeByte(address)) << std::hex << address;
  // A fixed value beside the loop, which compares file and memory only with each other: offset 5
  // gives 5 * 7 + 3 = 38 = 26H.
  EXPECT_EQ(ReadBackBySrecCat((s.folder / "p.hex").string(), "-Intel").at(0x105), 0x26);

  EXPECT_EQ(quiet(s, "SAV q.s S [100H 1FFH] /NS"), "\n> ");
  const std::map<uint32_t, uint8_t> records = ReadBackBySrecCat((s.folder / "q.s").string(), "-Motorola");
  ASSERT_EQ(records.size(), 0x100u);
  // The last byte of the range: 255 * 7 + 3 = 1788 = 6FCH, cut to FCH.
  EXPECT_EQ(records.at(0x1FF), static_cast<uint8_t>(0xFF * 7 + 3));

  // /NV writes the NVRAM image beside the program file, once that was saved.
  for (const char* line : {"SAV n.hex HEX [100H 1FFH] /NS /NV", "SAV n. S [100H 1FFH] /NS /NV"})
    EXPECT_EQ(quiet(s, line), "\n> ");
  // Searched without regard to case, so the test does not fix how the image's name is capitalised
  // on disk.
  for (const char* image : {"n.XNV", "n.SNV"})
    EXPECT_TRUE(platform::findFileCaseBlind((s.folder / image).string())) << image;
}

TEST(ProgramFileSession, NamesAndTheRecentFileList) {
  FileSession s;
  ASSERT_TRUE(s.started);
  const std::string dir = s.folder.string() + "/";
  struct Case {
    std::string script, file, listed;
  } cases[] = {
      {"SAV p. HEX", "p.hex", dir + "p.hex"},
      {"SAV p HEX", "p.hex", dir + "p"},
      {"SAV p. S", "p.s", dir + "p.s"},
      {"SAV sub\\f.hex HEX", "sub/f.hex", dir + "sub/f.hex"},
      {"SAV " + dir + "sub/g.hex HEX", "sub/g.hex", dir + "sub/g.hex"},
      {"DSAV d. [0E000H 0E00FH]", "d.ram", dir + "d.ram"},
      {"DSAV sub\\e [0E000H 0E00FH]", "sub/e.ram", dir + "sub/e"},
  };
  // With a trailing dot the extension is added to the listed name too. With no dot at all the file
  // still gets it, but the list keeps the name as typed: "SAV p HEX" writes p.hex and lists p.
  // Backslashes are turned into slashes in both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(quiet(s, c.script), "\n> ");
    EXPECT_TRUE(fs::exists(s.folder / c.file));
    EXPECT_EQ(recent(s).front(), c.listed);
  }
}

TEST(ProgramFileSession, RefusedSavesLeaveEveryFileAsItWas) {
  FileSession s;
  ASSERT_TRUE(s.started);
  // An empty script, run so that test.mcr exists before the snapshot. Otherwise the first refused
  // save would seem to have added a file.
  quiet(s, "");
  // A folder occupying the target name makes the first case unwritable.
  fs::create_directory(s.folder / "folder.hex");
  std::ofstream(s.folder / "old.hex") << "old contents\n";
  const std::vector<std::string> before = s.added();
  const std::vector<std::string> listed = recent(s);
  struct Case {
    const char* script;
    const char* log;
  } cases[] = {
      {"SAV folder.hex HEX /NV", "\nCannot write specified file"},
      {"SAV t.abs HEX /NV", "\nInvalid extension specified"},
      {"SAV old.hex HEX [10H 2]", "\nInvalid address range specified\nStarting address greater than end"},
      {"SAV old.hex HEX [0 100000H]", "\n100000H : Specified address out of valid range"},
      {"SAV old.hex HEX [100000H 100001H]", "\n100000H : Specified address out of valid range"},
      {"DSAV old [0E010H 0E000H]", "\nInvalid address range specified\nStarting address greater than end"},
      {"DSAV old [0E000H 1000000H]", "\n1000000H : Specified address out of valid range"},
      {"DSAV old.bin", "\nInvalid extension specified"},
      {"SFRSAV f", "\nThere is no memory area that can be saved by this command."},
  };
  // When both ends of a range are outside, the start is the one reported. SFRSAV is refused here
  // because no save range has been added, unlike in SfrSaveKeepsToTheSaveRanges.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
  }
  EXPECT_EQ(slurp(s.folder / "old.hex"), "old contents\n");
  EXPECT_EQ(s.added(), before);
  EXPECT_EQ(recent(s), listed);
}

// A save that fails half way, or at the rename, keeps the old file, leaves no temporary
// and lists nothing; with /NV no companion is written either.
TEST(ProgramFileSession, ASaveFailingHalfWayKeepsTheOldFile) {
  FileSession s;
  ASSERT_TRUE(s.started);
  quiet(s, "");
  std::ofstream(s.folder / "old.hex") << "old contents\n";
  const std::vector<std::string> before = s.added();
  const std::vector<std::string> listed = recent(s);
  struct Case {
    // Which write fails, by number. The rename case has 0, since its writes must succeed for the
    // save to get as far as the rename.
    int failingWrite;
    int error;
    bool failRename;
    const char* log;
  } cases[] = {
      {5, ENOSPC, false, "\nDisk full"},
      {5, EIO, false, "\nError writing file"},
      {0, 0, true, "\nError changing file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Lives for one pass of the loop, so each case runs under its own faults.
    ScopedSaveFaults faults(c.failingWrite, c.error, c.failRename);
    EXPECT_EQ(quiet(s, "SAV old.hex HEX [0 0FFFH] /NV"), std::string("\n> ") + c.log);
    EXPECT_EQ(slurp(s.folder / "old.hex"), "old contents\n");
    // A leftover temporary or an NVRAM image would appear here as an extra name.
    EXPECT_EQ(s.added(), before);
    EXPECT_EQ(recent(s), listed);
  }
}

TEST(ProgramFileSession, VerifyListsWhatDiffers) {
  FileSession s;
  ASSERT_TRUE(s.started);
  quiet(s, "SAV p.hex HEX [100H 1FFH] /NS");
  EXPECT_TRUE(quiet(s, "VER p.hex [100H 1FFH]").ends_with("Complete\n")) << quiet(s, "VER p.hex [100H 1FFH]");
  const BYTE old = s.codeByte(0x110);
  // Flipping the top bit guarantees a difference whatever the old value was: offset 10H holds 16 *
  // 7 + 3 = 73H, which becomes F3H. The leading 0 makes such a number start with a digit, as in
  // the other scripts.
  EXPECT_EQ(quiet(s, platform::format("CCM 110H = 0%02XH", old ^ 0x80)), "\n> ");
  // Without an extension the name still finds p.hex. The line expected for the changed byte shows
  // the file's 73 first, then the F3 now in memory.
  const std::string listed = quiet(s, "VER p [100H 1FFH]");
  EXPECT_NE(listed.find("Address     File     Code\n-------------------------\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find(platform::format("00:0110  :   %02X   -   %02X\n", old, old ^ 0x80)), std::string::npos) << listed;
  EXPECT_EQ(quiet(s, "VER p.abs"), "\n> \nSpecified file extension not supported");
  EXPECT_EQ(quiet(s, "VER p.hex [8000H 8001H]"), "\n> \nCannot specify this region");
}

TEST(ProgramFileSession, RamDataSavedAndLoadedBack) {
  FileSession s;
  ASSERT_TRUE(s.started);
  const std::vector<BYTE> bytes{0x12, 0x34, 0x56, 0x78};
  s.writeData(0xE000, bytes);
  quiet(s, "DSAV d [0E000H 0E003H]");
  // Zeroed, and displayed as zero, before the load, so the bytes seen afterwards can only have
  // come from the file.
  quiet(s, "CDM [0E000H 0E003H] = 0");
  EXPECT_EQ(quiet(s, "DDM [0E000H 0E003H]"), "\n> \nE000 : 00 00 00 00");
  EXPECT_EQ(quiet(s, "DLOD d"), "\n> ");
  EXPECT_EQ(quiet(s, "DDM [0E000H 0E003H]"), "\n> \nE000 : 12 34 56 78");
  EXPECT_EQ(recent(s).front(), s.folder.string() + "/d");
  EXPECT_EQ(quiet(s, "DLOD nosuch"), "\n> \nError opening file");
}

// SFRSAV keeps to the SFR area and writes only the bytes of the save ranges.
TEST(ProgramFileSession, SfrSaveKeepsToTheSaveRanges) {
  FileSession s;
  ASSERT_TRUE(s.started);
  const DWORD first = DclLimits.sfrStart, last = DclLimits.sfrEnd;
  ASSERT_LT(first, last);
  if (!s.app->m_pSfrSaveRanges) s.app->m_pSfrSaveRanges = new CSfrsavRangeCollection;
  // Both ends belong to the range, so exactly two bytes are to be saved.
  s.app->m_pSfrSaveRanges->AddRange(DATARANGE(CDataAddress(first + 2), CDataAddress(first + 3)));
  const char* outside = "\n> \n%04XH : Specified address out of valid range";
  // The two refusals probe one address below the area and one above it. Each message names the end
  // that lies outside.
  EXPECT_EQ(quiet(s, platform::format("SFRSAV r [0%XH 0%XH]", first - 1, last)), platform::format(outside, first - 1));
  EXPECT_EQ(quiet(s, platform::format("SFRSAV r [0%XH 0%XH]", first, last + 1)), platform::format(outside, last + 1));
  // Has to be checked before the successful save, which creates this very file.
  EXPECT_FALSE(fs::exists(s.folder / "r.ram"));
  EXPECT_EQ(quiet(s, "SFRSAV r"), "\n> ");
  const std::map<uint32_t, uint8_t> saved = ReadBackBySrecCat((s.folder / "r.ram").string(), "-Motorola");
  std::vector<uint32_t> addresses;
  for (const auto& [address, value] : saved) addresses.push_back(address);
  EXPECT_EQ(addresses, (std::vector<uint32_t>{first + 2, first + 3}));
  EXPECT_EQ(recent(s).front(), s.folder.string() + "/r");
}


// LOD of a HEX file after a program with debug information, the code change warning on:
// a script cannot answer the question, and the load goes on as if OK had been chosen.
TEST(ProgramFileSession, AHexLoadInAScriptGoesOnPastTheCodeChangeQuestion) {
  FileSession s;
  EXPECT_EQ(quiet(s, "SAV p.hex HEX [100H 1FFH] /NS /NV"), "\n> ");
  const BYTE saved = s.codeByte(0x105);
  // Wipes the area so that finding the saved byte again proves the load took place.
  s.writeCode(0x100, std::vector<BYTE>(0x100, 0));
  // A global that outlives the session: it stands for the loaded program here and is emptied at
  // the end so that later tests do not inherit it.
  g_strProgramName = "call";
  s.app->m_bCodeChangeWarning = 1;
  EXPECT_EQ(quiet(s, "LOD p.hex"), "\n> ");
  EXPECT_EQ(s.codeByte(0x105), saved) << "loaded";
  // The question never reaches the interface, not even as a box answered automatically.
  EXPECT_TRUE(s.f.ui.Boxes().empty());
  g_strProgramName = "";
}
