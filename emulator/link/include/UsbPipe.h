// The emulator's USB device as the transport sees it: the device, its two bulk pipes
// (endpoint 0x01 out, 0x82 in), its interrupt pipe and control transfers. Every
// operation returns non-zero on success. The library's own implementation works through
// libusb; tests put a stand-in behind this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CUsbPipe {
 public:
  enum Endpoint { kBulkOut = 0, kBulkIn = 1 };
  enum RequestKind { kStandard = 0, kClass = 1, kVendor = 2 };
  enum Direction { kHostToDevice = 0, kDeviceToHost = 1 };
  enum Recipient { kDevice = 0, kInterface = 1 };

  virtual ~CUsbPipe() = default;

  virtual int Open() = 0;
  virtual int Close() = 0;
  // The configuration descriptor set, at most size bytes; its length goes out.
  virtual int GetConfigDescriptor(uint8_t* buffer, uint32_t size, uint32_t* length) = 0;
  virtual int GetDescriptor(uint8_t type, uint8_t index, uint16_t language, uint8_t* buffer,
                            uint32_t size, uint32_t* length) = 0;
  // Resets the device, opening it first when needed.
  virtual int ResetDevice() = 0;
  virtual int AbortPipe(int endpoint) = 0;
  virtual int ResetEndpoint(int endpoint) = 0;
  virtual int VendorRequest(int kind, int direction, int recipient, uint8_t request, uint16_t value,
                            uint16_t index, uint16_t length, uint8_t* data) = 0;
  virtual int OpenBulkPipes() = 0;
  virtual int CloseBulkPipes() = 0;
  // Transfers in pieces; the bytes moved go out even when a piece fails.
  virtual int BulkWrite(const uint8_t* data, uint32_t count, uint32_t* done) = 0;
  virtual int BulkRead(uint8_t* buffer, uint32_t max, uint32_t* done) = 0;
  virtual int OpenInterruptPipe() = 0;
  virtual int CloseInterruptPipe() = 0;
  virtual int InterruptRead(uint8_t* buffer, uint32_t max, uint32_t* done) = 0;
};

// The libusb device of the emulators of a target kind (see UsbDevices.h), transfers in
// pieces of pieceSize bytes.
std::unique_ptr<CUsbPipe> CreateUsbPipe(int32_t iceType, uint32_t pieceSize = 4096);

// What the transport opens when the link layer makes its own device object: the libusb
// device, unless a factory is installed (a stand-in emulator of the debugger's tests).
using UsbPipeFactory = std::function<std::unique_ptr<CUsbPipe>(int32_t iceType)>;
// Installs the factory (an empty one restores libusb) and returns the one it replaces.
UsbPipeFactory SetUsbPipeFactory(UsbPipeFactory factory);
