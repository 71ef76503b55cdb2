#include "shell/ReservedWords.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kWords[] = {
    "PC", "PSW", "EPSW", "EPSW1", "EPSW2", "EPSW3", "LR", "ELR", "ELR1", "ELR2", "ELR3", "CSR", "LCSR", "ECSR",
    "ECSR1", "ECSR2", "ECSR3", "DSR", "EA", "SP", "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10",
    "R11", "R12", "R13", "R14", "R15", "ER0", "ER2", "ER4", "ER6", "ER8", "ER10", "ER12", "ER14", "XR0", "XR4", "XR8",
    "XR12", "QR0", "QR8", "CR0", "CR1", "CR2", "CR3", "CR4", "CR5", "CR6", "CR7", "CR8", "CR9", "CR10", "CR11",
    "CR12", "CR13", "CR14", "CR15", "CER0", "CER2", "CER4", "CER6", "CER8", "CER10", "CER12", "CER14", "CXR0",
    "CXR4", "CXR8", "CXR12", "CQR0", "CQR8", "NEAR", "FAR", "$STACK", "_$$SP", "_$$ROMWINSTART", "_$$ROMWINEND",
    "_$$WINVAL", "$", "ADD", "ADDC", "AND", "B", "BAL", "BC", "BCY", "BEQ", "BGE", "BGES", "BGT", "BGTS", "BL", "BLE",
    "BLES", "BLT", "BLTS", "BNC", "BNE", "BNS", "BNV", "BNZ", "BOV", "BPS", "BRK", "BZ", "CMP", "CMPC", "CPL",
    "CPLC", "DAA", "DAS", "DEC", "DI", "DIV", "EDSR", "EI", "EXTBW", "INC", "L", "LEA", "MOV", "MUL", "NEG", "NOP",
    "OR", "POP", "PUSH", "RB", "RC", "RT", "RTI", "RTICE", "RTICEPSW", "SB", "SC", "SLL", "SLLC", "SRA", "SRL",
    "SRLC", "ST", "SUB", "SUBC", "SWI", "TB", "XOR", "BIT", "BSEG", "CARGUMENT", "CBLOCK", "CBLOCKEND", "CENUMMEM",
    "CFILE", "CENUMTAG", "CFUNCTION", "CFUNCTIONEND", "CGLOBAL", "CLABEL", "CLINE", "CLOCAL", "CODE", "COMM", "CSEG",
    "CSGLOBAL", "CSLOCAL", "CSTRUCTMEM", "CSTRUCTTAG", "CTYPEDEF", "CUNIONMEM", "CUNIONTAG", "DATA", "DATE", "DB",
    "DBIT", "DEBUG", "DEFINE", "DSEG", "DS", "DW", "EBIT", "EBSEG", "EDATA", "ELSE", "END", "ENDIF", "EQU", "ERR",
    "ESEG", "EXTRN", "GBCY", "GBEQ", "GBGE", "GBGES", "GBGT", "GBGTS", "GBLE", "GBLES", "GBLT", "GBLTS", "GBNE",
    "GBNC", "GBNS", "GBNV", "GBNZ", "GBOV", "GBPS", "GBZ", "GJMP", "IFDEF", "IF", "IFNDEF", "INCLUDE", "LIST",
    "NOERR", "NOLIST", "NOOBJ", "NOREF", "NOPRN", "NOSYM", "OBJ", "ORG", "PAGE", "PRN", "PUBLIC", "ROMWIN", "REF",
    "RSEG", "SEGMENT", "SET", "STACKSEG", "SYM", "TAB", "TABLE", "TBIT", "TITLE", "TSEG", "TYPE", "BPOS", "BYTE1",
    "BYTE2", "BYTE3", "BYTE4", "OFFSET", "SEG", "SIZE", "WORD1", "WORD2", "AL", "CY", "EQ", "GE", "GES", "GT", "GTS",
    "LE", "LES", "LT", "LTS", "NC", "NE", "NS", "NV", "NZ", "OV", "PS", "ZF", "DUP", "DYNAMIC", "LARGE", "NVBIT",
    "NVDATA", "NVRAM", "SMALL", "UNIT", "WORD",
};
static_assert(std::size(kWords) == 284);

}  // namespace

bool IsReservedWord(const char* name) {
  if (!name) return false;
  const std::string_view word(name);
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}
