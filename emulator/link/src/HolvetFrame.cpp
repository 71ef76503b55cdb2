// The transmit and receive machines of the serial frame, and the request and reply
// waits that drive them (USB hands the packet to the device object instead).
//
// Transmit states, one byte each: 8 'Z', 7 length high, 6 length low, 5 sequence (new
// number), 4 kind, 3 data (stays until all are out), 2 checksum, 1 its complement, 0 done.
// Receive states mirror them; 8 skips every byte up to 'Z'. A reply wait ends with -30
// when the start byte has not come within the time-out, or, once inside a frame, when
// the ring ran dry and nothing completed the frame within the time-out from then.
#include "Holvet.h"
#include "SerialLink.h"

namespace {

constexpr uint8_t kStartByte = 'Z';

}  // namespace

void CHolvet::ini_Comdata() {
  m_nTxState = m_nRxState = 0;
  m_wTxIndex = m_wTxLength = m_wRxCount = m_wRxLength = 0;
  m_bySequence = 0;
  m_byTxSum = m_byRxSum = 0;
  m_nReplyTimeout = m_nStartByteWatch = 0;
  m_nResult = kLinkOk;
  m_dwOutputCount = 0;
}

bool CHolvet::flushOutput() {
  uint32_t count = m_dwOutputCount;
  m_dwOutputCount = 0;
  if (count == 0) return true;
  return m_pSerial && m_pSerial->port.Write(m_abyOutput, count) == count;
}

void CHolvet::txint() {
  uint8_t byte = 0;
  uint16_t frameLength = static_cast<uint16_t>(m_wTxLength + 2);
  switch (m_nTxState) {
    case 8: m_dwOutputCount = 0; byte = kStartByte; break;
    case 7: byte = static_cast<uint8_t>(frameLength >> 8); break;
    case 6: byte = static_cast<uint8_t>(frameLength & 0xFF); m_wTxIndex = 0; break;
    case 5: byte = ++m_bySequence; m_byTxSum = byte; break;
    case 4: byte = static_cast<uint8_t>(m_chTxKind); m_byTxSum += byte; break;
    case 3:
      byte = m_pTxData[m_wTxIndex++];
      m_byTxSum += byte;
      break;
    case 2: byte = m_byTxSum; break;
    case 1: byte = static_cast<uint8_t>(-m_byTxSum); break;
    default: return;
  }
  m_abyOutput[m_dwOutputCount++] = byte;
  // A long frame goes out in slices of the whole buffer; checking after every byte keeps
  // the two checksum bytes that follow the data inside it too.
  if (m_dwOutputCount == sizeof m_abyOutput && !flushOutput()) m_nResult = kLinkShortWrite;
  if (m_nTxState == 3 && m_wTxIndex < m_wTxLength) ++m_nTxState;  // stays in 3 below
  --m_nTxState;
  if (m_nTxState == 0 && !flushOutput()) m_nResult = kLinkShortWrite;
}

int CHolvet::request(const uint8_t* data, uint16_t length, char kind, int32_t timeout) {
  if (m_nTransport == 2) return m_pUsb ? m_pUsb->bulkOut(length, data) : kLinkUsbFailed;
  if (!m_pSerial) return kLinkNoPort;
  // The length field counts the data and two more bytes; more does not fit the frame.
  if (length == 0 || length > 0xFFFD) return kLinkShortWrite;
  m_nTxState = 8;
  m_pTxData = data;
  m_wTxLength = length;
  m_chTxKind = kind;
  m_wTxIndex = 0;
  m_byTxSum = 0;
  m_nReplyTimeout = timeout;
  m_nStartByteWatch = 0;
  m_nResult = kLinkOk;
  while (m_nTxState != 0 && m_nResult == kLinkOk) txint();
  return m_nResult;
}

// Handles at most one byte of the ring; true when a byte was taken.
bool CHolvet::rxint() {
  uint8_t byte;
  if (rxdata(&byte) != kLinkOk) {
    if (m_nRxState >= 1 && m_nRxState <= 7) m_nResult = kLinkRingEmpty;
    return false;
  }
  switch (m_nRxState) {
    case 8:
      if (byte != kStartByte) return true;
      m_nStartByteWatch = 0;
      break;
    case 7: m_wRxLength = static_cast<uint16_t>(byte << 8); break;
    case 6: {
      uint32_t frameLength = m_wRxLength | byte;
      // A frame holds at least one data byte, and never more than the buffer takes.
      if (frameLength < 3 || frameLength - 2 > m_dwRxCapacity) {
        m_wRxLength = 0;
        m_nResult = kLinkBadReply;
        return true;
      }
      m_wRxLength = static_cast<uint16_t>(frameLength - 2);
      m_wRxCount = 0;
      break;
    }
    case 5: m_byRxSequence = byte; m_byRxSum = byte; break;
    case 4: m_chRxKind = static_cast<char>(byte); m_byRxSum += byte; break;
    case 3:
      m_pRxBuffer[m_wRxCount++] = byte;
      m_byRxSum += byte;
      if (m_wRxCount < m_wRxLength) return true;
      break;
    case 2: if (byte != m_byRxSum) m_nResult = kLinkBadReply; break;
    case 1: if (static_cast<uint8_t>(byte + m_byRxSum) != 0) m_nResult = kLinkBadReply; break;
    default: return true;
  }
  --m_nRxState;
  return true;
}

int CHolvet::replyOutcome() const {
  if (m_nResult != kLinkOk && m_nResult != kLinkRingEmpty) return m_nResult;
  if (m_chRxKind == 'E') return kLinkErrorReply;
  return m_byRxSequence == m_bySequence ? kLinkOk : kLinkBadReply;
}

int CHolvet::response(uint8_t* buffer, uint32_t capacity, uint16_t* length, char* kind,
                      int32_t timeout) {
  if (m_nTransport == 2) {
    uint32_t got = 0;
    int result = m_pUsb ? m_pUsb->bulkIn(buffer, capacity, &got) : kLinkUsbFailed;
    *length = static_cast<uint16_t>(got);
    return result;
  }
  if (!m_pSerial) return kLinkNoPort;
  m_nRxState = 8;
  m_pRxBuffer = buffer;
  m_dwRxCapacity = capacity;
  m_wRxLength = m_wRxCount = 0;
  m_chRxKind = 0;
  m_byRxSum = 0;
  // A time-out of 0 would stop the start-byte watch and wait for ever.
  m_nReplyTimeout = m_nStartByteWatch = timeout > 0 ? timeout : 1;
  m_nResult = kLinkOk;
  const int64_t begin = m_pClock->NowMs();
  int64_t start = begin;
  int outcome;
  for (;;) {
    bool took = rxint();
    int64_t now = m_pClock->NowMs();
    if (m_nRxState == 0) {
      outcome = replyOutcome();
      break;
    }
    if ((m_nStartByteWatch != 0 && now > begin + m_nStartByteWatch) ||
        (m_nRxState != 8 && now > start + m_nReplyTimeout)) {
      outcome = m_nResult = kLinkTimeout;
      break;
    }
    if (m_nResult != kLinkOk && m_nResult != kLinkRingEmpty) {
      outcome = m_nResult;
      break;
    }
    if (took && m_nResult == kLinkOk) start = now;  // bytes flowing: the time-out restarts
    if (!took) waitForByte(m_nRxState == 8 ? begin + m_nStartByteWatch + 1 : start + m_nReplyTimeout + 1);
  }
  *length = m_wRxLength;
  *kind = m_chRxKind;
  return outcome;
}
