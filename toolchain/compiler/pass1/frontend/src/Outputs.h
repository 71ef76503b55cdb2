// The output files of one run and their life. Each output is written under a temporary
// name beside its target and takes the target's name only when it is complete; an output
// never replaces or removes an input (it is compared with the sources and response files
// before it is opened, with each include file as that is opened, and again before its
// target is replaced or removed); and whatever way the run ends, the scratch files go, and
// a failed compilation leaves no intermediate or preprocessed file under its name.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "platform/ReplacingFile.h"

namespace yelta {

struct Pass1;

struct ScratchFile {
  std::FILE* stream = nullptr;
  std::string path;
};

struct OutputState {
  platform::ReplacingFile intermediate;
  platform::ReplacingFile preprocessed;
  platform::ReplacingFile prototypes;
  std::array<ScratchFile, 6> scratch;
};

// Opens `file` for the target `name` unless the name reaches the source file; false when
// it does or when the file cannot be made. The temporary (and, for the pass's own
// outputs, the target) is registered for removal on a crash.
bool open_output(Pass1& p, platform::ReplacingFile& file, const std::string& name, int temp_slot,
                 int target_slot = -1);
// Renames the temporary over the target; false on failure, and when the target has turned
// out to be an input (the temporary is dropped then).
bool commit_output(Pass1& p, platform::ReplacingFile& file, int temp_slot, int target_slot = -1);
// Drops the temporary and removes what stands under the target's name, unless that is an
// input.
void remove_output(Pass1& p, platform::ReplacingFile& file, int temp_slot, int target_slot = -1);
// True when the name reaches a file the run has read (a response file, a source, an
// include file) or a source file still to come.
bool names_an_input(const Pass1& p, const std::string& name);
// An include file about to be read: noted as an input, and refused with the open error of
// the output whose target it is, before anything is written over it.
void note_include_input(Pass1& p, const std::string& path);

// A fatal stop or an interrupt: kept outputs (list, prototypes) are closed, the pass's own
// outputs removed, the scratch files removed.
void stop_outputs(Pass1& p);

}  // namespace yelta
