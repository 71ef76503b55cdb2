// The records of the two program file forms, as the loaders and the verifiers parse them
// after their introducing characters, and the symbol line that accompanies both forms.
//
// Intel HEX: ":" count offset type data checksum, the bytes summing to 0 modulo 256; type
// 0 data, 1 end, 2 extended segment address (the segment is the upper four bits of its
// first byte), 4 extended linear address (the segment is the low byte of its value), 3 and
// 5 start addresses (ignored); any other type is refused. S-records: "S2" count, 24-bit
// address, data and checksum, summing to 0xFF; the count covers address, data and
// checksum, so it is at least 4.
#pragma once

#include <string_view>

#include "ProgramText.h"
#include "ambrel/CAsmDbgInfo.h"

// Texts that begin an S-record file, and its end, each without its "S" and type digit.
inline constexpr std::string_view kSRecordHeaders[] = {"0E00004A352044454255474745520D",
                                                       "0F000054657A2C30312C30302C4A35F9"};
inline constexpr std::string_view kSRecordEnd = "04000000FB";

enum class RecordRead { Ok, ReadError, Checksum };

// True for Ok; else false after the message of the failure ("Error reading file",
// "Checksum error").
bool RecordReadOk(RecordRead read);

// A checksum that the end of the file cuts: loading takes it as far as it goes (and the
// sum decides), comparing refuses it as a read error.
enum class ChecksumAtEnd { Tolerated, Refused };

// Reads `count` data bytes, adding them to the sum; false when the end of the file cuts
// them.
bool ReadDataBytes(CProgramText& text, DWORD count, BYTE* data, DWORD* sum);
// The checksum and the one character of the line end after it, added to the sum; false
// when the end of the file cut the checksum and the reader may not take it so.
bool AddChecksum(CProgramText& text, ChecksumAtEnd atEnd, DWORD* sum);

struct HexRecord {
  DWORD count = 0;
  DWORD offset = 0;
  DWORD type = 0;
  BYTE data[255] = {};
};

// What a checked Intel HEX record asks of its reader.
enum class HexRecordUse {
  Data,     // count bytes at the current segment and the offset
  Segment,  // the current segment becomes *segment
  Nothing,  // end and start address records
  Refused,  // an unknown type, or a record too short for its type
};

// Reads the fields after ":" and the line end after them; Checksum when the sum is not 0.
RecordRead ParseHexRecord(CProgramText& text, ChecksumAtEnd atEnd, HexRecord* record);
// The use of a checked record; for Segment the new segment goes into *segment.
HexRecordUse ClassifyHexRecord(const HexRecord& record, BYTE* segment);

struct S2Record {
  DWORD count = 0;        // the count field
  DWORD address = 0;      // linear address of the first data byte
  DWORD dataCount = 0;    // count - 4
  bool outside = false;   // wholly outside the range: dropped unread, checksum unchecked
  BYTE data[255] = {};
};

// Reads the fields after "S2" for a range of linear addresses (inclusive). ReadError for
// a field cut by the end of the file and for a count below 4 (then nothing after the count
// is read).
RecordRead ParseS2Record(CProgramText& text, DWORD first, DWORD last, ChecksumAtEnd atEnd, S2Record* record);

enum class SymbolRead { Ok, ReadError, UnknownKind };

// Reads a symbol line after its "0": blank, name, blank, value, blank, segment, blank,
// kind, line end. The value and the segment are hexadecimal and end at their "H".
SymbolRead ParseSymbolLine(CProgramText& text, symInfo* symbol);
// The kind code of a symbol line for a symbol type ("C" for CODE ... "NO" for any other).
std::string_view SymbolKindCode(BYTE type);
// False for the names that are never registered: those beginning with "_$" and a "?"
// followed by decimal digits only.
bool IsRegisteredSymbolName(std::string_view name);
