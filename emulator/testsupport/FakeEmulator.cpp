#include "FakeEmulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct SpeedRate {
  speed_t code;
  uint32_t rate;
};
const SpeedRate kSpeeds[] = {{B4800, 4800},   {B9600, 9600},   {B19200, 19200},
                             {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};

}  // namespace

FakeEmulator::FakeEmulator(uint32_t listenRate) : m_rate(listenRate) {
  char name[128];
  termios raw{};
  cfmakeraw(&raw);
  if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) return;
  m_path = name;
  ::fcntl(m_master, F_SETFL, O_NONBLOCK);
  if (::pipe(m_stop) != 0) return;
  m_thread = std::thread([this] { run(); });
}

FakeEmulator::~FakeEmulator() {
  if (m_thread.joinable()) {
    [[maybe_unused]] ssize_t n = ::write(m_stop[1], "x", 1);
    m_thread.join();
  }
  for (int fd : {m_master, m_slave, m_stop[0], m_stop[1]})
    if (fd >= 0) ::close(fd);
}

void FakeEmulator::setResponder(Responder responder) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_responder = std::move(responder);
}

void FakeEmulator::setSupportedRates(std::set<uint32_t> rates) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_supported = std::move(rates);
}

std::vector<FakeEmulator::Frame> FakeEmulator::frames() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_frames;
}

std::vector<FakeEmulator::Frame> FakeEmulator::commandFrames() const {
  std::vector<Frame> out;
  for (const Frame& f : frames())
    if (f.kind == 'F') out.push_back(f);
  return out;
}

std::vector<uint32_t> FakeEmulator::switchesHeard() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_switches;
}

std::vector<uint8_t> FakeEmulator::frame(uint8_t sequence, char kind, const std::vector<uint8_t>& data) {
  std::size_t length = data.size() + 2;
  std::vector<uint8_t> out = {'Z', static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
                              sequence, static_cast<uint8_t>(kind)};
  uint8_t sum = static_cast<uint8_t>(sequence + kind);
  for (uint8_t b : data) sum = static_cast<uint8_t>(sum + b);
  for (uint8_t b : data) out.push_back(b);
  out.push_back(sum);
  out.push_back(static_cast<uint8_t>(-sum));
  return out;
}

// The rate the link's side of the terminal is set to (the master reports the slave's).
uint32_t FakeEmulator::portRate() const {
  termios tio{};
  if (::tcgetattr(m_master, &tio) != 0) return 0;
  for (const SpeedRate& s : kSpeeds)
    if (s.code == cfgetospeed(&tio)) return s.rate;
  return 0;
}

void FakeEmulator::run() {
  for (;;) {
    pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    uint8_t buf[4096];
    ssize_t n = ::read(m_master, buf, sizeof buf);
    if (n <= 0) continue;
    if (!m_anyRate && portRate() != m_rate) {
      m_pending.clear();  // garbled on the line
      continue;
    }
    m_pending.insert(m_pending.end(), buf, buf + n);
    parse();
  }
}

void FakeEmulator::parse() {
  for (;;) {
    std::size_t start = 0;
    while (start < m_pending.size() && m_pending[start] != 'Z') ++start;
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(start));
    if (m_pending.size() < 3) return;
    std::size_t length = std::size_t{m_pending[1]} << 8 | m_pending[2];
    std::size_t total = length + 5;
    if (length < 3) {
      m_pending.erase(m_pending.begin());
      continue;
    }
    if (m_pending.size() < total) return;
    Frame f;
    f.raw.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(total));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(total));
    f.sequence = f.raw[3];
    f.kind = static_cast<char>(f.raw[4]);
    f.data.assign(f.raw.begin() + 5, f.raw.end() - 2);
    if (frame(f.sequence, f.kind, f.data) != f.raw) continue;  // bad checksum: ignored
    handle(f);
  }
}

void FakeEmulator::handle(const Frame& f) {
  Responder responder;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.push_back(f);
    responder = m_responder;
  }
  if (f.kind == 'F') {
    if (responder) send(responder(f));
    return;
  }
  if (f.kind != 'C' || f.data.empty()) return;
  if (f.data[0] == 'D') {
    if (m_ignoreChecks > 0) {
      --m_ignoreChecks;
      return;
    }
    send(frame(f.sequence, 'C', {'D'}));
  } else if (f.data[0] == 'B') {
    uint16_t size = m_bufferSize;
    send(frame(f.sequence, 'C', {'B', 1, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)}));
  } else if (f.data[0] == 'R' && f.data.size() == 6) {
    uint32_t rate = uint32_t{f.data[1]} << 24 | uint32_t{f.data[2]} << 16 | uint32_t{f.data[3]} << 8 | f.data[4];
    std::lock_guard<std::mutex> lock(m_mutex);
    m_switches.push_back(rate);
    if (m_supported.empty() || m_supported.count(rate)) m_rate = rate;
  }
}

void FakeEmulator::send(const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      pollfd p{m_master, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return;
    }
  }
}
