// sivro-trace HEX STEPS [/L]: runs a program on the simulator as the debugger drives it
// (libSivro.so beside this program, its functions bound by name) and prints where the
// core is after the reset and after each single step, as "segment:offset", one a line.
// So an end-to-end test can build a program with Kasmo, Trel and Wyst and check the path
// it takes instruction by instruction. /L sets the LARGE model with memory in segments 1
// to 3. The folder of this program must hold the simulator's libraries, plug-ins and
// "_default.cs8", as the debugger's folder does. Exit status: 0, or 2 when the simulator
// refused a call or a step.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "SivroLibrary.h"
#include "simulator/SimRecords.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "sivro-trace: %s\n", what);
  return 2;
}

bool configure(SivroLibrary& s, bool large) {
  const uint32_t first[] = {0}, last[] = {0xFFFF}, generalFirst[] = {0x10000}, generalLast[] = {0x3FFFF};
  const uint8_t attribute[] = {1};
  return s.SetMemoryModel(large ? 1 : 0) == 0 && s.SetMappingMIO(1, first, last, attribute) == 0 &&
         s.SetMappingPIO(1, first, last, attribute) == 0 &&
         (!large || s.SetMappingGIO(1, generalFirst, generalLast, attribute) == 0) &&
         s.SetInterruptInfo(0, nullptr) == 0;
}

// One instruction, however long the machine takes over it; false when it did not start.
bool step(SivroLibrary& s) {
  if (s.StepIn() != 0) return false;
  uint8_t hit = 0;
  uint32_t firstAddress = 0, nextAddress = 0, status = 0;
  uint16_t passes = 0, dataPasses = 0;
  while (s.CheckBreakGo(&hit, &firstAddress, &nextAddress, &status, &passes, &dataPasses) != 0 || hit != 1)
    std::this_thread::yield();
  return true;
}

bool printWhere(SivroLibrary& s) {
  uint32_t segment = 0, pc = 0;
  if (s.ReadReg(sim::kRegCSR, &segment) != 0 || s.ReadReg(sim::kRegPC, &pc) != 0) return false;
  std::printf("%02X:%04X\n", segment & 0xFF, pc & 0xFFFF);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "/L") != 0))
    return fail("usage: sivro-trace HEX STEPS [/L]");
  SivroLibrary s;
  if (!s.load()) return fail(s.library.error().c_str());
  if (!configure(s, argc == 4)) return fail("the memory settings were refused");
  if (s.LoadHexFile(argv[1]) != 0) return fail("the HEX file was not loaded");
  if (s.SimReset() != 0 || !printWhere(s)) return fail("the reset failed");
  for (long n = std::strtol(argv[2], nullptr, 10); n > 0; --n)
    if (!step(s) || !printWhere(s)) return fail("a step was refused");
  return 0;
}
