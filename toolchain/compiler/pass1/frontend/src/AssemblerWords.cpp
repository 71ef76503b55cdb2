// The words of the assembler that a segment name may not be.
#include "AssemblerWords.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace yelta {

namespace {

// Sorted, for the binary search.
constexpr const char* kWords[] = {
    "$", "add", "addc", "al", "align", "and", "any", "at", "b", "bal", "bc", "bcy", "beq", "bge", "bges",
    "bgt", "bgts", "bit", "bl", "ble", "bles", "blt", "blts", "bnc", "bne", "bns", "bnv", "bnz", "bov", "bp",
    "bpos", "bps", "brk", "bseg", "byte1", "byte2", "byte3", "byte4", "bz", "cargument", "cblock", "cblockend",
    "cenummem", "cenumtag", "cer0", "cer10", "cer12", "cer14", "cer2", "cer4", "cer6", "cer8", "cfile",
    "cfunction", "cfunctionend", "cglobal", "chkdbdw", "clabel", "cline", "clinea", "clocal", "cmp", "cmpc",
    "code", "comm", "cpl", "cplc", "cqr0", "cqr8", "cr0", "cr1", "cr10", "cr11", "cr12", "cr13", "cr14",
    "cr15", "cr2", "cr3", "cr4", "cr5", "cr6", "cr7", "cr8", "cr9", "cseg", "csglobal", "cslocal",
    "cstructmem", "cstructtag", "ctypedef", "cunionmem", "cuniontag", "cxr0", "cxr12", "cxr4", "cxr8", "cy",
    "daa", "das", "data", "date", "db", "dbit", "debug", "dec", "define", "di", "div", "ds", "dseg", "dsr",
    "dup", "dw", "dynamic", "ea", "ecsr", "edsr", "ei", "elr", "else", "end", "endif", "epsw", "eq", "equ",
    "er0", "er10", "er12", "er14", "er2", "er4", "er6", "er8", "err", "extbw", "extrn", "far", "fastfloat",
    "fp", "gbcy", "gbeq", "gbge", "gbges", "gbgt", "gbgts", "gble", "gbles", "gblt", "gblts", "gbnc", "gbne",
    "gbns", "gbnv", "gbnz", "gbov", "gbps", "gbz", "ge", "ges", "gjmp", "gt", "gts", "iceswi", "if", "ifdef",
    "ifndef", "inc", "include", "l", "large", "le", "lea", "les", "list", "lr", "lt", "lts", "model", "mov",
    "mul", "nc", "ne", "near", "neg", "nochkdbdw", "nodebug", "noerr", "nofar", "nolist", "none", "noobj",
    "nop", "nopage", "noprn", "noref", "noromwin", "nosym", "ns", "number", "nv", "nvbit", "nvbseg", "nvdata",
    "nvram", "nvseg", "nz", "obj", "offset", "or", "org", "ov", "ovl_address", "ovl_offset", "ovl_seg", "page",
    "pc", "pop", "prn", "ps", "psw", "public", "push", "qr0", "qr8", "r0", "r1", "r10", "r11", "r12", "r13",
    "r14", "r15", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "rb", "rc", "ref", "romwindow", "rseg", "rt",
    "rti", "rtice", "rticepsw", "sb", "sc", "seg", "segment", "set", "size", "sll", "sllc", "small", "sp",
    "sra", "srl", "srlc", "st", "stackseg", "sub", "subc", "swi", "sym", "tab", "table", "tb", "tbit", "title",
    "tseg", "type", "unit", "word", "word1", "word2", "xor", "xr0", "xr12", "xr4", "xr8", "zf",
};

}  // namespace

bool is_assembler_reserved_word(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::binary_search(std::begin(kWords), std::end(kWords), lower,
                            [](const std::string& a, const std::string& b) { return a < b; });
}

std::size_t assembler_reserved_word_count() { return std::size(kWords); }

}  // namespace yelta
