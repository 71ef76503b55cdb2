// libJorvel: the three calls through which an outside viewer copies the LCD picture that
// the debugger publishes. The image is read whole under the lock both sides share; this
// library does not interpret it.
#include <cstring>

#include "lcdreader/LcdImage.h"
#include "platform/SharedMemory.h"
#include "platform/SharedMutex.h"

namespace {

// What one process holds of the picture; the calls are meant for one thread of the caller.
class LcdView {
 public:
  // Maps the picture when the debugger that made it is running; a second open starts over.
  bool open() {
    close();
    m_wanted = true;
    return attach();
  }

  void close() {
    detach();
    m_wanted = false;
  }

  bool read(unsigned char* destination, int length, int* copied) {
    if (copied) *copied = 0;
    if (!destination || length == 0) return false;
    if (length < 0 || static_cast<std::size_t>(length) > lcdimage::kMemorySize) return false;
    // After a debugger died holding the lock, the picture comes back with the next one.
    if (!m_image.isOpen() && !(m_wanted && attach())) return false;
    switch (m_lock.lock(lcdimage::kLockLimit)) {
      case platform::SharedMutex::LockResult::Locked:
        std::memcpy(destination, m_image.data(), static_cast<std::size_t>(length));
        m_lock.unlock();
        if (copied) *copied = length;
        return true;
      case platform::SharedMutex::LockResult::OwnerDied:
        m_lock.unlock();
        detach();
        return false;
      default:
        return false;
    }
  }

 private:
  bool attach() {
    const std::string image = lcdimage::memoryName();
    if (!platform::SharedMemory::isHeld(image)) return false;
    if (!m_image.open(image, platform::SharedMemory::Access::ReadOnly) ||
        m_image.size() < lcdimage::kMemorySize || !m_lock.open(lcdimage::lockName())) {
      detach();
      return false;
    }
    return true;
  }

  void detach() {
    m_lock.close();
    m_image.close();
  }

  platform::SharedMemory m_image;
  platform::SharedMutex m_lock;
  bool m_wanted = false;  // opened by the caller and not closed since
};

LcdView& view() {
  static LcdView instance;  // closed when the library is unloaded
  return instance;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int OpenMmfFile() {
  try {
    return view().open() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

__attribute__((visibility("default"))) int ReadLcdData_Mmf(unsigned char* destination, int length, int* copied) {
  try {
    return view().read(destination, length, copied) ? 1 : 0;
  } catch (...) {
    if (copied) *copied = 0;
    return 0;
  }
}

__attribute__((visibility("default"))) int CloseMmfFile() {
  try {
    view().close();
  } catch (...) {
  }
  return 1;
}

}  // extern "C"
