// An emulator's serial side on a pseudo-terminal, for tests. It reads the frames the
// link sends, answers the link commands itself ('D', 'B', 'R'), and hands command frames
// to a responder that returns the raw bytes to send back (none: silence). Bytes sent
// while the port runs at a rate other than the one it listens at are lost, as they would
// be on a cable.
#pragma once

#include <atomic>
#include <cstdint>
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
  // Hears every byte whatever rate the port runs at: the rate is judged when this thread
  // reads, which a busy machine may delay past the link's next rate switch, so a test
  // that is not about linking at a rate should not depend on it. rate() is then the
  // last rate switched to.
  void hearAtAnyRate() { m_anyRate = true; }
  // Leaves the next n link checks 'D' unanswered.
  void ignoreLinkChecks(int n) { m_ignoreChecks = n; }
  uint32_t rate() const { return m_rate; }
  std::vector<Frame> frames() const;            // every frame heard, in order
  std::vector<Frame> commandFrames() const;     // kind 'F' only
  std::vector<uint32_t> switchesHeard() const;  // rates of the 'R' commands heard

  // A well-formed frame.
  static std::vector<uint8_t> frame(uint8_t sequence, char kind, const std::vector<uint8_t>& data);

 private:
  void run();
  uint32_t portRate() const;
  void parse();
  void handle(const Frame& f);
  void send(const std::vector<uint8_t>& bytes);

  int m_master = -1, m_slave = -1;
  int m_stop[2] = {-1, -1};
  std::string m_path;
  std::atomic<uint32_t> m_rate;
  std::atomic<uint16_t> m_bufferSize{2048};
  std::atomic<int> m_ignoreChecks{0};
  std::atomic<bool> m_anyRate{false};
  mutable std::mutex m_mutex;
  Responder m_responder;
  std::set<uint32_t> m_supported;
  std::vector<Frame> m_frames;
  std::vector<uint32_t> m_switches;
  std::vector<uint8_t> m_pending;
  std::thread m_thread;
};
