#include "DataBlocks.h"

#include <cstdio>
#include <cstring>

#include "AsmText.h"
#include "Diag.h"
#include "Pass2.h"
#include "Segments.h"
#include "SwitchTables.h"

namespace yorva {

namespace {

struct BlockKind {
  const char* keyword;
  int segment;  // -1: the block has no segment line
};

constexpr BlockKind kBlocks[] = {
    {"DATASEG_INFO", -1},          {"NVAR_INFO", SK_Nvar},         {"FVAR_INFO", SK_Fvar},
    {"NINITVAR_INFO", SK_Ninitvar}, {"NINITTAB_INFO", SK_Ninittab}, {"FINITVAR_INFO", SK_Finitvar},
    {"FINITTAB_INFO", SK_Finittab}, {"NTAB_INFO", SK_Ntab},         {"FTAB_INFO", SK_Ftab},
    {"NNVDATA_INFO", SK_Nnvdata},  {"INIT_INFO", SK_InitInfo},     {"FNVDATA_INFO", SK_Fnvdata}};

bool isFar(int kind) {
  return kind == SK_Fvar || kind == SK_Finitvar || kind == SK_Finittab || kind == SK_Ftab || kind == SK_Fnvdata;
}
bool isNvdata(int kind) { return kind == SK_Nnvdata || kind == SK_Fnvdata; }
bool isTable(int kind) {
  return kind == SK_Ninittab || kind == SK_Finittab || kind == SK_Ntab || kind == SK_Ftab || kind == SK_InitInfo;
}

// The bytes of the file from one offset up to another, read through the second handle;
// the handle is put back where the reader stands.
std::string readSpan(Pass2& p, std::uint32_t from, std::uint32_t to) {
  std::FILE* in = p.input.text;
  std::string out;
  if (!in || to <= from) return out;
  const long back = std::ftell(in);
  if (back < 0 || std::fseek(in, static_cast<long>(from), SEEK_SET) != 0) option_fatal(p, F0016);
  out.resize(to - from);
  out.resize(std::fread(out.data(), 1, out.size(), in));
  if (std::ferror(in) || std::fseek(in, back, SEEK_SET) != 0) option_fatal(p, F0016);
  return out;
}

int blockKind(const std::string& begin_line) {
  const std::size_t n = begin_line.find_first_of(" \t");
  const std::string keyword = begin_line.substr(0, n);
  for (const BlockKind& b : kBlocks)
    if (keyword == b.keyword) return b.segment;
  return -1;
}

void segmentLine(Pass2& p, int kind) {
  const DataBlock& b = p.writer.block;
  if (b.absolute) {
    const char* directive = isNvdata(kind) ? "nvseg" : isTable(kind) ? "tseg" : "dseg";
    asm_printf(p, "\n\t%s #0%hxh at 0%hxh\n", directive, b.bank, b.address);
    p.writer.current_segment = -1;
    return;
  }
  if (!b.segment.empty()) {
    add_user_segment(p, b.segment, isNvdata(kind) ? 4 : isTable(kind) ? 1 : 0, isFar(kind) ? 1 : 0);
    asm_printf(p, "\n\trseg %s\n", b.segment.c_str());
    p.writer.last_segment_user = true;
    p.writer.last_user_segment = b.segment;
    return;
  }
  switch_standard_segment(p, kind);
}

}  // namespace

void finish_data_block(Pass2& p) {
  DataBlock& b = p.writer.block;
  p.reader.in_data_block = false;
  std::string text = readSpan(p, b.begin_offset, b.end_offset);
  const std::size_t first = text.find('\n');
  const int kind = blockKind(text);
  text.erase(0, first == std::string::npos ? text.size() : first + 1);
  for (std::size_t cr; (cr = text.find("\r\n")) != std::string::npos;) text.erase(cr, 1);
  switch_stream(p, WS_Data);
  if (kind >= 0) segmentLine(p, kind);
  current_stream(p) += text;
  restore_stream(p);
  b = DataBlock{};
  if (kind < 0) write_switch_tables(p);
}

}  // namespace yorva
