// Any bytes as an absolute file for the debugger: every load ends with 1, 0 or -1, never
// hangs, and never stages more than the file's bytes (with each flag set that changes
// what the reader does with them).
#include <cstdlib>

#include "../../debugger/files/tests/FakeProgramMemory.h"
#include "../DebuggerFuzzApp.h"
#include "files/AbsFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("fuzz.abs", bytes, size);
  std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  app->m_strTargetMcuName = "M610";
  app->m_bHasExecutedMemory = 1;
  app->m_StepInSkipSegs.AddTail("CODE");
  for (DWORD flags : {0x0Fu, 0xCFu, 0x02u}) {
    FakeProgramMemories memory;
    memory.writeBlock = size % 2 ? 895 : 0;
    DWORD last = size % 3 ? 0xFFFFF : 0x7FFF;
    CAbsFileReader reader(path, flags, CCodeAddress(0), CCodeAddress(last), memory.memories());
    if (!reader.IsOpen()) std::abort();
    int result = reader.Load();
    if (result < -1 || result > 1) std::abort();
    if (memory.code.target.size() > 0x10000 || memory.data.target.size() > size) std::abort();
  }
  g_strProgramName.Empty();
  return 0;
}
