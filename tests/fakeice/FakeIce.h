// A scripted emulator for the debugger's tests. It hears the debugger's emulator commands
// where a real emulator would: behind the link layer's USB device (every USB device the
// link opens while it is attached) or on a pseudo-terminal named as a COM port. Each
// request is decoded by the command's handler, which answers from the model (one part per
// feature, made on first use) and may change it; a script of faults per command replaces
// the next answers (a status word, an error or broken frame, no reply, a reply one byte
// short, one element more or fewer than was asked for); every command heard is counted
// and kept in order.
//
// The commands live in tables, one file per feature (FakeIceConnection.cpp,
// FakeIceRegisters.cpp, ...): a model struct and the handlers of its commands. A feature
// joins by adding its table to FakeIceTables.cpp. A command no table knows is answered
// with status 0x6FFF and listed by unhandled() (two tables answering one code are refused
// when the emulator is made); a request too short for its command is
// answered with 0x6000 and listed by malformed() (so is one with fields left over), so a
// test can insist on neither.
//
// The serial side answers on its own thread; every entry point takes the one lock, and a
// test reads or changes the model only between commands.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

using FakeBytes = std::vector<uint8_t>;

class FakeIce;
class FakeEmulator;

// The fields of one request after its command code, big-endian. Reading past the end
// gives 0 and marks the request short.
class FakeRequest {
 public:
  explicit FakeRequest(FakeBytes fields) : m_fields(std::move(fields)) {}
  uint32_t b1() { return take(1); }
  uint32_t b2() { return take(2); }
  uint32_t b4() { return take(4); }
  std::size_t left() const { return m_at < m_fields.size() ? m_fields.size() - m_at : 0; }
  bool isShort() const { return m_short; }

 private:
  uint32_t take(std::size_t width);
  FakeBytes m_fields;
  std::size_t m_at = 0;
  bool m_short = false;
};

// The fields of one reply after its status word, big-endian.
class FakeReply {
 public:
  FakeReply& b1(uint32_t value) { return put(value, 1); }
  FakeReply& b2(uint32_t value) { return put(value, 2); }
  FakeReply& b4(uint32_t value) { return put(value, 4); }
  FakeReply& text(const std::string& text);  // B1 length, then the bytes
  // A 16-bit count of the elements that follow to the end of the reply, each elementSize
  // bytes long: an overlong fault raises it by one and appends one element of zeros, a
  // fewer fault lowers it by one and drops the last element.
  FakeReply& count2(uint16_t count, std::size_t elementSize);
  const FakeBytes& bytes() const { return m_bytes; }
  void changeCount(int by);

 private:
  FakeReply& put(uint32_t value, std::size_t width);
  FakeBytes m_bytes;
  std::optional<std::size_t> m_countAt;
  std::size_t m_elementSize = 0;
};

// One command being answered.
struct FakeCall {
  uint16_t code;
  FakeRequest in;
  FakeReply out;
  uint16_t status = 0;
  // False while a scripted error status answers: the emulator refused, so the handler
  // leaves the model as it was (it still writes its reply fields).
  bool applies = true;
};

using FakeHandler = void (*)(FakeIce& ice, FakeCall& call);
struct FakeCommand {
  uint16_t code;
  const char* name;  // the command interface's name, e.g. "reg_rd"
  FakeHandler handle;
};
using FakeCommandTable = std::span<const FakeCommand>;

// What replaces the emulator's next answer to a command.
struct FakeFault {
  enum Kind {
    Status,      // the handler's answer under this status word
    ErrorReply,  // serial: an error frame (link result -10); USB: a frame of another kind
    BadFrame,    // serial: a broken checksum (-20); USB: as ErrorReply
    NoReply,     // silence: serial times out (-30), USB reads nothing
    Short,       // the reply without its last byte
    Overlong,    // one element more than was asked for
    Fewer,       // one element fewer than was asked for
  };
  Kind kind;
  uint16_t status = 0;

  static FakeFault statusWord(uint16_t status) { return {Status, status}; }
  static FakeFault of(Kind kind) { return {kind, 0}; }
};

class FakeIce {
 public:
  // Every command table of the library answers.
  FakeIce();
  ~FakeIce();
  FakeIce(const FakeIce&) = delete;
  FakeIce& operator=(const FakeIce&) = delete;

  // Every USB device the link layer opens from now on, until this object ends, is this
  // emulator; openFails makes the next openings fail instead.
  void attachUsb();
  void setUsbOpenFails(bool fails) { m_usbOpenFails = fails; }
  // The USB devices opened from now on name their maker in their string descriptors, as
  // other vendors' devices do; empty: the emulator's own, which names none.
  void setUsbVendor(std::string vendor) { m_usbVendor = std::move(vendor); }
  // A pseudo-terminal named as COM port `port` in the user's settings, listening at the
  // rate until the link switches it; its buffer size is what the link layer's buffer
  // query reports. Every serial link made from now on, until this object ends, waits on
  // a clock that jumps to a reply's deadline only when the emulator has nothing more to
  // send (QuietLinkClock.h).
  void attachSerial(int port, uint32_t listenRate, uint16_t bufferSize = 2048);
  FakeEmulator* serial() const { return m_serial.get(); }

  // The next `times` requests of the command get the fault instead of the plain answer.
  void fail(uint16_t code, FakeFault fault, int times = 1);
  // The request that comes after `skip` more requests of any of the commands (counted
  // together) gets the fault: one failure at a chosen step of a longer exchange.
  void failAfter(std::vector<uint16_t> codes, int skip, FakeFault fault);

  // How many requests of the command arrived (each retry of the link layer counts).
  int count(uint16_t code) const;
  // The names of the commands in the order they arrived ("siceinf_rd 3F00" for the reads
  // of an information item).
  std::vector<std::string> trail() const;
  // The fields of the last request of the command (empty when none came).
  FakeBytes lastRequest(uint16_t code) const;
  void clearCounts();
  std::vector<uint16_t> unhandled() const;
  std::vector<uint16_t> malformed() const;

  // The model part of one feature, made on first use.
  template <class Model>
  Model& model() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::shared_ptr<void>& part = m_models[std::type_index(typeid(Model))];
    if (!part) part = std::make_shared<Model>();
    return *static_cast<Model*>(part.get());
  }
  // A handler's note beside the command name in the trail (words as FakeHexWord gives them).
  void noteInTrail(const std::string& detail);

  // One request (command code and fields) in; the reply (status word and fields) out,
  // with the link fault that should carry it, if any.
  struct Answer {
    FakeBytes reply;
    std::optional<FakeFault::Kind> linkFault;  // ErrorReply, BadFrame or NoReply
  };
  Answer answer(const FakeBytes& request);
  // One read of the interrupt channel: a packet laid out as a reply, or nothing.
  FakeBytes interruptReport();

 private:
  const FakeCommand* find(uint16_t code) const;
  std::optional<FakeFault> nextFault(uint16_t code);

  mutable std::recursive_mutex m_mutex;
  std::map<uint16_t, const FakeCommand*> m_commands;
  std::map<uint16_t, std::deque<FakeFault>> m_faults;
  struct PlannedFault {
    std::vector<uint16_t> codes;
    int skip;
    FakeFault fault;
  };
  std::optional<PlannedFault> m_planned;
  std::map<std::type_index, std::shared_ptr<void>> m_models;
  std::map<uint16_t, int> m_counts;
  std::map<uint16_t, FakeBytes> m_lastRequests;
  std::vector<std::string> m_trail;
  std::vector<uint16_t> m_unhandled, m_malformed;
  std::unique_ptr<FakeEmulator> m_serial;
  bool m_usbAttached = false;
  bool m_usbOpenFails = false;
  std::string m_usbVendor;
};

// A word of a request or reply as the trail's notes show it: four hex digits.
std::string FakeHexWord(uint32_t value);

// The command tables of every feature (FakeIceTables.cpp).
std::span<const FakeCommandTable> FakeIceTables();
// What the interrupt channel carries (the run control's break report, FakeIceRun.cpp).
FakeBytes FakeIceInterruptReport(FakeIce& ice);
