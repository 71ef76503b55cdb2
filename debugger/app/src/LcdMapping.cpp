// The LCD picture that kinds 7 and 8 publish for the LCD reader: the emulator's LCD
// information gives the picture's size, and the shared memory object of 64 KB is made
// readable and writable by the user alone. An object of that name that this user's
// running reader or an earlier debugger still holds is used as it is; one of another
// user (or open to others) is not used, and the LCD monitor stays unavailable.
#include <cstdio>

#include "app/VexoApp.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr char kLcdMappingName[] = "_MapName_LcdMinitor";
constexpr std::size_t kLcdMappingSize = 0x10000;

}  // namespace

void CVexoApp::CreateLcdMapping() {
  if (m_nIceType != 7 && m_nIceType != 8) return;
  WORD form = 0, count = 0;
  CExecutionCommand& exec = m_pExecCmd->GetLcdInfo(&form, &count);
  // The values of a read that failed are not the emulator's.
  if (!exec.IsOk()) return;
  if (form != 0 && count != 0) m_pMainFrame->m_wLcdDataSize = static_cast<WORD>(form <= 16 ? count * 2 : count * 4);
  if (!m_lcdMapping.create(kLcdMappingName, kLcdMappingSize) &&
      !(platform::SharedMemory::isHeld(kLcdMappingName) && m_lcdMapping.open(kLcdMappingName))) {
    std::fprintf(stderr, "Vexo: the LCD picture cannot be shared (%s); the LCD monitor is not available.\n",
                 m_lcdMapping.error().c_str());
    m_pMainFrame->m_wLcdDataSize = 0;
    return;
  }
  // The framework's handle stands for the object: set while it is mapped.
  m_hLcdMapping = 0;
}
