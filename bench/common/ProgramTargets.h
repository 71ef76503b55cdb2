// The targets the program loading benchmarks load into, through the target layer's memory
// objects: the simulator (bound from the folder the run script prepared, VEXO_SIM_FOLDER,
// with code memory in all 16 segments), whose memory lies in the process, so that its
// figures are the readers' and the layer's own work; and the scripted emulator over USB.
// Memory transfers count the emulator's memory commands.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "FakeIceMemory.h"
#include "TargetBench.h"
#include "TargetMemories.h"

enum class ProgramTargetKind { Simulator, Emulator };

class ProgramTarget {
 public:
  explicit ProgramTarget(ProgramTargetKind kind)
      : m_kind(kind), m_bench(kind == ProgramTargetKind::Simulator ? 4 : 7) {
    if (kind == ProgramTargetKind::Emulator) m_bench.useEmulator(7);
    if (kind == ProgramTargetKind::Simulator) m_ready = bindSimulator();
    m_memories = std::make_unique<TargetMemories>(app());
  }
  // FALSE when the simulator could not be bound (no VEXO_SIM_FOLDER, or no simulator there).
  bool Ready() const { return m_ready; }
  CNqBaseApp& app() { return m_bench.app(); }
  std::string Folder() const { return m_bench.f.dir.string(); }
  ProgramMemories Memories() {
    return m_memories->memories();
  }
  std::size_t Transfers() {
    return m_kind == ProgramTargetKind::Emulator ? m_bench.ice.model<FakeMemoryModel>().log.size() : 0;
  }
  // Forgets the memory commands the emulator heard so far.
  void ClearLog() {
    if (m_kind == ProgramTargetKind::Emulator) m_bench.ice.model<FakeMemoryModel>().log.clear();
  }

 private:
  bool bindSimulator() {
    const char* folder = std::getenv("VEXO_SIM_FOLDER");
    if (!folder) return false;
    app().m_strProgramFolder = std::string(folder) + "/";
    if (!app().BindSimulator()) return false;
    CNqBaseApp::SimEntryPoints& sim = app().m_pfnSim;
    const uint32_t first[] = {0}, codeLast[] = {0xFFFFF}, dataLast[] = {0xFFFF};
    const uint8_t attribute[] = {1};
    return sim.SetMemoryModel(1) == 0 && sim.SetCodeMemorySize(0, 0xFFFFF) == 0 && sim.SetDataMemorySize(0, 0xFFFF) == 0 &&
           sim.SetMappingMIO(1, first, codeLast, attribute) == 0 && sim.SetMappingPIO(1, first, dataLast, attribute) == 0;
  }

  ProgramTargetKind m_kind;
  TargetBench m_bench;
  bool m_ready = true;
  std::unique_ptr<TargetMemories> m_memories;
};
