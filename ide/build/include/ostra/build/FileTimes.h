// Last-write times of the build's files at full resolution (a second's granularity would
// call an object built in the same second as an edit of its source up to date), with the
// stamp that tells whether a file was written since. The include files, which a build
// only reads, are asked for once a build: a thousand sources sharing a header would ask
// for its time a thousand times.
#pragma once

#include <ctime>
#include <string>
#include <unordered_map>

#include "ostra/ProjectFiles.h"

namespace ostra::build {

enum class TimeRead { Ok, Missing, Unreadable };

struct FileState {
  TimeRead read = TimeRead::Missing;
  timespec modified{};
  FileStamp stamp;
};

FileState ReadFileState(const std::string& path);

bool OlderThan(const timespec& a, const timespec& b);

// The states of the include files during one build.
class IncludeTimes {
 public:
  const FileState& Of(const std::string& path);

 private:
  std::unordered_map<std::string, FileState> m_states;
};

}  // namespace ostra::build
