// The emulator link layer: one request packet out, one checked reply back, over a serial
// port (transport 1), USB (transport 2) or, for model 3, the outside bridge library.
//
// Serial frames, both directions: 'Z', length = data + 2 (big-endian), sequence number,
// kind ('F' command, 'C' link command, 'E' error reply), data, checksum = sum of sequence,
// kind and data, then its two's complement. Link commands: 'D' checks the link, 'B' asks
// the emulator's buffer size, 'R' switches both sides to another rate and format.
//
// Results: 1 success; 0 USB failure already shown; -10 error reply or bridge failure;
// -20 bad reply (checksum, sequence, length, link-command content); -30 time-out; -31
// short serial write; -40 no serial port. Every length a reply announces is checked
// against the caller's buffer before a byte is stored.
//
// Threads: packets go on the caller's thread; while a serial port is open one watch-port
// thread moves received bytes into a 4096-byte ring, and the reply wait sleeps on the
// ring until a byte or its deadline comes. The thread is joined with a time limit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "AshlingBridge.h"
#include "UsbComm.h"
#include "platform/WaitClock.h"
#include "platform/WorkerThread.h"

struct SerialLink;

// Link results.
enum : int {
  kLinkOk = 1,
  kLinkUsbFailed = 0,
  kLinkErrorReply = -10,
  kLinkBadReply = -20,
  kLinkTimeout = -30,
  kLinkRingEmpty = -39,  // inside the reply wait only
  kLinkShortWrite = -31,
  kLinkNoPort = -40,
};

class CHolvet {
 public:
  // Model 3 loads the bridge library; otherwise transport 1 is serial and transport 2
  // opens the USB device of the application's target kind.
  CHolvet(int32_t model, int32_t transport);
  // USB through the given device object (transport 2), for a device found elsewhere.
  CHolvet(int32_t model, std::unique_ptr<CUsbComm> usb);
  virtual ~CHolvet();
  CHolvet(const CHolvet&) = delete;
  CHolvet& operator=(const CHolvet&) = delete;

  void ini_ComTag(int32_t funcTimeout, int32_t linkTimeout, int32_t requestTimeout,
                  int32_t port, int32_t format, int32_t baud, const int32_t* baudList);
  // Starts the serial link; on success the emulator's buffer size goes out.
  int ini_packet(uint32_t* bufferSize);
  void last_packet();
  // One exchange; the reply goes to a buffer of replyCapacity bytes and its length out.
  int packet(const uint8_t* request, uint16_t length, uint8_t* reply, uint32_t replyCapacity,
             uint16_t* replyLength);
  int dummy_cmd();
  int32_t changeFuncTimeout(int32_t ms);
  // USB only: one unsolicited report of at most *length bytes.
  int interruptIn(uint8_t* buffer, uint32_t* length);

  int32_t GetBaudrate() const { return m_nBaud; }
  int32_t GetFoundBaud() const { return m_nFoundBaud; }
  int32_t GetTransport() const { return m_nTransport; }
  // The clock of the serial reply waits (the steady clock unless a test sets its own).
  void SetClock(std::shared_ptr<platform::WaitClock> clock) { m_pClock = std::move(clock); }

 protected:
  int request(const uint8_t* data, uint16_t length, char kind, int32_t timeout);
  int response(uint8_t* buffer, uint32_t capacity, uint16_t* length, char* kind, int32_t timeout);
  int link_baud();
  int manuallink(int32_t baud);
  int autolink();
  int buffer_cmd(uint32_t* size);
  int hard_cmd(int32_t format, int32_t baud);
  void ini_Comdata();
  int ini_rsint(int32_t port, int32_t format, int32_t baud);
  int last_rsint();
  void txint();
  bool rxint();
  int rxdata(uint8_t* byte);
  void CreateWatchPortThread();
  void DeleteWatchPortThread();

 private:
  bool flushOutput();
  int replyOutcome() const;
  void waitForByte(int64_t deadlineMs);

  uint8_t m_abyLinkTx[10] = {};
  uint8_t m_abyLinkRx[8] = {};
  int32_t m_nTxState = 0;
  const uint8_t* m_pTxData = nullptr;
  uint16_t m_wTxLength = 0;
  uint16_t m_wTxIndex = 0;
  uint8_t m_bySequence = 0;
  char m_chTxKind = 'F';
  uint8_t m_byTxSum = 0;
  int32_t m_nRxState = 0;
  uint8_t* m_pRxBuffer = nullptr;
  uint32_t m_dwRxCapacity = 0;
  uint16_t m_wRxLength = 0;
  uint16_t m_wRxCount = 0;
  uint8_t m_byRxSequence = 0;
  char m_chRxKind = 0;
  uint8_t m_byRxSum = 0;
  int32_t m_nReplyTimeout = 0;
  int32_t m_nStartByteWatch = 0;
  int32_t m_nResult = 1;
  int32_t m_nFuncTimeout = 3000;
  int32_t m_nLinkTimeout = 500;
  int32_t m_nRequestTimeout = 300;
  const int32_t* m_pBaudList = nullptr;
  int32_t m_nBaud = -1;
  int32_t m_nPort = 1;
  int32_t m_nFormat = 27;
  int32_t m_bPortOpen = 0;
  int32_t m_bLinking = 0;
  int32_t m_nModel;
  int32_t m_nFoundBaud = 0;
  int32_t m_nTransport = 0;
  std::unique_ptr<CUsbComm> m_pUsb;
  CAshlingBridge m_Bridge;
  std::shared_ptr<SerialLink> m_pSerial;  // the open serial port, its ring and thread state
  platform::WorkerThread m_WatchPort;
  uint8_t m_abyOutput[4097] = {};
  uint32_t m_dwOutputCount = 0;
  std::shared_ptr<platform::WaitClock> m_pClock;
};

// The clock each link starts with: the steady clock, unless a factory is installed (the
// stand-in emulator of the debugger's tests, for the links the layers above make
// themselves). Installs the factory (an empty one restores the steady clock) and returns
// the one it replaces.
using LinkClockFactory = std::function<std::shared_ptr<platform::WaitClock>()>;
LinkClockFactory SetLinkClockFactory(LinkClockFactory factory);
