// A lock between processes of one user, by name: a robust process-shared mutex in a small
// shared memory object of its own. The writer of the guarded data creates it (owner-only,
// through SharedMemory); readers open it. Every wait has a limit, and an owner that died
// holding the lock is reported, so that nobody waits for ever on a crashed process.
#pragma once

#include <chrono>
#include <string>

#include "platform/SharedMemory.h"

namespace platform {

class SharedMutex {
 public:
  enum class LockResult {
    Locked,     // held by the caller
    OwnerDied,  // held by the caller, but the previous owner died holding it: the guarded
                // data may be torn
    TimedOut,   // another process held it for the whole limit
    Failed      // not open, or the lock is unusable
  };

  SharedMutex() = default;
  SharedMutex(const SharedMutex&) = delete;
  SharedMutex& operator=(const SharedMutex&) = delete;

  // Makes the lock object (replacing an abandoned one) and readies the mutex in it.
  bool create(const std::string& name);
  // Opens a lock that a live or dead creator made ready; false when there is none yet.
  bool open(const std::string& name);
  // Releases the handle; a creator also removes the name.
  void close();
  bool isOpen() const { return m_memory.isOpen(); }

  // Takes the lock, waiting at most `limit` (0: a single try).
  LockResult lock(std::chrono::milliseconds limit);
  void unlock();

  const std::string& error() const { return m_error; }

 private:
  struct Block;
  Block* block() const;

  SharedMemory m_memory;
  std::string m_error;
};

}  // namespace platform
