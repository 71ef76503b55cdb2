/*
 * Decides which vendor and product numbers count as an emulator of a given kind. UsbDeviceTable
 * joins built-in rows with those ParseUsbDeviceList reads from the user's settings, and
 * IsEmulatorDevice searches the result. A row with vendor 0 matches every vendor.
 */
#include "UsbDevices.h"

#include <charconv>
#include <string>

#include "platform/RegistryStore.h"

namespace {

const char kDevicesKey[] = "Software\\Vorne\\Holvet\\UsbDevices";
const int32_t kUsbKinds[] = {1, 2, 3, 5, 6, 7, 8};
const uint16_t kKnownProducts[] = {0x1BD9, 0x401B};

bool parseHex16(std::string_view text, uint16_t* value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars does not accept a "0x" prefix, so it is removed first.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value, 16);
  // The whole text must be used up and fit 16 bits: "1BD9" passes, while "1BG9" and "12345" are
  // refused.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Items that do not parse are skipped without spoiling the rest: "070A:1BD9,junk,0:401B" gives two
// rows, the second open to any vendor.
std::vector<UsbDeviceId> ParseUsbDeviceList(int32_t kind, std::string_view list) {
  std::vector<UsbDeviceId> rows;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    std::size_t colon = item.find(':');
    UsbDeviceId row{kind, 0, 0};
    if (colon != std::string_view::npos && parseHex16(item.substr(0, colon), &row.vendor) &&
        parseHex16(item.substr(colon + 1), &row.product))
      rows.push_back(row);
  }
  return rows;
}

std::vector<UsbDeviceId> UsbDeviceTable() {
  std::vector<UsbDeviceId> table;
  // Built-in rows carry vendor 0, so the known products are accepted for each kind from any
  // vendor.
  for (int32_t kind : kUsbKinds)
    for (uint16_t product : kKnownProducts) table.push_back({kind, 0, product});
  platform::RegistryStore store = platform::RegistryStore::currentUser();
  for (int32_t kind : kUsbKinds) {
    if (auto list = store.readValue(kDevicesKey, "Kind" + std::to_string(kind))) {
      std::vector<UsbDeviceId> rows = ParseUsbDeviceList(kind, *list);
      table.insert(table.end(), rows.begin(), rows.end());
    }
  }
  return table;
}

bool IsEmulatorDevice(const std::vector<UsbDeviceId>& table, int32_t kind, uint16_t vendor,
                      uint16_t product) {
  for (const UsbDeviceId& row : table)
    if (row.kind == kind && row.product == product && (row.vendor == 0 || row.vendor == vendor))
      return true;
  return false;
}
