// Mapped files that may shrink on disk while they are mapped. Touching a page past a
// file's new end raises SIGBUS; for the ranges registered here the handler puts a zero
// page in its place and the access goes on. A SIGBUS anywhere else goes to the handler
// that was there before (by default it ends the process as usual).
#pragma once

#include <cstddef>

namespace platform {

// FALSE when every slot is taken: the caller then reads the file instead.
bool guardMappedRange(void* begin, std::size_t length);
void unguardMappedRange(void* begin);

}  // namespace platform
