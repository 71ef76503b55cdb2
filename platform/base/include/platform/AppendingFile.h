// Appending to a file as a save does: all of it or nothing. An append that fails part way
// (a full disk, a size limit) cuts the file back to its old length, so that the old text
// stays as it was and no torn tail is left behind; a good one is synced to the disk. A
// missing file is created, and removed again when the append fails.
#pragma once

#include <string_view>

namespace platform {

// 0 when every byte was appended and is on the disk; otherwise the errno of the failure
// (ENOSPC for a full disk, EFBIG for a size limit), with the file as it was. A target that
// is no regular file (a folder, a device, a fifo) is refused before a byte is written,
// and a fifo without a reader does not hold the call up. "\" separates folders too.
int appendToFile(std::string_view name, std::string_view bytes);

}  // namespace platform
