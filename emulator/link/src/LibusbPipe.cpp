// The emulator's USB device through libusb. The device is the first one present that
// the device table names for the target kind and that opens; its interface 0 is claimed
// while any pipe is open. Transfers go in pieces with the time limits of the device's
// driver: 30 s for bulk pieces, 100 ms for the interrupt pipe.
#include <libusb.h>

#include <algorithm>
#include <string>

#include "LinkMessages.h"
#include "UsbDevices.h"
#include "UsbPipe.h"

namespace {

constexpr uint8_t kEndpointOut = 0x01, kEndpointIn = 0x82, kEndpointInterrupt = 0x84;
constexpr unsigned kBulkTimeoutMs = 30000, kInterruptTimeoutMs = 100, kControlTimeoutMs = 5000;

class CLibusbPipe final : public CUsbPipe {
 public:
  CLibusbPipe(int32_t kind, uint32_t pieceSize) : m_nKind(kind), m_dwPiece(pieceSize) {
    if (libusb_init(&m_pContext) != 0) m_pContext = nullptr;
  }
  ~CLibusbPipe() override {
    Close();
    if (m_pContext) libusb_exit(m_pContext);
  }

  int Open() override {
    Close();
    return FindDevice();
  }

  int Close() override {
    if (!m_pHandle) return 1;
    if (m_bClaimed) libusb_release_interface(m_pHandle, 0);
    libusb_close(m_pHandle);
    m_pHandle = nullptr;
    m_bClaimed = m_bBulkOpen = m_bInterruptOpen = false;
    return 1;
  }

  int GetConfigDescriptor(uint8_t* buffer, uint32_t size, uint32_t* length) override {
    if (!ensureOpen()) return 0;
    int n = libusb_get_descriptor(m_pHandle, LIBUSB_DT_CONFIG, 0, buffer, clampInt(size));
    *length = n > 0 ? static_cast<uint32_t>(n) : 0;
    return n > 0;
  }

  int GetDescriptor(uint8_t type, uint8_t index, uint16_t language, uint8_t* buffer,
                    uint32_t size, uint32_t* length) override {
    if (!ensureOpen()) return 0;
    int n = libusb_control_transfer(m_pHandle, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                                    static_cast<uint16_t>(type << 8 | index), language, buffer,
                                    static_cast<uint16_t>(std::min<uint32_t>(size, 0xFFFF)),
                                    kControlTimeoutMs);
    *length = n > 0 ? static_cast<uint32_t>(n) : 0;
    return n > 0;
  }

  int ResetDevice() override {
    if (!ensureOpen()) return 0;
    int rc = libusb_reset_device(m_pHandle);
    m_bClaimed = m_bBulkOpen = m_bInterruptOpen = false;
    if (rc == LIBUSB_ERROR_NOT_FOUND) Close();  // it came back as a new device
    return rc == 0;
  }

  int AbortPipe(int endpoint) override { return ResetEndpoint(endpoint); }

  int ResetEndpoint(int endpoint) override {
    if (!ensureOpen()) return 0;
    return libusb_clear_halt(m_pHandle, endpoint == kBulkOut ? kEndpointOut : kEndpointIn) == 0;
  }

  int VendorRequest(int kind, int direction, int recipient, uint8_t request, uint16_t value,
                    uint16_t index, uint16_t length, uint8_t* data) override {
    if (!ensureOpen()) return 0;
    uint8_t type = static_cast<uint8_t>((direction == kDeviceToHost ? LIBUSB_ENDPOINT_IN : 0) |
                                        (kind << 5) | (recipient == kInterface ? 1 : 0));
    int n = libusb_control_transfer(m_pHandle, type, request, value, index, data, length,
                                    kControlTimeoutMs);
    if (n < 0) Close();
    return n >= 0;
  }

  int OpenBulkPipes() override {
    CloseBulkPipes();
    if (!ensureOpen()) {
      ShowLinkMessage(kMsgOpenDevice);
      return 0;
    }
    if (!claim()) {
      ShowLinkMessage(kMsgOpenPipe, {"1"});
      Close();
      return 0;
    }
    m_bBulkOpen = true;
    return 1;
  }

  int CloseBulkPipes() override {
    m_bBulkOpen = false;
    return 1;
  }

  int BulkWrite(const uint8_t* data, uint32_t count, uint32_t* done) override {
    return transfer(kEndpointOut, const_cast<uint8_t*>(data), count, done, kBulkTimeoutMs, true);
  }

  int BulkRead(uint8_t* buffer, uint32_t max, uint32_t* done) override {
    return transfer(kEndpointIn, buffer, max, done, kBulkTimeoutMs, true);
  }

  int OpenInterruptPipe() override {
    CloseInterruptPipe();
    if (!ensureOpen()) {
      ShowLinkMessage(kMsgOpenDevice);
      return 0;
    }
    if (!claim()) {
      ShowLinkMessage(kMsgOpenPipe, {"4"});
      Close();
      return 0;
    }
    m_bInterruptOpen = true;
    return 1;
  }

  int CloseInterruptPipe() override {
    m_bInterruptOpen = false;
    return 1;
  }

  int InterruptRead(uint8_t* buffer, uint32_t max, uint32_t* done) override {
    return transfer(kEndpointInterrupt, buffer, max, done, kInterruptTimeoutMs, false);
  }

 private:
  static int clampInt(uint32_t n) { return static_cast<int>(std::min<uint32_t>(n, 0x7FFFFFFF)); }

  bool ensureOpen() { return m_pHandle || Open(); }

  bool claim() {
    if (!m_bClaimed) m_bClaimed = libusb_claim_interface(m_pHandle, 0) == 0;
    return m_bClaimed;
  }

  int FindDevice() {
    if (!m_pContext) return 0;
    std::vector<UsbDeviceId> table = UsbDeviceTable();
    libusb_device** list = nullptr;
    ssize_t count = libusb_get_device_list(m_pContext, &list);
    for (ssize_t i = 0; i < count && !m_pHandle; ++i) {
      libusb_device_descriptor d{};
      if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
      if (!IsEmulatorDevice(table, m_nKind, d.idVendor, d.idProduct)) continue;
      if (libusb_open(list[i], &m_pHandle) != 0) m_pHandle = nullptr;
    }
    if (list) libusb_free_device_list(list, 1);
    return m_pHandle != nullptr;
  }

  // One transfer in pieces; stops at the first failed piece, or when a read piece comes
  // back short (the device has sent its whole frame).
  int transfer(uint8_t endpoint, uint8_t* data, uint32_t count, uint32_t* done, unsigned timeout,
               bool bulk) {
    *done = 0;
    if (!m_pHandle) return 0;
    bool in = endpoint & LIBUSB_ENDPOINT_IN;
    while (*done < count || count == 0) {
      int piece = clampInt(std::min(count - *done, m_dwPiece));
      int moved = 0;
      int rc = bulk ? libusb_bulk_transfer(m_pHandle, endpoint, data + *done, piece, &moved, timeout)
                    : libusb_interrupt_transfer(m_pHandle, endpoint, data + *done, piece, &moved, timeout);
      *done += static_cast<uint32_t>(std::max(moved, 0));
      if (rc == LIBUSB_ERROR_TIMEOUT) {
        ShowLinkMessage(kMsgTimeout);
        return 0;
      }
      if (rc != 0) {
        if (bulk) CloseBulkPipes(), Close();
        else CloseInterruptPipe();
        return 0;
      }
      if ((in && moved < piece) || count == 0) break;
    }
    return 1;
  }

  int32_t m_nKind;
  uint32_t m_dwPiece;
  libusb_context* m_pContext = nullptr;
  libusb_device_handle* m_pHandle = nullptr;
  bool m_bClaimed = false, m_bBulkOpen = false, m_bInterruptOpen = false;
};

}  // namespace

std::unique_ptr<CUsbPipe> CreateUsbPipe(int32_t iceType, uint32_t pieceSize) {
  return std::make_unique<CLibusbPipe>(iceType, pieceSize ? pieceSize : 4096);
}
