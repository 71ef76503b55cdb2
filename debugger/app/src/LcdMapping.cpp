// The LCD picture that kinds 7 and 8 publish for the LCD reader: the emulator's LCD
// information gives the picture's size, and the shared memory object of 64 KB is made
// readable and writable by the user alone. An object of that name that this user's
// running reader or an earlier debugger still holds is used as it is; one of another
// user (or open to others) is not used, and the LCD monitor stays unavailable. The lock
// that guards each copy is made first, so that a reader that finds the picture finds it.
#include <cstdio>

#include "app/VexoApp.h"
#include "lcdreader/LcdImage.h"
#include "target/ExecutionCommand.h"

void CVexoApp::CreateLcdMapping() {
  if (m_nIceType != 7 && m_nIceType != 8) return;
  WORD form = 0, count = 0;
  CExecutionCommand& exec = m_pExecCmd->GetLcdInfo(&form, &count);
  // The values of a read that failed are not the emulator's.
  if (!exec.IsOk()) return;
  if (form != 0 && count != 0) m_pMainFrame->m_wLcdDataSize = static_cast<WORD>(form <= 16 ? count * 2 : count * 4);
  const std::string image = lcdimage::memoryName(), lock = lcdimage::lockName();
  const bool locked = m_lcdLock.create(lock) || (platform::SharedMemory::isHeld(lock) && m_lcdLock.open(lock));
  if (!locked || (!m_lcdMapping.create(image, lcdimage::kMemorySize) &&
                  !(platform::SharedMemory::isHeld(image) && m_lcdMapping.open(image)))) {
    std::fprintf(stderr, "Vexo: the LCD picture cannot be shared (%s); the LCD monitor is not available.\n",
                 (locked ? m_lcdMapping.error() : m_lcdLock.error()).c_str());
    m_lcdLock.close();
    m_pMainFrame->m_wLcdDataSize = 0;
    return;
  }
  // The framework's handle stands for the object: set while it is mapped.
  m_hLcdMapping = 0;
}
