/*
 * Plays the emulator in a thread of its own: the serial port's write tap queues each write, run()
 * takes it from the queue, parse() cuts frames out of the bytes, and handle() answers through
 * send(). The taps serve the whole process and find their fake by terminal path in g_fakes.
 * m_mutex guards what the threads share; m_pending belongs to the fake's thread alone. The taps
 * take g_fakesMutex first and m_mutex second, so code holding m_mutex must not ask for
 * g_fakesMutex.
 */
#include "FakeEmulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/SerialPort.h"

namespace {

// The fakes that stand behind a terminal, by the terminal's path. The lock is held while a
// write is handed to its fake, so a fake is never destroyed under a write.
std::mutex g_fakesMutex;
// Made by the first attach() and kept until the process ends, so a tap never finds the map
// destroyed.
std::map<std::string, FakeEmulator*>* g_fakes = nullptr;

}  // namespace

void FakeEmulator::attach() {
  std::lock_guard<std::mutex> lock(g_fakesMutex);
  if (!g_fakes) {
    g_fakes = new std::map<std::string, FakeEmulator*>;
    platform::SerialPort::setWriteTap([](const std::string& path, uint32_t rate, const uint8_t* data,
                                         std::size_t count) {
      std::lock_guard<std::mutex> lock(g_fakesMutex);
      auto it = g_fakes->find(path);
      if (it != g_fakes->end()) it->second->queueWrite(rate, data, count);
    });
    platform::SerialPort::setReadTap([](const std::string& path, std::size_t count) {
      std::lock_guard<std::mutex> lock(g_fakesMutex);
      auto it = g_fakes->find(path);
      if (it != g_fakes->end()) it->second->noteRead(count);
    });
  }
  (*g_fakes)[m_path] = this;
}

// Once this returns, no tap is inside this fake or can enter it, since the taps call it under the
// same lock.
void FakeEmulator::detach() {
  std::lock_guard<std::mutex> lock(g_fakesMutex);
  if (g_fakes) g_fakes->erase(m_path);
}

FakeEmulator::FakeEmulator(uint32_t listenRate) : m_rate(listenRate) {
  char name[128];
  termios raw{};
  // Raw mode keeps the terminal from echoing bytes or translating line ends, which would spoil
  // binary frames.
  cfmakeraw(&raw);
  // The slave stays open for the fake's lifetime. Without an open slave the master reports a
  // hang-up, and poll() in run() would return at once, again and again.
  if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) return;
  m_path = name;
  ::fcntl(m_master, F_SETFL, O_NONBLOCK);
  // The wake pipe does not block: run() can read it until it is empty, and a full pipe cannot hold
  // up the writer. A wake byte lost that way does no harm, as unread ones are still there.
  if (::pipe(m_stop) != 0 || ::pipe2(m_inboxWake, O_NONBLOCK) != 0) return;
  attach();
  m_thread = std::thread([this] { run(); });
}

FakeEmulator::~FakeEmulator() {
  detach();
  if (m_thread.joinable()) {
    // This byte is never read, so the stop pipe stays readable and ends both a send() waiting on a
    // full terminal and the poll in run().
    [[maybe_unused]] ssize_t n = ::write(m_stop[1], "x", 1);
    m_thread.join();
  }
  for (int fd : {m_master, m_slave, m_stop[0], m_stop[1], m_inboxWake[0], m_inboxWake[1]})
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
  // frames() locks and returns a copy; holding m_mutex here as well would deadlock.
  for (const Frame& f : frames())
    if (f.kind == 'F') out.push_back(f);
  return out;
}

std::vector<uint32_t> FakeEmulator::switchesHeard() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_switches;
}

bool FakeEmulator::quiet() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // m_unhandled falls only after receive() has returned, when send() has already counted its
  // bytes, so a reply cannot slip between the two tests. With 10 bytes sent and 6 read, 6 >= 10
  // fails and the fake is not quiet.
  return m_unhandled == 0 && m_taken >= m_sent;
}

std::vector<uint8_t> FakeEmulator::frame(uint8_t sequence, char kind, const std::vector<uint8_t>& data) {
  // The length covers sequence, kind and data; the sum covers the same bytes, and the last byte
  // brings the two check bytes to 0 modulo 256. Sequence 1, kind 'C', data 'D' gives length 3, sum
  // 0x88 and then 0x78, 8 bytes in all.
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

// Drains the terminal and handles the writes the tap queued, in the order they were made:
// the rate each went out at decides, not the moment this thread gets to it.
void FakeEmulator::run() {
  for (;;) {
    pollfd fds[3] = {{m_master, POLLIN, 0}, {m_stop[0], POLLIN, 0}, {m_inboxWake[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) continue;
    if (fds[1].revents) return;
    uint8_t buf[4096];
    while (::read(m_master, buf, sizeof buf) > 0) {
    }
    // Emptied before the queue is looked at: a write queued later leaves a new byte and wakes the
    // next poll. The other way round its wake-up could be lost.
    while (::read(m_inboxWake[0], buf, sizeof buf) > 0) {
    }
    for (;;) {
      Write w;
      {
        // Held for the pop alone, because receive() takes the lock itself and may run a slow
        // responder.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_inbox.empty()) break;
        w = std::move(m_inbox.front());
        m_inbox.pop_front();
      }
      receive(w);
      std::lock_guard<std::mutex> lock(m_mutex);
      --m_unhandled;
    }
  }
}

// Called by the serial port's tap in the writer's thread: queue, never handle here, so a
// slow responder delays the reply and not the write.
void FakeEmulator::queueWrite(uint32_t sentRate, const uint8_t* data, std::size_t count) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inbox.push_back(Write{sentRate, std::vector<uint8_t>(data, data + count)});
    ++m_unhandled;
  }
  [[maybe_unused]] ssize_t n = ::write(m_inboxWake[1], "w", 1);
}

void FakeEmulator::noteRead(std::size_t count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_taken += count;
}

void FakeEmulator::receive(const Write& w) {
  if (w.rate != m_rate) {
    // Half a frame heard earlier goes too, so it cannot join up with later bytes.
    m_pending.clear();  // garbled on the line
    return;
  }
  m_pending.insert(m_pending.end(), w.bytes.begin(), w.bytes.end());
  parse();
}

void FakeEmulator::parse() {
  for (;;) {
    std::size_t start = 0;
    while (start < m_pending.size() && m_pending[start] != 'Z') ++start;
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(start));
    if (m_pending.size() < 3) return;
    std::size_t length = std::size_t{m_pending[1]} << 8 | m_pending[2];
    std::size_t total = length + 5;
    // A length under 3 leaves no room for data, so this 'Z' is taken as a stray byte: drop it
    // alone and search on.
    if (length < 3) {
      m_pending.erase(m_pending.begin());
      continue;
    }
    // The rest may come with a later write, so the part stays in m_pending.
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
    // Copied so that it runs without the lock: a responder may call frames() or take its time
    // while the link asks quiet().
    responder = m_responder;
  }
  if (f.kind == 'F') {
    // The bytes go out as returned, so a test can also send a broken frame.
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
    // The rate comes high byte first: 00 01 C2 00 is 115200. It is noted even when unsupported,
    // and no reply is sent.
    uint32_t rate = uint32_t{f.data[1]} << 24 | uint32_t{f.data[2]} << 16 | uint32_t{f.data[3]} << 8 | f.data[4];
    std::lock_guard<std::mutex> lock(m_mutex);
    m_switches.push_back(rate);
    if (m_supported.empty() || m_supported.count(rate)) m_rate = rate;
  }
}

void FakeEmulator::send(const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The master does not block, so a write may take just part of the bytes; the loop goes on from
    // there.
    ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      std::lock_guard<std::mutex> lock(m_mutex);
      m_sent += static_cast<uint64_t>(n);
    } else {
      // The terminal is full until the link reads: wait for it however long that takes,
      // or until the emulator ends.
      pollfd fds[2] = {{m_master, POLLOUT, 0}, {m_stop[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents) return;
    }
  }
}
