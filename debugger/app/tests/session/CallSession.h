// A debug session on the simulator with examples/c/call.c, built at /SD as a user builds
// it (for M610, or for M620 in the large model), loaded through File > Load program file;
// the polling ticks come from the scripted clock. Addresses of the program are taken from
// the linker's map.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "../SessionApp.h"
#include "target/DasmVexo.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

// The function's address in a linker map: public ("00:034E   Pub CODE     _weigh") or
// static ("00:009E   Loc CODE     _tick").
inline DWORD MappedCodeAddress(const std::string& map, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(map, m, std::regex("([0-9A-F]{2}):([0-9A-F]{4}) +(?:Pub|Loc) CODE +" + name + "\\b"))) {
    ADD_FAILURE() << name << " is not in the map";
    return 0;
  }
  return std::stoul(m[1], nullptr, 16) << 16 | std::stoul(m[2], nullptr, 16);
}

struct CallSession {
  AppFixture f;
  SessionFolder folder;
  CVexoApp* app = nullptr;
  std::string map;

  // beforeStart may change the session's files before the start-up reads them.
  explicit CallSession(const char* program = VEXO_CALL_PROGRAM, const char* chip = "M610",
                       const std::function<void(const std::filesystem::path&)>& beforeStart = nullptr)
      : folder(std::getenv("VEXO_SIM_TEST_FOLDER"), 4, true, true, chip, {"call.abs"}) {
    namespace fs = std::filesystem;
    if (beforeStart) beforeStart(folder.folder);
    fs::copy_file(program, folder.folder / "call.abs", fs::copy_options::overwrite_existing);
    // The source beside the program, as the tool chain left it: the load opens its window.
    const fs::path source = fs::path(program).replace_extension(".c");
    folder.names.push_back(source.filename().string());
    fs::copy_file(source, folder.folder / source.filename(), fs::copy_options::overwrite_existing);
    std::ifstream in(fs::path(program).replace_extension(".map"));
    map.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    app = MakeSessionApp(f, folder.folder);
    EXPECT_TRUE(app->InitInstance());
    f.ui.QueueFileAnswer((folder.folder / "call.abs").string());
    EXPECT_TRUE(frame().RunCommand(32773));
    EXPECT_EQ(frame().m_nLoadResult, 1);
  }
  ~CallSession() { EndSessionApp(app); }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  bool enabled(UINT id) { return EnabledByRule(frame(), id); }
  DWORD pc() {
    CPcAddress address;
    app->m_pRegisterCmd->GetPC(address);
    return address.GetLinear();
  }
  DWORD mapped(const std::string& name) { return MappedCodeAddress(map, name); }
  // Polling periods pass until the flag clears (the count only bounds a target that
  // never stops).
  void tickWhile(BOOL CNqBaseApp::*flag) {
    for (int ticks = 0; app->*flag && ticks < 100000; ++ticks) {
      f.ui.WaitMs(PollRunningMs);
      AfxRunDueTimers();
      std::this_thread::yield();
    }
  }
  // Runs from the program counter to the address (a run-to point of Execute).
  void runTo(DWORD address) {
    CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(address), 1, 1, 1));
    EXPECT_TRUE(frame().RunCommand(32802));
    tickWhile(&CNqBaseApp::m_bRunning);
    EXPECT_EQ(pc(), address);
  }
  void command(UINT id) {
    ASSERT_TRUE(frame().RunCommand(id)) << id;
    tickWhile(&CNqBaseApp::m_bStepping);
    tickWhile(&CNqBaseApp::m_bRunning);
  }
  // The call of the function in main, found by disassembling main from its start: the
  // call's address and the address of the instruction after it.
  std::pair<DWORD, DWORD> callIn(DWORD function, const std::string& callee) {
    CDasmVexo dasm(&app->m_DbgInfo);
    for (DWORD at = function, n = 0; n < 200; at = dasm.GetNextAdrs(at), ++n) {
      CString text;
      if (dasm.Disassemble(at)) dasm.GetDasmStr(text);
      if (std::regex_search(text.str(), std::regex("^BL\\s+" + callee + "\\b"))) return {at, dasm.GetNextAdrs(at)};
    }
    ADD_FAILURE() << "no call of " << callee;
    return {0, 0};
  }
};
