// One build of a project at a time, across programs: two builds of one project would
// write its objects, listings and absolute file at the same moment. The lock is a file in
// the user's run-time folder named after the project file's real path, so every spelling
// of the path meets the same lock; the system frees it when its holder ends, so a build
// that crashed blocks nothing. The commands take it before Clean and hold it until the
// build has ended.
#pragma once

#include <string>

#include "platform/SingleInstance.h"

namespace ostra::build {

class ProjectBuildLock {
 public:
  enum class Outcome { Taken, HeldElsewhere, Unavailable };

  // Unavailable (error() says why) when the run-time folder cannot be used: the caller
  // may build without the lock.
  Outcome Take(const std::string& projectPath);
  void Release() { m_lock.Release(); }
  const std::string& error() const { return m_lock.error(); }

 private:
  platform::SingleInstance m_lock;
};

}  // namespace ostra::build
