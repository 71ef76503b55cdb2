// The library file: one LIBRARY_HEADER_RECORD, the module images copied byte for byte in
// ascending order of module name, then one LIBRARY_INDEX_RECORD per module in the same
// order (its name, where it starts, the header fields of the module and its public
// names), and nothing after them. The linker reads the index to find a module without
// reading the modules; the librarian writes whole libraries with writeLibrary.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objtools/ObjectRecord.h"

namespace objtools {

inline constexpr std::uint8_t kLibraryFamilyId = 4;
inline constexpr std::uint8_t kLibraryFormat = 3;
inline constexpr std::size_t kLibraryHeaderSize = 15;

struct LibraryHeader {
  std::uint8_t familyId = kLibraryFamilyId;
  std::uint16_t moduleCount = 0;
  std::uint32_t indexOffset = kLibraryHeaderSize;
  std::uint8_t format = kLibraryFormat;
};

struct LibraryIndexEntry {
  std::uint8_t day = 1, month = 1;
  std::uint16_t year = 1970;
  std::uint8_t hour = 0, minute = 0, second = 0;
  std::uint8_t origin = 0;  // carried along unchanged
  std::uint32_t moduleOffset = 0;
  std::string name;
  std::uint8_t familyId = kLibraryFamilyId;
  std::uint8_t coreId = 0;
  std::string target;
  std::uint8_t translator = 1;
  std::uint16_t version = 0;  // major in the high byte
  std::uint8_t model = 1;
  std::uint8_t format = kLibraryFormat;
  std::uint8_t headerFlag = 0;  // the module header's byte after the format, carried along
  std::vector<std::string> publics;  // ascending byte order, each once
};

// False when the record is no LIBRARY_HEADER_RECORD of the right size.
bool parseLibraryHeader(const RecordView& record, LibraryHeader& header);

enum class IndexProblem { None, Malformed, OldFormat };
// Malformed: a field or name outside the body, or public names not strictly ascending;
// OldFormat: a public name of length 0.
IndexProblem parseIndexRecord(std::span<const std::uint8_t> body, LibraryIndexEntry& entry);

// Fills the index fields that come from a module image's MODULE_HEADER_RECORD; false
// when the image does not start with a valid header record.
bool indexFieldsFromModule(std::span<const std::uint8_t> image, LibraryIndexEntry& entry);

struct LibraryModule {
  std::vector<std::uint8_t> image;
  LibraryIndexEntry index;  // module offset is set by writeLibrary
};

// The whole file: modules sorted by name, offsets and the header's index offset computed.
// std::invalid_argument for two modules of one name or more than 65535 modules.
std::vector<std::uint8_t> writeLibrary(std::vector<LibraryModule> modules);

enum class LibraryProblem {
  None,
  InvalidLibrary,   // no header record, family id not 4 or format not 3
  Corrupted,        // index count, order, offsets or names wrong
  OldFormat,        // a public name of length 0
  DuplicatePublic,  // a public name defined by two modules
  EofExpected,      // bytes after the last index record
  Checksum,
  UnexpectedEnd,    // a record cut short
};

struct LibraryContents {
  LibraryHeader header;
  std::vector<LibraryIndexEntry> index;
  std::string problemName;       // the public name of a DuplicatePublic
  std::uint32_t problemOffset = 0;  // file offset of the record the problem was found in
};

// Reads and checks a whole library image: the header, the index records and the framing
// of every record of every module image (checksums, records cut short). A problem names
// the record it lies in: the header (offset 0) for a bad header or index offset, the
// index record concerned, the module record with a bad checksum or cut short, or the
// first byte after the index for EofExpected.
LibraryProblem readLibrary(std::span<const std::uint8_t> data, LibraryContents& contents);

}  // namespace objtools
