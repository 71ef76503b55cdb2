// Writing the image. In Intel HEX an extended segment address record goes before a
// line whose address bits 16-19 differ from the last ones announced (0 at the start).
#include "Output.h"

#include <span>

namespace pelx {

Msg formatOutput(const Settings& settings, const Image& image, OutputText& out) {
  std::uint32_t limit = settings.sRecords ? 0xFFFFFF : 0xFFFFF;
  for (const AddressRange& r : settings.ranges)
    if (r.end > limit) return Msg::InvalidRange;
  if (settings.sRecords) objtools::appendHexLine(out.text, objtools::kSRecordHeader);
  unsigned segment = 0;
  for (const AddressRange& r : settings.ranges) {
    objtools::cutHexLines(r.start, r.end - r.start + 1, [&](std::uint32_t address, std::size_t, std::size_t count) {
      std::span<const std::uint8_t> bytes(image.bytes.data() + address, count);
      for (std::uint8_t b : bytes) out.checksum += b;
      if (settings.sRecords) {
        objtools::appendSRecordData(out.text, address, bytes);
        return;
      }
      if ((address >> 16) != segment) {
        segment = address >> 16;
        objtools::appendIntelSegment(out.text, segment);
      }
      objtools::appendIntelData(out.text, static_cast<std::uint16_t>(address), bytes);
    });
  }
  objtools::appendHexLine(out.text, settings.sRecords ? objtools::kSRecordEnd : objtools::kIntelHexEnd);
  return Msg::None;
}

}  // namespace pelx
