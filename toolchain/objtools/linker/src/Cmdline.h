// Trel's command line: the arguments joined into one command buffer, read as four fields
// (input files, output file, map file, libraries) separated by "," or line ends, with
// options anywhere, response files spliced in at "@name", and a prompt for the current
// field whenever the text runs out before the command is complete.
#pragma once

namespace trel {

struct Link;

// Fills link.settings from the arguments, response files and console answers.
// Ends the run (RunStop) with status 0 after the usage text, /V, --help or --version,
// and with the command line error status on every error.
void parse_command_line(Link& link, int argc, char** argv);

}  // namespace trel
