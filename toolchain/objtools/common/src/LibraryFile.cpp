#include "objtools/LibraryFile.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "IndexRecord.h"

namespace objtools {

namespace {

// Index records may exceed the ordinary record limit: they grow with the public names.
std::size_t libraryLengthLimit(std::uint8_t type) {
  return type == LIBRARY_INDEX_RECORD ? kLongestRecordLength : kMaxRecordLength;
}

LibraryProblem problemOf(RecordStatus status) {
  switch (status) {
    case RecordStatus::BadChecksum: return LibraryProblem::Checksum;
    case RecordStatus::TooLong: return LibraryProblem::Corrupted;
    default: return LibraryProblem::UnexpectedEnd;
  }
}

bool publicsAscending(const std::vector<std::string>& names) {
  return std::adjacent_find(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return !(a < b); }) == names.end();
}

// The fields that an index record shares with the module's header record, in its order.
void readHeaderFields(BodyReader& r, LibraryIndexEntry& e) {
  e.name = std::string(r.name());
  e.familyId = r.byte();
  e.coreId = r.byte();
  e.target = std::string(r.name());
  e.translator = r.byte();
  e.version = r.word();
  e.model = r.byte();
  e.format = r.byte();
  e.headerFlag = r.byte();
}

std::vector<std::uint8_t> buildLibraryHeader(const LibraryHeader& header) {
  RecordBuilder b;
  b.begin(LIBRARY_HEADER_RECORD);
  b.putByte(header.familyId);
  b.putWord(header.moduleCount);
  b.putLong(header.indexOffset);
  b.putByte(0);
  b.putByte(0);
  b.putByte(header.format);
  b.putByte(0);
  return b.finish();
}

}  // namespace

bool parseLibraryHeader(const RecordView& record, LibraryHeader& header) {
  if (record.type != LIBRARY_HEADER_RECORD || record.body.size() != kLibraryHeaderSize - 4) return false;
  BodyReader r(record.body);
  header.familyId = r.byte();
  header.moduleCount = r.word();
  header.indexOffset = r.dword();
  r.skip(2);
  header.format = r.byte();
  return r.ok();
}

std::vector<std::uint8_t> buildIndexRecord(const LibraryIndexEntry& e) {
  RecordBuilder b(0);
  b.begin(LIBRARY_INDEX_RECORD);
  b.putByte(e.day);
  b.putByte(e.month);
  b.putWord(e.year);
  b.putByte(e.hour);
  b.putByte(e.minute);
  b.putByte(e.second);
  b.putByte(e.origin);
  b.putLong(e.moduleOffset);
  b.putName(e.name);
  b.putByte(e.familyId);
  b.putByte(e.coreId);
  b.putName(e.target);
  b.putByte(e.translator);
  b.putWord(e.version);
  b.putByte(e.model);
  b.putByte(e.format);
  b.putByte(e.headerFlag);
  for (const std::string& name : e.publics) b.putName(name);
  return b.finish();
}

IndexProblem parseIndexRecord(std::span<const std::uint8_t> body, LibraryIndexEntry& e) {
  BodyReader r(body);
  e.day = r.byte();
  e.month = r.byte();
  e.year = r.word();
  e.hour = r.byte();
  e.minute = r.byte();
  e.second = r.byte();
  e.origin = r.byte();
  e.moduleOffset = r.dword();
  readHeaderFields(r, e);
  if (!r.ok()) return IndexProblem::Malformed;
  e.publics.clear();
  while (r.remaining() > 0) {
    std::string_view name = r.name();
    if (!r.ok()) return IndexProblem::Malformed;
    if (name.empty()) return IndexProblem::OldFormat;
    e.publics.emplace_back(name);
  }
  return publicsAscending(e.publics) ? IndexProblem::None : IndexProblem::Malformed;
}

bool indexFieldsFromModule(std::span<const std::uint8_t> image, LibraryIndexEntry& e) {
  RecordReader reader(image);
  RecordView header;
  if (reader.next(header) != RecordStatus::Ok || header.type != MODULE_HEADER_RECORD) return false;
  BodyReader r(header.body);
  readHeaderFields(r, e);
  return r.ok();
}

std::vector<std::uint8_t> writeLibrary(std::vector<LibraryModule> modules) {
  if (modules.size() > 0xFFFF) throw std::invalid_argument("too many modules for one library");
  std::sort(modules.begin(), modules.end(),
            [](const LibraryModule& a, const LibraryModule& b) { return a.index.name < b.index.name; });
  for (std::size_t i = 1; i < modules.size(); ++i)
    if (modules[i].index.name == modules[i - 1].index.name)
      throw std::invalid_argument("two modules named " + modules[i].index.name);
  std::uint64_t offset = kLibraryHeaderSize;
  for (LibraryModule& m : modules) {
    m.index.moduleOffset = static_cast<std::uint32_t>(offset);
    offset += m.image.size();
  }
  if (offset > 0xFFFFFFFFu) throw std::invalid_argument("library larger than its offsets can address");
  LibraryHeader header;
  header.moduleCount = static_cast<std::uint16_t>(modules.size());
  header.indexOffset = static_cast<std::uint32_t>(offset);
  std::vector<std::uint8_t> out = buildLibraryHeader(header);
  for (const LibraryModule& m : modules) out.insert(out.end(), m.image.begin(), m.image.end());
  for (const LibraryModule& m : modules) {
    std::vector<std::uint8_t> index = buildIndexRecord(m.index);
    out.insert(out.end(), index.begin(), index.end());
  }
  return out;
}

namespace {

// The problem of an index entry out of order, or None.
LibraryProblem checkIndexOrder(const LibraryContents& c, std::size_t i) {
  const LibraryIndexEntry& e = c.index[i];
  if (e.moduleOffset < kLibraryHeaderSize || e.moduleOffset > c.header.indexOffset) return LibraryProblem::Corrupted;
  if (i > 0 && (!(c.index[i - 1].name < e.name) || e.moduleOffset < c.index[i - 1].moduleOffset))
    return LibraryProblem::Corrupted;
  return LibraryProblem::None;
}

// The index records from the index offset, each checked as it is read.
LibraryProblem readIndex(LibraryContents& c, RecordReader& reader) {
  RecordView record;
  reader.seek(c.header.indexOffset);
  c.index.clear();
  for (std::size_t i = 0; i < c.header.moduleCount; ++i) {
    c.problemOffset = static_cast<std::uint32_t>(reader.offset());
    RecordStatus status = reader.next(record);
    if (status == RecordStatus::End) return LibraryProblem::Corrupted;
    if (status != RecordStatus::Ok) return problemOf(status);
    if (record.type != LIBRARY_INDEX_RECORD) return LibraryProblem::Corrupted;
    LibraryIndexEntry entry;
    IndexProblem p = parseIndexRecord(record.body, entry);
    if (p != IndexProblem::None) return p == IndexProblem::OldFormat ? LibraryProblem::OldFormat : LibraryProblem::Corrupted;
    c.index.push_back(std::move(entry));
    if (LibraryProblem order = checkIndexOrder(c, i); order != LibraryProblem::None) return order;
  }
  c.problemOffset = static_cast<std::uint32_t>(reader.offset());
  return reader.atEnd() ? LibraryProblem::None : LibraryProblem::EofExpected;
}

// Every module image is whole records with good checksums, up to the next module.
LibraryProblem checkModuleRecords(std::span<const std::uint8_t> data, LibraryContents& c) {
  auto anyLength = [](std::uint8_t) { return kLongestRecordLength; };
  for (std::size_t i = 0; i < c.index.size(); ++i) {
    std::uint32_t end = i + 1 < c.index.size() ? c.index[i + 1].moduleOffset : c.header.indexOffset;
    RecordReader reader(data.first(end), c.index[i].moduleOffset, anyLength);
    RecordView record;
    for (;;) {
      c.problemOffset = static_cast<std::uint32_t>(reader.offset());
      RecordStatus status = reader.next(record);
      if (status == RecordStatus::End) break;
      if (status != RecordStatus::Ok) return problemOf(status);
    }
  }
  return LibraryProblem::None;
}

LibraryProblem checkPublicsUnique(LibraryContents& c) {
  std::map<std::string, std::size_t> owner;
  for (std::size_t i = 0; i < c.index.size(); ++i)
    for (const std::string& name : c.index[i].publics)
      if (!owner.emplace(name, i).second) {
        c.problemName = name;
        return LibraryProblem::DuplicatePublic;
      }
  return LibraryProblem::None;
}

}  // namespace

LibraryProblem readLibrary(std::span<const std::uint8_t> data, LibraryContents& c) {
  RecordReader reader(data, 0, libraryLengthLimit);
  RecordView record;
  c.problemOffset = 0;
  RecordStatus status = reader.next(record);
  if (status != RecordStatus::Ok) return status == RecordStatus::BadChecksum ? LibraryProblem::Checksum : LibraryProblem::InvalidLibrary;
  if (!parseLibraryHeader(record, c.header) || c.header.familyId != kLibraryFamilyId ||
      c.header.format != kLibraryFormat)
    return LibraryProblem::InvalidLibrary;
  if (c.header.indexOffset < kLibraryHeaderSize || c.header.indexOffset > data.size())
    return LibraryProblem::Corrupted;
  if (LibraryProblem p = readIndex(c, reader); p != LibraryProblem::None) return p;
  if (LibraryProblem p = checkModuleRecords(data, c); p != LibraryProblem::None) return p;
  return checkPublicsUnique(c);
}

}  // namespace objtools
