// The USB transport: each packet travels in a bulk frame with a 16-byte header of its own
// ("CHRM" out, "CHPM" back, a sequence number and the packet length, little-endian), and
// a reply counts only with the expected sequence number. Failures are shown here, once,
// and reported upwards as 0. The application's target kind, USB flag and communication
// log are reached through the link host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UsbPipe.h"
#include "platform/WaitClock.h"

struct UsbDeviceDescriptor {
  uint8_t bLength = 0, bDescriptorType = 0;
  uint16_t bcdUSB = 0;
  uint8_t bDeviceClass = 0, bDeviceSubClass = 0, bDeviceProtocol = 0, bMaxPacketSize0 = 0;
  uint16_t idVendor = 0, idProduct = 0, bcdDevice = 0;
  uint8_t iManufacturer = 0, iProduct = 0, iSerialNumber = 0, bNumConfigurations = 0;
};

struct UsbConfigurationDescriptor {
  uint8_t bLength = 0, bDescriptorType = 0;
  uint16_t wTotalLength = 0;
  uint8_t bNumInterfaces = 0, bConfigurationValue = 0, iConfiguration = 0, bmAttributes = 0,
          MaxPower = 0;
};

struct UsbInterfaceDescriptor {
  uint8_t bLength = 0, bDescriptorType = 0, bInterfaceNumber = 0, bAlternateSetting = 0,
          bNumEndpoints = 0, bInterfaceClass = 0, bInterfaceSubClass = 0,
          bInterfaceProtocol = 0, iInterface = 0;
};

struct UsbEndpointDescriptor {
  uint8_t bLength = 0, bDescriptorType = 0, bEndpointAddress = 0, bmAttributes = 0;
  uint16_t wMaxPacketSize = 0;
  uint8_t bInterval = 0;
};

struct CtrlRequest {
  uint8_t unused = 0;
  uint8_t request = 0;
  uint16_t value = 0;
  uint16_t index = 0;
  uint16_t length = 0;
  uint8_t* data = nullptr;
};

class CUsbComm {
 public:
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint32_t kFrameSize = 4096;

  // Opens the emulator's device for the application's target kind through libusb.
  CUsbComm();
  // Opens the given device; the wait for the device lock is measured by the clock.
  explicit CUsbComm(std::unique_ptr<CUsbPipe> pipe, platform::WaitClock& clock = platform::SteadyClock());
  virtual ~CUsbComm();
  CUsbComm(const CUsbComm&) = delete;
  CUsbComm& operator=(const CUsbComm&) = delete;

  UsbDeviceDescriptor getDeviceDscrpt() const { return m_DeviceDescriptor; }
  UsbConfigurationDescriptor getConfigDscrpt() const { return m_ConfigDescriptor; }
  UsbInterfaceDescriptor getInterfaceDscrpt() const { return m_InterfaceDescriptor; }
  const std::vector<UsbEndpointDescriptor>& getEndPointDscrpt() const { return m_EndPoints; }
  std::string getVendor() const { return m_strVendor; }
  std::string getProduct() const { return m_strProduct; }
  std::string getVersion() const { return m_strVersion; }
  std::string getType() const { return m_strType; }

  // Sends one packet of length bytes; 1 or 0.
  int bulkOut(uint32_t length, const uint8_t* data);
  // Receives one packet into the buffer of capacity bytes; 1 or 0. A packet that would
  // not fit is illegal data.
  int bulkIn(uint8_t* buffer, uint32_t capacity, uint32_t* length);
  // Reads one interrupt report frame of at most *length bytes; its report goes to the
  // buffer and its length to *length; 1 or 0.
  int interruptIn(uint8_t* buffer, uint32_t* length);
  int ctrlIn(CtrlRequest& request);
  int ctrlOut(const CtrlRequest& request);

 protected:
  void getDiscriptor();

 private:
  void start(platform::WaitClock& clock);
  void readStrings();
  void log(const char* heading, const uint8_t* bytes, uint32_t count) const;
  void failDevice(uint32_t message, bool reset);
  void illegalData(const char* endpoint, const char* operation);

  UsbDeviceDescriptor m_DeviceDescriptor;
  std::vector<UsbEndpointDescriptor> m_EndPoints;
  UsbConfigurationDescriptor m_ConfigDescriptor;
  UsbInterfaceDescriptor m_InterfaceDescriptor;
  std::unique_ptr<CUsbPipe> m_pPipe;
  std::string m_strVendor, m_strProduct, m_strVersion, m_strType;
  uint8_t m_bySequence = 0;
  int m_nLockFd = -1;  // the device lock of kinds 5 and 6 while held
};
