// One running instance of a program per user: a lock file in the user's runtime folder,
// held for the life of the process (the system frees it when the process dies, so a crash
// leaves nothing that blocks the next start), and beside it a socket on which the running
// instance hears a later start ask it to come forward. No system-wide name is used.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace platform {

class SingleInstance {
 public:
  enum class Outcome { First, Other, Unavailable };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes "<name>.lock" in the user's runtime folder `folder`: First when this process
  // holds it now, Other when a live process holds it, Unavailable (error() says why) when
  // the folder or the file is not the user's own.
  Outcome Take(const std::string& folder, const std::string& name);
  // Asks the instance that holds the lock to come forward; true when it was reached.
  bool AskOtherToRaise() const;
  // Opens the socket (the marker that this instance runs); each request to come forward
  // calls onRaise on the listening thread. False when it cannot be opened.
  bool Listen(std::function<void()> onRaise);
  // Closes the socket and gives the lock back.
  void Release();

  const std::string& error() const { return m_error; }
  const std::string& socketPath() const { return m_socketPath; }

 private:
  void serve();

  int m_lockFd = -1;
  int m_listenFd = -1;
  int m_stopPipe[2] = {-1, -1};
  std::thread m_thread;
  std::function<void()> m_onRaise;
  std::string m_socketPath;
  std::string m_error;
};

}  // namespace platform
