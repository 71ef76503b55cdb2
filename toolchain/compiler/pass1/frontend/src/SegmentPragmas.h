// The segment pragmas (Segcode, Segintr, Seginit, Segnoinit, Segconst, Segnvdata) and
// Segdef: the user segments of the source, named or given by address, and the one each
// class selects for the declarations that follow.
#pragma once

#include <array>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace yelta {

struct Pass1;
struct PragmaLine;
struct SymbolRecord;

// The kind of a segment: the Seginit to Segconst pairs are far, near.
enum UserSegmentKind : std::uint8_t {
  SK_SeginitFar, SK_SeginitNear, SK_SegnoinitFar, SK_SegnoinitNear, SK_SegnvdataFar, SK_SegnvdataNear,
  SK_SegconstFar, SK_SegconstNear, SK_Segintr, SK_Segcode, SK_Segdef, SK_ClassCount,
};

enum SegmentType : std::uint8_t { ST_Data, ST_Code, ST_Table, ST_Nvdata };

// An object placed in a named segment.
struct SegmentVariable {
  SymbolRecord* symbol;
  std::uint16_t size;
};

struct SegmentRecord {
  std::size_t serial;  // its place in the registration order
  std::uint8_t kind;
  bool near;
  bool named;
  std::uint8_t physical = 0;
  std::uint16_t offset = 0;
  std::string name;  // empty for an address segment
  bool forced = false;
  std::uint8_t type = ST_Data;
  std::vector<SegmentVariable> variables;
  std::uint16_t variable_size = 0;  // bytes reserved for its objects (an address segment: so far)
  std::uint16_t content_size = 0;   // bytes of contents written into it
  std::uint16_t init_number = 0;    // a Seginit segment's start-up copy, from 1; 0 none yet
  bool variables_labelled = false;  // "$$INITVAR_n" written
  bool table_labelled = false;      // "$$INITTAB_n" written
  bool holds_code = false;          // a function was placed in it
  // Another kind registered before it names the same segment of the later tools (its
  // variables, its table, its code): the count of the unit's segments takes that one.
  bool same_name_data = false;
  bool same_name_table = false;
  bool same_name_code = false;
};

// A unit may name tens of thousands of segments: the lookups by name and by address go
// through an index of their own, each list in registration order, so that every first
// match is the one a walk of `records` would find.
struct SegmentState {
  std::vector<std::unique_ptr<SegmentRecord>> records;  // in registration order
  std::unordered_map<std::string, std::vector<SegmentRecord*>> named;
  std::unordered_map<std::uint32_t, std::vector<SegmentRecord*>> by_address;  // physical << 16 | offset
  std::array<SegmentRecord*, SK_Segdef> selected{};      // none: the default segments
  bool initialising = false;  // the declarator being declared has an initialiser
  std::uint16_t next_init_number = 1;
};

void segment_pragma(Pass1& p, const PragmaLine& line);
void segdef_pragma(Pass1& p, const PragmaLine& line);
// Each source file starts with no user segments.
void reset_segment_selections(Pass1& p);
// An object that a variable pragma takes over leaves the segment it was placed in.
void leave_segment(Pass1& p, SymbolRecord& s);
// The data access the segment pragmas and the placement use: the Near and Far pragmas,
// then /near and /far, then the memory model.
bool pragma_segment_is_near(const Pass1& p);
// The code segment a function definition goes to (Segintr for interrupt and software-
// interrupt functions), or null for the default code segments.
SegmentRecord* function_segment(const Pass1& p, const SymbolRecord& f);

// A static object just declared (not yet initialised when `initialised` is false) goes to
// the segment its class selects; a redeclaration may move it or is reported.
void place_object(Pass1& p, SymbolRecord& s, bool initialised);
// After the object's declaration: its size in its segment, W8021 past the end of the
// physical segment.
void account_placed_object(Pass1& p, SymbolRecord& s);
enum SegmentBuiltin : std::uint8_t { SB_Size, SB_BaseNear, SB_BaseFar };
// The name a segment built-in is given (cut to the identifier length): false after E4060,
// E4062 or E4063; W4025 for the near base of a far segment.
bool check_segment_builtin(Pass1& p, SegmentBuiltin which, std::string& name);
// The blocks of the user segments at the end of the intermediate file.
void write_segment_blocks(Pass1& p, std::FILE* out);

// The named records of the name, in registration order (empty for an unknown name).
const std::vector<SegmentRecord*>& records_named(const Pass1& p, const std::string& name);

bool is_seginit(const SegmentRecord& r);
// A Seginit segment's start-up copy number: shared by the far and near records of a name,
// given when the first of them gets an initialised object.
std::uint16_t init_number_of(Pass1& p, SegmentRecord& r);
// True the first time for a part (the table or the variables) of the segment's name: the
// far and near records of one name share its "$$INITTAB_n" and "$$INITVAR_n" labels.
bool take_init_label(Pass1& p, SegmentRecord& r, bool table);
// The size of a part (`content` or the variables) of the segment that `r` names, for the
// alignment of what follows in it: its far and near records together, from the start
// offset of an address segment.
std::uint16_t segment_part_size(Pass1& p, const SegmentRecord& r, bool content);
// The INIT_INFO block of each Seginit segment with initialised objects.
void write_seginit_info(Pass1& p, std::FILE* out);
// The blocks that bring the odd parts of the user segments to an even size: the tables
// of Seginit segments, their variables, and the parts of the other data segments.
enum SegmentAlignment : std::uint8_t { SA_SeginitTables, SA_SeginitVariables, SA_OtherParts };
void write_segment_alignment(Pass1& p, std::FILE* out, SegmentAlignment which);
// The user segments the later tools see: each named part that holds objects or code,
// once per segment however many pragmas name it.
unsigned long user_segment_count(const Pass1& p);
// E4061 when the unit has more segments than the later tools can number.
void check_segment_count(Pass1& p);

}  // namespace yelta
