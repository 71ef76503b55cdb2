#include "LcdWriter.h"

#include <cstring>

#include "lcdreader/LcdImage.h"

bool LcdWriter::create() {
  // The lock first: a reader that finds the picture also finds its lock.
  if (!m_lock.create(lcdimage::lockName())) {
    m_error = m_lock.error();
    return false;
  }
  if (!m_image.create(lcdimage::memoryName(), lcdimage::kMemorySize)) {
    m_error = m_image.error();
    return false;
  }
  return true;
}

// Without a limit: a frame written outside the lock would tear the reads the tests check.
void LcdWriter::take() {
  while (m_lock.lock(lcdimage::kLockLimit) == platform::SharedMutex::LockResult::TimedOut) {
  }
}

void LcdWriter::writeFrame(std::uint16_t length, std::uint8_t header, std::uint8_t fill) {
  take();
  std::uint8_t* image = m_image.data();
  image[0] = static_cast<std::uint8_t>(length);
  image[1] = static_cast<std::uint8_t>(length >> 8);
  std::memset(image + lcdimage::kLengthSize, header, lcdimage::kReplyHeaderSize);
  std::memset(image + lcdimage::kDataOffset, fill, length);
  m_lock.unlock();
}

void LcdWriter::writeBytes(const std::uint8_t* bytes, std::size_t size) {
  take();
  std::memcpy(m_image.data(), bytes, size);
  m_lock.unlock();
}
