/*
 * Gives the path of a private folder for the user, placed under XDG_RUNTIME_DIR, else
 * XDG_CACHE_HOME, else .cache in the home folder. The folder is made if missing and checked in
 * either case; on failure the result is empty and `error` holds the reason.
 */
#include "platform/UserRuntimeFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

// Makes `path` a folder of the user's with no access for others, or says why not.
bool ownFolder(const std::string& path, std::string& error) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // lstat does not follow a link, so a symbolic link here is refused even when it leads to a
  // folder of the user's.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    error = path + ": not a folder of this user's";
    return false;
  }
  // An existing folder may be more open: 0755 & 077 is 055, so it is narrowed to 0700.
  if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
    error = path + ": others have access to it";
    return false;
  }
  return true;
}

}  // namespace

namespace platform {

std::string userRuntimeFolder(const std::string& name, std::string& error) {
  std::string base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    base = runtime;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
    base = cache;
  } else {
    base = homeFolder() + "/.cache";
    // mkdir makes one level only, so .cache has to exist before the folder inside it. A length of
    // 7 is the bare "/.cache" of an unknown home, for which this step is skipped.
    if (base.size() > 7 && !ownFolder(base, error)) return "";
  }
  const std::string folder = base + "/" + name;
  return ownFolder(folder, error) ? folder : "";
}

}  // namespace platform
