// The File menu's program and RAM data commands and the files opened by name, on the
// simulator with call.c loaded through File > Load program file, the scripted service
// answering: the saved program read back by srec_cat and compared, a changed byte listed,
// RAM data saved with a comment and loaded back with its preview, the program kinds'
// option words and companions, the refused requests, and the reload of a changed file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "../../../files/tests/ProgramLines.h"
#include "../../../files/tests/SrecCat.h"
#include "CallSession.h"
#include "CountingWindow.h"
#include "EmulatorSession.h"
#include "FakeIceMemory.h"
#include "log/LogView.h"
#include "platform/Text.h"
#include "platform/ui/RecentFileList.h"
#include "shell/DclLimits.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kSaveProjectAs = 32771, kSaveProgram = 32774, kCompareProgram = 32775, kLoadRamData = 32776,
               kSaveRamData = 32777, kLoadIceConfiguration = 33112;

std::string hex(DWORD value) { return platform::format("0%XH", static_cast<unsigned>(value)); }

std::string logText() { return FirstLogView() ? FirstLogView()->GetText() : ""; }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct FileSession : CallSession {
  std::vector<std::string> recent() const {
    std::vector<std::string> paths;
    for (int i = 0; i < app->m_pRecentFileList->GetSize(); ++i) paths.push_back((*app->m_pRecentFileList)[i].str());
    return paths;
  }
  BYTE codeByte(DWORD address) {
    CCodeByteCell cells[1];
    app->m_pCodeMem->ReadBlock(CCodeAddress(address), 1, cells, 0, TRUE);
    return cells[0].m_nValue;
  }
  BYTE dataByte(DWORD address) { return app->m_pDataMem->ReadByteAt(CDataAddress(address)).m_nValue; }
  void pokeData(DWORD address, BYTE value) { app->m_pDataMem->Seek(CDataAddress(address)).PokeByte(CByteCell(value, 0)); }
  // The names in the test's folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(f.dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The boxes shown since `from`, by text.
  std::vector<std::string> boxesSince(std::size_t from) const {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < f.ui.Boxes().size(); ++i) texts.push_back(f.ui.Boxes()[i].text);
    return texts;
  }
};

// Save program to file writes the range as the code memory holds it; a compare of that
// file ends "Complete", and once a byte of the code memory changed it lists that byte.
TEST(FileCommands, SavedProgramReadsBackAndComparesByteForByte) {
  FileSession s;
  const std::string path = s.f.path("saved.hex");
  s.f.ui.QueueFileAnswer(path, "0", "0FFH");
  ASSERT_TRUE(s.frame().RunCommand(kSaveProgram));
  const std::map<uint32_t, uint8_t> back = ReadBackBySrecCat(path, "-Intel");
  ASSERT_EQ(back.size(), 0x100u);
  for (const auto& [address, value] : back) ASSERT_EQ(value, s.codeByte(address)) << std::hex << address;
  EXPECT_EQ(s.recent().front(), path);
  EXPECT_FALSE(s.app->m_bBusy);

  s.f.ui.QueueFileAnswer(path, "0", "0FFH");
  ASSERT_TRUE(s.frame().RunCommand(kCompareProgram));
  EXPECT_NE(logText().rfind("Complete"), std::string::npos) << logText();

  const BYTE old = s.codeByte(0x12);
  s.app->m_pCodeMem->Seek(CCodeAddress(0x12)).PokeByte(CCodeByteCell(static_cast<BYTE>(old ^ 0x5A), 0x20));
  const std::size_t before = logText().size();
  s.f.ui.QueueFileAnswer(path, "0", "0FFH");
  ASSERT_TRUE(s.frame().RunCommand(kCompareProgram));
  EXPECT_NE(logText().substr(before).find(platform::format("00:0012  :   %02X   -   %02X", old, old ^ 0x5A)),
            std::string::npos)
      << logText().substr(before);
}

// The ways a save is refused or stopped: each keeps the old file and leaves nothing
// beside it, and the recent-file list is not touched.
TEST(FileCommands, RefusedOrStoppedSavesKeepTheOldFile) {
  FileSession s;
  const std::vector<std::string> recentBefore = s.recent();
  struct Case {
    const char* name;
    const char* file;
    std::function<void(FileSession&)> script;  // after the file answer
    std::vector<std::string> boxes;
  } cases[] = {
      {"a file that cannot be written: 7045 and the dialog again", "folder.hex",
       [](FileSession& t) { t.f.ui.QueueFileAnswer(""); },
       {"Cannot write specified file"}},
      {"another extension: 7008, Cancel opens the dialog again", "prog.txt",
       [](FileSession& t) {
         t.f.ui.QueueAnswer(IDCANCEL);
         t.f.ui.QueueFileAnswer("");
       },
       {"Specified file extension not supported"}},
      {"another extension: 7008, OK ends without a file", "other.txt", [](FileSession& t) { t.f.ui.QueueAnswer(IDOK); },
       {"Specified file extension not supported"}},
      {"Stop during the save, OK to Cancel?", "old.hex",
       [](FileSession& t) {
         t.f.ui.PressStopAtPump(1);
         t.f.ui.QueueAnswer(IDOK);
       },
       {"Cancel?"}},
  };
  fs::create_directory(s.f.dir / "folder.hex");
  std::ofstream(s.f.dir / "old.hex") << "old contents\n";
  const std::vector<std::string> filesBefore = s.files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t boxes = s.f.ui.Boxes().size();
    s.f.ui.QueueFileAnswer(s.f.path(c.file));
    c.script(s);
    ASSERT_TRUE(s.frame().RunCommand(kSaveProgram));
    EXPECT_EQ(s.boxesSince(boxes), c.boxes);
    EXPECT_FALSE(s.app->m_bBusy);
  }
  EXPECT_EQ(slurp(s.f.dir / "old.hex"), "old contents\n");
  EXPECT_EQ(s.files(), filesBefore);
  EXPECT_EQ(s.recent(), recentBefore);
}

// RAM data saved with a comment and loaded into a cleared range: the load dialog's
// preview shows the comment line, the bytes come back, and the file goes on the list.
TEST(FileCommands, RamDataRoundTripKeepsBytesAndComment) {
  FileSession s;
  DATARANGE ram;
  s.frame().GetDataRamBounds(ram);
  const DWORD first = ram.start.GetLinear(), last = first + 0x1F;
  for (DWORD a = first; a <= last; ++a) s.pokeData(a, static_cast<BYTE>(a * 7));
  const std::string path = s.f.path("bench.ram");
  s.f.ui.QueueFileAnswer(path, hex(first), hex(last), {{1440, "bench values"}});
  ASSERT_TRUE(s.frame().RunCommand(kSaveRamData));
  EXPECT_EQ(s.recent().front(), path);

  for (DWORD a = first; a <= last; ++a) s.pokeData(a, 0);
  const std::size_t events = s.f.ui.Events().size();
  s.f.ui.QueueFileAnswer(path, hex(first), hex(last));
  ASSERT_TRUE(s.frame().RunCommand(kLoadRamData));
  const std::vector<std::string> seen(s.f.ui.Events().begin() + static_cast<long>(events), s.f.ui.Events().end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "preview ;bench values"), seen.end());
  for (DWORD a = first; a <= last; ++a) ASSERT_EQ(s.dataByte(a), static_cast<BYTE>(a * 7)) << std::hex << a;
  EXPECT_EQ(g_strRamDataName, "bench.ram");
}

// A file opened by name while the target runs, steps, is busy or a macro runs changes
// nothing, not even the recent-file list.
TEST(FileCommands, OpenByNameWhileNotIdleChangesNothing) {
  FileSession s;
  const std::string program = (s.folder.folder / "call.abs").string();
  const std::vector<std::string> before = s.recent();
  for (BOOL CNqBaseApp::*flag : {&CNqBaseApp::m_bRunning, &CNqBaseApp::m_bStepping, &CNqBaseApp::m_bBusy,
                                 &CNqBaseApp::m_bMacroRunning}) {
    s.frame().m_nLoadResult = 0;
    s.app->*flag = 1;
    EXPECT_TRUE(s.app->OpenDocumentFile(s.f.path("elsewhere.txt").c_str()));
    EXPECT_TRUE(s.app->OpenDocumentFile(program.c_str()));
    s.app->*flag = 0;
    EXPECT_EQ(s.frame().m_nLoadResult, 0);
    EXPECT_EQ(s.recent(), before);
  }
  // Idle, a file of an unknown kind loads nothing and still goes on the list.
  EXPECT_TRUE(s.app->OpenDocumentFile(s.f.path("notes.txt").c_str()));
  EXPECT_EQ(s.recent().front(), s.f.path("notes.txt"));
}

// A project opened by name leaves the address-break and data-match lists with their first
// node, whose counts are those the last break left, or the preset ones where it left 0.
TEST(FileCommands, ProjectByNameKeepsTheFirstConditionsWithTheBreaksCounts) {
  FileSession s;
  // The project brings its address breaks back only on a chip that counts passes.
  s.app->m_bHasPassCountBreak = 1;
  CTmpBrkPointCollection& addressBreaks = *CExecutionCommand::GetTmpBrkPoint2();
  CDataMatchStatusCollection& dataMatches = *CExecutionCommand::GetDataMatchStatus();
  for (DWORD a : {0x0100u, 0x0200u, 0x0300u}) addressBreaks.AddTail(CTmpBrkPointNode(CCodeAddress(a), 5, 5, 1));
  dataMatches.AddTail(CDataMatchStatusNode(0, 1, 1, 6, 7, 6, 7, 1, 1, 1, 1, 0));
  dataMatches.AddTail(CDataMatchStatusNode(1, 1, 0, 2, 3, 2, 3, 1, 1, 1, 1, 0));
  // A project without a program: reading it leaves the target as the last break left it.
  g_strProgramPath.Empty();
  const std::string project = s.f.path("conditions.pnq");
  ASSERT_EQ(s.app->WriteProjectFile(project.c_str()), 1);
  ASSERT_EQ(addressBreaks.GetCount(), 3);

  CExecutionCommand& exec = *s.app->m_pExecCmd;
  exec.m_wAddressPassLeft = 4, exec.m_wDataPassLeft1 = 0, exec.m_wDataPassLeft2 = 2;
  s.f.ui.QueueAnswer(IDNO);  // not saved over before it is read
  ASSERT_TRUE(s.app->OpenDocumentFile(project.c_str()));
  EXPECT_EQ(s.recent().front(), project);
  ASSERT_EQ(addressBreaks.GetCount(), 1);
  EXPECT_EQ(addressBreaks.GetHead().m_Address.GetLinear(), 0x0100u);
  EXPECT_EQ(addressBreaks.GetHead().m_dwCountValue, 4u);
  ASSERT_EQ(dataMatches.GetCount(), 1);
  EXPECT_EQ(dataMatches.GetHead().m_bPcMatch, 0u);
  EXPECT_EQ(dataMatches.GetHead().m_dwCountValue[0], 6u) << "none left: the preset count";
  EXPECT_EQ(dataMatches.GetHead().m_dwCountValue[1], 2u);
}

// A HEX program opened by name loads with its option word and takes the NVRAM image
// beside it into data memory; without the image the load is no less good.
TEST(FileCommands, HexProgramByNameTakesItsNvramImage) {
  FileSession s;
  const std::string program = s.f.path("prog.hex");
  s.f.ui.QueueFileAnswer(program, "0", "0FFH");
  ASSERT_TRUE(s.frame().RunCommand(kSaveProgram));
  DATARANGE ram;
  s.frame().GetDataRamBounds(ram);
  const DWORD at = ram.start.GetLinear() & 0xFFFF;
  const unsigned sum = (0x100 - ((0x01 + (at >> 8) + (at & 0xFF) + 0xA5) & 0xFF)) & 0xFF;
  std::ofstream(s.f.dir / "prog.XNV") << platform::format(":01%04X00A5%02X\r\n:00000001FF\r\n", at, sum);
  s.pokeData(ram.start.GetLinear(), 0);
  s.app->m_wLoadOptions = 0x067F;
  ASSERT_TRUE(s.app->OpenDocumentFile(program.c_str()));
  EXPECT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(s.app->m_wLoadOptions, ByNameLoadOptions(".hex", 0x067F, s.app->m_bHasTrace));
  EXPECT_EQ(s.dataByte(ram.start.GetLinear()), 0xA5);
  EXPECT_EQ(s.recent().front(), program);

  fs::remove(s.f.dir / "prog.XNV");
  ASSERT_TRUE(s.app->OpenDocumentFile(program.c_str()));
  EXPECT_EQ(s.frame().m_nLoadResult, 1);
}

// A project naming a HEX or S-record program: opening it loads the program and, as the
// Load command does, the NVRAM image beside the program into data memory.
TEST(FileCommands, AProjectsHexOrSRecordProgramTakesItsNvramImage) {
  struct Case {
    const char* program;
    const char* companion;
  } cases[] = {{"prog.hex", "prog.XNV"}, {"prog.s", "prog.SNV"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    FileSession s;
    const std::string program = s.f.path(c.program);
    s.f.ui.QueueFileAnswer(program, "0", "0FFH");
    ASSERT_TRUE(s.frame().RunCommand(kSaveProgram));
    DATARANGE ram;
    s.frame().GetDataRamBounds(ram);
    const DWORD at = ram.start.GetLinear();
    const bool sRecords = std::string(c.program).ends_with(".s");
    std::ofstream(s.f.dir / c.companion) << (sRecords ? kS0 + S2Line(at, {0xA5}) + kS8 : HexData(at & 0xFFFF, {0xA5}) + kHexEnd);
    // The program loaded over call.abs's symbols with the debugging-information option,
    // so that the project names it as the program.
    const DWORD options = (s.app->m_wLoadOptions | LOAD_DEBUG_INFO) & ~DWORD{LOAD_CLEAR_SYMBOLS};
    s.frame().LoadProgramFile(program.c_str(), options, CCodeAddress(DclLimits.codeStart), CCodeAddress(g_dwCodeEnd),
                              FALSE);
    ASSERT_EQ(s.frame().m_nLoadResult, 1);
    const std::string project = s.f.path("prog.pnq");
    s.f.ui.QueueFileAnswer(project);
    ASSERT_TRUE(s.frame().RunCommand(kSaveProjectAs));

    s.pokeData(at, 0);
    ASSERT_EQ(s.dataByte(at), 0);
    s.f.ui.QueueAnswer(IDNO);  // not saved over before it is read
    ASSERT_TRUE(s.app->OpenDocumentFile(project.c_str()));
    EXPECT_EQ(s.frame().m_nLoadResult, 1);
    EXPECT_EQ(g_strProgramPath, program.c_str());
    EXPECT_EQ(s.dataByte(at), 0xA5) << "the project's program brought its image";
  }
}

// The loaded program's file is checked when Vexo is activated again: a newer time with
// the same size offers the reload, an older time with the same size does not; while the
// target runs the question waits for the break. A reload after OK keeps the load's
// options and clears the breakpoints only after Yes.
TEST(FileCommands, ChangedProgramIsOfferedForReload) {
  FileSession s;
  const std::string program = (s.folder.folder / "call.abs").string();
  ASSERT_EQ(g_LoadedProgram.strPath, program);
  const WORD options = g_LoadedProgram.dwOptions;
  auto touch = [&](int64_t secondsFromRecord) {
    const std::time_t when = static_cast<std::time_t>(g_LoadedProgram.timeModified + secondsFromRecord);
    fs::last_write_time(program, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
  };
  CPermBrkPointCollection& breakpoints = *CExecutionCommand::GetPermBrkPoint();
  breakpoints.SetAt(CPermBrkPointNode());

  touch(-100);
  std::size_t events = s.f.ui.Events().size();
  s.frame().OnActivateApp(TRUE, 0);
  EXPECT_EQ(s.f.ui.Events().size(), events) << "an older file of the same size is not offered";

  touch(+100);
  s.frame().OnActivateApp(FALSE, 0);
  EXPECT_EQ(s.f.ui.Events().size(), events) << "deactivation checks nothing";
  s.f.ui.QueueDialogAnswer(IDOK);
  s.f.ui.QueueAnswer(IDNO);
  s.frame().m_nLoadResult = 0;
  s.frame().OnActivateApp(TRUE, 0);
  EXPECT_EQ(s.f.ui.Events().at(events), "dialog 174 Reload");
  EXPECT_EQ(s.f.ui.Boxes().back().text, "OK to clear all breakpoints?");
  EXPECT_EQ(s.frame().m_nLoadResult, 1);
  EXPECT_EQ(breakpoints.GetCount(), 1) << "No keeps the breakpoints";
  EXPECT_EQ(g_LoadedProgram.dwOptions, options & ~WORD{LOAD_CLEAR_BREAKPOINTS});
  EXPECT_FALSE(s.app->m_bReloadAsking);

  touch(+200);
  s.f.ui.QueueDialogAnswer(IDOK);
  s.f.ui.QueueAnswer(IDYES);
  s.frame().OnActivateApp(TRUE, 0);
  EXPECT_TRUE(breakpoints.IsEmpty()) << "Yes clears them";

  touch(+300);
  s.app->m_bRunning = 1;
  events = s.f.ui.Events().size();
  s.frame().OnActivateApp(TRUE, 0);
  s.app->m_bRunning = 0;
  EXPECT_EQ(s.f.ui.Events().size(), events);
  EXPECT_TRUE(g_LoadedProgram.bReloadPending) << "asked at the next break";
}

// On the scripted emulator, Save program to file and Compare program and file only read
// the code memory; a RAM data load writes data memory inside its range, nothing in the
// SFR area beside it.
TEST(FileCommands, EmulatorTransfersGoThroughTheMemoryObjects) {
  EmulatorSession s;
  FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
  for (DWORD a = 0; a < 0x100; ++a) memory.set(0x3001, a, static_cast<uint8_t>(a));
  const std::string program = s.f.path("ice.hex");
  for (UINT command : {kSaveProgram, kCompareProgram}) {
    SCOPED_TRACE(command);
    memory.log.clear();
    s.f.ui.QueueFileAnswer(program, "0", "0FFH");
    ASSERT_TRUE(s.frame().RunCommand(command));
    EXPECT_TRUE(memory.of("mem_wr").empty());
    ASSERT_FALSE(memory.of("mem_rd").empty());
    for (const FakeMemoryCommand& read : memory.of("mem_rd")) EXPECT_EQ(read.kind, 0x3001);
  }
  EXPECT_NE(logText().find("Complete"), std::string::npos) << logText();

  for (DWORD a = 0xE000; a < 0xE010; ++a) memory.set(0x3011, a, static_cast<uint8_t>(a ^ 0x33));
  const std::string ram = s.f.path("ice.ram");
  // The range runs into the SFR area, whose records the file leaves out.
  s.f.ui.QueueFileAnswer(ram, "0E000H", "0F00FH", {{1440, "ice data"}});
  ASSERT_TRUE(s.frame().RunCommand(kSaveRamData));
  memory.writes.clear();
  s.f.ui.QueueFileAnswer(ram, "0E000H", "0F00FH");
  ASSERT_TRUE(s.frame().RunCommand(kLoadRamData));
  ASSERT_FALSE(memory.writes.empty());
  EXPECT_EQ(memory.writes.front().address, 0xE000u);
  for (const FakeMemoryWrite& write : memory.writes) {
    EXPECT_EQ(write.kind, 0x3011);
    EXPECT_LE(write.address + write.values.size(), 0xF000u) << std::hex << write.address;
  }
}

// The ICE configuration file (a command no menu issues; Load TCD file runs it for some
// emulators): the emulator is reset whether or not a file is chosen; the file's records
// go to the target setting memory from 100000H without a map check, and the restart is
// asked for.
TEST(FileCommands, IceConfigurationFileResetsAndFillsTheSettingMemory) {
  EmulatorSession s;
  FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
  const int resets = s.run().resets;
  memory.writes.clear();
  s.f.ui.QueueFileAnswer("");
  ASSERT_TRUE(s.frame().RunCommand(kLoadIceConfiguration));
  EXPECT_EQ(s.run().resets, resets + 1) << "reset although cancelled";
  EXPECT_TRUE(memory.writes.empty());

  const std::string icd = s.f.path("target.icd");
  std::ofstream(icd) << "S00900004A352049434586\n" + S2Line(0x100000, {0x11, 0x22, 0x33, 0x44}) + kS8;
  const std::size_t boxes = s.f.ui.Boxes().size();
  s.f.ui.QueueFileAnswer(icd);
  ASSERT_TRUE(s.frame().RunCommand(kLoadIceConfiguration));
  EXPECT_EQ(s.run().resets, resets + 2);
  ASSERT_EQ(memory.writes.size(), 1u);
  EXPECT_EQ(memory.writes.front().kind, 0x3021);
  EXPECT_EQ(memory.writes.front().address, 0x100000u);
  EXPECT_EQ(memory.writes.front().values, (std::vector<uint32_t>{0x11, 0x22, 0x33, 0x44}));
  ASSERT_EQ(s.f.ui.Boxes().size(), boxes + 1);
  EXPECT_EQ(s.f.ui.Boxes().back().text, "Reading of the ICD/TCD file was successful.\nPlease restart Vexo and ICE.");
  EXPECT_FALSE(s.app->m_bBusy);
}

}  // namespace

// After each kind of load every window that shows what the load changed reads the target
// again: a program loaded with Reset (the reset sets every register) changes them all, a
// RAM data file the windows of data memory.
TEST(FileCommands, EveryWindowShowingTheTargetIsRefreshedAfterEachKindOfLoad) {
  struct Window {
    const char* name;
    CMultiDocTemplate** slot;
    bool showsDataMemory;
  } windows[] = {
      {"register", &g_pRegisterTemplate, false},     {"register with coprocessor", &g_pRegister2Template, false},
      {"SFR", &g_pSfrTemplate, false},               {"disassembly", &g_pDasmTemplate, false},
      {"data", &g_pDataTemplate, true},              {"physical segments", &g_pGeneralTemplate, true},
      {"watch", &g_pWatchTemplate, true},            {"call stack", &g_pStackTemplate, true},
      {"status", &g_pStatusSimTemplate, false},      {"trace", &g_pTraceSimTemplate, false},
      {"interrupt", &g_pInterruptTemplate, false},
  };
  constexpr UINT kLoadProgram = 32773;
  struct Load {
    const char* name;
    bool program;
    std::function<void(FileSession&)> run;
  } loads[] = {
      {"File > Load program file", true,
       [](FileSession& s) {
         s.f.ui.QueueFileAnswer((s.folder.folder / "call.abs").string());
         ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
       }},
      {"the recent-file list", true, [](FileSession& s) { ASSERT_TRUE(s.frame().RunCommand(ID_FILE_MRU_FILE1)); }},
      {"a HEX file by name", true, [](FileSession& s) { ASSERT_TRUE(s.app->OpenDocumentFile(s.f.path("call.hex").c_str())); }},
      {"LOD in a script", true, [](FileSession& s) {
         std::ofstream(s.f.path("load.mcr")) << "LOD " << (s.folder.folder / "call.abs").string() << " /R\n";
         s.frame().RunMacro(s.f.path("load.mcr").c_str());
       }},
      {"a RAM data file", false,
       [](FileSession& s) {
         s.f.ui.QueueFileAnswer(s.f.path("data.ram"), "", "");
         ASSERT_TRUE(s.frame().RunCommand(kLoadRamData));
       }},
  };
  for (const Load& load : loads) {
    SCOPED_TRACE(load.name);
    FileSession s;
    s.f.ui.QueueFileAnswer(s.f.path("call.hex"), "0", "0FFH");
    ASSERT_TRUE(s.frame().RunCommand(kSaveProgram));
    DATARANGE ram;
    s.frame().GetDataRamBounds(ram);
    s.f.ui.QueueFileAnswer(s.f.path("data.ram"), hex(ram.start.GetLinear()), hex(ram.start.GetLinear() + 0x1F), {});
    ASSERT_TRUE(s.frame().RunCommand(kSaveRamData));
    // The recent list's first entry is the program again, and every load resets.
    s.app->m_pRecentFileList->Add((s.folder.folder / "call.abs").string().c_str());
    s.app->m_wLoadOptions |= LOAD_RESET;
    std::vector<std::unique_ptr<CountingWindow>> open;
    for (const Window& w : windows) open.push_back(std::make_unique<CountingWindow>(*s.app, *w.slot));
    load.run(s);
    if (load.program) ASSERT_EQ(s.frame().m_nLoadResult, 1);
    for (std::size_t i = 0; i < std::size(windows); ++i) {
      const bool changed = load.program || windows[i].showsDataMemory;
      EXPECT_EQ(open[i]->ownUpdates() > 0, changed) << windows[i].name;
    }
  }
}
