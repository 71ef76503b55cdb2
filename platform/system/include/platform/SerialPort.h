// A serial port through termios, opened for exclusive use. Writes block until the bytes
// have left or a time limit passes; reads take what has arrived and never block; a
// caller waits for received bytes with waitReadable, which another thread can end at
// once with wake().
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct SerialSettings {
  enum class Parity { none, odd, even };
  enum class FlowControl { none, dsrDtr, ctsRts, xonXoff };
  uint32_t baudRate = 9600;
  uint8_t dataBits = 8;  // 5 to 8
  Parity parity = Parity::none;
  uint8_t stopBits = 1;  // 1 or 2
  FlowControl flowControl = FlowControl::none;
  char xonChar = 0x11;
  char xoffChar = 0x13;
};

class SerialPort {
 public:
  enum class Wait { readable, woken, timedOut, failed };

  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device for reading and writing; false (error() set) when it is missing, is
  // no terminal, or another program holds it.
  bool open(const std::string& path);
  // Applies rate and character format; false (error() set) when the port refuses them,
  // among them a rate that termios does not know.
  bool apply(const SerialSettings& settings);
  // Discards what is waiting in either direction, then closes; false when close fails.
  bool close();
  bool isOpen() const { return m_fd >= 0; }

  // Bytes waiting in the input queue.
  std::size_t available() const;
  // Reads at most max bytes of those that have arrived; 0 when none or on error.
  std::size_t read(void* buffer, std::size_t max);
  // Writes and waits until the bytes have left; returns the count taken, which is short
  // when the port fails or the time limit passes.
  std::size_t write(const void* data, std::size_t count, int timeLimitMs);

  // Blocks until bytes arrive, wake() is called, or the time limit (-1: none) passes.
  Wait waitReadable(int timeLimitMs);
  // Ends a pending or the next waitReadable; safe from any thread while the port is open.
  void wake();
  // Discards waiting bytes of the receive and/or the transmit side.
  void purge(bool receive, bool transmit);

  const std::string& error() const { return m_error; }
  const std::string& path() const { return m_path; }

  // A pseudo-terminal hands written bytes over at once and has no rate, so a test that
  // stands a device behind one learns each write, and the rate it went out at, from this
  // tap, called in the writer's thread before write() returns. Tests only; empty: none.
  using WriteTap = std::function<void(const std::string& path, uint32_t rate, const uint8_t* data,
                                      std::size_t count)>;
  static void setWriteTap(WriteTap tap);
  // Its counterpart for the other side: the number of bytes each read() took, and those a
  // purge dropped, called in the reader's thread before read() returns. Tests only; empty:
  // none.
  using ReadTap = std::function<void(const std::string& path, std::size_t count)>;
  static void setReadTap(ReadTap tap);

 private:
  bool fail(const std::string& what);
  void drainWake();

  int m_fd = -1;
  int m_wake[2] = {-1, -1};
  uint32_t m_rate = 0;
  std::string m_path;
  std::string m_error;
};

}  // namespace platform
