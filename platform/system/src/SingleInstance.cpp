/*
 * Lets one process hold a name within the user's runtime folder and lets later ones ask it to come
 * forward. Take locks a file there, and its outcome decides the next step: the first process calls
 * Listen, which serves a Unix socket on a thread of its own, while another calls AskOtherToRaise,
 * which sends that socket one short message. The callback runs on the serving thread, which goes
 * on until Release writes to the stop pipe.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/UserRuntimeFolder.h"

namespace platform {

namespace {

constexpr char kRaise[] = "raise\n";

bool socketAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // The terminating zero must fit as well: with Linux's 108 bytes of sun_path, the longest path
  // accepted has 107 characters.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Outcome SingleInstance::Take(const std::string& folderName, const std::string& name) {
  const std::string folder = userRuntimeFolder(folderName, m_error);
  if (folder.empty()) return Outcome::Unavailable;
  const std::string lockPath = folder + "/" + name + ".lock";
  m_socketPath = folder + "/" + name + ".sock";
  // O_NOFOLLOW refuses a symbolic link in place of the lock file. O_CLOEXEC keeps the descriptor,
  // and the lock that lives as long as it does, out of programs this process executes.
  m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat info {};
  if (m_lockFd < 0 || ::fstat(m_lockFd, &info) != 0 || info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
    m_error = lockPath + ": " + (m_lockFd < 0 ? std::strerror(errno) : "not a file of this user's");
    Release();
    return Outcome::Unavailable;
  }
  // The kernel drops this lock when the holder's descriptor goes, even in a crash, so a lock file
  // left on disk does not block the next start.
  if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) return Outcome::First;
  // Taken before close can change errno. Only EWOULDBLOCK means that another process has the lock;
  // other errors say nothing about one.
  const bool held = errno == EWOULDBLOCK;
  m_error = lockPath + ": " + std::strerror(errno);
  ::close(m_lockFd);
  m_lockFd = -1;
  return held ? Outcome::Other : Outcome::Unavailable;
}

bool SingleInstance::AskOtherToRaise() const {
  sockaddr_un address;
  if (!socketAddress(m_socketPath, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRaise - 1);
  ::close(fd);
  return sent;
}

bool SingleInstance::Listen(std::function<void()> onRaise) {
  sockaddr_un address;
  // Needs a Take that returned First, and refuses a second call while already listening.
  if (m_lockFd < 0 || m_listenFd >= 0 || !socketAddress(m_socketPath, address)) return false;
  // A socket left by a process that died goes: this process holds the lock.
  ::unlink(m_socketPath.c_str());
  m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listenFd, 4) != 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
    m_error = m_socketPath + ": " + std::strerror(errno);
    Release();
    return false;
  }
  m_onRaise = std::move(onRaise);
  // Started last, because serve reads the descriptors and the callback without a lock.
  m_thread = std::thread([this] { serve(); });
  return true;
}

// Until the stop pipe is written: each connection's first line, when it is "raise".
void SingleInstance::serve() {
  for (;;) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the listening socket, so that a stop wins over a connection that is waiting
    // too.
    if (fds[1].revents) return;
    const int peer = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    // Seven zero bytes, of which recv fills at most six, so the text stays terminated for strcmp.
    // A message that arrives in pieces is not put together and counts as no request.
    char line[sizeof kRaise] = {};
    const ssize_t got = ::recv(peer, line, sizeof line - 1, 0);
    ::close(peer);
    if (got == static_cast<ssize_t>(sizeof kRaise - 1) && std::strcmp(line, kRaise) == 0 && m_onRaise) m_onRaise();
  }
}

// The thread is joined before its descriptors are closed, since it is polling them. The socket
// file goes while the lock is still held: once the lock is free, another process may bind the same
// path, and a later unlink would remove its socket. Descriptors are reset to -1, so a repeated
// call does nothing. The callback must not call this, as its thread cannot join itself.
void SingleInstance::Release() {
  if (m_thread.joinable()) {
    const char stop = 1;
    (void)!::write(m_stopPipe[1], &stop, 1);
    m_thread.join();
  }
  for (int* fd : {&m_stopPipe[0], &m_stopPipe[1], &m_listenFd}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (m_lockFd >= 0) {
    ::unlink(m_socketPath.c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
  }
}

}  // namespace platform
