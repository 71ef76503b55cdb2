// The debugger's side of the LCD picture for the tests: makes the lock and the memory and
// writes whole frames under the lock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/SharedMemory.h"
#include "platform/SharedMutex.h"

class LcdWriter {
 public:
  bool create();
  // A picture of `length` data bytes all equal to `fill`, its header bytes `header`.
  void writeFrame(std::uint16_t length, std::uint8_t header, std::uint8_t fill);
  void writeBytes(const std::uint8_t* image, std::size_t size);
  // Takes the lock and keeps it (a writer about to die inside it).
  void holdLock() { take(); }
  const std::string& error() const { return m_error; }

 private:
  void take();

  platform::SharedMutex m_lock;
  platform::SharedMemory m_image;
  std::string m_error;
};
