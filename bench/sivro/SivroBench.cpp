// The mixed loop of the core's benchmark (11 instructions, 15 cycles a pass) run through
// libSivro.so on its run thread, with a breakpoint planted, the address break armed and
// the trace on, as a debugger leaves them. Prints simulated instructions per second and
// the latency of ReadDataMemory calls made during the run (one a millisecond).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "SivroLibrary.h"
#include "SivroProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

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
        BAL LOOP
NEVER:  NOP
)";

bool check(int32_t result, const char* what) {
  if (result != 0) std::fprintf(stderr, "%s: %d\n", what, result);
  return result == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
  SivroLibrary s;
  if (!s.load()) return std::fprintf(stderr, "cannot bind libSivro.so: %s\n", s.library.error().c_str()), 1;
  SivroProgram program(kLoop, folder + "/loop.hex");
  if (!program.messages.empty()) return std::fprintf(stderr, "%s", program.messages.c_str()), 1;
  const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
  const uint8_t attribute[] = {1};
  bool ok = check(s.SetMemoryModel(0), "SetMemoryModel") && check(s.SetCodeMemorySize(0, 0x7FFF), "code size") &&
            check(s.SetDataMemorySize(0, 0xFFFF), "data size") &&
            check(s.SetMappingMIO(1, first, codeLast, attribute), "code map") &&
            check(s.SetMappingPIO(1, first, dataLast, attribute), "data map") &&
            check(s.LoadHexFile((folder + "/loop.hex").c_str()), "LoadHexFile") && check(s.SimReset(), "SimReset");
  const uint32_t never[] = {program.at("NEVER")};
  uint16_t set = 0, saved[1] = {};
  ok = ok && check(s.SetBreakPoint(1, never, &set, saved), "SetBreakPoint");
  BRKPARAM param{};
  param.address = program.at("NEVER");
  param.passCount = 1;
  param.enables = 1;
  if (!ok || !check(s.SimStart_Break(param), "SimStart_Break")) return 1;

  uint32_t count = 0, last = 0;
  s.GetCount(&last);
  uint64_t instructions = 0;
  std::vector<double> latencies;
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
  s.SimStop();
  for (auto limit = Clock::now() + std::chrono::seconds(5); s.SetWait(0) != 0 && Clock::now() < limit;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::sort(latencies.begin(), latencies.end());
  std::printf("Sivro run thread, mixed loop, breakpoint and address break armed, trace on:\n");
  std::printf("  %.0f instructions/s (%llu instructions in %.2f s)\n", instructions / elapsed,
              static_cast<unsigned long long>(instructions), elapsed);
  std::printf("  ReadDataMemory during the run: median %.1f us, 99th percentile %.1f us, max %.1f us (%zu calls)\n",
              latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100], latencies.back(),
              latencies.size());
  return 0;
}
