// The 203 reserved words in table order. Directive codes are given out in order, except
// the codes that other modules test (ALIGN, DB, DW, END and the conditional family).
#include "Keywords.h"

#include <string>
#include <vector>

#include "Directives.h"
#include "G_branch.h"

namespace kasmo {

namespace {

struct DirectiveDef {
  const char* name;
  KeywordHandler handler;
  std::uint16_t arg;
  std::uint8_t flags;
  int fixedCode;  // -1: next free code
};

constexpr std::uint8_t kPlaceFlags = DF_Places | DF_NoLabel;
constexpr std::uint8_t kNameFlags = DF_DefinesName | DF_AfterName;
constexpr std::uint8_t kDataFlags = DF_Places | DF_AfterLabel | DF_NoLabel;
constexpr std::uint8_t kSegNameFlags = DF_Places | DF_AfterName;
constexpr std::uint8_t kInitFlags = DF_Initialization | DF_NoLabel;
constexpr std::uint8_t kControlFlags = DF_BeforeType | DF_NoLabel;

KeywordHandler const GB = dirGeneralBranch;

const DirectiveDef kDirectives[] = {
    {"CSEG", dirAbsoluteSegment, 2, kPlaceFlags, -1},
    {"DSEG", dirAbsoluteSegment, 4, kPlaceFlags, -1},
    {"BSEG", dirAbsoluteSegment, 0x14, kPlaceFlags, -1},
    {"NVSEG", dirAbsoluteSegment, 6, kPlaceFlags, -1},
    {"NVBSEG", dirAbsoluteSegment, 0x16, kPlaceFlags, -1},
    {"TSEG", dirAbsoluteSegment, 8, kPlaceFlags, -1},
    {"RSEG", dirRseg, 0, kPlaceFlags, -1},
    {"ORG", dirOrg, 0, kPlaceFlags, -1},
    {"PUBLIC", dirPublic, 0, kPlaceFlags, -1},
    {"EXTRN", dirExtrn, 0, kPlaceFlags, -1},
    {"STACKSEG", dirStackseg, 0, kPlaceFlags, -1},
    {"END", dirEnd, 0, kPlaceFlags, static_cast<int>(DC_End)},
    {"ALIGN", dirAlign, 0, kPlaceFlags, static_cast<int>(DC_Align)},
    {"CHKDBDW", dirOutputOn, 0x200, kPlaceFlags, -1},
    {"NOCHKDBDW", dirOutputOff, 0x200, kPlaceFlags, -1},
    {"CARGUMENT", dirCArgument, 0, kPlaceFlags, -1},
    {"CBLOCK", dirCBlock, 0, kPlaceFlags, -1},
    {"CBLOCKEND", dirCBlockEnd, 0, kPlaceFlags, -1},
    {"CENUMMEM", dirCEnumMem, 0, kPlaceFlags, -1},
    {"CENUMTAG", dirCEnumTag, 0, kPlaceFlags, -1},
    {"CFILE", dirCFile, 0, kPlaceFlags, -1},
    {"CFUNCTION", dirCFunction, 0, kPlaceFlags, -1},
    {"CFUNCTIONEND", dirCFunctionEnd, 0, kPlaceFlags, -1},
    {"CGLOBAL", dirCGlobal, 0, kPlaceFlags, -1},
    {"CLABEL", dirCLabel, 0, kPlaceFlags, -1},
    {"CLINE", dirCLine, 0, kPlaceFlags, -1},
    {"CLINEA", dirCLineA, 0, kPlaceFlags, -1},
    {"CLOCAL", dirCLocal, 0, kPlaceFlags, -1},
    {"CSGLOBAL", dirCSGlobal, 0, kPlaceFlags, -1},
    {"CSLOCAL", dirCSLocal, 0, kPlaceFlags, -1},
    {"CSTRUCTMEM", dirCStructMem, 0, kPlaceFlags, -1},
    {"CSTRUCTTAG", dirCStructTag, 0, kPlaceFlags, -1},
    {"CTYPEDEF", dirCTypedef, 0, kPlaceFlags, -1},
    {"CUNIONMEM", dirCUnionMem, 0, kPlaceFlags, -1},
    {"CUNIONTAG", dirCUnionTag, 0, kPlaceFlags, -1},
    {"SAFEA2", dirSafeA2, 0, kPlaceFlags, -1},
    {"CRET", dirCRet, 0, kPlaceFlags, -1},
    {"CVERSION", dirCVersion, 0, kPlaceFlags, -1},
    {"EQU", dirEqu, 0, kNameFlags, -1},
    {"SET", dirSet, 0, kNameFlags, -1},
    {"CODE", dirTyped, 2, kNameFlags, -1},
    {"TABLE", dirTyped, 8, kNameFlags, -1},
    {"DATA", dirTyped, 4, kNameFlags, -1},
    {"BIT", dirTyped, 0x14, kNameFlags, -1},
    {"NVDATA", dirTyped, 6, kNameFlags, -1},
    {"NVBIT", dirTyped, 0x16, kNameFlags, -1},
    {"TBIT", dirTyped, 0x18, kNameFlags, -1},
    {"NONE", dirTyped, 1, kNameFlags, -1},
    {"NUMBER", dirTyped, 0, kNameFlags, -1},
    {"DS", dirDs, 0, kDataFlags, -1},
    {"DBIT", dirDbit, 0, kDataFlags, -1},
    {"DB", dirDb, 0, kDataFlags, static_cast<int>(DC_Db)},
    {"DW", dirDw, 0, kDataFlags, static_cast<int>(DC_Dw)},
    {"GJMP", GB, 0, kDataFlags, -1},
    {"GBGT", GB, 1, kDataFlags, -1},
    {"GBLE", GB, 2, kDataFlags, -1},
    {"GBGE", GB, 3, kDataFlags, -1},
    {"GBNC", GB, 3, kDataFlags, -1},
    {"GBLT", GB, 4, kDataFlags, -1},
    {"GBCY", GB, 4, kDataFlags, -1},
    {"GBEQ", GB, 5, kDataFlags, -1},
    {"GBZ", GB, 5, kDataFlags, -1},
    {"GBNE", GB, 6, kDataFlags, -1},
    {"GBNZ", GB, 6, kDataFlags, -1},
    {"GBGTS", GB, 7, kDataFlags, -1},
    {"GBLES", GB, 8, kDataFlags, -1},
    {"GBGES", GB, 9, kDataFlags, -1},
    {"GBLTS", GB, 10, kDataFlags, -1},
    {"GBPS", GB, 11, kDataFlags, -1},
    {"GBNS", GB, 12, kDataFlags, -1},
    {"GBOV", GB, 13, kDataFlags, -1},
    {"GBNV", GB, 14, kDataFlags, -1},
    {"SEGMENT", dirSegment, 0, kSegNameFlags, -1},
    {"COMM", dirComm, 0, kSegNameFlags, -1},
    {"MODEL", dirModel, 0, kInitFlags, -1},
    {"ROMWINDOW", dirRomWindow, 0, kInitFlags, -1},
    {"NOROMWIN", dirNoRomWin, 0, kInitFlags, -1},
    {"NOFAR", dirNoFar, 0, kInitFlags, -1},
    {"LIST", dirOutputOn, 0x10, kControlFlags, -1},
    {"NOLIST", dirOutputOff, 0x10, kControlFlags, -1},
    {"SYM", dirOutputOn, 0x20, kControlFlags, -1},
    {"NOSYM", dirOutputOff, 0x20, kControlFlags, -1},
    {"REF", dirOutputOn, 0x40, kControlFlags, -1},
    {"NOREF", dirOutputOff, 0x40, kControlFlags, -1},
    {"DEBUG", dirOutputOn, 0x80, kControlFlags, -1},
    {"NODEBUG", dirOutputOff, 0x80, kControlFlags, -1},
    {"OBJ", dirOutputOn, 2, kControlFlags, -1},
    {"NOOBJ", dirOutputOff, 2, kControlFlags, -1},
    {"PRN", dirOutputOn, 1, kControlFlags, -1},
    {"NOPRN", dirOutputOff, 1, kControlFlags, -1},
    {"ERR", dirOutputOn, 4, kControlFlags, -1},
    {"NOERR", dirOutputOff, 4, kControlFlags, -1},
    {"TAB", dirTab, 0, kControlFlags, -1},
    {"DATE", dirDate, 0, kControlFlags, -1},
    {"TITLE", dirTitle, 0, kControlFlags, -1},
    {"NOPAGE", dirNoPage, 0, kControlFlags, -1},
    {"PAGE", dirPage, 0, kControlFlags, -1},
    {"INCLUDE", dirInclude, 0, kControlFlags, -1},
    {"TYPE", dirType, 0, kControlFlags, -1},
    {"IF", dirIf, 0x41, kControlFlags, static_cast<int>(DC_Conditional)},
    {"IFDEF", dirIf, 0x42, kControlFlags, static_cast<int>(DC_Conditional)},
    {"IFNDEF", dirIf, 0x43, kControlFlags, static_cast<int>(DC_Conditional)},
    {"ELSE", dirElse, 0, kControlFlags, static_cast<int>(DC_Conditional)},
    {"ENDIF", dirEndif, 0, kControlFlags, static_cast<int>(DC_Conditional)},
    {"DEFINE", dirDefine, 0, kControlFlags, -1},
    {"FASTFLOAT", dirFastFloat, 0, kControlFlags, -1},
};

struct WordDef {
  const char* name;
  int kind;
  std::uint32_t value;
  std::uint16_t arg;
};

const WordDef kOperatorWords[] = {
    {"WORD2", TK_Operator, OP_Word2, 0},   {"WORD1", TK_Operator, OP_Word1, 0},
    {"BYTE4", TK_Operator, OP_Byte4, 0},   {"BYTE3", TK_Operator, OP_Byte3, 0},
    {"BYTE2", TK_Operator, OP_Byte2, 0},   {"BYTE1", TK_Operator, OP_Byte1, 0},
    {"SEG", TK_Operator, OP_Seg, 0},       {"OFFSET", TK_Operator, OP_Offset, 0},
    {"BPOS", TK_Operator, OP_Bpos, 0},     {"SIZE", TK_Operator, OP_Size, 0},
    {"OVL_SEG", TK_Operator, OP_OvlSeg, 0}, {"OVL_ADDRESS", TK_Operator, OP_OvlAddress, 0},
    {"OVL_OFFSET", TK_Operator, OP_OvlOffset, 0},
};

const WordDef kOtherWords[] = {
    {"EA", TK_EA, 0, 0},          {"FP", TK_FP, 14, 0},          {"BP", TK_BP, 12, 0},
    {"SP", TK_SP, 0, 0},          {"LR", TK_LR, 0, 0},           {"PC", TK_PC, 0, 0},
    {"PSW", TK_PSW, 0, 0},        {"EPSW", TK_EPSW, 0, 0},       {"ECSR", TK_ECSR, 0, 0},
    {"ELR", TK_ELR, 0, 0},        {"DUP", TK_PC, 0, 0},          {"UNIT", TK_Unit, 1, 0},
    {"BYTE", TK_Byte, 1, 0},      {"WORD", TK_Word, 2, 0},       {"NVRAM", TK_Nvram, 0x2000, 0},
    {"DYNAMIC", TK_Dynamic, 0x10, 0}, {"AT", TK_At, 0x33, 0},    {"OVL", TK_Ovl, 0, 0},
    {"ANY", TK_Any, 0, 0},        {"SMALL", TK_Model, 0, 0},     {"LARGE", TK_Model, 3, 0},
    {"FAR", TK_Distance, 0, 2},   {"NEAR", TK_Distance, 2, 1},   {"$", TK_Location, 0, 0},
};

// Register names are made from one definition per family, so a family cannot lose a member.
struct RegisterFamily {
  const char* prefix;
  int kind;
  int count;
  int step;
};

const RegisterFamily kRegisters[] = {
    {"R", TK_R, 16, 1},          {"ER", TK_ER, 8, 2},          {"XR", TK_XR, 4, 4},
    {"QR", TK_QR, 2, 8},         {"CR", TK_CoprocCR, 16, 1},   {"CER", TK_CoprocCER, 8, 2},
    {"CXR", TK_CoprocCXR, 4, 4}, {"CQR", TK_CoprocCQR, 2, 8},
};

struct Table {
  std::vector<std::string> names;  // storage for the register names
  std::vector<KeywordEntry> entries;
};

Table buildTable() {
  Table t;
  int nextCode = 1;
  auto takeCode = [&]() {
    while (nextCode == static_cast<int>(DC_Db) || nextCode == static_cast<int>(DC_Dw) ||
           nextCode == static_cast<int>(DC_End) || nextCode == static_cast<int>(DC_Conditional))
      ++nextCode;
    return static_cast<std::uint32_t>(nextCode++);
  };
  for (const DirectiveDef& d : kDirectives) {
    std::uint32_t code = d.fixedCode >= 0 ? static_cast<std::uint32_t>(d.fixedCode) : takeCode();
    t.entries.push_back({d.name, TK_Directive, code, d.handler, d.arg, d.flags});
  }
  for (const WordDef& w : kOperatorWords) t.entries.push_back({w.name, w.kind, w.value, nullptr, w.arg, 0});
  for (const RegisterFamily& f : kRegisters)
    for (int i = 0; i < f.count; ++i) t.names.push_back(f.prefix + std::to_string(i * f.step));
  std::size_t n = 0;
  for (const RegisterFamily& f : kRegisters)
    for (int i = 0; i < f.count; ++i, ++n)
      t.entries.push_back({nullptr, f.kind, static_cast<std::uint32_t>(i * f.step), nullptr, 0, 0});
  for (const WordDef& w : kOtherWords) t.entries.push_back({w.name, w.kind, w.value, nullptr, w.arg, 0});
  // Names point into t.names only once the vector has stopped growing.
  n = 0;
  for (KeywordEntry& e : t.entries)
    if (!e.name) e.name = t.names[n++].c_str();
  return t;
}

}  // namespace

const KeywordEntry* baseKeywords(std::size_t& count) {
  static const Table table = buildTable();
  count = table.entries.size();
  return table.entries.data();
}

}  // namespace kasmo
