// Fix-up evaluation: each 16-byte entry of a FIXUP_RECORD names a base (segment, own
// segment part, external, communal or absolute), an offset and a relocation operation;
// the value is computed from the final positions, checked against the field it fills and
// against the memory description, and written into the content's data. A failed check
// is counted and leaves the field as it was (the short branch's byte is always written).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace trel {

struct Link;
struct LinkSymbol;

// The content record being patched.
struct FixupContext {
  std::uint16_t module = 0;
  std::uint32_t offset = 0;        // relocated offset of the first data byte
  std::uint16_t segment = 0;       // its physical segment
  std::uint32_t objectOffset = 0;  // the offset the record carried in the object
  std::string segmentName;         // empty for absolute content
  const LinkSymbol* part = nullptr;
  // The module's communals by number, from its COMMUNAL_DEFINITION_RECORDs.
  const std::unordered_map<std::uint16_t, LinkSymbol*>* communals = nullptr;
};

void apply_fixups(Link& link, const FixupContext& context, std::span<std::uint8_t> data,
                  std::span<const std::uint8_t> fixups);

}  // namespace trel
