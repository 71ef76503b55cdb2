/*
 * Names the segments of a source, prints the lines that open them and declares the ones that were
 * opened. The writer state remembers the segment opened last, so a segment line appears only when
 * the segment changes. Opening a standard segment also marks its kind used, and the declarations
 * are made from these marks; they therefore have to be built after the code and data have been
 * printed.
 */
#include "Segments.h"

#include <algorithm>

#include "AsmText.h"
#include "Pass2.h"
#include "compiler/UnitName.h"

namespace yorva {

namespace {

struct SegmentRow {
  const char* part;
  const char* type;
  const char* alignment;
  const char* placement;
  int naming;  // 0: prefix, part and unit; 1: prefix and part; 2: part alone
};

// Indexed by SegmentKind, so the rows must stay in the order of that enum.
constexpr SegmentRow kSegments[kSegmentKinds] = {
    {"NVAR", "data", "2h", "#0h", 0},          {"FVAR", "data", "2h", "any", 0},
    {"NINITVAR", "data", "2h", "#0h", 1},      {"NINITTAB", "table", "2h", "any", 1},
    {"FINITVAR", "data", "2h", "any", 0},      {"FINITTAB", "table", "2h", "any", 0},
    {"NTAB", "table", "2h", "#0h", 0},         {"FTAB", "table", "2h", "any", 0},
    {"NNVDATA", "nvdata", "2h", "#0h", 0},     {"init_info", "table", "2h", "any", 2},
    {"content_of_init", "code", "", "#0h", 2}, {"NCOD", "code", "2h", "#0h", 0},
    {"FCOD", "code", "2h", "any", 0},          {"INTERRUPTCODE", "code", "2h", "#0h", 2},
    {"FNVDATA", "nvdata", "2h", "any", 0}};

constexpr const char* kUserTypes[7] = {"data", "table", "data", "table", "nvdata", "code", "code"};

// The unit a segment is named after: the driver's "~$" prefix of the intermediate file is
// no part of it, so the first pass's segments and ours agree under the marker too.
std::string unitName(const Pass2& p) {
  const std::string& base = p.source.base;
  return compiler::encode_unit_name(base.rfind("~$", 0) == 0 ? base.substr(2) : base);
}

}  // namespace

std::string SegmentName(Pass2& p, int kind) {
  const SegmentRow& row = kSegments[kind];
  std::string name = "$$";
  if (row.naming != 2 && option_given(p, O_SYS)) name += "X";
  name += row.part;
  if (row.naming == 0) name += unitName(p);
  // The cut takes characters from the end, so a long unit name suffers first: at length 31,
  // "$$FCOD" leaves 25 characters for the unit.
  if (name.size() > p.options.identifier_length) name.resize(p.options.identifier_length);
  return name;
}

std::string segment_declarations(Pass2& p) {
  std::string out;
  for (int k = 0; k < kSegmentKinds; ++k) {
    if (!p.writer.segment_used[k]) continue;
    const SegmentRow& row = kSegments[k];
    const char* placement = k == SK_ContentOfInit && p.options.memory_model == 2 ? "any" : row.placement;
    out += format("\t%s segment %s %s %s\n", SegmentName(p, k).c_str(), row.type, row.alignment, placement);
  }
  for (const UserSegment& s : p.writer.user_segments)
    out += format("\t%s segment %s 2h%s", s.name.c_str(), kUserTypes[s.type % 7], s.placement == 1 ? " any\n" : " #0h\n");
  for (const std::string& d : p.writer.declarations) out += d + "\n";
  return out;
}

void switch_standard_segment(Pass2& p, int kind) {
  WriterState& w = p.writer;
  // Marked before the early return: current_segment can also be set without a mark, as
  // write_switch_tables does, and the kind must be declared all the same.
  w.segment_used[kind] = true;
  // A user segment leaves current_segment at the older standard kind, so the kind alone does not
  // prove that the segment is still open.
  if (w.current_segment == kind && !w.last_segment_user) return;
  asm_printf(p, "\n\trseg %s\n", SegmentName(p, kind).c_str());
  w.current_segment = kind;
  w.last_segment_user = false;
}

void SwitchCodeSegment(Pass2& p, int standard_kind) {
  WriterState& w = p.writer;
  const FunctionFacts& f = w.function;
  if (f.placement == CP_Absolute) {
    // Segment type 6 has its own memory of the last place, since it is the second absolute form.
    // Bank 1, address 2000h is kept as 12000h.
    std::uint32_t& last = w.last_absolute[f.segment_type == 6 ? 1 : 0];
    const std::uint32_t here = static_cast<std::uint32_t>(f.bank) << 16 | f.address;
    if (last != here) asm_printf(p, "\n\tcseg #0%hxh at 0%hxh\n", f.bank, f.address);
    last = here;
    return;
  }
  if (f.placement == CP_User) {
    if (!w.last_segment_user || w.last_user_segment != f.user_segment)
      asm_printf(p, "\n\trseg %s\n", f.user_segment.c_str());
    w.last_user_segment = f.user_segment;
    w.last_segment_user = true;
    return;
  }
  switch_standard_segment(p, standard_kind);
}

void add_user_segment(Pass2& p, const std::string& name, int type, int placement) {
  std::vector<UserSegment>& list = p.writer.user_segments;
  // The search gives the place that keeps the list sorted by name, both for finding an entry and
  // for inserting a new one.
  auto at = std::lower_bound(list.begin(), list.end(), name,
                             [](const UserSegment& s, const std::string& n) { return s.name < n; });
  if (at != list.end() && at->name == name) {
    // A segment named again keeps its first type, and its placement changes only while it is 1
    // (any). Placement 1 followed by 0 ends as 0, and a later 1 does not bring it back.
    if (at->placement == 1) at->placement = static_cast<std::uint8_t>(placement);
    return;
  }
  list.insert(at, UserSegment{name, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(placement)});
}

}  // namespace yorva
