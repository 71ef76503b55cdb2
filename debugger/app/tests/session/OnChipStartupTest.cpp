// Start-up on the scripted emulator of each kind: what the emulator reports lands in the
// application, the chip's flash geometry and target information reach the emulator, and
// each refusal stops start-up with its message and no window; a run left on the
// emulator by the last session is resumed, and a close while it runs keeps it running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "AppFixture.h"
#include "../SessionFolder.h"
#include "FakeIce.h"
#include "FakeIceConnection.h"
#include "FakeIceFlash.h"
#include "FakeIceMemory.h"
#include "FakeIceRealtime.h"
#include "FakeIceRun.h"
#include "FakeIceSettings.h"
#include "FakeIceTargetLists.h"
#include "app/VexoApp.h"
#include "files/ChipDialogs.h"
#include "files/TargetSettingsDialog.h"
#include "lcdreader/LcdImage.h"
#include "status/StartupDialogs.h"
#include "shell/VexoProfile.h"
#include "target/CodeMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/GeneralMemoryAccess.h"

#include "OnChipSession.h"

namespace {

struct ResetDialogFactory {
  ~ResetDialogFactory() { SetTargetSettingsDialogFactory(nullptr); }
};

// "Select target chip" answering in turn with a chip name (OK) or "" (STOP); it keeps
// the initial names it was given.
struct ScriptedChipDialog {
  std::vector<std::string> answers;
  std::vector<std::string> initials;
  explicit ScriptedChipDialog(std::vector<std::string> a) : answers(std::move(a)) {
    SetTargetChipDialogRunner([this](const CString& initial, CString* chosen) {
      initials.push_back(initial.str());
      const std::string answer = initials.size() <= answers.size() ? answers[initials.size() - 1] : "";
      if (answer.empty()) return IDCANCEL;
      *chosen = answer.c_str();
      return IDOK;
    });
  }
  ~ScriptedChipDialog() { SetTargetChipDialogRunner(nullptr); }
};

}  // namespace

TEST(OnChipStartup, EachKindStandsWithWhatItsEmulatorReports) {
  struct Case {
    int kind, frame;
    bool flash, targetInfo;
  } cases[] = {{2, 104, false, false}, {5, 311, true, true}, {7, 323, true, true}, {8, 331, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    OnChipSession s(c.kind);
    if (c.kind == 5) s.f.ui.QueueAnswer(IDOK);  // the forced break is agreed to
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_EQ(s.app->m_nFrameResourceId, c.frame);
    EXPECT_TRUE(s.app->m_bStartupDone);
    EXPECT_EQ(s.app->m_strFirmwareVersion, "2.00");
    EXPECT_EQ(s.app->m_strIceName, emulatorName(c.kind));
    EXPECT_NE(s.profile().find(std::string("IceName=") + emulatorName(c.kind)), std::string::npos);
    const bool onChip = c.kind != 2;
    if (onChip) {
      EXPECT_EQ(s.app->m_qwChipId, (ULONGLONG{kChipIdHigh} << 32) | kChipIdLow);
      EXPECT_EQ(s.app->m_dwChipFlags, 1u);
      EXPECT_EQ(s.app->m_strDebugId, "DebugId");
      EXPECT_EQ(s.app->m_dwFlashBlockSize, 0x2000u);
      EXPECT_EQ(s.app->m_dwFlashEnd, 0x7FFFu);
      EXPECT_EQ(s.app->m_dwLastBlockStart, 0x6000u);
      EXPECT_EQ(g_dwKeepAddress, 0x8000u - 512 - 16);
    }
    // Both target checks read the file: the second one with the target objects made.
    EXPECT_FALSE(s.app->m_bStartupChecking);
    EXPECT_EQ(s.app->m_pCodeMem->IsFlashCode(), c.flash);
    ASSERT_NE(s.app->m_pGeneralMem, nullptr);
    EXPECT_EQ(s.app->m_pGeneralMem->IsFlashMode(), c.flash);
    const FakeSettingsModel& settings = s.ice.model<FakeSettingsModel>();
    if (c.targetInfo) {
      EXPECT_EQ(settings.targetInfo[1], 0x0EFFu) << "the chip's RAM byte";
      EXPECT_EQ(settings.targetInfo[2], 0x7DF0u) << "the keep address";
      EXPECT_EQ(s.countOf(kFakeSdsrinfSet), 1) << "the data-segment register";
      EXPECT_EQ(settings.dsrFlag, 1);
      EXPECT_EQ(settings.dsrAddress, 0xF000u);
    } else {
      EXPECT_EQ(s.countOf(kFakeTargetInfoSet), 0);
    }
    // The address limits are those of the maps: 32 KB of code, data up to the SFRs.
    EXPECT_EQ(g_dwCodeMapEnd, 0x7FFFu);
    EXPECT_EQ(g_dwDataMapEnd, 0xFFFFu);
    EXPECT_EQ(g_dwCodeEnd, 0x7FFFu);
    const auto& events = s.f.ui.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("Initializing") != std::string::npos; }));
  }
}

TEST(OnChipStartup, AChangedCodeByteOnFlashGoesOutThroughTheBlockRewrite) {
  OnChipSession s(5);
  s.f.ui.QueueAnswer(IDOK);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  s.app->m_pCodeMem->Seek(CCodeAddress(0x2010)).WriteByte(CCodeByteCell(0x5A, 4));
  ASSERT_TRUE(s.app->m_pCodeMem->FlushChanges().IsOk());
  const FakeFlashModel& flash = s.ice.model<FakeFlashModel>();
  EXPECT_EQ(flash.erasedBlocks, std::vector<uint32_t>{0x2000});
  EXPECT_TRUE(flash.overwrites.empty()) << "nothing written over unerased flash";
}

TEST(OnChipStartup, RefusalsStopWithTheirMessageAndNoWindow) {
  struct Case {
    const char* name;
    int kind;
    std::function<void(OnChipSession&)> prepare;
    const char* message;  // null: the result check's own
  } cases[] = {
      {"another emulator kind answers", 7,
       [](OnChipSession& s) { s.ice.model<FakeConnectionModel>().items[0x3F00] = "Pv.W27ICE"; },
       "Illegal Target ICE."},
      {"an in-circuit emulator of no known kind", 2,
       [](OnChipSession& s) { s.ice.model<FakeConnectionModel>().items[0x3F00] = "Pv.SomeICE"; },
       "Illegal Emulator type."},
      {"firmware version 2.0", 8, [](OnChipSession& s) { s.ice.model<FakeConnectionModel>().items[0x3F03] = "2.0"; },
       "Error acquiring firmware version. Please confirm connection to the target system.\nTerminate VEXO debugger."},
      {"chip attribute 0 on kind 5", 5,
       [](OnChipSession& s) { s.ice.model<FakeConnectionModel>().targetId[1] = kChipIdLow & ~0xF0000u; },
       "Error acquiring ROM information. Please confirm connection to the target system.\nTerminate VEXO debugger."},
      {"an undecodable chip identification", 7,
       [](OnChipSession& s) {
         // The connection does not read it when the target information names the chip.
         std::ofstream(s.folder.folder / "vexo.ini", std::ios::app) << "PidInTrg=1\n";
         s.ice.fail(kFakeTargetIdGet, FakeFault::statusWord(0x630C));
         s.ice.fail(kFakeTargetId128Get, FakeFault::statusWord(0x6201));
       },
       nullptr},
      {"another chip on the emulator", 8, [](OnChipSession& s) { s.ice.model<FakeConnectionModel>().items[0x3F01] = "620"; },
       "Target chip is wrong.\r\nPlease change target chip or restart on Update mode.\n  Emulator : 620"},
      {"another chip on the in-circuit emulator", 2,
       [](OnChipSession& s) {
         s.ice.model<FakeConnectionModel>().items[0x3F01] = "620";
         s.makeApp({});
       },
       "Target chip is wrong.\r\nPlease change target chip or restart on Update mode.\n  Emulator : 620"},
      {"no chip name and no target ID on kind 8", 8,
       [](OnChipSession& s) { s.ice.model<FakeConnectionModel>().items[0x3F01] = ""; },
       "Please update device information file."},
      {"a target ID of another chip", 7,
       [](OnChipSession& s) { std::ofstream(s.folder.folder / "M610.TRG", std::ios::app) << "TARGETID00=620H\n"; },
       "Target chip is wrong.\r\nPlease change target chip or restart on Update mode.\n  Emulator : 610"},
      {"the forced break declined", 5, [](OnChipSession& s) { s.f.ui.QueueAnswer(IDCANCEL); },
       "Do you start debugging?\nIf you press OK, a program execution on the target\nis forced to break."},
      {"the set-up frame on an on-chip emulator", 7, [](OnChipSession& s) { s.makeApp({"VOSK"}); },
       "Targe ICE is not Pv.ICE. Terminate VEXO debugger."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnChipSession s(c.kind);
    // Kind 5 asks before it connects; a case that answers itself has queued its answer.
    if (c.kind == 5 && std::string(c.name) != "the forced break declined") s.f.ui.QueueAnswer(IDOK);
    c.prepare(s);
    EXPECT_FALSE(s.app->InitInstance());
    EXPECT_EQ(s.app->m_pMainWnd, nullptr);
    EXPECT_FALSE(s.app->GetMainFrame()->IsWindow());
    EXPECT_FALSE(s.app->m_bStartupDone);
    const std::vector<std::string> texts = s.boxTexts();
    if (c.message)
      EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << testing::PrintToString(texts);
    else
      EXPECT_EQ(texts.size(), 1u) << testing::PrintToString(texts);
  }
}

TEST(OnChipStartup, AWrongChipIsChosenAgainInTheTargetChipDialog) {
  struct Case {
    const char* name;
    int kind;
    const char* profileChip;
    std::vector<std::string> args;
    std::vector<std::string> answers;
    bool stands;
    int wrongChip;  // "Target chip is wrong." boxes
  } cases[] = {
      {"a chip without target information", 8, "M999", {"/NTD"}, {"M610"}, true, 0},
      {"another chip than the emulator's", 8, "M620", {"/NTD"}, {"M610"}, true, 1},
      {"another chip, and STOP", 8, "M620", {"/NTD"}, {""}, false, 1},
      {"the in-circuit emulator asks first, then until the chips agree", 2, "M610", {}, {"M620", "M610"}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnChipSession s(c.kind);
    // M620's files are M610's, so that only the name differs from the emulator's chip.
    for (const char* ext : {".TRG", ".DCL"})
      std::filesystem::copy_file(s.folder.folder / (std::string("M610") + ext), s.folder.folder / (std::string("M620") + ext),
                                 std::filesystem::copy_options::overwrite_existing);
    s.folder.names.insert(s.folder.names.end(), {"M620.TRG", "M620.DCL"});
    std::ofstream(s.folder.folder / "vexo.ini") << "[Settings]\nIceType=" << c.kind << "\nTargetMCUName=" << c.profileChip
                                                << "\nIceName=" << emulatorName(c.kind) << "\nOpenComDialog=0\n";
    s.makeApp(c.args);
    ScriptedChipDialog chips(c.answers);
    EXPECT_EQ(s.app->InitInstance(), c.stands) << testing::PrintToString(s.boxTexts());
    EXPECT_EQ(chips.initials, std::vector<std::string>(c.answers.size(), "610")) << "the emulator's chip preselected";
    const std::vector<std::string> texts = s.boxTexts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("Target chip is wrong.", 0) == 0; }),
              c.wrongChip);
    if (c.stands) {
      EXPECT_EQ(s.app->m_strTargetMcuName.str(), "M610");
      EXPECT_NE(s.profile().find("TargetMCUName=M610"), std::string::npos);
    }
  }
}

TEST(OnChipStartup, TheTargetIdOfTheTargetInformationNamesTheChip) {
  OnChipSession s(7);
  std::ofstream(s.folder.folder / "M610.TRG", std::ios::app) << "TARGETID00=610H\n";
  s.ice.model<FakeConnectionModel>().items[0x3F01] = "999";  // the name does not count then
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
}

TEST(OnChipStartup, AProtectedChipOnKind5StopsStartUp) {
  OnChipSession s(5);
  s.ice.model<FakeFlashModel>().locked = true;
  s.f.ui.QueueAnswer(IDOK);
  EXPECT_FALSE(s.app->InitInstance());
  EXPECT_EQ(s.app->m_pMainWnd, nullptr);
  // Without the security ID dialog nobody can give an ID: the check says why it stops.
  EXPECT_EQ(s.boxTexts().back(), "Incorrect value in Security ID.");
  EXPECT_EQ(s.ice.model<FakeFlashModel>().chipErases, 0) << "never erased without the user's choice";
}

TEST(OnChipStartup, TheSecurityIdDialogOfAProtectedChipAndItsCancel) {
  OnChipSession s(5);
  s.ice.model<FakeFlashModel>().locked = true;
  InstallStartupDialogs();
  s.f.ui.QueueAnswer(IDOK);
  s.f.ui.QueueDialogAnswer(IDCANCEL);
  EXPECT_FALSE(s.app->InitInstance());
  SetTargetSettingsDialogFactory(nullptr);
  SetTargetChipDialogRunner(nullptr);
  SetSecurityIdDialogRunner(nullptr);
  EXPECT_EQ(s.app->m_pMainWnd, nullptr);
  const auto& events = s.f.ui.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "dialog 157 Security ID checking"), 1);
  EXPECT_EQ(s.boxTexts().size(), 1u) << "only the question: no ID was sent, so none was wrong";
}

TEST(OnChipStartup, OpenTargetDialogSkipsTheInCircuitChipCheckOfAnAbsStart) {
  OnChipSession s(2, "OpenTargetDialog=1\n");
  s.ice.model<FakeConnectionModel>().items[0x3F01] = "620";
  s.makeApp({s.folder.layProgram("start.abs")});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
}

TEST(OnChipStartup, MaskRomOnKind5WarnsAndGoesOn) {
  OnChipSession s(5);
  s.ice.model<FakeConnectionModel>().targetId[1] = kChipIdLow | 0x40000;
  s.f.ui.QueueAnswer(IDOK);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  EXPECT_EQ(s.boxTexts().back(), "Mask ROM is included in this target. \nCannot write to Mask ROM.");
}

TEST(OnChipStartup, ALinkThatFailsAsksForTheSettingsUntilCancelled) {
  ResetDialogFactory reset;
  {
    OnChipSession s(8);
    s.ice.setUsbOpenFails(true);
    s.scriptDialog([](int opening) { return opening == 2 ? IDCANCEL : IDOK; });
    EXPECT_FALSE(s.app->InitInstance());
    EXPECT_EQ(s.dialogs, 2) << "the link was tried again after the first OK";
    EXPECT_EQ(s.app->m_pMainWnd, nullptr);
    EXPECT_EQ(s.app->m_pConnection, nullptr);
  }

  OnChipSession again(8);
  again.ice.setUsbOpenFails(true);
  again.scriptDialog([&again](int) {
    again.ice.setUsbOpenFails(false);  // the user plugged the emulator in
    return IDOK;
  });
  ASSERT_TRUE(again.app->InitInstance()) << testing::PrintToString(again.boxTexts());
  EXPECT_EQ(again.dialogs, 1);
}

// An emulator without firmware stands in Update mode when its USB driver is of an
// accepted vendor (the emulator's own devices name none); another vendor's is refused.
TEST(OnChipStartup, UpdateModeStandsWithTheMaintenanceFrameOnly) {
  ResetDialogFactory reset;
  struct Case {
    const char* vendor;  // empty: the emulator's own device
    bool stands;
  } cases[] = {{"", true}, {"TEZ SEMICONDUCTOR CO.,LTD.", true}, {"Acme USB Inc.", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor);
    OnChipSession s(8, "OpenComDialog=1\n");
    s.makeApp({});
    s.ice.setUsbVendor(c.vendor);
    s.ice.model<FakeConnectionModel>().items[0x3F03] = "";  // no firmware yet
    s.scriptDialog([](int) { return IDOK; }, true);
    if (!c.stands) {
      EXPECT_FALSE(s.app->InitInstance());
      EXPECT_EQ(s.boxTexts(), std::vector<std::string>{"Please update to newest USB device driver."});
      EXPECT_EQ(s.app->m_pMainWnd, nullptr);
      EXPECT_FALSE(s.app->GetMainFrame()->IsWindow());
      EXPECT_FALSE(s.app->m_bStartupDone);
      continue;
    }
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_EQ(s.app->m_nFrameResourceId, 329);
    EXPECT_EQ(s.app->m_strFirmwareVersion, "2.00");
    EXPECT_TRUE(s.app->m_bStartupDone);
    EXPECT_EQ(s.countOf(kFakeTargetInfoSet), 0) << "no chip set-up";
    EXPECT_EQ(s.ice.model<FakeSettingsModel>().dsrAddress, 0xF000u);
  }
}

// In debug mode 1 the FPGA data file that the target information names goes into the
// emulator's FPGA memory while the target is stopped; a file that cannot be read, or a
// link that fails, is told and start-up goes on.
TEST(OnChipStartup, DebugMode1UploadsTheFpgaDataFileOfTheTargetInformation) {
  const std::string good = "S0030000FC\nS20700010011223391\nS20501000044B5\nS804000000FB\n";
  struct Case {
    const char* name;
    const char* file;  // null: none laid out
    std::function<void(OnChipSession&)> prepare;
    std::map<uint32_t, uint8_t> uploaded;
    const char* message;  // null: no box; "": the result check's own
    int debugMode = 1;
  } cases[] = {
      {"a good file", good.c_str(), nullptr, {{0x100, 0x11}, {0x101, 0x22}, {0x102, 0x33}, {0x10000, 0x44}}, nullptr},
      {"no file", nullptr, nullptr, {}, "Error opening file"},
      {"a record whose checksum is wrong", "S0030000FC\nS20700010011223390\nS804000000FB\n", nullptr, {},
       "Checksum error"},
      {"a line that is no record", "S0030000FC\nS20501000044B5\n:00000001FF\n", nullptr, {{0x10000, 0x44}},
       "Invalid S0 record encountered. Object file may be damaged. Check version number of generating program."},
      {"a link that fails", good.c_str(),
       [](OnChipSession& s) { s.ice.fail(kFakeMemWr, FakeFault::statusWord(0x6000)); }, {}, ""},
      {"a target that runs", good.c_str(),
       [](OnChipSession& s) {
         s.run().running = true;
         s.run().pollsLeft = 1000;
       },
       {}, nullptr},
      {"debug mode 0", good.c_str(), nullptr, {}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnChipSession s(2, "DebugMode=" + std::to_string(c.debugMode) + "\n");
    s.folder.names.push_back("fpga.mot");
    // "XX": any debug ID the emulator reports.
    std::ofstream(s.folder.folder / "M610.TRG", std::ios::app)
        << "[QOVFUNC]\nTRACE=DISABLE\n[QOV]\nIDREG=XX\nFPGADATAFILE=fpga.mot\n";
    if (c.file) std::ofstream(s.folder.folder / "fpga.mot") << c.file;
    if (c.prepare) c.prepare(s);
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_TRUE(s.app->m_bStartupDone);
    EXPECT_FALSE(s.app->m_bBusy);
    const FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
    const auto fpga = memory.bytes.find(0x3025);
    const std::map<uint32_t, uint8_t> uploaded = fpga == memory.bytes.end() ? decltype(uploaded){} : fpga->second;
    EXPECT_EQ(uploaded, c.uploaded);
    const std::vector<std::string> texts = s.boxTexts();
    if (!c.message)
      EXPECT_TRUE(texts.empty()) << testing::PrintToString(texts);
    else if (*c.message)
      EXPECT_EQ(texts, std::vector<std::string>{c.message});
    else
      EXPECT_EQ(texts.size(), 1u) << testing::PrintToString(texts);
  }
}

TEST(OnChipStartup, APowerEventAfterStartUpSendsTheTargetInformationAgain) {
  OnChipSession s(7);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  s.ice.clearCounts();
  s.ice.fail(kFakeGoBrkchk, FakeFault::statusWord(1));
  s.app->m_pExecCmd->CheckBreakAfterGo(FALSE);
  EXPECT_EQ(s.countOf(kFakePwonCancelVamro), 1);
  EXPECT_EQ(s.countOf(kFakeTargetInfoSet), 1);
  EXPECT_EQ(s.countOf(kFakeSdsrinfSet), 1);
}

TEST(OnChipStartup, APowerEventDuringStartUpReinitialisesNothing) {
  OnChipSession s(8);
  // The sync-out count, read after the target information went out, finds the target
  // powered anew.
  s.ice.fail(kFakeSynccntGet, FakeFault::statusWord(1));
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  EXPECT_EQ(s.countOf(kFakePwonCancelVamro), 1) << "the target was brought back";
  EXPECT_EQ(s.countOf(kFakeTargetInfoSet), 1) << "start-up's own only";
}

// Whether the last session left the run (exitOnEmulation=1) or the target was found
// running, start-up polls it and loads the program of the command line at the break.
TEST(OnChipStartup, ARunningTargetIsPolledAndItsProgramLoadedAtTheBreak) {
  for (const char* profile : {"exitOnEmulation=1\n", "exitOnEmulation=0\n"}) {
    SCOPED_TRACE(profile);
    OnChipSession s(8, profile);
    s.makeApp({"/NTD", s.folder.layProgram("running.abs")});
    s.run().running = true;
    s.run().pollsLeft = 1000;
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_TRUE(s.app->m_bRunning);
    EXPECT_TRUE(s.app->m_bProgramReloadPending);
    EXPECT_EQ(s.app->GetMainFrame()->m_nLoadResult, 0) << "nothing loaded into a running target";
    CCmdUI pane;
    pane.m_nID = StatusPaneId;
    pane.DoUpdate(s.app->GetMainFrame(), FALSE);
    EXPECT_EQ(pane.m_strText, "Emulating...");
    s.tick();
    EXPECT_TRUE(s.app->m_bRunning);
    s.run().pollsLeft = 0;
    s.tick();  // the next poll, 100 ms on, sees the break
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_FALSE(s.app->m_bProgramReloadPending);
    EXPECT_EQ(s.app->GetMainFrame()->m_nLoadResult, 1);
  }
}

TEST(OnChipStartup, ARunThatEndedMeanwhileReloadsAtOnce) {
  OnChipSession s(8, "exitOnEmulation=1\n");
  const std::string program = s.folder.layProgram("resumed.abs");
  s.makeApp({"/NTD", program});
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  EXPECT_FALSE(s.app->m_bRunning);
  EXPECT_EQ(s.app->m_wLoadOptions, 0x000E);
  EXPECT_EQ(s.app->GetMainFrame()->m_nLoadResult, 1);
  EXPECT_FALSE(s.app->m_bProgramReloadPending);
}

TEST(OnChipStartup, ClosingKeepsARunningEmulatorRunningForTheNextStart) {
  struct Case {
    const char* name;
    bool running;
    std::vector<std::string> args;
    const char* exitOnEmulation;  // what the profile holds after the close
  } cases[] = {
      {"running", true, {"/NTD", "/NEM"}, "exitOnEmulation=1"},
      {"stopped", false, {"/NTD", "/NEM"}, "exitOnEmulation=0"},
      {"diagnostics frame", false, {"/NTD", "/NEM", "SELFTEST"}, "exitOnEmulation=7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnChipSession s(8, "exitOnEmulation=7\n");
    s.makeApp(c.args);
    if (c.running) {
      s.run().running = true;
      s.run().pollsLeft = 1000;
    }
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    s.app->m_bRunning = c.running;
    // Closing the stopped debugger offers to save the project.
    if (std::string(c.name) == "stopped") s.f.ui.QueueAnswer(IDNO);
    s.app->GetMainFrame()->SendMessage(WM_CLOSE);
    AfxPumpPostedMessages();
    EXPECT_FALSE(s.app->GetMainFrame()->IsWindow()) << "the close went through";
    const std::string profile = s.profile();
    EXPECT_NE(profile.find(c.exitOnEmulation), std::string::npos) << profile;
    EXPECT_EQ(profile.find("exitNode1Flag") != std::string::npos, c.running);
    if (c.running) EXPECT_TRUE(s.run().running) << "the emulator was left running";
  }
}

TEST(OnChipStartup, TheNewerEmulatorsShareTheLcdPictureAndTheOthersDoNot) {
  struct Case {
    int kind;
    bool lcdInfoFails;
    WORD dataSize;
    bool mapped;
  } cases[] = {{8, false, 4 * 128, true}, {7, true, 0, false}, {5, false, 0, false}};
  ::setenv("J5_LCD_NAME_SUFFIX", ("_test" + std::to_string(::getpid())).c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    OnChipSession s(c.kind);
    if (c.kind == 5) s.f.ui.QueueAnswer(IDOK);
    if (c.lcdInfoFails) s.ice.fail(kFakeLcdInfoGet, FakeFault::statusWord(0x6201));
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_EQ(s.app->GetMainFrame()->m_wLcdDataSize, c.dataSize);
    EXPECT_EQ(s.app->m_hLcdMapping != -1, c.mapped);
    if (c.mapped) EXPECT_TRUE(platform::SharedMemory::isHeld(lcdimage::memoryName()));
    if (c.mapped) EXPECT_TRUE(platform::SharedMemory::isHeld(lcdimage::lockName()));
  }
}
