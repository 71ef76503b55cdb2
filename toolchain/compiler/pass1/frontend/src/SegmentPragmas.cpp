#include "SegmentPragmas.h"

#include <cctype>

#include "AssemblerWords.h"
#include "Diag.h"
#include "Pass1.h"
#include "PragmaParser.h"
#include "SymbolRecord.h"

namespace yelta {

namespace {

constexpr std::size_t kSegmentNameLimit = 256;

// The index of a word is stored as the record's type and compared with the ST_ codes, so both have
// the same order; typeWord prints by that order as well.
const char* const kSegdefTypes[] = {"data", "code", "table", "nvdata"};

bool isCode(int kind) { return kind == SK_Segintr || kind == SK_Segcode; }

std::uint8_t typeOfKind(int kind) {
  // The comparisons need the kinds in the order Seginit, Segnoinit, Segnvdata, Segconst, then
  // code. SK_Segdef ends up as ST_Code too, which segdef_pragma overwrites.
  if (kind <= SK_SegnoinitNear) return ST_Data;
  if (kind <= SK_SegnvdataNear) return ST_Nvdata;
  if (kind <= SK_SegconstNear) return ST_Table;
  return ST_Code;
}

// The second pass reads a segment name only in this form.
bool readableName(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$' && c != '?') return false;
  return true;
}

// The kind a pragma selects: a data pragma by its memory attribute, else by the data access.
int kindOf(const Pass1& p, const PragmaLine& line) {
  switch (line.keyword.index) {
    case PI_Segcode: return SK_Segcode;
    case PI_Segintr: return SK_Segintr;
    default: break;
  }
  const bool near = !line.args.empty() && line.args[0].code == PT_MemAttr ? line.args[0].index == 1
                                                                          : pragma_segment_is_near(p);
  const int far = line.keyword.index == PI_Seginit     ? SK_SeginitFar
                  : line.keyword.index == PI_Segnoinit ? SK_SegnoinitFar
                  : line.keyword.index == PI_Segnvdata ? SK_SegnvdataFar
                                                       : SK_SegconstFar;
  // Each near kind is its far kind plus 1 and odd, which is why kind & 1 tells the memory model of
  // a data kind elsewhere.
  return far + (near ? 1 : 0);
}

// The range text of a kind's addresses, for W8051.
const char* rangeText(const Pass1& p, int kind) {
  switch (kind) {
    case SK_Segcode: return option_given(p, O_ML) ? "0x00:0x0004 - 0x0f:0xfffe" : "0x00:0x0004 - 0x00:0xfffe";
    case SK_Segintr: return "0x00:0x0004 - 0x00:0xfffe";
    case SK_SegconstNear: return "0x00:0x0004 - 0x00:0xffff";
    case SK_SegconstFar: return "0x00:0x0004 - 0xff:0xffff";
    default: return kind & 1 ? "0x00:0x0000 - 0x00:0xffff" : "0x00:0x0000 - 0xff:0xffff";
  }
}

// 0 valid, 1 physical segment out of range, 2 offset out of range.
int classifyCodeAddress(const Pass1& p, int kind, std::uint32_t segment, std::uint32_t offset) {
  if (kind == SK_Segintr) {
    if (segment != 0) return 1;
    return offset >= 4 && offset <= 0xFFFE ? 0 : 2;
  }
  // Offsets 0 to 3 are refused in physical segment 0 alone: under /ML 1:0x0002 is valid while
  // 0:0x0002 gives 2.
  if (segment > (option_given(p, O_ML) ? 15u : 0u)) return 1;
  if (offset == 0xFFFF) return 2;
  return segment == 0 && offset < 4 ? 2 : 0;
}

int classifyDataAddress(int kind, std::uint32_t segment, std::uint32_t offset) {
  const bool near = kind & 1;
  if (near ? segment != 0 : segment > 0xFF) return 1;
  if (offset > 0xFFFF) return 2;
  const bool table = kind == SK_SegconstFar || kind == SK_SegconstNear;
  return table && segment == 0 && offset < 4 ? 2 : 0;
}

bool rejectAddress(Pass1& p, const char* text) {
  report_warning(p, W8051, {text});
  return false;
}

// The checks of an address, in order; false when it was refused.
bool addressFits(Pass1& p, int kind, bool withSegment, std::uint32_t segment, std::uint32_t offset) {
  // The general limits come first, so 0x12000 is reported as an offset and not with the kind's
  // range. registerSegment narrows the segment to 8 bits and the offset to 16, so nothing larger
  // may get through.
  if (offset > 0xFFFF) return rejectAddress(p, withSegment ? "0x0000 - 0xffff for offset" : "0x0000 - 0xffff for  offset");
  if (segment > 0xFF) return rejectAddress(p, "0x00 - 0xff for physical segment");
  const int c = isCode(kind) ? classifyCodeAddress(p, kind, segment, offset) : classifyDataAddress(kind, segment, offset);
  if (c != 0) return rejectAddress(p, rangeText(p, kind));
  if (isCode(kind) && (offset & 1)) {
    report_warning(p, W8004, {std::string(kind == SK_Segcode ? "Segcode" : "Segintr")});
    return false;
  }
  // The ROM window concerns data in physical segment 0 only. With a window of 0x0000 to 0x7FFF, a
  // variable at 0:0x7000 is refused with W8052 and a table at 0:0x8000 with W8067; without a
  // window a table is accepted with W8053.
  if (isCode(kind) || segment != 0) return true;
  const PragmaState& g = p.pragma;
  const bool table = kind == SK_SegconstFar || kind == SK_SegconstNear;
  const bool inWindow = g.romwin == 1 && offset >= g.romwin_start && offset <= g.romwin_end;
  if (g.romwin == 1 && !table && inWindow) {
    report_warning(p, W8052, {static_cast<unsigned>(g.romwin_start), static_cast<unsigned>(g.romwin_end)});
    return false;
  }
  if (g.romwin == 1 && table && !inWindow) {
    report_warning(p, W8067, {static_cast<unsigned>(g.romwin_start), static_cast<unsigned>(g.romwin_end)});
    return false;
  }
  if (g.romwin != 1 && table) report_warning(p, W8053);
  return true;
}

std::uint32_t addressKey(std::uint32_t segment, std::uint32_t offset) { return segment << 16 | offset; }

// A Segdef definition taken over changes its kind: the kind is read from the record.
SegmentRecord* findKind(const std::vector<SegmentRecord*>& same_name, int kind) {
  for (SegmentRecord* r : same_name)
    if (r->kind == kind) return r;
  return nullptr;
}

SegmentRecord* findNamed(Pass1& p, int kind, const std::string& name) { return findKind(records_named(p, name), kind); }

SegmentRecord* findAddress(Pass1& p, int kind, std::uint32_t segment, std::uint32_t offset) {
  const auto found = p.segments.by_address.find(addressKey(segment, offset));
  if (found == p.segments.by_address.end()) return nullptr;
  for (SegmentRecord* r : found->second)
    if (r->kind == kind) return r;
  return nullptr;
}

// A named segment when the name is not empty, else one given by address.
SegmentRecord* registerSegment(Pass1& p, int kind, bool near, std::uint32_t segment, std::uint32_t offset,
                               const std::string& name) {
  auto r = std::make_unique<SegmentRecord>();
  r->serial = p.segments.records.size();
  r->kind = static_cast<std::uint8_t>(kind);
  r->near = near;
  r->named = !name.empty();
  r->physical = static_cast<std::uint8_t>(segment);
  r->offset = static_cast<std::uint16_t>(offset);
  r->name = name;
  r->type = typeOfKind(kind);
  // The indexes hold plain pointers, taken before the move below; the record itself stays where it
  // is on the heap, and records owns it until the state is reset.
  if (r->named) p.segments.named[name].push_back(r.get());
  else p.segments.by_address[addressKey(r->physical, r->offset)].push_back(r.get());
  p.segments.records.push_back(std::move(r));
  return p.segments.records.back().get();
}

// A name given in a segment pragma: cut to 256 bytes, readable by the later passes, no
// assembler word.
bool segmentNameFits(Pass1& p, std::string& name) {
  if (name.size() > kSegmentNameLimit) {
    name.resize(kSegmentNameLimit);
    report_warning(p, W3000, {name});
  }
  if (!readableName(name)) {
    report_warning(p, W8025);
    return false;
  }
  if (is_assembler_reserved_word(name)) {
    report_warning(p, W8054, {name});
    return false;
  }
  return true;
}

const char* const kDisplayNames[] = {"Seginit __far",   "Seginit __near",   "Segnoinit __far", "Segnoinit __near",
                                     "Segnvdata __far", "Segnvdata __near", "Segconst __far",  "Segconst __near",
                                     "Segintr",         "Segcode"};
const char* const kPragmaNames[] = {"Seginit", "Seginit", "Segnoinit", "Segnoinit", "Segnvdata",
                                    "Segnvdata", "Segconst", "Segconst", "Segintr", "Segcode"};

// The kinds that may use one name together: Seginit with Segnoinit, and each other
// pragma with itself, in either memory model.
bool mayShare(int kind, int other) {
  // Segintr and Segcode are both group 3 and may share a name; forceConflicts handles that pair
  // under /ML. Seginit __far and Segnvdata __far are groups 0 and 1 and conflict.
  auto group = [](int k) { return k <= SK_SegnoinitNear ? 0 : k <= SK_SegnvdataNear ? 1 : k <= SK_SegconstNear ? 2 : 3; };
  return group(kind) == group(other);
}

bool nameUsedByOthers(Pass1& p, int kind, const std::string& name, bool table_part) {
  const std::vector<SegmentRecord*>& same = records_named(p, name);
  // With table_part the name already ends in "TAB" and only Segconst may have it. The loop stops
  // before SK_Segdef, since a definition is no conflict but is taken over or checked for its type.
  for (int other = 0; other < SK_Segdef; ++other) {
    if (table_part ? (other == SK_SegconstFar || other == SK_SegconstNear) : mayShare(kind, other)) continue;
    if (!findKind(same, other)) continue;
    if (table_part) report_warning(p, W8049, {name, std::string(isCode(other) ? "Code" : "Data"), kDisplayNames[other]});
    else report_warning(p, W8047, {name, kDisplayNames[other]});
    return true;
  }
  return false;
}

// The name followed by "TAB" names the table part of a Seginit segment.
bool isTablePart(Pass1& p, const std::string& name) {
  // Four characters leave at least one for the base: "XTAB" can belong to Seginit "X", "TAB" alone
  // to nothing.
  if (name.size() < 4 || name.compare(name.size() - 3, 3, "TAB") != 0) return false;
  const std::string base = name.substr(0, name.size() - 3);
  return findNamed(p, SK_SeginitFar, base) || findNamed(p, SK_SeginitNear, base);
}

// The registry's refusals of a name for a kind.
bool nameConflicts(Pass1& p, int kind, const std::string& name) {
  if (nameUsedByOthers(p, kind, name, false)) return true;
  const bool seginit = kind == SK_SeginitFar || kind == SK_SeginitNear;
  // Seginit "X" also claims "XTAB" for its table, so that name is tested in both orders: here when
  // the Seginit comes second, below when it came first.
  if (seginit && nameUsedByOthers(p, kind, name + "TAB", true)) return true;
  const bool segconst = kind == SK_SegconstFar || kind == SK_SegconstNear;
  if (!segconst && isTablePart(p, name)) {
    report_warning(p, W8049, {name, std::string("Table"), std::string("Seginit")});
    return true;
  }
  return false;
}

void forceToSegmentZero(SegmentRecord& r) {
  // The kind is not changed, so a record of a far kind can be near from here on; code that needs
  // the location has to read near, not kind & 1.
  r.forced = true;
  r.near = true;
}

// A Seginit segment's table part and a near Segconst segment of that name are one segment,
// in physical segment 0.
void shareTablePart(Pass1& p, int kind, SegmentRecord& created) {
  const bool seginit = kind == SK_SeginitFar || kind == SK_SeginitNear;
  // Only a new Seginit record has to be forced; in the reverse order the new Segconst is near by
  // its kind and just the warning is given.
  if (seginit && findNamed(p, SK_SegconstNear, created.name + "TAB")) {
    report_warning(p, W8050, {created.name + "TAB", std::string("Table"), std::string("#0"), std::string("Segconst")});
    forceToSegmentZero(created);
  } else if (kind == SK_SegconstNear && isTablePart(p, created.name)) {
    report_warning(p, W8050, {created.name, std::string("Table"), std::string("Any"), std::string("Seginit")});
  }
}

// Segments of the other memory model (or, under /ML, the other code pragma) with the same
// name can only share it in physical segment 0.
void forceConflicts(Pass1& p, int kind, SegmentRecord& selected) {
  std::vector<int> others;
  if (kind <= SK_SegnoinitNear) {
    const int otherModel = (kind & 1) ? 0 : 1;
    others = {SK_SeginitFar + otherModel, SK_SegnoinitFar + otherModel};
  } else if (kind <= SK_SegconstNear) {
    others = {kind ^ 1};
  } else if (option_given(p, O_ML)) {
    others = {kind == SK_Segcode ? SK_Segintr : SK_Segcode};
  }
  for (int other : others) {
    SegmentRecord* r = findNamed(p, other, selected.name);
    if (!r) continue;
    // Segintr has physical segment 0 by its range, so of a code pair only Segcode is forced.
    if (!isCode(kind) || other == SK_Segcode) forceToSegmentZero(*r);
    if (selected.forced) continue;
    if (!isCode(kind) || kind == SK_Segcode) forceToSegmentZero(selected);
    // Set for Segintr as well, so that selecting the segment again does not repeat the warning.
    selected.forced = true;
    if (isCode(kind)) report_warning(p, W8046, {selected.name, kPragmaNames[other]});
    else report_warning(p, W8048, {selected.name, std::string(other & 1 ? "__near" : "__far"), kPragmaNames[other]});
  }
}

// A Segdef definition of the name becomes the pragma's segment, after the check of its type.
SegmentRecord* takeDefinition(Pass1& p, int kind, const std::string& name, int pragma) {
  SegmentRecord* d = findNamed(p, SK_Segdef, name);
  if (!d) return nullptr;
  if (d->type != typeOfKind(kind)) report_warning(p, W8076, {name, std::string(pragma_keyword(pragma))});
  d->kind = static_cast<std::uint8_t>(kind);
  d->type = typeOfKind(kind);
  d->near = kind == SK_Segintr || (kind == SK_Segcode ? !option_given(p, O_ML) : (kind & 1) != 0);
  return d;
}

bool namedBy(Pass1& p, int first_kind, int last_kind, const std::string& name, const SegmentRecord& self) {
  const std::vector<SegmentRecord*>& same = records_named(p, name);
  for (int k = first_kind; k <= last_kind; ++k) {
    // One record of each kind is enough, because segment_pragma registers a name for a kind just
    // once; self is left out so that a record does not match itself.
    const SegmentRecord* r = findKind(same, k);
    if (r && r != &self) return true;
  }
  return false;
}

// Which of the record's parts an earlier segment of another record already names.
void setSameNameFlags(Pass1& p, int kind, SegmentRecord& r) {
  // user_segment_count skips a part whose flag is set. Seginit "X" after Segconst "XTAB" gets
  // same_name_table, so the table is not counted a second time, while its data part still is
  // counted.
  const std::string& name = r.name;
  const bool tabName = name.size() > 3 && name.compare(name.size() - 3, 3, "TAB") == 0;
  const std::string base = tabName ? name.substr(0, name.size() - 3) : std::string();
  switch (kind) {
    case SK_SeginitFar: case SK_SeginitNear:
      r.same_name_data = namedBy(p, SK_SeginitFar, SK_SegnoinitNear, name, r);
      r.same_name_table = namedBy(p, SK_SeginitFar, SK_SeginitNear, name, r) ||
                          namedBy(p, SK_SegconstFar, SK_SegconstNear, name + "TAB", r);
      break;
    case SK_SegnoinitFar: case SK_SegnoinitNear:
      r.same_name_data = namedBy(p, SK_SeginitFar, SK_SegnoinitNear, name, r);
      break;
    case SK_SegnvdataFar: case SK_SegnvdataNear:
      r.same_name_data = namedBy(p, SK_SegnvdataFar, SK_SegnvdataNear, name, r);
      break;
    case SK_SegconstFar: case SK_SegconstNear:
      r.same_name_table = namedBy(p, SK_SegconstFar, SK_SegconstNear, name, r) ||
                          (tabName && namedBy(p, SK_SeginitFar, SK_SeginitNear, base, r));
      break;
    case SK_Segintr: r.same_name_code = namedBy(p, SK_Segcode, SK_Segcode, name, r); break;
    case SK_Segcode: r.same_name_code = namedBy(p, SK_Segintr, SK_Segintr, name, r); break;
    default: break;
  }
}

// A Segdef definition of the name followed by "TAB" is the table of a Seginit segment.
void checkTableDefinition(Pass1& p, int kind, const std::string& name, int pragma) {
  if (kind != SK_SeginitFar && kind != SK_SeginitNear) return;
  const SegmentRecord* d = findNamed(p, SK_Segdef, name + "TAB");
  if (d && d->type != ST_Table) report_warning(p, W8076, {name + "TAB", std::string(pragma_keyword(pragma))});
}

// Seginit and Segnoinit on one side and Segnvdata on the other exclude each other within a
// memory model: selecting one returns the other to its default.
void sameModelDefaults(Pass1& p, int kind) {
  // selectedFor looks at Segnvdata first, so one left selected would hide a newer Seginit or
  // Segnoinit. The other memory model is not touched.
  auto& selected = p.segments.selected;
  const int near = kind & 1;
  if (kind <= SK_SegnoinitNear) selected[SK_SegnvdataFar + near] = nullptr;
  if (kind == SK_SegnvdataFar || kind == SK_SegnvdataNear) {
    selected[SK_SeginitFar + near] = nullptr;
    selected[SK_SegnoinitFar + near] = nullptr;
  }
}

}  // namespace

bool pragma_segment_is_near(const Pass1& p) {
  if (p.pragma.near_far) return p.pragma.near_far == 1;
  if (option_given(p, O_near)) return true;
  if (option_given(p, O_far)) return false;
  return p.options.memory_model != 2;
}

void segment_pragma(Pass1& p, const PragmaLine& line) {
  const int kind = kindOf(p, line);
  std::size_t first = !line.args.empty() && line.args[0].code == PT_MemAttr ? 1 : 0;
  const std::size_t count = line.args.size() - first;
  SegmentRecord*& selected = p.segments.selected[static_cast<std::size_t>(kind)];
  // The keyword without a segment goes back to the default segment for this kind.
  if (count == 0) {
    selected = nullptr;
    return;
  }
  const PragmaToken& a = line.args[first];
  if (a.code == PT_String) {
    std::string name = a.text;
    if (!segmentNameFits(p, name)) return;
    if (nameConflicts(p, kind, name)) return;
    // Three cases: the segment is known, a Segdef definition is taken over, or r stays null and a
    // new record is made.
    SegmentRecord* r = findNamed(p, kind, name);
    const bool registered = r != nullptr;
    if (!r) r = takeDefinition(p, kind, name, line.keyword.index);
    if (!r) checkTableDefinition(p, kind, name, line.keyword.index);
    const bool near = kind == SK_Segintr || (kind == SK_Segcode ? !option_given(p, O_ML) : (kind & 1) != 0);
    selected = r ? r : registerSegment(p, kind, near, 0, 0, name);
    // Only at the first use: repeated for an older record, the flags would be set by younger ones
    // of the name and the segment would not be counted at all.
    if (!registered) setSameNameFlags(p, kind, *selected);
    if (!r) shareTablePart(p, kind, *selected);
    forceConflicts(p, kind, *selected);
    return sameModelDefaults(p, kind);
  }
  // Three arguments give the physical segment first and the offset last; otherwise the offset
  // alone is read and the segment is 0.
  const bool withSegment = count == 3;
  const std::uint32_t segment = withSegment ? a.value : 0, offset = line.args.back().value;
  if (!addressFits(p, kind, withSegment, segment, offset)) return;
  for (int other = isCode(kind) ? SK_Segintr : 0; other <= (isCode(kind) ? SK_Segcode : SK_SegconstNear); ++other)
    if (findAddress(p, other, segment, offset)) {
      report_warning(p, W8069, {std::string(isCode(kind) ? "Code" : "Data")});
      return;
    }
  selected = registerSegment(p, kind, segment == 0, segment, offset, "");
  sameModelDefaults(p, kind);
}

void segdef_pragma(Pass1& p, const PragmaLine& line) {
  std::string name = line.args[0].text;
  const std::string& type = line.args[1].text;
  std::uint8_t t = 0;
  while (t < 4 && !same_word_ignoring_case(type, kSegdefTypes[t])) ++t;
  if (t == 4) return report_warning(p, W8071, {type});
  if (!segmentNameFits(p, name)) return;
  const std::vector<SegmentRecord*>& same = records_named(p, name);
  if (!same.empty()) {
    if (same.front()->type != t) report_warning(p, W8076, {name, std::string("Segdef")});
    return;
  }
  SegmentRecord* r = registerSegment(p, SK_Segdef, false, 0, 0, name);
  // Has to follow registerSegment, which sets ST_Code for SK_Segdef.
  r->type = t;
}

// The records are destroyed with the selections, so a symbol's segment pointer from before must
// not be used afterwards.
void reset_segment_selections(Pass1& p) { p.segments = SegmentState{}; }

const std::vector<SegmentRecord*>& records_named(const Pass1& p, const std::string& name) {
  static const std::vector<SegmentRecord*> kNone;
  // The lookup adds no entry for an unknown name, and the shared empty vector lets callers loop
  // without a test.
  const auto found = p.segments.named.find(name);
  return found == p.segments.named.end() ? kNone : found->second;
}

SegmentRecord* function_segment(const Pass1& p, const SymbolRecord& f) {
  const bool interrupt = f.pragma_kind == PA_Interrupt || f.pragma_kind == PA_Swi;
  return p.segments.selected[interrupt ? SK_Segintr : SK_Segcode];
}

}  // namespace yelta
