// Opening and closing the serial port, the watch-port thread and the receive ring.
#include <chrono>

#include "Holvet.h"
#include "SerialLink.h"

namespace {

constexpr auto kJoinLimit = std::chrono::milliseconds(2000);

// Bits 1-0 data bits (5 + n), bits 3-2 parity (0 odd, 1 even, else none), bit 4 two stop bits.
RsPortSetting settingsFromFormat(RsPortSetting s, int32_t format, int32_t baud) {
  s.m_byDataBits = static_cast<uint8_t>(5 + (format & 3));
  int parity = (format >> 2) & 3;
  s.m_byParity = parity == 0 ? 1 : parity == 1 ? 2 : 0;
  s.m_byStopBits = (format & 0x10) ? 2 : 0;
  s.m_byFlowControl = 0;
  s.m_dwBaudRate = static_cast<uint32_t>(baud);
  s.m_dwInQueue = s.m_dwOutQueue = 4096;
  return s;
}

// Waits until the ring has room; false when the thread must stop.
bool waitForRoom(SerialLink& link, uint16_t* room) {
  std::unique_lock<std::mutex> hold(link.lock);
  link.room.wait(hold, [&] { return !link.running || link.available < SerialLink::kRingSize; });
  *room = static_cast<uint16_t>(SerialLink::kRingSize - link.available);
  return link.running;
}

// Moves what the port holds into the ring. The read is made with the lock held, so the
// reply wait never sees a byte that has left the port but is not in the ring yet.
void readIntoRing(SerialLink& link, uint16_t room) {
  uint8_t bytes[SerialLink::kRingSize];
  std::lock_guard<std::mutex> hold(link.lock);
  const uint32_t count = link.port.Read(bytes, room);  // never more than the free room
  if (count == 0) return;
  for (uint32_t i = 0; i < count; ++i) {
    link.ring[link.writeIndex & SerialLink::kRingMask] = bytes[i];
    ++link.writeIndex;
    ++link.available;
  }
  link.arrived.notify_all();
}

// A port that has failed (device gone) would wake the wait at once for ever; park
// instead until the link closes, and let the reply wait time out.
void parkUntilStopped(SerialLink& link) {
  std::unique_lock<std::mutex> hold(link.lock);
  link.room.wait(hold, [&] { return !link.running; });
}

}  // namespace

void WatchPort(SerialLink& link) {
  uint16_t room = 0;
  while (waitForRoom(link, &room)) {
    platform::SerialPort::Wait w = link.port.Port().waitReadable(-1);
    if (w == platform::SerialPort::Wait::failed) {
      parkUntilStopped(link);
      break;
    }
    if (w == platform::SerialPort::Wait::readable) readIntoRing(link, room);
  }
  link.port.Port().purge(true, false);
}

int CHolvet::ini_rsint(int32_t port, int32_t format, int32_t baud) {
  if (m_pSerial) last_rsint();
  auto link = std::make_shared<SerialLink>(port);
  link->port.SetSettings(settingsFromFormat(link->port.GetSettings(), format, baud));
  if (!link->port.Open()) return kLinkNoPort;
  m_pSerial = std::move(link);
  CreateWatchPortThread();
  return kLinkOk;
}

int CHolvet::last_rsint() {
  if (!m_pSerial) return kLinkOk;
  DeleteWatchPortThread();
  int closed = m_pSerial->port.Close();
  m_pSerial.reset();
  return closed ? kLinkOk : kLinkErrorReply;
}

void CHolvet::CreateWatchPortThread() {
  SerialLink& link = *m_pSerial;
  {
    std::lock_guard<std::mutex> hold(link.lock);
    link.available = link.readIndex = link.writeIndex = 0;
    link.running = true;
  }
  // Priority stays normal: the thread sleeps in the kernel until bytes come, so it needs
  // no real-time class to keep up with the port.
  m_WatchPort.start([keep = m_pSerial] { WatchPort(*keep); });
}

void CHolvet::DeleteWatchPortThread() {
  if (!m_pSerial) return;
  {
    std::lock_guard<std::mutex> hold(m_pSerial->lock);
    m_pSerial->running = false;
    m_pSerial->room.notify_all();
  }
  m_pSerial->port.Port().wake();
  m_WatchPort.joinFor(kJoinLimit);
}

int CHolvet::rxdata(uint8_t* byte) {
  if (!m_pSerial) return kLinkRingEmpty;
  SerialLink& link = *m_pSerial;
  std::lock_guard<std::mutex> hold(link.lock);
  if (link.available == 0) return kLinkRingEmpty;
  *byte = link.ring[link.readIndex & SerialLink::kRingMask];
  ++link.readIndex;
  --link.available;
  link.room.notify_all();
  return kLinkOk;
}

void CHolvet::waitForByte(int64_t deadlineMs) {
  if (!m_pSerial) return;
  SerialLink& link = *m_pSerial;
  std::unique_lock<std::mutex> hold(link.lock);
  m_pClock->WaitUntil(link.arrived, hold, deadlineMs, [&] { return link.available > 0; });
}
