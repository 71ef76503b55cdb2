// The C compiler's debug directives (CFILE, CFUNCTION, CLINE, the variables, tags and
// typedefs) and the C debug records they make in pass 2 under /SD: the records of each
// kind collect in their own buffer and go, as they fill or their directives end them,
// into one stream that follows the content in the object file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kasmo {

struct Asm;

// One C debug record kind being filled: its subtype and fixed header, repeated in every
// record of a continued list, and its entries.
struct CRecord {
  std::uint8_t subtype = 0;
  std::vector<std::uint8_t> header;
  std::vector<std::vector<std::uint8_t>> entries;
};

struct CBlock {
  std::uint16_t number = 0;
  std::optional<std::uint32_t> start, end;
  std::uint16_t startValue = 0, endValue = 0;
};

struct CFunctionInfo {
  std::uint16_t number = 0;
  std::uint16_t segment = 0;
  std::uint8_t physSeg = 0;
  std::vector<CBlock> blocks;  // descending block numbers
};

struct CFileInfo {
  std::uint16_t number = 0;
  std::uint32_t value = 0;
  std::string name;
};

enum class CTagKind { None, Struct, Union, Enum };

struct CDebugState {
  std::uint16_t currentFile = 0;
  std::optional<std::uint16_t> openFunction;
  std::uint16_t functionSegment = 0;
  std::uint8_t functionPhysSeg = 0;
  bool cretSeen = false;
  CTagKind tag = CTagKind::None;
  std::uint16_t membersExpected = 0;
  std::vector<CFileInfo> files;          // by file number
  std::vector<CFunctionInfo> functions;  // by function number
  // Records being filled.
  CRecord lines{8, {}, {}}, arguments{3, {}, {}}, globals{1, {}, {}}, staticGlobals{2, {}, {}};
  CRecord locals{4, {}, {}}, staticLocals{5, {}, {}}, tagRecord{7, {}, {}}, typedefs{13, {}, {}};
  CRecord labels{6, {}, {}}, ret{14, {}, {}};
  std::uint16_t typedefFunction = 0, typedefBlock = 0;
  std::optional<std::uint32_t> lastLineAddress;
  std::vector<std::uint8_t> stream;  // the C debug records written in pass 2
};

// The end of pass 2: remaining records, and the checks of an unclosed tag or function.
void finishCDebug(Asm& a);
// The C debug group of the object file (empty when there is none).
std::vector<std::uint8_t> cDebugGroup(Asm& a);

}  // namespace kasmo
