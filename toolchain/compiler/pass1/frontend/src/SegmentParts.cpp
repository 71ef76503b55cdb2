// The parts of the user segments as a whole: the sizes that align what a part takes next,
// the start-up copy of each Seginit segment (its number and INIT_INFO block), the blocks
// that even out odd parts at the end of the file, and the count of the unit's segments.
#include <string>

#include "Diag.h"
#include "IntermediateWriter.h"
#include "Pass1.h"
#include "SegmentPragmas.h"

namespace yelta {

namespace {

constexpr unsigned long kSegmentLimit = 65535;

// The pragma class of a kind: the far and near kinds of one pragma share it.
int pragmaClass(int kind) { return kind < SK_Segintr ? kind / 2 : kind; }

bool sameSegment(const SegmentRecord& a, const SegmentRecord& b) {
  return a.named && b.named && pragmaClass(a.kind) == pragmaClass(b.kind) && a.name == b.name;
}

bool isKind(const SegmentRecord& r, int far_kind) { return r.kind == far_kind || r.kind == far_kind + 1; }

bool holdsObjects(const SegmentRecord& r) { return !r.variables.empty(); }

// The INFO block kind that holds a part of the record.
const char* partKind(const SegmentRecord& r, bool content) {
  if (isKind(r, SK_SeginitFar)) return content ? (r.near ? "NINITTAB" : "FINITTAB") : (r.near ? "NINITVAR" : "FINITVAR");
  if (isKind(r, SK_SegnoinitFar)) return r.near ? "NINITVAR" : "FINITVAR";
  if (isKind(r, SK_SegnvdataFar)) return r.near ? "NNVDATA" : "FNVDATA";
  return r.near ? "NTAB" : "FTAB";
}

// Brings an odd part to an even size in a block of its own.
void alignPart(Pass1& p, std::FILE* out, SegmentRecord& r, bool content) {
  if (!(segment_part_size(p, r, content) & 1)) return;
  const std::string name = content && is_seginit(r) ? r.name + "TAB" : r.name;
  emit(out, "\n%s_INFO '%s' BEGIN\n\talign\n%s_INFO END\n", partKind(r, content), name.c_str(), partKind(r, content));
  std::uint16_t& size = content ? r.content_size : r.variable_size;
  ++size;
}

// The first record of its segment among those before it: a segment is counted once.
bool firstOfName(Pass1& p, const SegmentRecord& r) {
  for (const SegmentRecord* other : records_named(p, r.name)) {
    if (other == &r) return true;
    if (sameSegment(*other, r) && holdsObjects(*other)) return false;
  }
  return true;
}

}  // namespace

bool is_seginit(const SegmentRecord& r) { return isKind(r, SK_SeginitFar); }

std::uint16_t init_number_of(Pass1& p, SegmentRecord& r) {
  if (r.init_number) return r.init_number;
  for (const SegmentRecord* other : records_named(p, r.name))
    if (sameSegment(*other, r) && other->init_number) return r.init_number = other->init_number;
  return r.init_number = p.segments.next_init_number++;
}

bool take_init_label(Pass1& p, SegmentRecord& r, bool table) {
  for (const SegmentRecord* other : records_named(p, r.name))
    if (sameSegment(*other, r) && (table ? other->table_labelled : other->variables_labelled)) return false;
  (table ? r.table_labelled : r.variables_labelled) = true;
  return true;
}

std::uint16_t segment_part_size(Pass1& p, const SegmentRecord& r, bool content) {
  if (!r.named) return static_cast<std::uint16_t>(r.offset + (content ? r.content_size : r.variable_size));
  std::uint16_t size = 0;
  for (const SegmentRecord* other : records_named(p, r.name))
    if (sameSegment(*other, r)) size = static_cast<std::uint16_t>(size + (content ? other->content_size : other->variable_size));
  return size;
}

void write_seginit_info(Pass1& p, std::FILE* out) {
  std::uint16_t written = 0;
  for (auto& r : p.segments.records) {
    if (!is_seginit(*r) || !r->named || r->init_number <= written) continue;
    written = r->init_number;
    const int n = r->init_number;
    p.writer.data.segments[SG_InitInfo].used = true;
    emit(out, "\nINIT_INFO '' BEGIN\n\n\tdw %s_%d\n\tdw %s_%d\n\tdw %d\n\tdb seg %s_%d\n\tdb seg %s_%d\n\nINIT_INFO END\n",
         "$$INITTAB", n, "$$INITVAR", n, static_cast<int>(segment_part_size(p, *r, false)), "$$INITTAB", n, "$$INITVAR", n);
  }
}

void write_segment_alignment(Pass1& p, std::FILE* out, SegmentAlignment which) {
  for (auto& r : p.segments.records) {
    if (!r->named || !holdsObjects(*r) || !firstOfName(p, *r)) continue;
    const bool seginit = is_seginit(*r);
    if (which == SA_SeginitTables && seginit) alignPart(p, out, *r, true);
    if (which == SA_SeginitVariables && seginit) alignPart(p, out, *r, false);
    if (which == SA_OtherParts && !seginit && r->kind < SK_Segintr) alignPart(p, out, *r, !isKind(*r, SK_SegnoinitFar));
  }
}

unsigned long user_segment_count(const Pass1& p) {
  unsigned long count = 0;
  for (auto& r : p.segments.records) {
    if (!r->named) continue;
    if (r->kind == SK_Segcode || r->kind == SK_Segintr) {
      if (r->holds_code && !r->same_name_code) ++count;
      continue;
    }
    if (!holdsObjects(*r)) continue;
    const bool table = isKind(*r, SK_SegconstFar);
    if (!table && !r->same_name_data) ++count;
    if ((table || is_seginit(*r)) && !r->same_name_table) ++count;
  }
  return count;
}

void check_segment_count(Pass1& p) {
  unsigned long count = user_segment_count(p);
  for (const SegmentUse& use : p.writer.data.segments)
    if (use.used) ++count;
  if (count > kSegmentLimit) report_error(p, E4061, {static_cast<unsigned>(kSegmentLimit)});
}

}  // namespace yelta
