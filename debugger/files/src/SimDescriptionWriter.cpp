// The simulator description "_default.cs8" that the simulator engine reads when it is
// created: written beside the program (in the per-user folder when the program's folder
// cannot be written, where the engine looks too), through a temporary file so that a
// failed write leaves the old description whole. The device definition must be read
// before it is written: the simulator takes its SWI vector area from there.
#include <filesystem>
#include <string>

#include "TrgValues.h"
#include "files/DclInfo.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "platform/UserFolders.h"
#include "resources/VexoStrings.h"

namespace {

constexpr std::size_t kMaxSymbol = 31;  // the engine keeps 31 characters

std::string descriptionText(const CNqBaseApp& app) {
  const CNqBaseApp::SimDescription& d = app.m_SimDesc;
  using platform::format;
  std::string out = "[CORE]\r\n";
  out += app.m_nCoreFamily == 5 ? "FAMILY_ID=W27\r\n" : "FAMILY_ID=J5\r\n";
  // The program the simulator loads does not say where its SWI vectors lie; the chip does.
  if (g_pDclInfo && g_pDclInfo->swiVectorDefined)
    out += format("SWI_VECTOR=0x%X\r\n", static_cast<unsigned>(g_pDclInfo->swiVectorStart.GetLinear()));
  out += "\r\n[COPRO]\r\n";
  if (!d.strCoproName.IsEmpty()) out += format("NAME=%s\r\n", d.strCoproName.GetString());
  out += d.wCoproId ? format("COPRO_ID=%d\r\n", d.wCoproId) : "COPRO_ID=\r\n";
  out += format("\r\n[PERIPHERAL]\r\nPERIPHERAL_NUM=%d\r\n", d.wPeripheralCount);
  for (unsigned p = 1; p <= d.wPeripheralCount && p <= 32; ++p) {
    const CNqBaseApp::SimPeripheral& peripheral = d.peripherals[p - 1];
    out += format("NAME%u=%s\r\n", p, peripheral.strName.GetString());
    out += format("PERIPHERAL%u_START=0x%X\r\n", p, static_cast<unsigned>(peripheral.dwStart));
    out += format("INT%u_NUM=%d\r\n", p, peripheral.wInterruptCount);
    for (unsigned i = 1; i <= peripheral.wInterruptCount && i <= 128; ++i) {
      const CNqBaseApp::SimInterrupt& s = peripheral.interrupts[i - 1];
      out += format("INT%u_VECTOR%u=0x%X\r\n", p, i, static_cast<unsigned>(s.dwVector));
      out += format("INT%u_IEADR%u=0x%X\r\n", p, i, static_cast<unsigned>(s.dwIeAddress));
      out += format("INT%u_IEBIT%u=%d\r\n", p, i, s.wIeBit);
      out += format("INT%u_IRQADR%u=0x%X\r\n", p, i, static_cast<unsigned>(s.dwIrqAddress));
      out += format("INT%u_IRQBIT%u=%d\r\n", p, i, s.wIrqBit);
      out += format("INT%u_SYMBOL%u=%s\r\n", p, i, s.strSymbol.str().substr(0, kMaxSymbol).c_str());
    }
  }
  out += format("\r\n[MEMORY]\r\nNAME=%s\r\n", d.strMemoryName.GetString());
  out += format("\r\n[DEBUG]\r\nNAME=%s\r\n", d.strDebugName.GetString());
  return out;
}

}  // namespace

BOOL CNqBaseApp::WriteSimulatorDescription() {
  std::string path = platform::besideProgramFile("_default.cs8", m_strProgramFolder.str());
  std::error_code ignored;  // a folder that cannot be made fails the open below
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  platform::ReplacingFile file;
  std::string text = descriptionText(*this);
  if (file.open(path) && std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size() && file.commit())
    return TRUE;
  ShowMessageId(IDS_SIM_DESCRIPTION_OPEN_ERROR, kStopStyle, static_cast<UINT>(-1));
  return FALSE;
}
