// Trel's driver: reads the command into the link settings, runs the phases in order and
// stops between them when errors were counted; on every way out the outputs are settled
// (the absolute file kept only when complete, the map ended with the run's messages).
#pragma once

namespace trel {

struct Link;

// One whole run; returns the exit status.
int run_trel(Link& link, int argc, char** argv);

}  // namespace trel
