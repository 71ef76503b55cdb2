// An emulator's serial side on a pseudo-terminal, for tests. It takes the frames the
// link sends, answers the link commands itself ('D', 'B', 'R'), and hands command frames
// to a responder that returns the raw bytes to send back (none: silence). Bytes sent
// while the port runs at a rate other than the one it listens at are lost, as they would
// be on a cable. A pseudo-terminal has no rate, so the frames come from the serial port's
// write tap, which tells the rate of each write in the writer's thread and queues it in
// order; what arrives on the terminal itself is only drained. The port's read tap counts
// the bytes the link has taken, so the fake can tell when it has nothing on the way.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class FakeEmulator {
 public:
  struct Frame {
    uint8_t sequence = 0;
    char kind = 0;
    std::vector<uint8_t> data;
    std::vector<uint8_t> raw;
  };
  using Responder = std::function<std::vector<uint8_t>(const Frame&)>;

  explicit FakeEmulator(uint32_t listenRate = 9600);
  ~FakeEmulator();

  const std::string& path() const { return m_path; }
  int slaveFd() const { return m_slave; }
  void setResponder(Responder responder);
  // Rates it can switch to; an 'R' to another rate is ignored. Empty: any.
  void setSupportedRates(std::set<uint32_t> rates);
  void setBufferSize(uint16_t size) { m_bufferSize = size; }
  // Leaves the next n link checks 'D' unanswered.
  void ignoreLinkChecks(int n) { m_ignoreChecks = n; }
  uint32_t rate() const { return m_rate; }
  std::vector<Frame> frames() const;            // every frame heard, in order
  std::vector<Frame> commandFrames() const;     // kind 'F' only
  std::vector<uint32_t> switchesHeard() const;  // rates of the 'R' commands heard
  // True when every write of the link has been handled and every byte sent back has been
  // read from the terminal: nothing more will come unless the link sends again.
  bool quiet() const;

  // A well-formed frame.
  static std::vector<uint8_t> frame(uint8_t sequence, char kind, const std::vector<uint8_t>& data);

 private:
  void attach();
  void detach();
  struct Write {
    uint32_t rate = 0;
    std::vector<uint8_t> bytes;
  };
  void run();
  void queueWrite(uint32_t sentRate, const uint8_t* data, std::size_t count);
  void noteRead(std::size_t count);
  void receive(const Write& w);
  void parse();
  void handle(const Frame& f);
  void send(const std::vector<uint8_t>& bytes);

  int m_master = -1, m_slave = -1;
  int m_stop[2] = {-1, -1};
  int m_inboxWake[2] = {-1, -1};
  std::string m_path;
  std::atomic<uint32_t> m_rate;
  std::atomic<uint16_t> m_bufferSize{2048};
  std::atomic<int> m_ignoreChecks{0};
  mutable std::mutex m_mutex;
  Responder m_responder;
  std::set<uint32_t> m_supported;
  std::vector<Frame> m_frames;
  std::vector<uint32_t> m_switches;
  std::vector<uint8_t> m_pending;
  std::deque<Write> m_inbox;
  int m_unhandled = 0;      // writes queued and not yet answered
  uint64_t m_sent = 0;      // bytes written to the terminal
  uint64_t m_taken = 0;     // bytes the link has read from it
  std::thread m_thread;
};
