// Compile mode (run mode 0): one source file becomes one intermediate file for the second
// pass. Parts of that file are produced out of order, so the pass collects them in six
// scratch files and copies them in when the source ends. This module names, opens, closes
// and removes these files and runs the compilation of one source.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "MessageTable.h"

namespace yelta {

struct Pass1;

// The mode routine of compile mode.
void compile_source_file(Pass1& p);
// The end-of-file step of compile mode, run by the driver's totals step.
void finish_compilation(Pass1& p);

// The intermediate file's name for the current source: the /Fi operand split into folder,
// name and extension (an empty extension becomes ".int", then an empty name the source's
// name), else "~$" and the source's name and extension in the current folder.
std::string intermediate_file_name(const Pass1& p);

// A new scratch file "<prefix><number>" in the folder of TMP, else TMPDIR, else the current
// folder, created exclusively and private to the user; the number counts up from 0 past
// every name that exists. nullopt when none can be made.
struct CreatedFile {
  std::FILE* stream;
  std::string path;
};
std::optional<CreatedFile> create_temporary_file(std::string_view prefix);
// The folder scratch files go to.
std::string temporary_folder();

// Copies a scratch file's whole text into an output stream; F1000 when the scratch stream
// is in an error state.
void copy_scratch_file(Pass1& p, std::FILE* output, std::FILE* scratch);
// Closes the list, intermediate (or preprocessed) and prototype files, whichever are open,
// without reporting failed closes.
void close_outputs(Pass1& p);
void remove_scratch_files(Pass1& p);
// Closes the outputs, removes the pass's own output and the scratch files, then ends as a
// command-line fatal error does.
[[noreturn]] void fatal_after_outputs(Pass1& p, CommandMessage row);

}  // namespace yelta
