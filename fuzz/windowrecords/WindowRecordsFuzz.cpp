// Any bytes as the payload of the project records of the interrupt window (32) and the
// real-time RAM monitor (33): a payload that reads writes back to the bytes it was read
// from, and one that is refused leaves the settings it was given as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "interrupt/InterruptRecord.h"
#include "memory/RealTimeRamRows.h"

namespace {

void checkInterruptRecord(const std::vector<BYTE>& payload) {
  WINDOWPLACEMENT placement{};
  INTERRUPTSETTING settings[65], held[65];
  std::memset(settings, 0x5A, sizeof settings);
  std::memcpy(held, settings, sizeof held);
  int count = -1;
  if (!ReadInterruptRecordPayload(payload, &placement, settings, &count)) {
    if (count != -1 || std::memcmp(settings, held, sizeof held) != 0) std::abort();
    return;
  }
  // The 65th entry is beyond what any record may name.
  if (count < 0 || count > 64 || std::memcmp(&settings[64], &held[64], sizeof held[64]) != 0) std::abort();
  const std::vector<BYTE> again = InterruptRecordPayload(placement, settings, count);
  if (again.size() > payload.size() || !std::equal(again.begin(), again.end(), payload.begin())) std::abort();
}

void checkRealtimeRamRecord(const std::vector<BYTE>& payload) {
  const std::optional<CNqBaseApp::realtimeDataWinPlacement> state = DecodeRealtimeRamRecord(payload);
  if (!state) return;
  std::vector<BYTE> again = EncodeRealtimeRamRecord(*state);
  BYTE sum = 0;
  for (BYTE b : again) sum = static_cast<BYTE>(sum + b);
  again.push_back(static_cast<BYTE>(-sum));
  if (again != payload) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<BYTE> payload(data, data + size);
  checkInterruptRecord(payload);
  checkRealtimeRamRecord(payload);
  return 0;
}
