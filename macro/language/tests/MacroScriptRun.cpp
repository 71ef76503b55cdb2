// macroscript [--answers FILE] [--clock SECONDS] [--steps N] SCRIPT: loads the script
// through the command language and prints its items, the stepping sequence and the error
// record. Exit status 0 when the script loaded, 1 when it did not, 2 on a usage error.
// macroscript --lines FILE: parses each line of FILE on its own and prints its items or
// its error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "TableMacro.h"

int main(int argc, char** argv) {
  CTableMacro macro;
  int maxSteps = 1000;
  if (argc == 3 && std::strcmp(argv[1], "--lines") == 0) {
    std::fputs(macro.DumpLines(argv[2]).c_str(), stdout);
    return 0;
  }
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    if (std::strcmp(argv[i], "--answers") == 0) {
      if (!macro.ReadAnswers(argv[i + 1])) {
        std::fprintf(stderr, "macroscript: cannot read %s\n", argv[i + 1]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--steps") == 0) {
      maxSteps = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--clock") == 0) {
      std::time_t fixed = static_cast<std::time_t>(std::atoll(argv[i + 1]));
      macro.SetClock([fixed] { return fixed; });
    } else {
      std::fprintf(stderr, "macroscript: bad option %s\n", argv[i]);
      return 2;
    }
  }
  if (i + 1 != argc) {
    std::fprintf(stderr, "usage: macroscript [--answers FILE] [--clock SECONDS] [--steps N] SCRIPT\n");
    return 2;
  }
  std::string out = DumpRun(macro, argv[i], maxSteps);
  std::fputs(out.c_str(), stdout);
  return out.find("load failed\n") == std::string::npos ? 0 : 1;
}
