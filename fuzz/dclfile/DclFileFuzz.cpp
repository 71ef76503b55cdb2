// Any text as a device definition: every reading ends with TRUE or FALSE after its
// message, within the table sizes it was given.
#include <cstdlib>
#include <string>

#include "../DebuggerFuzzApp.h"
#include "DclSource.h"
#include "TargetLists.h"
#include "files/DclInfo.h"
#include "files/DeviceDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  ScopedTargetLists lists;
  std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  app->m_strTargetMcuName = "FUZZ";
  app->m_nCoreFamily = 4;
  CDclSource source = CDclSource::FromText(std::string(reinterpret_cast<const char*>(bytes), size), "FUZZ.DCL");
  ApplyDeviceDefinition(*app, source);
  if (app->m_nInterruptFactors > kDclInterruptEntries || g_pDclInfo->sfrNames->GetCount() > kDclSfrNameEntries)
    std::abort();
  return 0;
}
