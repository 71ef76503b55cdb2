// Static objects in the user segments: the segment a declaration selects, the moves and
// reports of a redeclaration, the addresses of objects in a segment given by address, and
// the blocks of the named segments at the end of the intermediate file.
#include <algorithm>

#include "Diag.h"
#include "IntermediateWriter.h"
#include "Pass1.h"
#include "SegmentPragmas.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// An object's own __near or __far, else the data access options; near by default.
bool objectIsNear(const Pass1& p, const SymbolRecord& s) {
  if (s.attributes & (SA_Near | SA_Huge)) return true;
  if (s.attributes & SA_Far) return false;
  return !option_given(p, O_far);
}

SegmentRecord* selectedFor(Pass1& p, const SymbolRecord& s, bool initialised) {
  const int near = objectIsNear(p, s) ? 1 : 0;
  const auto& selected = p.segments.selected;
  if (symbol_is_const(s)) return selected[SK_SegconstFar + near];
  if (SegmentRecord* nv = selected[SK_SegnvdataFar + near]) return nv;
  return selected[(initialised ? SK_SeginitFar : SK_SegnoinitFar) + near];
}

const char* specifier(const SegmentRecord& r) { return r.near ? "__near" : "__far"; }

void reportOld(Pass1& p, const SymbolRecord& s, const SegmentRecord& old) {
  if (old.named) return report_warning(p, W8062, {s.name, old.name, specifier(old)});
  report_warning(p, W8065, {s.name, static_cast<unsigned>(old.physical), static_cast<unsigned>(old.offset)});
}

void reportMove(Pass1& p, const SymbolRecord& s, const SegmentRecord& now) {
  if (now.named) return report_warning(p, W8064, {s.name, now.name, specifier(now)});
  report_warning(p, W8066, {s.name, static_cast<unsigned>(now.physical), static_cast<unsigned>(now.offset)});
}

// Only char objects and char arrays may start at an odd offset.
bool hasUninitialised(const SegmentRecord& r) {
  return std::any_of(r.variables.begin(), r.variables.end(), [](const SegmentVariable& v) { return !is_initialised(*v.symbol); });
}

// A pointer to char has a descriptor without being a char array, so it does not count as char-like
// and gets an even offset.
bool charLike(const SymbolRecord& s) { return base_class_of(s) == BC_Char && (s.descriptor_length == 0 || is_char_array(s)); }

void appendTo(Pass1& p, SymbolRecord& s, SegmentRecord& r) {
  s.segment = &r;
  if (r.named) {
    if (r.kind == SK_SegnvdataFar || r.kind == SK_SegnvdataNear) s.pragma_kind = PA_Segnvdata;
    // The size stays 0 until account_placed_object fills it in.
    r.variables.push_back({&s, 0});
    return;
  }
  // The next free byte of an address segment, which is right only if account_placed_object has
  // added the size of the object before. With r.offset 0x1000 and 3 bytes taken, a char goes to
  // 0x1003; an int goes to 0x1004 and the skipped byte is counted in variable_size.
  std::uint32_t offset = static_cast<std::uint32_t>(r.offset) + r.variable_size;
  if (offset > 0xFFFF) {
    offset &= 0xFFFF;
    report_warning(p, W8068, {s.name, s.name, static_cast<unsigned>(r.physical), static_cast<unsigned>(offset)});
  }
  if ((offset & 1) && !charLike(s)) {
    offset = (offset + 1) & 0xFFFF;
    ++r.variable_size;
  }
  s.pragma_kind = PA_Absolute;
  // Physical segment 2 and offset 0x1004 pack to 0x00021004; account_placed_object takes the
  // offset back out of the low 16 bits.
  s.placement = static_cast<std::uint32_t>(r.physical) << 16 | offset;
}

void zeroLines(std::FILE* out, std::uint16_t size) {
  for (std::uint16_t i = 0; i < size / 2; ++i) emit(out, "\tdw\t00h\n");
  if (size & 1) emit(out, "\tdb\t00h\n");
}

char letter(const SegmentRecord& r) { return r.near ? 'N' : 'F'; }

void writeVariableBlock(std::FILE* out, SegmentRecord& r) {
  emit(out, "\n%cINITVAR_INFO\t'%s'\tBEGIN\n\n", letter(r), r.name.c_str());
  for (const SegmentVariable& v : r.variables) {
    // variable_size serves as the running offset within the block: a 1-byte object followed by a
    // 2-byte one gives 1, then 2 after the align, then 4. The padding is counted so that
    // segment_part_size includes it afterwards.
    if (v.size > 1 && (r.variable_size & 1)) {
      emit(out, "\talign\n");
      ++r.variable_size;
    }
    emit(out, "%s :\n\tds 0%hxh\n", internal_name(*v.symbol), v.size);
    r.variable_size = static_cast<std::uint16_t>(r.variable_size + v.size);
  }
  emit(out, "\n%cINITVAR_INFO END\n", letter(r));
}

// Objects without contents of a non-volatile or table segment: zero contents. (Objects with
// an initialiser are written with their values, in the default segments for now.)
void writeZeroBlock(std::FILE* out, SegmentRecord& r, const char* block) {
  emit(out, "\n%c%s\t'%s'\tBEGIN\n\n", letter(r), block, r.name.c_str());
  for (const SegmentVariable& v : r.variables) {
    if (is_initialised(*v.symbol)) continue;
    if (v.size > 1 && (r.content_size & 1)) {
      emit(out, "\talign\n");
      ++r.content_size;
    }
    emit(out, "%s :\n", internal_name(*v.symbol));
    zeroLines(out, v.size);
    r.content_size = static_cast<std::uint16_t>(r.content_size + v.size);
  }
  emit(out, "\n%c%s END\n\n", letter(r), block);
}

const char* typeWord(std::uint8_t type) {
  static const char* const kWords[] = {"data", "code", "table", "nvdata"};
  return kWords[type & 3];
}

}  // namespace

void place_object(Pass1& p, SymbolRecord& s, bool initialised) {
  if (s.pragma_kind == PA_Nvdata || (s.pragma_kind == PA_Absolute && !s.segment)) return;
  SegmentRecord* now = selectedFor(p, s, initialised);
  SegmentRecord* old = s.segment;
  if (!(s.marks & SM_Redeclared)) {
    if (now) appendTo(p, s, *now);
    return;
  }
  const bool defined = is_initialised(s);
  if (old == now) return;
  // old is not null here. Only the first initialiser takes the object back to the default segment;
  // a plain redeclaration leaves it where it is.
  if (!now) {
    if (initialised && !defined) {
      report_warning(p, W8063, {s.name});
      leave_segment(p, s);
    }
    return;
  }
  if (!old) {
    if (defined) return initialised ? void() : report_warning(p, W8061, {s.name});
    return appendTo(p, s, *now);
  }
  // Both segments are set and differ. Only an initialiser on an object that had none moves it:
  // declared under Segnoinit "A" and then initialised under Seginit "B", it is reported with W8064
  // and goes from A to B. In the other cases the old segment stays.
  if (defined) return initialised ? void() : reportOld(p, s, *old);
  if (!initialised) return reportOld(p, s, *old);
  reportMove(p, s, *now);
  leave_segment(p, s);
  appendTo(p, s, *now);
}

void leave_segment(Pass1&, SymbolRecord& s) {
  SegmentRecord* r = s.segment;
  if (!r) return;
  std::vector<SegmentVariable>& v = r->variables;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const SegmentVariable& e) { return e.symbol == &s; }), v.end());
  // Takes back just the marks that appendTo sets. A PA_Absolute left without a segment would make
  // place_object skip the object.
  if (s.pragma_kind == PA_Segnvdata || (!r->named && s.pragma_kind == PA_Absolute)) s.pragma_kind = PA_None;
  s.segment = nullptr;
}

void account_placed_object(Pass1& p, SymbolRecord& s) {
  SegmentRecord* r = s.segment;
  if (r && !r->named) r->variable_size = static_cast<std::uint16_t>(r->variable_size + symbol_size(p, s));
  if (r && r->named) {
    // An object is in its segment once, most often last: looked for from the end, a segment
    // of thousands of objects is not walked for each of them.
    const auto v = std::find_if(r->variables.rbegin(), r->variables.rend(), [&](const SegmentVariable& e) { return e.symbol == &s; });
    if (v != r->variables.rend()) v->size = symbol_size(p, s);
  }
  // Tests the last byte: offset 0xFFFE with size 2 ends at 0xFFFF and fits, size 3 ends at 0x10000
  // and is reported.
  if (s.pragma_kind == PA_Absolute && (s.placement & 0xFFFF) + symbol_size(p, s) - 1u > 0xFFFF)
    report_warning(p, W8021, {s.name});
}

void write_segment_blocks(Pass1& p, std::FILE* out) {
  for (auto& r : p.segments.records) {
    if (!r->named || r->variables.empty()) continue;
    if (r->kind == SK_SegnoinitFar || r->kind == SK_SegnoinitNear) writeVariableBlock(out, *r);
  }
  for (auto& r : p.segments.records)
    if (r->named && hasUninitialised(*r) && (r->kind == SK_SegnvdataFar || r->kind == SK_SegnvdataNear))
      writeZeroBlock(out, *r, "NVDATA_INFO");
  for (auto& r : p.segments.records)
    if (r->named && hasUninitialised(*r) && (r->kind == SK_SegconstFar || r->kind == SK_SegconstNear))
      writeZeroBlock(out, *r, "TAB_INFO");
  for (auto& r : p.segments.records)
    if (r->kind == SK_Segdef) emit(out, "\nEXTERN_SEGMENT_INFO '%s' %s\n", r->name.c_str(), typeWord(r->type));
}

}  // namespace yelta
