/*
 * Drives a terminal device as a raw serial port through a non-blocking descriptor. Opening takes
 * exclusive use and clears old input, and apply() then sets format and rate. Reads take what is
 * there, while waiting is done in waitReadable(), which polls the port together with a pipe that
 * wake() writes to. Taps shared by all ports in the process are told of the bytes written and the
 * number read.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

struct RateEntry {
  uint32_t rate;
  speed_t code;
};

// termios takes the B constants as codes, not the rates themselves, so a rate without an entry,
// such as 14400, is refused.
const RateEntry kRates[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800},
    {500000, B500000}, {576000, B576000}, {921600, B921600}, {1000000, B1000000},
    {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000},
    {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool rateCode(uint32_t rate, speed_t* code) {
  for (const RateEntry& e : kRates) {
    if (e.rate == rate) {
      *code = e.code;
      return true;
    }
  }
  return false;
}

tcflag_t sizeFlag(uint8_t dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    // Any other number of data bits is treated as 8.
    default: return CS8;
  }
}

void setFormat(termios& tio, const SerialSettings& s) {
  // Must come first: cfmakeraw sets 8 bits without parity and would undo the choices below.
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag = (tio.c_cflag & ~CSIZE) | sizeFlag(s.dataBits);
  tio.c_cflag &= ~(PARENB | PARODD | CSTOPB | CRTSCTS);
  if (s.parity != SerialSettings::Parity::none) tio.c_cflag |= PARENB;
  // PARENB alone means even parity, so anything but none and odd comes out as even.
  if (s.parity == SerialSettings::Parity::odd) tio.c_cflag |= PARODD;
  if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // termios has no DSR/DTR handshake; hardware flow control stands for both kinds.
  if (s.flowControl == SerialSettings::FlowControl::ctsRts ||
      s.flowControl == SerialSettings::FlowControl::dsrDtr)
    tio.c_cflag |= CRTSCTS;
  if (s.flowControl == SerialSettings::FlowControl::xonXoff) tio.c_iflag |= IXON | IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
  // With both at 0 a read returns at once, with or without data.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

}  // namespace

SerialPort::SerialPort() {
  // Non-blocking, so that drainWake() ends when the pipe is empty and wake() does not hang when it
  // is full. Without a pipe the port still works, but waits cannot be woken.
  if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_wake[0] = m_wake[1] = -1;
}

SerialPort::~SerialPort() {
  close();
  for (int fd : m_wake)
    if (fd >= 0) ::close(fd);
}

// errno must still be that of the failed call.
bool SerialPort::fail(const std::string& what) {
  m_error = what + " " + m_path + ": " + std::strerror(errno);
  return false;
}

bool SerialPort::open(const std::string& path) {
  close();
  m_path = path;
  m_error.clear();
  // O_NONBLOCK also keeps the open from waiting for a carrier; O_NOCTTY keeps the device from
  // becoming the controlling terminal.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno == EBUSY ? "port in use:" : "cannot open");
  // Exclusive use: a lock that other programs of ours honour, and TIOCEXCL for the rest.
  if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept because close may change errno, which fail() reads for its text.
    int saved = errno == 0 ? ENOTTY : errno;
    ::close(fd);
    errno = saved;
    return fail(saved == EWOULDBLOCK ? "port in use:" : "cannot open");
  }
  ::ioctl(fd, TIOCEXCL);
  m_fd = fd;
  // A wake sent before this open is dropped and does not end the first wait.
  drainWake();
  purge(true, true);
  return true;
}

namespace {

// Held while a tap runs, so once a setter returns the old tap is no longer running. A tap must not
// set taps or read or write a port itself, as it would lock this mutex twice.
std::mutex g_tapMutex;
SerialPort::WriteTap g_writeTap;
SerialPort::ReadTap g_readTap;

void tapWrite(const std::string& path, uint32_t rate, const char* data, std::size_t count) {
  std::lock_guard<std::mutex> lock(g_tapMutex);
  if (g_writeTap) g_writeTap(path, rate, reinterpret_cast<const uint8_t*>(data), count);
}

void tapRead(const std::string& path, std::size_t count) {
  std::lock_guard<std::mutex> lock(g_tapMutex);
  if (g_readTap) g_readTap(path, count);
}

}  // namespace

void SerialPort::setWriteTap(WriteTap tap) {
  std::lock_guard<std::mutex> lock(g_tapMutex);
  g_writeTap = std::move(tap);
}

void SerialPort::setReadTap(ReadTap tap) {
  std::lock_guard<std::mutex> lock(g_tapMutex);
  g_readTap = std::move(tap);
}

bool SerialPort::apply(const SerialSettings& settings) {
  if (m_fd < 0) {
    m_error = "port not open";
    return false;
  }
  speed_t code;
  if (!rateCode(settings.baudRate, &code)) {
    m_error = "unsupported baud rate " + std::to_string(settings.baudRate);
    return false;
  }
  termios tio{};
  // Starting from the current settings keeps those that setFormat() does not touch.
  if (::tcgetattr(m_fd, &tio) != 0) return fail("cannot read settings of");
  setFormat(tio, settings);
  cfsetispeed(&tio, code);
  cfsetospeed(&tio, code);
  if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) return fail("cannot set");
  m_rate = settings.baudRate;
  return true;
}

bool SerialPort::close() {
  if (m_fd < 0) return true;
  purge(true, true);
  // The exclusive mark stays on the terminal while anyone else keeps it open.
  ::ioctl(m_fd, TIOCNXCL);
  int fd = m_fd;
  // Cleared before the result is known, so a failed close is not tried again on a number that may
  // already belong to another file.
  m_fd = -1;
  if (::close(fd) != 0) return fail("cannot close");
  return true;
}

std::size_t SerialPort::available() const {
  int count = 0;
  if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

std::size_t SerialPort::read(void* buffer, std::size_t max) {
  if (m_fd < 0 || max == 0) return 0;
  ssize_t n = ::read(m_fd, buffer, max);
  // No data, end of file and an error all look the same to the caller: 0.
  if (n <= 0) return 0;
  tapRead(m_path, static_cast<std::size_t>(n));
  return static_cast<std::size_t>(n);
}

// Returns how many bytes the driver took: if it accepts 64 of 100 and no more before the limit,
// the result is 64. The limit is checked only when a write made no progress, so a limit of 0 still
// sends what fits at once.
std::size_t SerialPort::write(const void* data, std::size_t count, int timeLimitMs) {
  if (m_fd < 0) return 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(m_fd, p + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    // Less than a whole millisecond rounds down to 0 and ends the loop.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{m_fd, POLLOUT, 0};
    if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  // The bytes are in the driver now; wait until they have left, so that a close or a
  // change of rate right after does not cut them off.
  if (done > 0) ::tcdrain(m_fd);
  if (done > 0) tapWrite(m_path, m_rate, p, done);
  return done;
}

// A signal counts as a timeout, so timedOut can come before the limit has passed.
SerialPort::Wait SerialPort::waitReadable(int timeLimitMs) {
  if (m_fd < 0) return Wait::failed;
  pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
  int n = ::poll(fds, m_wake[0] >= 0 ? 2 : 1, timeLimitMs);
  if (n < 0) return errno == EINTR ? Wait::timedOut : Wait::failed;
  if (n == 0) return Wait::timedOut;
  // A wake goes before data; unread bytes stay in the driver and the next call reports them.
  // Without a pipe this entry was not polled and its revents is still 0.
  if (fds[1].revents & POLLIN) {
    drainWake();
    return Wait::woken;
  }
  if (fds[0].revents & (POLLERR | POLLNVAL)) return Wait::failed;
  if (fds[0].revents & POLLIN) return Wait::readable;
  return Wait::failed;  // hang-up without data: the device has gone
}

// The byte stays in the pipe, so a wake sent before the wait begins still ends it. Several wakes
// before one wait count as one, as drainWake() empties the pipe.
void SerialPort::wake() {
  if (m_wake[1] >= 0) {
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(m_wake[1], &c, 1);
  }
}

void SerialPort::drainWake() {
  char buf[64];
  if (m_wake[0] >= 0)
    while (::read(m_wake[0], buf, sizeof buf) > 0) {
    }
}

void SerialPort::purge(bool receive, bool transmit) {
  if (m_fd < 0) return;
  if (transmit) ::tcflush(m_fd, TCOFLUSH);
  if (!receive) return;
  // Waiting bytes are read and dropped rather than flushed, so that the read tap counts
  // every byte that ever reached the port; only what waits now goes, a device that keeps
  // sending cannot hold the purge.
  std::size_t left = available();
  char drop[256];
  while (left > 0) {
    std::size_t n = read(drop, std::min(left, sizeof drop));
    if (n == 0) break;
    left -= std::min(left, n);
  }
}

}  // namespace platform
