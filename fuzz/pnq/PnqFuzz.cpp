// Any bytes as a project file: the read ends with one of its results, and a refused file
// leaves the application's settings as they were.
#include <cstdlib>
#include <cstring>

#include "../DebuggerFuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path = WriteFuzzInput("FUZZ.PNQ", bytes, size);
  std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  app->m_strTargetMcuName = "ML610Q";
  app->m_nTargetClass = 3;
  const CString heldFolder = "held";
  app->m_strProgramDir = heldFolder;
  const DWORD heldFrequency = app->m_dwSimFrequency = 0x5A5A5A5A;
  // The program the project names stays unloaded: a file that has replaced the settings
  // and then names a program of a type that does not load ends with 0 as well.
  app->m_bProgramFromOutside = TRUE;
  const int result = app->ReadProjectFile(path.c_str(), 0);
  if (result != 1 && result != 0 && result != -1 && result != 2) std::abort();
  if (result != 1 && (app->m_strProgramDir != heldFolder || app->m_dwSimFrequency != heldFrequency)) std::abort();
  return 0;
}
