// The default data segments of the unit and the INFO blocks that enclose their lines in
// the intermediate file: each scratch stream of data has at most one open block; a line of
// another segment kind closes it and opens the next. The kinds count the bytes written
// into them (for the alignment of the objects that follow) and whether they were used.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// The first pass's own segments, in the order of their names table.
enum SegmentKind : std::uint8_t {
  SG_Ntab, SG_Ftab, SG_Nvar, SG_Fvar, SG_Ninittab, SG_Ninitvar, SG_Finittab, SG_Finitvar, SG_Nnvdata, SG_Fnvdata,
  SG_ContentOfInit, SG_InitInfo, SG_Fcod, SG_Ncod, SG_InterruptCode, SG_Count,
};

struct SegmentUse {
  bool used = false;
  std::uint16_t size = 0;
};

// One start-up copy: a segment pair (size 0) or a located object's copy.
struct InitPair {
  std::uint8_t value_kind;
  std::uint8_t variable_kind;
  std::uint16_t size;
  std::uint16_t local;       // the "$$LOCAL" number of a located copy
  const char* name;          // the variable (a located copy), else null
};

struct DataSegmentState {
  std::array<SegmentUse, SG_Count> segments{};
  std::array<int, 6> open_block{-1, -1, -1, -1, -1, -1};  // by scratch stream: the kind
  std::array<std::string, 6> open_name;                    // and its quoted name
  std::vector<InitPair> pairs;
  std::uint16_t local_copies = 0;
};

// "NTAB" … "INTERRUPTCODE".
const char* segment_kind_text(int kind);
// The assembler name of a kind: "$$" (and "X" under /SYS), the kind, and the unit name for
// the kinds of one unit; cut to the significant length.
std::string segment_kind_name(Pass1& p, int kind);
// The segment kind of a data object, defined (initialised) or not.
int info_kind_of(Pass1& p, const SymbolRecord& s, bool defined);
// Constant tables: a const object, or a function; a pointer decides by its own const.
bool symbol_is_table(const SymbolRecord& s);
// An nvdata object (placed by the Nvdata pragma or in an Segnvdata segment).
bool symbol_is_nvdata(const SymbolRecord& s);
// A located object (placed at an address).
bool symbol_is_located(const SymbolRecord& s);

// Makes sure that the stream has an open block of the kind. On the table stream each
// object gets a block of its own, named after it, unless /Zc is given.
void open_info_block(Pass1& p, int kind, int stream, const char* object_name);
void close_info_block(Pass1& p, int stream);
// The same for a block of a named user segment.
void open_segment_block(Pass1& p, int kind, int stream, const std::string& segment_name);
// "\talign\n" into the stream when the kind's size is odd (the byte is counted).
void align_in_kind(Pass1& p, int kind, int stream);
std::FILE* scratch_stream(Pass1& p, int stream);

// An uninitialised static object: its label and reservation (or its zero-filled table
// data) in its segment's block.
void reserve_static_object(Pass1& p, const SymbolRecord& s);
// The INIT_INFO block, when any copy was recorded.
void write_init_info(Pass1& p, std::FILE* out);

}  // namespace yelta
