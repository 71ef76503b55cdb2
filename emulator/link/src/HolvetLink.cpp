// Link commands and linking at a rate. The rate switch 'R' goes out at every rate of the
// list, so it reaches the emulator at whichever rate it listens at; the port is then
// opened at the new rate and the link checked with 'D'.
#include <chrono>

#include "Holvet.h"

namespace {

constexpr auto kSwitchSettle = std::chrono::milliseconds(20);

}  // namespace

int CHolvet::dummy_cmd() {
  m_abyLinkTx[0] = 'D';
  int result = request(m_abyLinkTx, 1, 'C', m_nRequestTimeout);
  if (result != kLinkOk) return result;
  uint16_t length = 0;
  char kind = 0;
  result = response(m_abyLinkRx, sizeof m_abyLinkRx, &length, &kind, m_nLinkTimeout);
  if (result != kLinkOk) return result;
  if (length < 1 || m_abyLinkRx[0] != 'D' || kind != 'C') return kLinkBadReply;
  return kLinkOk;
}

int CHolvet::buffer_cmd(uint32_t* size) {
  m_abyLinkTx[0] = 'B';
  int result = request(m_abyLinkTx, 1, 'C', m_nRequestTimeout);
  if (result != kLinkOk) return result;
  uint16_t length = 0;
  char kind = 0;
  result = response(m_abyLinkRx, sizeof m_abyLinkRx, &length, &kind, m_nLinkTimeout);
  *size = static_cast<uint32_t>(m_abyLinkRx[2] << 8 | m_abyLinkRx[3]);
  // The size is only as good as a reply that carried all four bytes.
  if (length < 4 || m_abyLinkRx[0] != 'B' || m_abyLinkRx[1] != 1 || kind != 'C') return kLinkBadReply;
  return result;
}

int CHolvet::hard_cmd(int32_t format, int32_t baud) {
  m_abyLinkTx[0] = 'R';
  for (int i = 0; i < 4; ++i) m_abyLinkTx[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(baud) >> (24 - 8 * i));
  m_abyLinkTx[5] = static_cast<uint8_t>(format);
  int result = request(m_abyLinkTx, 6, 'C', m_nRequestTimeout);
  // The emulator needs a moment to change its rate before anything else arrives.
  if (result == kLinkOk) m_pClock->Pause(kSwitchSettle);
  return result;
}

int CHolvet::manuallink(int32_t baud) {
  for (const int32_t* rate = m_pBaudList; rate && *rate; ++rate) {
    int result = ini_rsint(m_nPort, m_nFormat, *rate);
    if (result != kLinkOk) return result;
    result = hard_cmd(m_nFormat, baud);
    last_rsint();
    if (result != kLinkOk) return result;
  }
  int result = ini_rsint(m_nPort, m_nFormat, baud);
  if (result != kLinkOk) return result;
  result = dummy_cmd();
  if (result != kLinkOk && m_bLinking) last_rsint();
  return result;
}

int CHolvet::autolink() {
  const int32_t* list = m_pBaudList;
  std::size_t count = 0;
  while (list && list[count]) ++count;
  int result = kLinkNoPort;
  for (std::size_t i = count; i-- > 0;) {
    result = manuallink(list[i]);
    if (result == kLinkOk) {
      m_nFoundBaud = list[i];
      return kLinkOk;
    }
  }
  return result;
}

int CHolvet::link_baud() {
  if (m_nBaud != -1) return manuallink(m_nBaud);
  int result = autolink();
  if (result == kLinkOk) m_nBaud = m_nFoundBaud;
  return result;
}
