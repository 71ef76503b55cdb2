#include <type_traits>

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

BOOL CNqBaseApp::BindSimulator() {
  if (!m_SimulatorLibrary.loadFrom(m_strProgramFolder.str(), "Sivro.dll")) return FALSE;
  auto bind = [this](auto& entry, const char* name) {
    entry = m_SimulatorLibrary.function<std::remove_reference_t<decltype(entry)>>(name);
    return entry != nullptr;
  };
  // In table order, each tested at once: the binding stops at the first one missing.
  bool bound = true;
#define VEXO_BIND_SIM_ENTRY(name) bound = bound && bind(m_pfnSim.name, #name);
  VEXO_SIM_ENTRY_POINTS(VEXO_BIND_SIM_ENTRY)
#undef VEXO_BIND_SIM_ENTRY
  if (bound) return TRUE;
  m_pfnSim = SimEntryPoints();
  m_SimulatorLibrary.unload();
  ShowMessageId(IDS_INVALID_SIMULATOR_DLL, MB_SYSTEMMODAL | MB_ICONSTOP, static_cast<UINT>(-1));
  return FALSE;
}
