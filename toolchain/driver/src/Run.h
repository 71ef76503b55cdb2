// The state of one driver run: the collected arguments, the two pass lists, the switches
// the option scan sets and the per-source work. Created fresh for every run.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ReplacingFile.h"

namespace tarn {

inline constexpr std::size_t kOptionRowCount = 44;

// The /Fa operand that the next source's second pass receives.
struct AssemblyOperand {
  std::string text;         // behind "/Fa"; empty for a bare /Fa
  bool names_file = false;  // a file serves one source; a folder (or nothing) stays in force
};

// A source whose passes have not run yet, with the options given before it.
struct SourceWork {
  std::string source;
  std::string assembly_entry;  // "/Fa..." for the second pass, or empty
  std::string output;          // its assembly file; empty when only preprocessing
  std::vector<std::string> first_pass;
  std::vector<std::string> second_pass;
};

struct Run {
  std::FILE* console = stdout;
  std::vector<std::string> args;  // entry 0 is the driver's own path as started
  std::size_t position = 0;       // the scanner's place in args

  std::vector<std::string> first_pass{"TARN"};
  std::vector<std::string> second_pass{"TARN"};
  bool seen[kOptionRowCount] = {};

  bool preprocess_only = false;
  bool optimisation_given = false;
  bool model_given = false;
  bool access_given = false;
  bool source_seen = false;
  bool keep_intermediate = false;  // "/#1"
  bool assembly_given = false;
  std::optional<AssemblyOperand> assembly;  // the /Fa in force for the next source

  // /CT: the file Yelta appends to is a temporary beside the target, renamed over it at
  // the end of the run, so that an interrupted run leaves the old listing as it was.
  std::string calltree_target;
  std::size_t calltree_entry = 0;  // its "/CT" entry in first_pass
  std::unique_ptr<platform::ReplacingFile> calltree;

  std::vector<SourceWork> sources;  // compiled in order once the whole command line is checked
  std::vector<std::string> outputs;  // assembly files of the sources set up so far
  std::vector<std::string> response_files;
  std::vector<std::string> included;  // the files their first passes read
  bool included_unknown = false;      // a first pass failed: what it read is not known
  int largest_status = 0;
};

}  // namespace tarn
