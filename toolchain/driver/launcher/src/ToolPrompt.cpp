#include <string>
#include <vector>

#include "Launcher.h"

int main(int argc, char** argv) {
  toolprompt::run_toolprompt(std::vector<std::string>(argv + 1, argv + argc));
  // It reports nothing: a failure ends it as quietly as success would.
  return 0;
}
