/*
 * Tells whether writing the output would overwrite an input, however either path is spelled.
 */
#include "platform/OutputCheck.h"

#include "platform/SameFile.h"

namespace platform {

bool replacesInput(std::string_view output, std::span<const std::string> inputs) {
  for (const std::string& input : inputs)
    if (sameFile(output, input)) return true;
  return false;
}

}  // namespace platform
