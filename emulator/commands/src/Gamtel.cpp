// The command object: its link, its two packet buffers, the link start and end, and the
// exchange every command goes through. Each object owns its link, so replacing the object
// on a reconnection can never leave the other one with a link deleted under it.
#include <cassert>
#include <cstring>

#include "GamtelPacket.h"

using gamtel::Op;

namespace {

constexpr uint32_t kSerialFraming = 7;  // 'Z', length, sequence, kind, checksum pair
// The emulator's packet size leaves room for the longest fixed-layout exchange.
constexpr uint32_t kSmallestBuffer = 32;

std::unique_ptr<CHolvet> createLink(int32_t model, int32_t transport) {
  if (transport == 1 && model >= 1 && model <= 3) return std::make_unique<CHolvet>(model, 1);
  if (transport == 2 && (model == 1 || model == 2 || model == 3 || model == 7 || model == 8))
    return std::make_unique<CHolvet>(model, 2);
  if (transport == 2 && (model == 5 || model == 6)) return std::make_unique<CHolvet>(5, 2);
  return nullptr;
}

}  // namespace

CGamtel::CGamtel(int32_t model, int32_t transport)
    : CGamtel(model, transport, createLink(model, transport)) {}

CGamtel::CGamtel(int32_t model, int32_t transport, std::unique_ptr<CHolvet> link)
    : m_nTransport(transport), m_nModel(model), m_pLink(std::move(link)) {
  allocate(transport == 2 && model == 3 ? 4089 : 2041);
}

CGamtel::~CGamtel() = default;

void CGamtel::allocate(uint32_t size) {
  m_dwBufferSize = size;
  m_pTxBuf = std::make_unique<uint8_t[]>(size);
  m_pRxBuf = std::make_unique<uint8_t[]>(size);
}

int CGamtel::SetBaudrate(int32_t baud, const int32_t* baudList) {
  m_nBaud = baud;
  m_pBaudList = baudList;
  return 1;
}

int32_t CGamtel::GetBaudrate() const { return m_pLink ? m_pLink->GetBaudrate() : m_nBaud; }

int CGamtel::StartLink(int32_t port) {
  if (!m_pLink) return kLinkNoPort;
  m_pLink->ini_ComTag(3000, 500, 300, port, 27, m_nBaud, m_pBaudList);
  uint32_t size = 0;
  int result = m_pLink->ini_packet(&size);
  if (result == kLinkNoPort) return result;
  // A size that leaves no room for a command is as bad as a garbled size reply.
  if (result == kLinkOk && size < kSerialFraming + kSmallestBuffer) result = kLinkBadReply;
  if (result != kLinkOk) {
    m_pLink->last_packet();
    return result;
  }
  if (size - kSerialFraming != m_dwBufferSize) allocate(size - kSerialFraming);
  return kLinkOk;
}

void CGamtel::StopLink() {
  if (m_pLink) m_pLink->last_packet();
}

int CGamtel::CheckLink() { return m_pLink ? m_pLink->dummy_cmd() : kLinkNoPort; }

int CGamtel::packet(const uint8_t* request, uint16_t length, uint8_t* reply, uint32_t replyCapacity,
                    uint16_t* replyLength) {
  if (!m_pLink) return kLinkNoPort;
  return m_pLink->packet(request, length, reply, replyCapacity, replyLength);
}

gamtel::Request CGamtel::begin(Op op, std::initializer_list<uint32_t> fields) {
  gamtel::Request request(op, m_pTxBuf.get(), m_dwBufferSize);
  const char* layout = gamtel::command(op).request;
  assert(layout ? std::strlen(layout) == fields.size() : fields.size() == 0);
  const uint32_t* value = fields.begin();
  for (const char* w = layout; w && *w; ++w) request.put(static_cast<uint32_t>(*w - '0'), *value++);
  return request;
}

int CGamtel::send(const gamtel::Request& request, uint16_t* replyLength) {
  if (!m_pLink) return kLinkNoPort;
  if (!request.ok()) return kLinkBadReply;  // would not fit: nothing is sent
  int32_t timeout = gamtel::command(request.op()).timeout;
  int32_t previous = timeout ? m_pLink->changeFuncTimeout(timeout) : 0;
  int result = m_pLink->packet(request.data(), request.length(), m_pRxBuf.get(), m_dwBufferSize,
                               replyLength);
  if (timeout) m_pLink->changeFuncTimeout(previous);
  return result;
}

int CGamtel::exchange(const gamtel::Request& request, uint16_t* status) {
  return exchange(request, status, {}, [](gamtel::Reply&) { return true; });
}

void CGamtel::store(const Out& out, uint32_t value) {
  switch (out.size) {
    case 1:
      *static_cast<uint8_t*>(out.p) = static_cast<uint8_t>(value);
      break;
    case 2:
      *static_cast<uint16_t*>(out.p) = static_cast<uint16_t>(value);
      break;
    default:
      *static_cast<uint32_t*>(out.p) = value;
      break;
  }
}

// A command of fixed layout: the row's request fields from fields, its reply fields
// into outs, both in table order.
int CGamtel::query(Op op, std::initializer_list<uint32_t> fields, uint16_t* status,
                   std::initializer_list<Out> outs) {
  const char* layout = gamtel::command(op).reply;
  assert(layout && std::strlen(layout) == outs.size());
  return exchange(begin(op, fields), status, {},
                  [&](gamtel::Reply& in) { return readFields(in, layout, outs.begin()); });
}

bool CGamtel::readFields(gamtel::Reply& in, const char* layout, const Out* outs) {
  if (!in.fits(gamtel::layoutSize(layout))) return false;
  for (const char* w = layout; *w; ++w) store(*outs++, in.get(static_cast<uint32_t>(*w - '0')));
  return true;
}

int CGamtel::dummy(uint16_t* status) { return query(Op::dummy, {}, status); }
