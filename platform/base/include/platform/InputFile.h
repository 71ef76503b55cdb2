// Reading a whole input file at once: sources, include and device files, objects,
// libraries, HEX files, response files. Only a regular file is read. A folder, a device
// or a fifo is refused before a byte is read, so that "/dev/zero" or a pipe is never read
// for ever and "." never reads as an empty file; a file above the size bound is refused
// too. Nothing is thrown: every outcome is a status that the tool turns into its own
// open, read or memory message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ReadStatus {
  Ok,
  CannotOpen,  // no such file, no access
  NotAFile,    // a folder, a device, a fifo, a socket
  TooLarge,    // above the bound, or more than memory holds
  ReadFailed,  // an I/O error while reading
};

// No input of the tool chain comes near this; a bigger one is a mistake, not a program.
inline constexpr std::size_t kInputFileLimit = std::size_t{1} << 30;

// Reads the file under the user's spelling of its name ("\" separates folders too) into
// `bytes`, which is replaced. On any status but Ok `bytes` is left empty.
ReadStatus readInputFile(std::string_view name, std::string& bytes, std::size_t limit = kInputFileLimit);
ReadStatus readInputFile(std::string_view name, std::vector<std::uint8_t>& bytes,
                         std::size_t limit = kInputFileLimit);
// The first `count` bytes of the file (all of a shorter one), for a reader that needs
// only its first line; refused as readInputFile refuses, but never TooLarge.
ReadStatus readInputFileHead(std::string_view name, std::string& bytes, std::size_t count);

}  // namespace platform
