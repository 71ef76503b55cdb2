/*
 * Plays an emulator that answers command requests inside the test process, over a fake USB pipe or
 * a fake serial port. Both transports pass the request bytes to answer(), which records the call,
 * picks a planned fault, runs the command's handler and puts the status before the reply fields.
 * Faults of the link itself go back to the transport, since each spoils its frames in its own way.
 * One recursive mutex guards the records and the fault plans. The object must outlive the pipes
 * and links made through its factories, because they refer back to it.
 */
#include "FakeIce.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "FakeEmulator.h"
#include "FakeUsbPipe.h"
#include "Holvet.h"
#include "QuietLinkClock.h"
#include "UsbComm.h"
#include "platform/RegistryStore.h"

namespace {

constexpr uint16_t kUndefinedFunction = 0x6FFF;
constexpr uint16_t kIllegalDataType = 0x6000;

// The USB device of the emulator: each bulk frame written is a request, and its answer is
// queued as the reply frame of the same sequence number (or not at all).
struct FakeIcePipe : FakePipe {
  FakeIcePipe(FakeIce& ice, bool openFails, const std::string& vendor)
      : FakePipe(std::make_shared<State>()), m_ice(ice), m_openFails(openFails) {
    if (!vendor.empty()) nameVendor(vendor);
  }

  int Open() override { return m_openFails ? 0 : 1; }
  int BulkWrite(const uint8_t* data, uint32_t count, uint32_t* done) override {
    s->writes.emplace_back(data, data + count);
    *done = count;
    // A frame shorter than its header is recorded and reported as written, but has no request to
    // answer.
    if (count < CUsbComm::kHeaderSize) return 1;
    FakeIce::Answer a = m_ice.answer(FakeBytes(data + CUsbComm::kHeaderSize, data + count));
    // The write still succeeds when the reply is withheld; only the missing read frame shows the
    // fault.
    if (a.linkFault == FakeFault::NoReply) return 1;
    // A frame the transport does not take: it reports illegal data.
    const char* magic = a.linkFault ? "CHRM" : "CHPM";
    s->reads.push_back(replyFrame(data[5], a.reply, magic));
    return 1;
  }

  int InterruptRead(uint8_t* data, uint32_t max, uint32_t* done) override {
    *done = 0;
    // With nothing to report the read succeeds with a count of 0.
    FakeBytes report = m_ice.interruptReport();
    if (!report.empty()) copy(replyFrame(0, report), data, max, done);
    return 1;
  }

  // The vendor id of the devices that carry their texts, the manufacturer as string 1
  // (UTF-16LE) after the language list.
  void nameVendor(const std::string& vendor) {
    // In a USB device descriptor bytes 8 and 9 are the vendor id, low byte first, so these make
    // 0x070A; byte 14 is the index of the manufacturer string.
    s->device[8] = 0x0A, s->device[9] = 0x07, s->device[14] = 1;
    // The descriptor's first byte is its whole length: "AB" takes 2 + 2 * 2 = 6 bytes.
    Bytes text{static_cast<uint8_t>(2 + 2 * vendor.size()), 3};
    for (char c : vendor) text.insert(text.end(), {static_cast<uint8_t>(c), 0});
    s->strings = {{4, 3, 0x09, 0x04}, text};
  }

  FakeIce& m_ice;
  bool m_openFails;
};

std::string hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

}  // namespace

// Reads a big-endian field: 12 34 with width 2 gives 0x1234. When the fields run out midway, the
// bytes read so far stay consumed, the result is 0 and m_short is set, so answer() can reject the
// request after the handler returns.
uint32_t FakeRequest::take(std::size_t width) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    if (m_at >= m_fields.size()) {
      m_short = true;
      return 0;
    }
    value = value << 8 | m_fields[m_at++];
  }
  return value;
}

// Writes the high byte first, matching FakeRequest::take; bits above `width` bytes are dropped.
FakeReply& FakeReply::put(uint32_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return *this;
}

FakeReply& FakeReply::text(const std::string& text) {
  b1(static_cast<uint32_t>(text.size()));
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  return *this;
}

// Remembers where the count starts so that changeCount can alter it later. A second call replaces
// the first, so the last counted list is the one changed, and its elements must end the reply.
FakeReply& FakeReply::count2(uint16_t count, std::size_t elementSize) {
  m_countAt = m_bytes.size();
  m_elementSize = elementSize;
  return b2(count);
}

// Keeps count and length in step by adding a zeroed element or cutting the last one. With 2-byte
// elements, 00 03 and 6 bytes become 00 04 and 8 bytes for +1, or 00 02 and 4 bytes for -1. Only
// one element is moved, so `by` must be 1 or -1. A reply without a count, or with no element to
// remove, stays as it is.
void FakeReply::changeCount(int by) {
  if (!m_countAt) return;
  std::size_t at = *m_countAt;
  uint16_t count = static_cast<uint16_t>(m_bytes[at] << 8 | m_bytes[at + 1]);
  if (by < 0 && (count == 0 || m_bytes.size() < at + 2 + m_elementSize)) return;
  count = static_cast<uint16_t>(count + by);
  m_bytes[at] = static_cast<uint8_t>(count >> 8);
  m_bytes[at + 1] = static_cast<uint8_t>(count);
  if (by > 0) m_bytes.insert(m_bytes.end(), m_elementSize, 0);
  else m_bytes.resize(m_bytes.size() - m_elementSize);
}

// Two entries for one code throw, so neither can silently hide the other. The map keeps pointers,
// so the table entries must outlive this object.
FakeIce::FakeIce() {
  for (FakeCommandTable table : FakeIceTables())
    for (const FakeCommand& command : table)
      if (!m_commands.emplace(command.code, &command).second)
        throw std::logic_error("two command tables answer " + hex4(command.code));
}

// The installed factories hold pointers to this object or its serial emulator, so they are
// withdrawn before those go away.
FakeIce::~FakeIce() {
  if (m_usbAttached) SetUsbPipeFactory(nullptr);
  if (m_serial) SetLinkClockFactory(nullptr);
}

void FakeIce::attachUsb() {
  m_usbAttached = true;
  // The open failure and vendor settings are read each time a pipe is made; changing them affects
  // the next pipe, not an existing one.
  SetUsbPipeFactory([this](int32_t) { return std::make_unique<FakeIcePipe>(*this, m_usbOpenFails, m_usbVendor); });
}

void FakeIce::attachSerial(int port, uint32_t listenRate, uint16_t bufferSize) {
  m_serial = std::make_unique<FakeEmulator>(listenRate);
  m_serial->setBufferSize(bufferSize);
  // The links the layers make for themselves wait on a clock that lets a reply be late
  // only when none will come.
  SetLinkClockFactory([emulator = m_serial.get()] { return std::make_shared<QuietLinkClock>(*emulator); });
  platform::RegistryStore::currentUser().writeValue("Software\\Vorne\\Holvet\\Ports", "COM" + std::to_string(port),
                                                    m_serial->path());
  m_serial->setResponder([this](const FakeEmulator::Frame& f) {
    Answer a = answer(f.data);
    if (a.linkFault == FakeFault::NoReply) return FakeBytes{};
    FakeBytes frame = FakeEmulator::frame(f.sequence, a.linkFault == FakeFault::ErrorReply ? 'E' : 'F', a.reply);
    // Inverting the last byte of the finished frame always changes it.
    if (a.linkFault == FakeFault::BadFrame) frame.back() ^= 0xFF;
    return frame;
  });
}

void FakeIce::fail(uint16_t code, FakeFault fault, int times) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (int i = 0; i < times; ++i) m_faults[code].push_back(fault);
}

// Holds one plan at a time, so a new call replaces a pending one. `skip` counts requests for any
// of the listed codes together.
void FakeIce::failAfter(std::vector<uint16_t> codes, int skip, FakeFault fault) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_planned = PlannedFault{std::move(codes), skip, fault};
}

int FakeIce::count(uint16_t code) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_counts.find(code);
  return it == m_counts.end() ? 0 : it->second;
}

std::vector<std::string> FakeIce::trail() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_trail;
}

FakeBytes FakeIce::lastRequest(uint16_t code) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_lastRequests.find(code);
  return it == m_lastRequests.end() ? FakeBytes{} : it->second;
}

// Pending faults and the unhandled and malformed lists are kept.
void FakeIce::clearCounts() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_counts.clear();
  m_trail.clear();
  m_lastRequests.clear();
}

std::vector<uint16_t> FakeIce::unhandled() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_unhandled;
}

std::vector<uint16_t> FakeIce::malformed() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_malformed;
}

std::string FakeHexWord(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// answer() adds the command's name before running its handler, so a note made by the handler lands
// on its own entry. With an empty trail the note is dropped.
void FakeIce::noteInTrail(const std::string& detail) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_trail.empty()) m_trail.back() += " " + detail;
}

FakeBytes FakeIce::interruptReport() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return FakeIceInterruptReport(*this);
}

const FakeCommand* FakeIce::find(uint16_t code) const {
  auto it = m_commands.find(code);
  return it == m_commands.end() ? nullptr : it->second;
}

std::optional<FakeFault> FakeIce::nextFault(uint16_t code) {
  // The countdown moves only for a listed code, because the test for the code comes first. With
  // skip 2, two such requests pass and the third gets the fault. A queued fault for the same code
  // then waits for a later request.
  if (m_planned && std::find(m_planned->codes.begin(), m_planned->codes.end(), code) != m_planned->codes.end() &&
      m_planned->skip-- == 0) {
    FakeFault fault = m_planned->fault;
    m_planned.reset();
    return fault;
  }
  auto it = m_faults.find(code);
  if (it == m_faults.end() || it->second.empty()) return std::nullopt;
  FakeFault fault = it->second.front();
  it->second.pop_front();
  return fault;
}

FakeIce::Answer FakeIce::answer(const FakeBytes& request) {
  // Handlers receive this object while the lock is held, so the mutex must be recursive for them
  // to call methods that lock again.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // A request under two bytes counts as code 0 with no fields.
  uint16_t code = request.size() >= 2 ? static_cast<uint16_t>(request[0] << 8 | request[1]) : 0;
  FakeCall call{code, FakeRequest(request.size() >= 2 ? FakeBytes(request.begin() + 2, request.end()) : FakeBytes{}),
                FakeReply{}};
  ++m_counts[code];
  m_lastRequests[code] = FakeBytes(request.begin() + std::min<std::size_t>(2, request.size()), request.end());
  const FakeCommand* command = find(code);
  m_trail.push_back(command ? command->name : "unknown " + hex4(code));
  std::optional<FakeFault> fault = nextFault(code);
  if (fault && fault->kind == FakeFault::Status) {
    call.status = fault->status;
    // Status 1 (target disconnected) still carries the command's own results.
    call.applies = fault->status == 0 || fault->status == 1;
  }
  if (!command) {
    m_unhandled.push_back(code);
    call.status = kUndefinedFunction;
  } else {
    // The handler runs whatever fault was picked, even when the reply will be withheld. It must
    // take exactly all the request's fields: too few or leftover bytes replace its results, and
    // any planned status, with kIllegalDataType.
    command->handle(*this, call);
    if (call.in.isShort() || call.in.left() != 0) {
      m_malformed.push_back(code);
      call.status = kIllegalDataType;
      call.out = FakeReply{};
    }
  }
  if (fault && fault->kind == FakeFault::Overlong) call.out.changeCount(+1);
  if (fault && fault->kind == FakeFault::Fewer) call.out.changeCount(-1);
  Answer a;
  const FakeBytes& fields = call.out.bytes();
  a.reply.resize(2 + fields.size());
  a.reply[0] = static_cast<uint8_t>(call.status >> 8);
  a.reply[1] = static_cast<uint8_t>(call.status);
  std::copy(fields.begin(), fields.end(), a.reply.begin() + 2);
  // At least the two status bytes are there, so the cut never meets an empty reply; without fields
  // it leaves half a status.
  if (fault && fault->kind == FakeFault::Short) a.reply.pop_back();
  if (fault && (fault->kind == FakeFault::ErrorReply || fault->kind == FakeFault::BadFrame ||
                fault->kind == FakeFault::NoReply))
    a.linkFault = fault->kind;
  return a;
}
