#include "DeviceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

int AcquireDeviceLock(const char* name, int timeLimitMs, platform::WaitClock& clock) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/vorne-" + name + ".lock";
  // Read access suffices for flock, so a lock file another user created works too.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  // flock has no timed wait; retrying at a coarse step keeps the processor free.
  const int64_t deadline = clock.NowMs() + timeLimitMs;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (clock.NowMs() >= deadline) {
      ::close(fd);
      return -1;
    }
    clock.Pause(std::chrono::milliseconds(20));
  }
  return fd;
}

void ReleaseDeviceLock(int fd) {
  if (fd >= 0) ::close(fd);
}
