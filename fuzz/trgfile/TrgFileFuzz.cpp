// Any text as a target information file: every reading ends with TRUE or FALSE after a
// message, the lists it fills stay within its counts, and a description written from a
// successful simulator pass names only plain file names.
#include <cstdlib>

#include "../DebuggerFuzzApp.h"
#include "TargetLists.h"
#include "platform/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  WriteFuzzInput("FUZZ.TRG", bytes, size);
  for (int kind : {2, 3, 4, 5, 7, 8}) {
    ScopedTargetLists lists;
    std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
    app->m_strTargetMcuName = "FUZZ";
    app->m_nIceType = kind;
    app->m_nDebugMode = size & 1;
    app->m_bSimDescPass = 1;
    if (app->ReadTargetInfoFile() && kind == 4) {
      const CNqBaseApp::SimDescription& d = app->m_SimDesc;
      if (d.wPeripheralCount > 32) std::abort();
      for (int p = 0; p < d.wPeripheralCount; ++p)
        if (d.peripherals[p].wInterruptCount > 128 || !platform::isPlainFileName(d.peripherals[p].strName.str()))
          std::abort();
      app->WriteSimulatorDescription();
    }
    app->m_bSimDescPass = 0;
    app->ReadTargetInfoFile();
    app->ReadVamroTargetInfo();
  }
  return 0;
}
