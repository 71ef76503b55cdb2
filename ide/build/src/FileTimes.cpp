/*
 * Reads file times and identity stamps for the staleness checks, and caches those of includes so
 * that a header shared by many sources is read once.
 */
#include "ostra/build/FileTimes.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/Path.h"

namespace ostra::build {

namespace {

std::int64_t nanoseconds(const timespec& time) { return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec; }

}  // namespace

FileState ReadFileState(const std::string& path) {
  FileState state;
  struct stat st {};
  if (::stat(platform::nativePath(path).c_str(), &st) != 0) {
    // Only ENOENT means missing; other failures, such as a denied folder, are unreadable.
    state.read = errno == ENOENT ? TimeRead::Missing : TimeRead::Unreadable;
    return state;
  }
  state.read = TimeRead::Ok;
  state.modified = st.st_mtim;
  state.stamp = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                 static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  return state;
}

// Strict: equal times are not older. {100, 5} is older than {100, 7}.
bool OlderThan(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

const FileState& IncludeTimes::Of(const std::string& path) {
  const auto found = m_states.find(path);
  if (found != m_states.end()) return found->second;
  return m_states.emplace(path, ReadFileState(path)).first->second;
}

}  // namespace ostra::build
