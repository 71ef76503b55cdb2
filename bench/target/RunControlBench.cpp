// The run control of the debugger's target layer on the simulator, as the main frame's
// timer drives it:
//  1. a free run of the program's loop, polled with CheckBreakAfterGo: the cost of one
//     poll while the program runs (each must report "running");
//  2. single steps, in and over, each timed from the command to the poll that reports
//     the stop.
// bench_target <folder with the simulator and its description> <program.hex> [polls] [steps]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "target/ExecutionCommand.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Figures {
  double median, p99, worst;
};
Figures figures(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[v.size() * 99 / 100], v.back()};
}

bool prepare(CNqBaseApp& app, const std::string& folder, const std::string& hex) {
  app.m_strProgramFolder = folder + "/";
  app.m_nIceType = 4;
  if (!app.BindSimulator()) return false;
  CNqBaseApp::SimEntryPoints& s = app.m_pfnSim;
  const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
  const uint8_t attribute[] = {1};
  return s.SetMemoryModel(0) == 0 && s.SetCodeMemorySize(0, 0x7FFF) == 0 && s.SetDataMemorySize(0, 0xFFFF) == 0 &&
         s.SetMappingMIO(1, first, codeLast, attribute) == 0 && s.SetMappingPIO(1, first, dataLast, attribute) == 0 &&
         s.LoadHexFile(hex.c_str()) == 0 && s.SimReset() == 0;
}

bool pollCost(CExecutionCommand& command, int polls) {
  if (command.Go().m_wStatus != TARGET_RUNNING) return false;
  std::vector<double> times;
  for (int i = 0; i < polls; ++i) {
    const auto t0 = Clock::now();
    const WORD status = command.CheckBreakAfterGo().m_wStatus;
    times.push_back(micros(Clock::now() - t0));
    if (status != TARGET_RUNNING) return std::fprintf(stderr, "the run stopped (%04X)\n", status), false;
  }
  command.Terminate();
  while (command.CheckBreakAfterGo().m_wStatus == TARGET_RUNNING) {
  }
  const Figures f = figures(times);
  std::printf("break poll while running: median %.2f us, 99th percentile %.2f us, worst %.2f us (%d polls)\n",
              f.median, f.p99, f.worst, polls);
  return true;
}

bool stepCost(CExecutionCommand& command, int steps, bool over) {
  command.Reset(0);
  std::vector<double> times;
  for (int i = 0; i < steps; ++i) {
    const auto t0 = Clock::now();
    if ((over ? command.StepOver() : command.StepIn()).m_wStatus != TARGET_RUNNING) return false;
    while (command.CheckBreakAfterStep().m_wStatus == TARGET_RUNNING) {
    }
    times.push_back(micros(Clock::now() - t0));
    if (command.m_wStatus != TARGET_BREAK) return false;
  }
  const Figures f = figures(times);
  std::printf("step %s, command to answer: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%d steps)\n",
              over ? "over" : "in", f.median / 1000, f.p99 / 1000, f.worst / 1000, steps);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: bench_target folder program.hex [polls] [steps]\n"), 2;
  const int polls = argc > 3 ? std::atoi(argv[3]) : 20000;
  const int steps = argc > 4 ? std::atoi(argv[4]) : 2000;
  AppFixture fixture;
  if (!prepare(*fixture.app, argv[1], argv[2])) return std::fprintf(stderr, "the simulator did not start\n"), 2;
  g_pRunToBrkPoints = new CTmpBrkPointCollection;
  g_pAddressBreaks = new CTmpBrkPointCollection;
  g_pBrkStatList = new CBrkStatCollection;
  CExecutionCommand command;
  const bool ok = pollCost(command, polls) && stepCost(command, steps, false) && stepCost(command, steps, true);
  delete g_pRunToBrkPoints;
  delete g_pAddressBreaks;
  delete g_pBrkStatList;
  return ok ? 0 : 1;
}
