#include "ProgramRecords.h"

#include <algorithm>

#include "ProgramMessages.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"

namespace {

enum HexType : DWORD { kData = 0, kEnd = 1, kSegmentAddress = 2, kStartSegment = 3, kLinearAddress = 4, kStartLinear = 5 };

}  // namespace

bool ReadDataBytes(CProgramText& text, DWORD count, BYTE* data, DWORD* sum) {
  for (DWORD i = 0; i < count; ++i) {
    DWORD byte = 0;
    if (!text.ReadHex(2, &byte)) return false;
    data[i] = static_cast<BYTE>(byte);
    *sum += byte;
  }
  return true;
}

bool AddChecksum(CProgramText& text, ChecksumAtEnd atEnd, DWORD* sum) {
  DWORD checksum = 0;
  bool whole = text.ReadHex(2, &checksum);
  char lineEnd;
  text.Get(&lineEnd);
  *sum += checksum;
  return whole || atEnd == ChecksumAtEnd::Tolerated;
}

namespace {

struct SymbolKind {
  std::string_view code;
  BYTE type;
};
constexpr SymbolKind kSymbolKinds[] = {{"C", 0}, {"D", 1}, {"B", 2},  {"N", 5},  {"ND", 8},
                                       {"NB", 9}, {"T", 10}, {"TB", 11}, {"NO", 12}};

// The value and the segment run to their blank: a 32-bit value takes nine characters with
// its "H", more than a fixed width of seven would hold.
constexpr std::size_t kFieldLimit = 255;

// One blank-separated field: at most `limit` characters, then the one separator character.
bool readSymbolField(CProgramText& text, std::size_t limit, std::string_view* field) {
  *field = text.ReadUntil(' ', limit);
  char separator;
  return text.Get(&separator);
}

}  // namespace

bool RecordReadOk(RecordRead read) {
  if (read == RecordRead::Ok) return true;
  ShowProgramFileError(read == RecordRead::Checksum ? IDS_CHECKSUM_ERROR : IDS_FILE_READ_ERROR);
  return false;
}

RecordRead ParseHexRecord(CProgramText& text, ChecksumAtEnd atEnd, HexRecord* record) {
  if (!text.ReadHex(2, &record->count) || !text.ReadHex(4, &record->offset) || !text.ReadHex(2, &record->type))
    return RecordRead::ReadError;
  DWORD sum = record->count + (record->offset >> 8) + (record->offset & 0xFF) + record->type;
  if (!ReadDataBytes(text, record->count, record->data, &sum)) return RecordRead::ReadError;
  if (!AddChecksum(text, atEnd, &sum)) return RecordRead::ReadError;
  return (sum & 0xFF) == 0 ? RecordRead::Ok : RecordRead::Checksum;
}

HexRecordUse ClassifyHexRecord(const HexRecord& record, BYTE* segment) {
  switch (record.type) {
    case kData:
      return record.count > 0 ? HexRecordUse::Data : HexRecordUse::Refused;
    case kEnd:
    case kStartSegment:
    case kStartLinear:
      return HexRecordUse::Nothing;
    case kSegmentAddress:
      if (record.count < 1) return HexRecordUse::Refused;
      *segment = static_cast<BYTE>(record.data[0] >> 4);
      return HexRecordUse::Segment;
    case kLinearAddress:
      if (record.count < 2) return HexRecordUse::Refused;
      *segment = record.data[1];
      return HexRecordUse::Segment;
    default:
      return HexRecordUse::Refused;
  }
}

RecordRead ParseS2Record(CProgramText& text, DWORD first, DWORD last, ChecksumAtEnd atEnd, S2Record* record) {
  if (!text.ReadHex(2, &record->count) || record->count < 4) return RecordRead::ReadError;
  if (!text.ReadHex(6, &record->address)) return RecordRead::ReadError;
  record->dataCount = record->count - 4;
  DWORD recordLast = record->address + record->dataCount - 1;
  record->outside = record->address > last || (record->dataCount > 0 && recordLast < first);
  if (record->outside) {
    text.RestOfLine(255);
    return RecordRead::Ok;
  }
  DWORD sum = record->count + (record->address >> 16) + ((record->address >> 8) & 0xFF) + (record->address & 0xFF);
  if (!ReadDataBytes(text, record->dataCount, record->data, &sum)) return RecordRead::ReadError;
  if (!AddChecksum(text, atEnd, &sum)) return RecordRead::ReadError;
  return (sum & 0xFF) == 0xFF ? RecordRead::Ok : RecordRead::Checksum;
}

SymbolRead ParseSymbolLine(CProgramText& text, symInfo* symbol) {
  char blank;
  std::string_view name, value, segment;
  if (!text.Get(&blank) || !readSymbolField(text, 255, &name) || !readSymbolField(text, kFieldLimit, &value) ||
      !readSymbolField(text, kFieldLimit, &segment))
    return SymbolRead::ReadError;
  // The kind runs to the line end; anything after its two characters goes with the line.
  std::string_view kind = text.ReadUntil('\n', 2);
  text.SkipLine(std::string_view::npos);
  symbol->name = CString(name);
  symbol->value = HexPrefixValue(value);
  symbol->segment = static_cast<BYTE>(HexPrefixValue(segment));
  symbol->place = 0;
  symbol->size = 0;
  auto known = std::find_if(std::begin(kSymbolKinds), std::end(kSymbolKinds),
                            [kind](const SymbolKind& k) { return platform::equalsNoCase(k.code, kind); });
  if (known == std::end(kSymbolKinds)) return SymbolRead::UnknownKind;
  symbol->type = known->type;
  return SymbolRead::Ok;
}

std::string_view SymbolKindCode(BYTE type) {
  // Type 12 (no kind) and every unknown type share the last code.
  auto known = std::find_if(std::begin(kSymbolKinds), std::end(kSymbolKinds),
                            [type](const SymbolKind& k) { return k.type == type; });
  return known == std::end(kSymbolKinds) ? std::end(kSymbolKinds)[-1].code : known->code;
}

bool IsRegisteredSymbolName(std::string_view name) {
  if (name.substr(0, 2) == "_$") return false;
  if (!name.empty() && name[0] == '?' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return true;
}
