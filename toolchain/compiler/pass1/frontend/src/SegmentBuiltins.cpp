// The checks of the segment built-ins __segsize, __segbase_n and __segbase_f: the string
// must name a user segment or a default segment in use.
#include <cctype>

#include "AssemblerWords.h"
#include "DataSegments.h"
#include "Diag.h"
#include "Pass1.h"
#include "SegmentPragmas.h"

namespace yelta {

namespace {

bool identifierForm(const std::string& name) {
  if (name.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && first != '_' && first != '?' && first != '$') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '?' && c != '$') return false;
  return true;
}

// The user segment of the name (a Seginit segment also by the name of its table), else null.
// The first registered of the two wins.
const SegmentRecord* userSegment(const Pass1& p, const std::string& name) {
  const std::vector<SegmentRecord*>& same = records_named(p, name);
  const SegmentRecord* found = same.empty() ? nullptr : same.front();
  if (name.size() <= 3 || name.compare(name.size() - 3, 3, "TAB") != 0) return found;
  for (const SegmentRecord* r : records_named(p, name.substr(0, name.size() - 3)))
    if (is_seginit(*r)) return !found || r->serial < found->serial ? r : found;
  return found;
}

// The default segment of the name in use, or -1.
int defaultSegment(Pass1& p, const std::string& name) {
  for (int kind = 0; kind < SG_Count; ++kind)
    if (p.writer.data.segments[static_cast<std::size_t>(kind)].used && segment_kind_name(p, kind) == name) return kind;
  return -1;
}

bool farDefault(int kind) {
  return kind == SG_Ftab || kind == SG_Fvar || kind == SG_Finittab || kind == SG_Finitvar || kind == SG_Fnvdata ||
         kind == SG_Fcod;
}

}  // namespace

bool check_segment_builtin(Pass1& p, SegmentBuiltin which, std::string& name) {
  const auto limit = static_cast<std::size_t>(p.options.identifier_length);
  if (name.size() > limit) {
    name.resize(limit);
    report_warning(p, W3000, {name});
  }
  if (!identifierForm(name) || is_assembler_reserved_word(name)) return report_error(p, E4060, {name}), false;
  const SegmentRecord* user = userSegment(p, name);
  const int kind = user ? -1 : defaultSegment(p, name);
  if (!user && kind < 0) return report_error(p, E4062, {name}), false;
  if (which == SB_BaseFar && option_given(p, O_nofar)) return report_error(p, E4063), false;
  if (which == SB_BaseNear && (user ? !user->near : farDefault(kind))) report_warning(p, W4025);
  return true;
}

}  // namespace yelta
