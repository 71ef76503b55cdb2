// Construction by model and transport, link start and end, and the packet exchange with
// its retries on the serial transport.
#include "Holvet.h"

#include <utility>

#include "SerialLink.h"

namespace {

LinkClockFactory& clockFactory() {
  static LinkClockFactory factory;
  return factory;
}

std::shared_ptr<platform::WaitClock> newLinkClock() {
  if (clockFactory()) return clockFactory()();
  return std::shared_ptr<platform::WaitClock>(std::shared_ptr<platform::WaitClock>(), &platform::SteadyClock());
}

}  // namespace

LinkClockFactory SetLinkClockFactory(LinkClockFactory factory) { return std::exchange(clockFactory(), std::move(factory)); }

CHolvet::CHolvet(int32_t model, int32_t transport) : m_nModel(model), m_pClock(newLinkClock()) {
  if (model == 3) {
    m_Bridge.Load();
    return;
  }
  m_nTransport = transport == 2 ? 2 : 1;
  if (m_nTransport == 2) m_pUsb = std::make_unique<CUsbComm>();
}

CHolvet::CHolvet(int32_t model, std::unique_ptr<CUsbComm> usb)
    : m_nModel(model), m_nTransport(2), m_pUsb(std::move(usb)), m_pClock(newLinkClock()) {}

CHolvet::~CHolvet() {
  if (m_nModel == 3) {
    m_Bridge.Unload();
    return;
  }
  if (m_nTransport == 1) last_packet();
  last_rsint();  // a port a failed link start left open
  m_pUsb.reset();
}

void CHolvet::ini_ComTag(int32_t funcTimeout, int32_t linkTimeout, int32_t requestTimeout,
                         int32_t port, int32_t format, int32_t baud, const int32_t* baudList) {
  m_nFuncTimeout = funcTimeout;
  m_nLinkTimeout = linkTimeout;
  m_nRequestTimeout = requestTimeout;
  m_nPort = port;
  m_nFormat = format;
  m_nBaud = baud;
  m_pBaudList = baudList;
}

int CHolvet::ini_packet(uint32_t* bufferSize) {
  last_packet();
  m_bPortOpen = 1;
  m_bLinking = 1;
  ini_Comdata();
  int result = link_baud();
  if (result != kLinkOk) return result;
  uint32_t size = 0;
  result = buffer_cmd(&size);
  if (result != kLinkOk) return result;
  *bufferSize = size;
  m_bLinking = 0;
  return kLinkOk;
}

void CHolvet::last_packet() {
  if (!m_bPortOpen) return;
  m_bPortOpen = 0;
  if (m_pSerial && m_pSerial->port.IsOpen()) {
    // Send the emulator back to its starting rate, where the next link looks first.
    if (m_pBaudList && m_pBaudList[0]) hard_cmd(m_nFormat, m_pBaudList[0]);
    last_rsint();
  }
}

int CHolvet::packet(const uint8_t* data, uint16_t length, uint8_t* reply, uint32_t capacity,
                    uint16_t* replyLength) {
  *replyLength = 0;
  if (m_nModel == 3) return m_Bridge.SendReceive(data, length, reply, capacity, replyLength);
  int result = request(data, length, 'F', m_nRequestTimeout);
  if (result != kLinkOk) return result;
  char kind = 0;
  result = response(reply, capacity, replyLength, &kind, m_nFuncTimeout);
  if (result == kLinkOk || m_nTransport == 2) return result;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (dummy_cmd() != kLinkOk) {
      last_rsint();
      if (link_baud() != kLinkOk) return result;
    }
    int sent = request(data, length, 'F', m_nRequestTimeout);
    if (sent != kLinkOk) return sent;
    result = response(reply, capacity, replyLength, &kind, m_nFuncTimeout);
    if (result == kLinkOk) return kLinkOk;
  }
  return result;
}

int32_t CHolvet::changeFuncTimeout(int32_t ms) {
  int32_t previous = m_nFuncTimeout;
  m_nFuncTimeout = ms;
  return previous;
}

int CHolvet::interruptIn(uint8_t* buffer, uint32_t* length) {
  if (m_nTransport != 2 || !m_pUsb) {
    *length = 0;
    return kLinkNoPort;
  }
  return m_pUsb->interruptIn(buffer, length);
}
