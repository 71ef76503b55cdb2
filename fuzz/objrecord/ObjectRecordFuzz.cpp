// Any bytes as an object or library file: the record walk must stop with a status, the
// body reader must never read outside a body, and the library reader must report a
// problem rather than fail.
#include <cstddef>
#include <cstdint>
#include <span>

#include "objtools/LibraryFile.h"
#include "objtools/ObjectRecord.h"

namespace {

std::size_t anyLength(std::uint8_t) { return objtools::kLongestRecordLength; }

void walk(std::span<const std::uint8_t> data, objtools::LengthLimit limit) {
  objtools::RecordReader reader(data, 0, limit);
  objtools::RecordView rec;
  while (reader.next(rec) == objtools::RecordStatus::Ok) {
    objtools::BodyReader body(rec.body);
    while (body.ok() && body.remaining() > 0) {
      body.byte();
      body.name();
      body.dword();
    }
    objtools::LibraryIndexEntry entry;
    if (rec.type == objtools::LIBRARY_INDEX_RECORD) objtools::parseIndexRecord(rec.body, entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::span<const std::uint8_t> data(bytes, size);
  walk(data, objtools::standardLengthLimit);
  walk(data, anyLength);
  objtools::LibraryContents contents;
  objtools::readLibrary(data, contents);
  objtools::LibraryIndexEntry entry;
  objtools::indexFieldsFromModule(data, entry);
  return 0;
}
