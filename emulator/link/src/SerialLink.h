// The open serial port of a link with its receive ring. The watch-port thread is the
// ring's only writer, the reply wait (rxdata) its only reader; both hold the lock while
// they touch the ring. The thread shares ownership, so a thread let go after its join
// limit still finds the port and ring alive.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "RsPort.h"

struct SerialLink {
  static constexpr uint16_t kRingSize = 4096;
  static constexpr uint16_t kRingMask = kRingSize - 1;

  explicit SerialLink(int32_t portNumber) : port(portNumber) {}

  CRsPort port;
  std::mutex lock;
  std::condition_variable arrived;  // bytes came in, or the thread ended
  std::condition_variable room;     // the reader took bytes, or the thread must stop
  uint8_t ring[kRingSize] = {};
  uint16_t available = 0;
  uint16_t readIndex = 0;
  uint16_t writeIndex = 0;
  bool running = false;
};

// The watch-port thread's body: runs until running is cleared and the port woken.
void WatchPort(SerialLink& link);
