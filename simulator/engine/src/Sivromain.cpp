// Construction of the engine: the simulator description is read once, the plug-ins it
// names are loaded from the program folder and their entry points bound by name. A
// plug-in that is missing or does not load leaves its entry points null, and the
// operations that need them return -2; every fault found is kept as a message and written
// to standard error, since nothing else would tell the user why memory is unreachable.
#include "engine/Sivromain.h"

#include "CoreOps.h"
#include "CoreTrace.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/Path.h"
#include "platform/Text.h"

namespace {

// Plug-in modules belong to the process, not to an engine object: they are never unloaded,
// so that what they hold (the simulated memory) stays while the process lives.
platform::DynamicLibrary* loadModule(const std::string& path, std::string& error) {
  static std::mutex lock;
  static auto* modules = new std::vector<std::unique_ptr<platform::DynamicLibrary>>();
  auto library = std::make_unique<platform::DynamicLibrary>();
  if (!library->loadFrom(platform::folderOf(path), platform::fileNameOf(path))) {
    error = library->error();
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(lock);
  modules->push_back(std::move(library));
  return modules->back().get();
}

}  // namespace

CSivromain::CSivromain() { construct(platform::programFolder()); }

CSivromain::CSivromain(const std::string& programFolder) { construct(programFolder); }

CSivromain::~CSivromain() = default;

void CSivromain::construct(const std::string& programFolder) {
  m_reg = std::make_unique<CoreRegisters>();
  m_access = std::make_unique<CoreAccesses>();
  m_programFolder = programFolder;
  m_nRandomSeed = static_cast<uint32_t>(std::time(nullptr));
  m_readIOfile();
  loadPlugins();
  reportSetupErrors();
}

// The description is read once, at construction; later calls report that reading.
int32_t CSivromain::m_readIOfile() {
  if (!m_bDescriptionRead) {
    m_bDescriptionRead = true;
    std::string file = platform::joinPath(m_programFolder, m_targetName + ".cs8");
    m_description = readSimDescription(file, m_programFolder);
    m_setupErrors = m_description.errors;
  }
  return m_description.found && m_description.errors.empty() ? 1 : 0;
}

// `key` names the description's key in the message of a plug-in that does not load.
template <typename Api>
bool CSivromain::bindPlugin(const std::string& path, const std::string& key, Api& api) {
  if (path.empty()) return false;
  std::string error;
  if (platform::DynamicLibrary* library = loadModule(path, error)) {
    api.bind(*library);
    return true;
  }
  m_setupErrors.push_back(platform::format("%s.cs8: %s: cannot load %s: %s", m_targetName.c_str(), key.c_str(),
                                           path.c_str(), error.c_str()));
  return false;
}

void CSivromain::loadPlugins() {
  bindPlugin(m_description.memoryPath, "[MEMORY] NAME", m_api.mem);
  // A memory plug-in reports the window of a known space; one that cannot make its
  // memory refuses even that, and is then as good as missing.
  uint32_t first = 0, last = 0;
  if (m_api.mem.GetRange && m_api.mem.GetRange(sim::kSpaceCode, &first, &last) != 0) {
    m_setupErrors.push_back(platform::format("%s.cs8: [MEMORY] NAME: %s has no memory", m_targetName.c_str(),
                                             m_description.memoryPath.c_str()));
    m_api.mem = sim::MemApi{};
  }
  bindPlugin(m_description.debugPath, "[DEBUG] NAME", m_api.dbg);
  // The engine counts cycles through SetCycleCounter; the plug-in's own increment is not
  // one of the debug entry points it uses.
  m_api.dbg.IncCycleCounter = nullptr;
  bindPlugin(m_description.coproPath, "[COPRO] NAME", m_api.cp);
  if (m_api.cp.SetCoproID) m_api.cp.SetCoproID(static_cast<uint8_t>(m_description.coproId));
  for (std::size_t i = 0; i < m_description.peripherals.size(); ++i)
    if (!m_description.peripherals[i].path.empty()) loadPeripheral(m_description.peripherals[i], i + 1);
}

void CSivromain::loadPeripheral(const PeripheralDescription& peripheral, std::size_t number) {
  sim::PerApi api;
  if (!bindPlugin(peripheral.path, platform::format("[PERIPHERAL] NAME%zu", number), api)) return;
  std::vector<PERINTINFO> sources;
  for (const PeripheralInterrupt& entry : peripheral.interrupts) {
    PERINTINFO source{};
    source.requestAddress = entry.irqAddress;
    source.requestBit = entry.irqBit;
    entry.symbol.copy(source.symbol, sizeof source.symbol - 1);
    sources.push_back(source);
  }
  if (api.SetSFRStartAdr) api.SetSFRStartAdr(peripheral.sfrStart);
  if (api.SetMemDllName) api.SetMemDllName(m_description.memoryPath.c_str());
  if (api.SetIntInfo) api.SetIntInfo(static_cast<uint32_t>(sources.size()), sources.data());
  m_api.peripherals.push_back(api);
}

void CSivromain::reportSetupErrors() const {
  for (const std::string& error : m_setupErrors) std::fprintf(stderr, "Sivroengine: %s\n", error.c_str());
}

int32_t CSivromain::m_SetMemoryModel(uint8_t model) {
  if (model > 1) return sim::kSimBadMemoryModel;
  m_nMemoryModel = model;
  dropAllPredecoded();  // predecoded words hold their cycles for the model
  return sim::kSimOk;
}

int32_t CSivromain::m_SetCoreRevision(const char* revision) {
  m_nCoreRevision = revision && std::string(revision) == "A3" ? 3 : 1;
  return sim::kSimOk;
}

int32_t CSivromain::m_SetTargetName(const char* name) {
  m_targetName = name ? name : "";
  return sim::kSimOk;
}

void CSivromain::m_SetDSR(uint8_t dsr) {
  m_nDSR = dsr;
  if (m_api.mem.SetVal) m_api.mem.SetVal(sim::kSpaceData, sim::kDsrAddress, dsr);
}
