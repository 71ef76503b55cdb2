// The simulator through libSivro.so as the debugger runs it (bound by name, on the run
// thread, the trace and executed marks on as in every run):
//  1. the core's mixed loop (11 instructions, 15 cycles a pass) with a breakpoint planted
//     and the address break armed, a ReadDataMemory every millisecond: instructions per
//     second (and the process's CPU time an instruction) and the latency of the reads;
//  2. a long program (passes of 65536 loops of the mix, 1 to 65535) run to its address break
//     while the debugger polls CheckBreakGo without pause: the time to the break.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "SivroLibrary.h"
#include "SivroProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's CPU time: the run thread's bursts and the reader's calls together.
double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The mixed loop counts ER10 down from 0 (65536 passes), then ER8 (the long program's passes).
const char* const kLoop = R"(
        CSEG AT 0
        DW 0EF00H, START
START:  MOV ER10, #0
        MOV R6, #10H
        MOV R7, #0E0H
        MOV ER4, #0
        LEA 0E000H
LOOP:   ADD R0, #1
        ADDC R1, #0
        MOV R2, R0
        XOR R2, R1
        SLL R2, #1
        ADD ER4, ER2
        L R3, [EA]
        ST R3, [ER6]
        AND R3, #0FH
        ADD ER10, #-1
        BNE LOOP
        ADD ER8, #-1
        BNE LOOP
DONE:   NOP
        BAL DONE
)";

bool check(int32_t result, const char* what) {
  if (result != 0) std::fprintf(stderr, "%s: %d\n", what, result);
  return result == 0;
}

bool prepare(SivroLibrary& s, const std::string& hex) {
  const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
  const uint8_t attribute[] = {1};
  return check(s.SetMemoryModel(0), "SetMemoryModel") && check(s.SetCodeMemorySize(0, 0x7FFF), "code size") &&
         check(s.SetDataMemorySize(0, 0xFFFF), "data size") &&
         check(s.SetMappingMIO(1, first, codeLast, attribute), "code map") &&
         check(s.SetMappingPIO(1, first, dataLast, attribute), "data map") &&
         check(s.LoadHexFile(hex.c_str()), "LoadHexFile") && check(s.SimReset(), "SimReset");
}

void waitIdle(SivroLibrary& s) {
  for (auto limit = Clock::now() + std::chrono::seconds(5); s.SetWait(0) != 0 && Clock::now() < limit;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BRKPARAM addressBreak(uint32_t address) {
  BRKPARAM param{};
  param.address = address;
  param.passCount = 1;
  param.enables = 1;
  return param;
}

// The loop (ER8 from 0: 65536 passes, more than a run takes), the breakpoint and the
// address break on DONE, not reached.
bool mixedLoop(SivroLibrary& s, const SivroProgram& program, double seconds) {
  const uint32_t done[] = {program.at("DONE")};
  uint16_t set = 0, saved[1] = {};
  if (!check(s.SetBreakPoint(1, done, &set, saved), "SetBreakPoint") || !check(s.WriteReg(8, 0), "R8") || !check(s.WriteReg(9, 0), "R9") ||
      !check(s.SimStart_Break(addressBreak(program.at("DONE"))), "SimStart_Break"))
    return false;
  uint32_t count = 0, last = 0;
  s.GetCount(&last);
  uint64_t instructions = 0;
  std::vector<double> latencies;
  const double cpuStart = processCpuSeconds();
  const auto start = Clock::now();
  for (auto now = start; now - start < std::chrono::duration<double>(seconds); now = Clock::now()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    uint8_t byte = 0;
    const auto before = Clock::now();
    s.ReadDataMemory(0xE010, 1, &byte);
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    s.GetCount(&count);
    instructions += count - last;  // 32-bit count: taken sample by sample
    last = count;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = processCpuSeconds() - cpuStart;
  s.SimStop();
  waitIdle(s);
  s.ClearBreakPoint(1, done, saved);
  std::sort(latencies.begin(), latencies.end());
  std::printf("run-thread mixed loop, breakpoint and address break armed, trace on: %.0f instructions/s "
              "(process CPU %.2f ns an instruction)\n",
              instructions / elapsed, cpu * 1e9 / static_cast<double>(instructions));
  std::printf("ReadDataMemory during the run: median %.1f us, 99th percentile %.1f us, max %.1f us (%zu calls)\n",
              latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100], latencies.back(),
              latencies.size());
  return true;
}

// `passes` passes of the loop to the address break on DONE, CheckBreakGo called without pause.
bool longRun(SivroLibrary& s, const SivroProgram& program, unsigned passes) {
  if (!check(s.SimReset(), "SimReset") || !check(s.WriteReg(8, passes & 0xFF), "R8") ||
      !check(s.WriteReg(9, (passes >> 8) & 0xFF), "R9"))
    return false;
  const auto start = Clock::now();
  if (!check(s.SimStart_Break(addressBreak(program.at("DONE"))), "SimStart_Break")) return false;
  uint8_t hit = 0;
  uint32_t first = 0, second = 0, status = 0;
  uint16_t counts[2] = {};
  uint64_t polls = 0;
  for (;; ++polls) {
    const int32_t result = s.CheckBreakGo(&hit, &first, &second, &status, &counts[0], &counts[1]);
    if (result == 0 && hit == 1) break;
    if (Clock::now() - start > std::chrono::minutes(5)) return check(-9, "the break did not come");
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double instructions = 6.0 + (passes & 0xFFFF) * (65536.0 * 11 + 2);
  std::printf("long program to its address break, CheckBreakGo polled without pause: %.0f instructions in %.2f s: "
              "%.0f instructions/s (%llu polls)\n",
              instructions, elapsed, instructions / elapsed, static_cast<unsigned long long>(polls));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
  const unsigned passes = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 255;
  SivroLibrary s;
  if (!s.load()) return std::fprintf(stderr, "cannot bind libSivro.so: %s\n", s.library.error().c_str()), 1;
  SivroProgram program(kLoop, folder + "/j5_loop.hex");
  if (!program.messages.empty()) return std::fprintf(stderr, "%s", program.messages.c_str()), 1;
  if (!prepare(s, folder + "/j5_loop.hex") || !mixedLoop(s, program, seconds) || !longRun(s, program, passes)) return 1;
  return 0;
}
