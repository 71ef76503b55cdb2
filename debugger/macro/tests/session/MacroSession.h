// A debug session of the macro tests, started as Vexo starts it: the M650 test chip (or
// M652, which adds physical segment 2) on the simulator (kind 4) or on the scripted
// in-circuit emulator (kind 2), whose maps are those of the chip's target information. Scripts are written into the program folder and
// run through the driver; the log is read back as text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FakeIce.h"
#include "FakeIceTargetLists.h"
#include "app/VexoApp.h"
#include "log/LogView.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

struct MacroSession {
  std::filesystem::path folder{std::getenv("VEXO_SIM_TEST_FOLDER")};
  AppFixture f;
  FakeIce ice;
  CVexoApp* app = nullptr;

  explicit MacroSession(int kind, const std::string& chip = "M650") {
    namespace fs = std::filesystem;
    clean();
    for (const char* extension : {".TRG", ".DCL"})
      fs::copy_file(fs::path(VEXO_MACRO_SESSION_DATA) / (chip + extension), folder / (chip + extension));
    std::ofstream(folder / "vexo.ini") << "[Settings]\nIceType=" << kind << "\nTargetMCUName=" << chip
                                       << "\nOpenComDialog=0\n";
    if (kind != 4) {
      ice.attachUsb();
      // The attribute bit numbers: 1 SC, 2 UC, 3 SD, 5 SCD, 9 CROM, 12 SFR.
      FakeTargetListModel& lists = ice.model<FakeTargetListModel>();
      lists.maps[kFakeDataMap] = {{0xE000, 0xEFFF, 3}, {0xF000, 0xF0FF, 12}, {0xFF00, 0xFFFF, 3}};
      if (chip == "M652") {
        // Code-and-data blocks, which the simulator's maps cannot hold, in segments 0 and 1.
        lists.maps[kFakeCodeMap] = {{0, 0x7FFF, 1}, {0x8000, 0x8FFF, 9}, {0x9000, 0x9FFF, 5}};
        lists.maps[kFakeGeneralMap] = {
            {0x10000, 0x1DFFF, 2}, {0x1E000, 0x1EFFF, 9}, {0x1F000, 0x1FFFF, 5}, {0x20000, 0x2FFFF, 2}};
      } else {
        lists.maps[kFakeCodeMap] = {{0, 0x7FFF, 1}, {0x8000, 0x8FFF, 9}};
        lists.maps[kFakeGeneralMap] = {{0x10000, 0x1EFFF, 2}, {0x1F000, 0x1FFFF, 9}};
      }
    }
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD"});
    vexo->m_strProgramFolder = folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
    started = app->InitInstance();
  }
  ~MacroSession() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    AfxPumpPostedMessages();
    app->ExitInstance();
    clean();
  }
  MacroSession(const MacroSession&) = delete;
  MacroSession& operator=(const MacroSession&) = delete;

  CMainFrame& frame() { return *app->GetMainFrame(); }
  // Runs the script and returns the log.
  std::string run(const std::string& script) {
    std::ofstream(folder / "test.mcr") << script;
    frame().RunMacro((folder / "test.mcr").c_str());
    CLogView* view = FirstLogView();
    return view ? view->GetText() : "";
  }

  void writeCode(DWORD address, const std::vector<BYTE>& bytes) {
    app->m_pCodeMem->Seek(CCodeAddress(address));
    for (BYTE b : bytes) app->m_pCodeMem->WriteByte(CCodeByteCell(b, 0x20));
    app->m_pCodeMem->WriteThrough();
  }
  void writeData(DWORD address, const std::vector<BYTE>& bytes) {
    app->m_pDataMem->Seek(CDataAddress(address));
    for (BYTE b : bytes) app->m_pDataMem->WriteByte(CByteCell(b, 0x20));
    app->m_pDataMem->FlushBlock();
  }
  void writeGeneral(DWORD address, const std::vector<BYTE>& bytes) {
    app->m_pGeneralMem->Seek(CGeneralAddress(address));
    for (BYTE b : bytes) app->m_pGeneralMem->WriteByte(CCodeByteCell(b, 0x20));
    app->m_pGeneralMem->WriteThrough();
  }

  bool started = false;

 private:
  void clean() const {
    for (const char* name : {"M650.TRG", "M650.DCL", "M652.TRG", "M652.DCL", "vexo.ini", "test.mcr"})
      std::filesystem::remove(folder / name);
  }
};
