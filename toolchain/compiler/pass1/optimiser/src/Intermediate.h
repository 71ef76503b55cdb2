// The optimiser and the writer of the intermediate file: what the front end calls of them.
// The operations are named here; until their own modules are built most are thin stubs,
// and the intermediate file gets only what the front end writes itself.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace yelta {

struct Pass1;
struct OperandNode;
struct SymbolRecord;
struct SegmentRecord;

// "_vct%X$" and the name: the vector-table entry of a software-interrupt function.
std::string vector_entry_name(const SymbolRecord& f);
std::string default_segment_name(Pass1& p, int index);
void emit_static_local(Pass1& p, SymbolRecord* symbol);
// The open text stream of the intermediate code.
std::FILE* intermediate_file(Pass1& p);
// The text for a double-quoted field of the intermediate file (a Ctrl-Z in it is F2002).
std::string quote_for_intermediate(Pass1& p, std::string_view text);
void reset_file_pairs(Pass1& p);
void reset_section_state(Pass1& p);
std::string segment_designation(const SegmentRecord* segment);
void select_segment_part(Pass1& p, SegmentRecord* segment, int default_index, int directive_kind);
SegmentRecord* selected_segment(Pass1& p, int segment_class);
void set_segment_selection(Pass1& p, int segment_class, int mode, SegmentRecord* segment);
void set_up_work_arrays(Pass1& p);
void free_work_arrays(Pass1& p);
int str_compare(const char* a, const char* b);
int str_ncompare(const char* a, const char* b, std::size_t n);
OperandNode* tree_walk_begin(Pass1& p, OperandNode* root);
OperandNode* tree_walk_next(Pass1& p);
void write_intermediate_trailer(Pass1& p);

}  // namespace yelta
