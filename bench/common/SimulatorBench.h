// What the benchmarks on the simulator share: the program's first argument is the folder
// that holds the simulator's description and plug-ins, and a bench binds the simulator
// from there with a small chip's memory sizes.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "TargetBench.h"

// The folder of the first argument.
inline const char*& BenchSimulatorFolder() {
  static const char* folder = nullptr;
  return folder;
}

// The simulator bound on the bench, code to 0x7FFF and data to 0xFFFF; false when it
// did not bind.
inline bool BindBenchSimulator(TargetBench& bench) {
  bench.app().m_strProgramFolder = std::string(BenchSimulatorFolder()) + "/";
  if (!bench.app().BindSimulator()) return false;
  CNqBaseApp::SimEntryPoints& s = bench.app().m_pfnSim;
  s.SetMemoryModel(0);
  s.SetCodeMemorySize(0, 0x7FFF);
  s.SetDataMemorySize(0, 0xFFFF);
  return true;
}

// main of such a benchmark: the folder taken off the arguments, then the benchmarks.
inline int RunSimulatorBenchmarks(int argc, char** argv) {
  if (argc < 2) return 2;
  BenchSimulatorFolder() = argv[1];
  argv[1] = argv[0];  // the folder is not the benchmark library's
  --argc, ++argv;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
