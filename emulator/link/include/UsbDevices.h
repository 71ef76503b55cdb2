// Which USB devices are the emulators of a target kind. The built-in rows name the
// boards this transport knows by product id; their vendor id is not fixed (0 matches
// any). The user's setting adds rows: registry key "Software\Vorne\Holvet\UsbDevices",
// value "Kind<n>" = "vid:pid, vid:pid ..." in hexadecimal, e.g. Kind5 = 1234:5678.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct UsbDeviceId {
  int32_t kind;      // target kind of the application
  uint16_t vendor;   // 0: any vendor
  uint16_t product;
};

// Built-in rows followed by those of the user's setting.
std::vector<UsbDeviceId> UsbDeviceTable();
// The rows one setting value gives for a kind; malformed entries are skipped.
std::vector<UsbDeviceId> ParseUsbDeviceList(int32_t kind, std::string_view list);
bool IsEmulatorDevice(const std::vector<UsbDeviceId>& table, int32_t kind, uint16_t vendor,
                      uint16_t product);
