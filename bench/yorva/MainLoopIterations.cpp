// Runs the second pass on its arguments as Yorva does, its console output dropped, and
// prints how often the intermediate optimiser's main loop ran over all the functions.
#include <cstdio>
#include <string>
#include <vector>

#include "Pass2.h"
#include "PassDriver.h"

int main(int argc, char** argv) {
  std::FILE* console = std::fopen("/dev/null", "w");
  if (!console) return 3;
  yorva::Pass2 p;
  p.diag.console = console;
  const int status = yorva::run_yorva(p, std::vector<std::string>(argv, argv + argc));
  std::fclose(console);
  std::printf("%u\n", p.dataflow.main_loop_iterations);
  return status;
}
