/*
 * Compares two names by device and inode if both exist, so hard and symbolic links count as the
 * same file. If neither exists, their normalised paths decide; if just one does, they differ.
 */
#include "platform/SameFile.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/Path.h"

namespace platform {

bool sameFile(std::string_view a, std::string_view b) {
  std::string na = nativePath(a), nb = nativePath(b);
  struct stat sa, sb;
  bool ea = ::stat(na.c_str(), &sa) == 0, eb = ::stat(nb.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  std::error_code ec1, ec2;
  std::filesystem::path ca = std::filesystem::weakly_canonical(na, ec1);
  std::filesystem::path cb = std::filesystem::weakly_canonical(nb, ec2);
  if (ec1 || ec2) return na == nb;
  return ca == cb;
}

}  // namespace platform
