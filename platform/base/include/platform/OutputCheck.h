// No output of a run may replace one of its inputs: a listing written over its source, or
// a HEX image over the file it was read from, destroys the user's work. Every tool keeps
// the names of the files it has read (as the user spelt them) and asks before it creates
// an output; on a clash it refuses with its own open or name error for that output and
// writes nothing. Files are compared as sameFile does, so "a.asm", "./a.asm", a symbolic
// or a hard link to it all reach one input.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// True when writing a file named `output` would replace one of `inputs`.
bool replacesInput(std::string_view output, std::span<const std::string> inputs);

}  // namespace platform
