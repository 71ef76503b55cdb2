// A debugger that leaves while the simulated program runs: loads libSivro.so beside
// itself, starts a run and leaves the process in the way its argument names. It must end
// with status 0 and nothing from the sanitizers, however the exit meets the run thread.
//
//   sivro_exit_probe after <ms>   exit <ms> milliseconds after SimStart (0: at once)
//   sivro_exit_probe running      exit once the run has executed instructions
//   sivro_exit_probe return       return from main once it has
//   sivro_exit_probe callback     exit from the call-back, on the run thread
//   sivro_exit_probe unload       unload the library during the run, then exit
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "SivroLibrary.h"

namespace {

// Reset vectors, then at 0x100 a loop: a word that is no instruction (the call-back hears
// of it) and a branch back to it, or a branch to itself alone.
const uint8_t kVectors[] = {0x00, 0xEF, 0x00, 0x01};
const uint8_t kUndefinedLoop[] = {0x00, 0xE7, 0xFE, 0xCE};
const uint8_t kLoop[] = {0xFF, 0xCE};

bool prepare(SivroLibrary& s, bool undefinedFirst) {
  const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
  const uint8_t attribute[] = {1};
  return s.SetMemoryModel(0) == 0 && s.SetCodeMemorySize(0, 0x7FFF) == 0 && s.SetDataMemorySize(0, 0xFFFF) == 0 &&
         s.SetMappingMIO(1, first, codeLast, attribute) == 0 && s.SetMappingPIO(1, first, dataLast, attribute) == 0 &&
         s.WriteCodeMemory(0, sizeof kVectors, kVectors) == 0 &&
         (undefinedFirst ? s.WriteCodeMemory(0x100, sizeof kUndefinedLoop, kUndefinedLoop)
                         : s.WriteCodeMemory(0x100, sizeof kLoop, kLoop)) == 0 &&
         s.SimReset() == 0;
}

// Waits until the run has executed instructions, however long the machine takes.
void waitForRun(SivroLibrary& s) {
  for (uint32_t count = 0; s.GetCount(&count) != 0 || count == 0;) std::this_thread::yield();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  static SivroLibrary s;
  if (!s.load()) return std::fprintf(stderr, "cannot bind libSivro.so: %s\n", s.library.error().c_str()), 2;
  const bool callback = mode == "callback";
  if (!prepare(s, callback)) return std::fprintf(stderr, "cannot prepare the program\n"), 2;
  if (callback && s.SetCallbackFunc([](uint32_t, uint32_t) { std::exit(0); }, 0) != 0) return 2;
  if (s.SimStart() != 0) return std::fprintf(stderr, "SimStart failed\n"), 2;
  if (mode == "after") {
    const int ms = argc > 2 ? std::atoi(argv[2]) : 0;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::exit(0);
  }
  if (callback)
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // the call-back ends the process
  waitForRun(s);
  if (mode == "running") std::exit(0);
  if (mode == "return") return 0;
  if (mode == "unload") {
    s.library.unload();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::exit(0);
  }
  return std::fprintf(stderr, "unknown mode %s\n", mode.c_str()), 2;
}
