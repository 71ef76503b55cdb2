// Bulk frames, their checks and the device's descriptors. The sequence number advances
// only with an accepted reply, so after a rejected one the next request repeats it.
#include "UsbComm.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "DeviceLock.h"
#include "LinkHost.h"
#include "LinkMessages.h"
#include "platform/Text.h"

namespace {

constexpr uint16_t kStringVendor = 0x070A;
constexpr int kLockWaitMs = 3000;
constexpr uint32_t kDescriptorBuffer = 512;

// For these two kinds start must hold the device lock before it touches the pipe; for the others
// it goes straight to the device.
bool usesDeviceLock(int32_t kind) { return kind == 5 || kind == 6; }

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

UsbDeviceDescriptor parseDevice(const uint8_t* p) {
  UsbDeviceDescriptor d;
  d.bLength = p[0], d.bDescriptorType = p[1], d.bcdUSB = le16(p + 2);
  d.bDeviceClass = p[4], d.bDeviceSubClass = p[5], d.bDeviceProtocol = p[6];
  d.bMaxPacketSize0 = p[7], d.idVendor = le16(p + 8), d.idProduct = le16(p + 10);
  d.bcdDevice = le16(p + 12), d.iManufacturer = p[14], d.iProduct = p[15];
  d.iSerialNumber = p[16], d.bNumConfigurations = p[17];
  return d;
}

UsbConfigurationDescriptor parseConfig(const uint8_t* p) {
  UsbConfigurationDescriptor c;
  c.bLength = p[0], c.bDescriptorType = p[1], c.wTotalLength = le16(p + 2);
  c.bNumInterfaces = p[4], c.bConfigurationValue = p[5], c.iConfiguration = p[6];
  c.bmAttributes = p[7], c.MaxPower = p[8];
  return c;
}

UsbInterfaceDescriptor parseInterface(const uint8_t* p) {
  UsbInterfaceDescriptor i;
  i.bLength = p[0], i.bDescriptorType = p[1], i.bInterfaceNumber = p[2];
  i.bAlternateSetting = p[3], i.bNumEndpoints = p[4], i.bInterfaceClass = p[5];
  i.bInterfaceSubClass = p[6], i.bInterfaceProtocol = p[7], i.iInterface = p[8];
  return i;
}

UsbEndpointDescriptor parseEndpoint(const uint8_t* p) {
  UsbEndpointDescriptor e;
  e.bLength = p[0], e.bDescriptorType = p[1], e.bEndpointAddress = p[2];
  e.bmAttributes = p[3], e.wMaxPacketSize = le16(p + 4), e.bInterval = p[6];
  return e;
}

// UTF-16LE from byte 2 of a string descriptor, to UTF-8.
std::string stringText(const uint8_t* p, uint32_t length) {
  // The descriptor's own length byte also limits the text, so bytes that follow it in the buffer
  // are not read as characters.
  if (length > p[0]) length = p[0];
  std::string out;
  // Each 16-bit unit becomes one to three bytes by its size: 0x00E9 takes the middle branch and
  // gives C3 A9. The test on i + 1 drops an odd last byte.
  for (uint32_t i = 2; i + 1 < length; i += 2) {
    uint32_t c = le16(p + i);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

UsbPipeFactory& pipeFactory() {
  static UsbPipeFactory factory;
  return factory;
}

std::unique_ptr<CUsbPipe> openPipe(int32_t kind) {
  // An installed factory replaces the real pipe; with an empty one CreateUsbPipe makes it.
  return pipeFactory() ? pipeFactory()(kind) : CreateUsbPipe(kind);
}

const char* fixedProduct(uint16_t product) {
  if (product == 0x1BD9) return "QAM27394 Demo Board";
  if (product == 0x401B) return "J5 Core Board";
  return "";
}

}  // namespace

// Returns the factory that was in place, so a caller can put it back afterwards.
UsbPipeFactory SetUsbPipeFactory(UsbPipeFactory factory) { return std::exchange(pipeFactory(), std::move(factory)); }

CUsbComm::CUsbComm() : CUsbComm(openPipe(GetLinkHost().GetIceType())) {}

CUsbComm::CUsbComm(std::unique_ptr<CUsbPipe> pipe, platform::WaitClock& clock) : m_pPipe(std::move(pipe)) {
  start(clock);
}

// The host learns of this object first, even if the connection then fails. The descriptors are
// read between Open and OpenBulkPipes, and success or failure is reported through SetUsbConnected,
// not to the constructor's caller.
void CUsbComm::start(platform::WaitClock& clock) {
  CLinkHost& host = GetLinkHost();
  host.SetUsbComm(this);
  if (usesDeviceLock(host.GetIceType())) {
    m_nLockFd = AcquireDeviceLock("Vamro", kLockWaitMs, clock);
    // Without the lock the device is left alone: no reset and no open, because another holder may
    // be using it.
    if (m_nLockFd < 0) {
      host.SetUsbConnected(0);
      return;
    }
  }
  m_pPipe->ResetDevice();
  if (m_pPipe->Open()) {
    host.SetUsbConnected(1);
    getDiscriptor();
    m_pPipe->OpenBulkPipes();
  } else {
    host.SetUsbConnected(0);
  }
  m_bySequence = 0;
}

CUsbComm::~CUsbComm() {
  // The pipe is destroyed while the lock is still held, so the next holder does not meet a device
  // this object still has in hand.
  m_pPipe.reset();
  ReleaseDeviceLock(m_nLockFd);
  // Only this object's own registration is cleared; if a newer CUsbComm has registered meanwhile,
  // the host keeps that one.
  if (GetLinkHost().GetUsbComm() == this) GetLinkHost().SetUsbComm(nullptr);
}

void CUsbComm::getDiscriptor() {
  uint8_t buf[kDescriptorBuffer] = {};
  uint32_t got = 0;
  // parseDevice reads bytes 0 to 17, so a shorter answer is refused. The texts are emptied then,
  // but the descriptor fields keep their earlier values.
  if (!m_pPipe->GetDescriptor(1, 0, 0, buf, sizeof buf, &got) || got < 18) {
    m_strVendor.clear(), m_strProduct.clear(), m_strVersion.clear(), m_strType.clear();
    return;
  }
  m_DeviceDescriptor = parseDevice(buf);
  got = 0;
  if (m_pPipe->GetConfigDescriptor(buf, sizeof buf, &got) && got >= 9) {
    m_ConfigDescriptor = parseConfig(buf);
    // The walk stops at the smallest of what arrived, what the device claims as total length and
    // what the buffer holds, so a wrong claim cannot lead it past the data.
    uint32_t end = std::min<uint32_t>({got, m_ConfigDescriptor.wTotalLength, sizeof buf});
    // Walk by the length bytes; a length below 2 would never advance.
    for (uint32_t at = buf[0]; at + 2 <= end && buf[at] >= 2; at += buf[at]) {
      // Only interface descriptors (type 4, nine bytes) are taken. Each one found replaces the
      // interface and endpoints stored before it, so the last in the configuration remains.
      if (buf[at + 1] != 4 || at + 9 > end) continue;
      m_InterfaceDescriptor = parseInterface(buf + at);
      m_EndPoints.clear();
      // Endpoints are read in steps of seven bytes directly behind the interface descriptor. The
      // bound on end holds even if bNumEndpoints claims more than arrived.
      uint32_t ep = at + buf[at];
      for (int n = 0; n < m_InterfaceDescriptor.bNumEndpoints && ep + 7 <= end; ++n, ep += 7)
        m_EndPoints.push_back(parseEndpoint(buf + ep));
    }
  }
  // The release number is binary-coded decimal, so hexadecimal digits print it correctly: 0x0102
  // becomes "1.02".
  m_strVersion = platform::format("%x.%02x", m_DeviceDescriptor.bcdDevice >> 8,
                                  m_DeviceDescriptor.bcdDevice & 0xFF);
  readStrings();
  if (m_DeviceDescriptor.idProduct == 0x401B) m_strType = "Pv.";
}

void CUsbComm::readStrings() {
  const UsbDeviceDescriptor& d = m_DeviceDescriptor;
  bool hasStrings = d.iManufacturer || d.iProduct || d.iSerialNumber;
  // The device is asked for strings only if it names at least one and has this vendor number;
  // otherwise fixed texts are used, with an empty product name for an unknown product.
  if (!hasStrings || d.idVendor != kStringVendor) {
    m_strVendor = "Vorne Semiconductor Co.,Ltd.";
    m_strProduct = fixedProduct(d.idProduct);
    return;
  }
  uint8_t buf[kDescriptorBuffer] = {};
  uint32_t got = 0;
  uint16_t language = 0;
  // String descriptor 0 lists the supported language numbers, and the first one, at byte 2, is
  // used for the strings below. If it cannot be read, language 0 is asked for.
  if (m_pPipe->GetDescriptor(3, 0, 0, buf, sizeof buf, &got) && got >= 4) language = le16(buf + 2);
  auto text = [&](uint8_t index) {
    uint32_t n = 0;
    // All strings share the one buffer, so it is cleared to keep an earlier, longer string out of
    // the next.
    std::memset(buf, 0, sizeof buf);
    if (!m_pPipe->GetDescriptor(3, index, language, buf, sizeof buf, &n) || n < 2) return std::string();
    return stringText(buf, std::min<uint32_t>(n, sizeof buf));
  };
  m_strVendor = text(d.iManufacturer);
  m_strProduct = text(d.iProduct);
}

void CUsbComm::log(const char* heading, const uint8_t* bytes, uint32_t count) const {
  CLinkHost& host = GetLinkHost();
  if (!host.IsComLogOn()) return;
  std::string line = heading;
  for (uint32_t i = 0; i < count; ++i) {
    line += platform::format("0x%02X ", bytes[i]);
    // The dash sets the frame header apart from the payload in the log line.
    if (i + 1 == kHeaderSize) line += "- ";
  }
  host.WriteComLog(line);
}

// A transfer that failed: the device is reset or not, closed, the message shown and the
// connection marked lost.
void CUsbComm::failDevice(uint32_t message, bool reset) {
  if (reset) m_pPipe->ResetDevice();
  m_pPipe->Close();
  ShowLinkMessage(static_cast<LinkMessage>(message));
  GetLinkHost().SetUsbConnected(0);
}

// The two names fill the message's placeholders, as in "Illegal data received : EP2 (BulkIn)".
void CUsbComm::illegalData(const char* endpoint, const char* operation) {
  ShowLinkMessage(kMsgIllegalData, {endpoint, operation});
  m_pPipe->ResetDevice();
  m_pPipe->Close();
}

int CUsbComm::bulkOut(uint32_t length, const uint8_t* data) {
  CLinkHost& host = GetLinkHost();
  if (!host.GetUsbConnected()) m_pPipe->ResetDevice();
  // The frame starts as zeros, so header bytes not set below go out as 0. Byte 5 carries the
  // sequence number that bulkIn expects back, and bytes 12 to 15 the payload length, low byte
  // first: 291 is sent as 23 01 00 00.
  std::vector<uint8_t> frame(kHeaderSize + length, 0);
  std::memcpy(frame.data(), "CHRM", 4);
  frame[4] = 1;
  frame[5] = m_bySequence;
  frame[11] = 1;
  for (int i = 0; i < 4; ++i) frame[12 + i] = static_cast<uint8_t>(length >> (8 * i));
  if (length) std::memcpy(frame.data() + kHeaderSize, data, length);
  // After a lost connection the pipes are opened again here, following the reset above, so the
  // next request is what revives the link.
  if (!host.GetUsbConnected() && !m_pPipe->OpenBulkPipes()) return 0;
  host.SetUsbConnected(1);
  log("\r\nSndData: ", frame.data(), static_cast<uint32_t>(frame.size()));
  uint32_t done = 0;
  int ok = m_pPipe->BulkWrite(frame.data(), static_cast<uint32_t>(frame.size()), &done);
  // A failed write is repeated once after a reset. The same frame goes out with the same sequence
  // number, since only bulkIn advances it.
  if (!ok) {
    m_pPipe->ResetDevice();
    if (!m_pPipe->OpenBulkPipes()) return 0;
    done = 0;
    ok = m_pPipe->BulkWrite(frame.data(), static_cast<uint32_t>(frame.size()), &done);
  }
  // A write that reports success but moved no bytes also counts as a failure.
  if (!ok || done == 0) {
    m_pPipe->CloseBulkPipes();
    failDevice(kMsgBulkOut, false);
    return 0;
  }
  return 1;
}

int CUsbComm::bulkIn(uint8_t* buffer, uint32_t capacity, uint32_t* length) {
  if (!GetLinkHost().GetUsbConnected() && !m_pPipe->OpenBulkPipes()) return 0;
  std::vector<uint8_t> frame(kFrameSize);
  uint32_t got = 0;
  if (!m_pPipe->BulkRead(frame.data(), kFrameSize, &got)) {
    failDevice(kMsgBulkIn, true);
    return 0;
  }
  // The reported count is cut to the buffer size, because the log and the checks below rely on it
  // as a bound.
  got = std::min(got, kFrameSize);
  log("\r\nRecData: ", frame.data(), got);
  if (got == 0) {
    m_pPipe->AbortPipe(CUsbPipe::kBulkIn);
    m_pPipe->CloseBulkPipes();
    m_pPipe->Close();
    ShowLinkMessage(kMsgBulkIn);
    return 0;
  }
  // The size test must come first: the tests that follow read the sequence number and the length
  // from the header.
  if (got < kHeaderSize || std::memcmp(frame.data(), "CHPM\x01", 5) != 0) {
    illegalData("EP2", "BulkIn");
    return 0;
  }
  if (frame[5] != m_bySequence) {
    failDevice(kMsgBulkIn, true);
    return 0;
  }
  ++m_bySequence;
  // The length comes from the device and may be any 32-bit value. Held in 64 bits, adding the
  // header size cannot wrap to a small number and pass the test below.
  uint64_t n = le32(frame.data() + 12);
  if (n + kHeaderSize > got || n > capacity) {
    illegalData("EP2", "BulkIn");
    return 0;
  }
  std::memcpy(buffer, frame.data() + kHeaderSize, n);
  *length = static_cast<uint32_t>(n);
  return 1;
}

// On entry *length is the most to read, header included; on success it is the payload size alone,
// and on failure 0. The payload is therefore smaller than the caller's buffer by at least the
// header.
int CUsbComm::interruptIn(uint8_t* buffer, uint32_t* length) {
  uint32_t max = *length;
  *length = 0;
  if (!m_pPipe->OpenInterruptPipe()) return 0;
  std::vector<uint8_t> frame(max);
  uint32_t got = 0;
  if (!m_pPipe->InterruptRead(frame.data(), max, &got)) {
    m_pPipe->CloseInterruptPipe();
    return 0;
  }
  got = std::min(got, max);
  log("\r\nIntData: ", frame.data(), got);
  if (got == 0) return 0;
  // A frame too short to hold a length gets a value whose sum with the header size is exactly
  // UINT64_MAX. It does not wrap, so the frame fails the test below.
  uint64_t n = got >= kHeaderSize ? le32(frame.data() + 12) : UINT64_MAX - kHeaderSize;
  if (n + kHeaderSize <= got) {
    std::memcpy(buffer, frame.data() + kHeaderSize, n);
    *length = static_cast<uint32_t>(n);
    m_pPipe->CloseInterruptPipe();
    return 1;
  }
  illegalData("EP4", "InterruptIn");
  return 0;
}

int CUsbComm::ctrlIn(CtrlRequest& r) {
  uint8_t buf[kFrameSize] = {};
  // The answer passes through a local buffer, so a longer request is refused before the device is
  // asked.
  if (r.length > sizeof buf) return 0;
  int ok = m_pPipe->VendorRequest(CUsbPipe::kVendor, CUsbPipe::kDeviceToHost, CUsbPipe::kDevice,
                                  r.request, r.value, r.index, r.length, buf);
  // The copy is made even if the request failed, so the caller must go by the return value and not
  // by the data. A null r.data simply skips it.
  if (r.data && r.length) std::memcpy(r.data, buf, r.length);
  return ok;
}

int CUsbComm::ctrlOut(const CtrlRequest& r) {
  return m_pPipe->VendorRequest(CUsbPipe::kVendor, CUsbPipe::kHostToDevice, CUsbPipe::kDevice,
                                r.request, r.value, r.index, r.length, r.data);
}
