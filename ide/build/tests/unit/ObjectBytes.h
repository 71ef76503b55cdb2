// Object file bytes for the tests of the dependency scan: source-file records of either
// kind, and records joined into one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objtools/ObjectRecord.h"

namespace ostra::build::objectbytes {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
  std::uint16_t number;
  std::string name;
};

// A source-file record; nameLengthExtra makes the last name's length claim more bytes.
inline Bytes sourceRecord(std::uint8_t type, std::uint8_t subtype, const std::vector<Entry>& entries,
                          int nameLengthExtra = 0) {
  objtools::RecordBuilder record;
  record.begin(type);
  record.putByte(subtype);
  record.putWord(static_cast<std::uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    record.putWord(entries[i].number);
    record.putLong(0x12345678);
    const bool last = i + 1 == entries.size();
    record.putByte(static_cast<std::uint8_t>(entries[i].name.size() + (last ? nameLengthExtra : 0)));
    record.putBytes({reinterpret_cast<const std::uint8_t*>(entries[i].name.data()), entries[i].name.size()});
  }
  return record.finish();
}

inline Bytes join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace ostra::build::objectbytes
