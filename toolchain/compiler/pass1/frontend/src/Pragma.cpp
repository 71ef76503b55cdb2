// The pragma handlers: each accepted line is checked in the order its warnings are listed
// and then applied; a rejected pragma changes nothing. Names a pragma gives before they
// are declared wait in a list and take effect at their declaration.
#include "Pragma.h"

#include <algorithm>
#include <cstring>

#include "Diag.h"
#include "Functions.h"
#include "ParameterLists.h"
#include "Pass1.h"
#include "PragmaParser.h"
#include "PragmaOptimization.h"
#include "SegmentPragmas.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

std::string keywordOf(int index) { return pragma_keyword(index); }

// The visible record of a name, or null.
SymbolRecord* visibleSymbol(Pass1& p, const std::string& name) {
  // lookup_symbol leaves the record it found in symbols.current, which is read only after a
  // successful lookup.
  return lookup_symbol(p, name) ? p.symbols.current : nullptr;
}

// The pointer goes into the pending vector, so it must not be used after an entry is added or
// erased.
PendingPragmaName* pendingName(Pass1& p, const std::string& name) {
  for (PendingPragmaName& n : p.pragma.pending)
    if (n.name == name) return &n;
  return nullptr;
}

std::uint8_t attributeOf(int index) {
  switch (index) {
    case PI_Interrupt: return PA_Interrupt;
    case PI_Swi: return PA_Swi;
    case PI_Inline: return PA_Inline;
    case PI_Absolute: return PA_Absolute;
    default: return PA_Nvdata;
  }
}

// W8014 unless the name carries no pragma yet, or one the new pragma may repeat or
// override.
bool otherPragma(Pass1& p, int index, const std::string& name, std::uint8_t current) {
  const std::uint8_t wanted = attributeOf(index);
  if (current == PA_None) return false;
  const bool variable = index == PI_Absolute || index == PI_Nvdata;
  if (!variable && current == wanted) return false;
  if (variable && current == PA_Segnvdata) return false;
  report_warning(p, W8014, {name});
  return true;
}

// True for a void function without parameters, written with empty parentheses or (void). A
// descriptor of length 3 is the function entry alone, so a function returning a pointer to void
// does not pass. The two bytes after the first hold the index of the parameter list, so the symbol
// must already be known to be a function.
bool takesNothing(Pass1& p, const SymbolRecord& f) {
  const bool returnsVoid = f.descriptor_length == 3 && base_class_of(f) == BC_Void;
  const ParameterListRecord& list = parameter_list_record(p, get_le16(f.descriptor + 1));
  return returnsVoid && !list.variadic && (!list.parameters || is_lone_void(list.parameters));
}

// The checks of a function pragma that need the declaration.
bool functionFits(Pass1& p, int index, const SymbolRecord& f) {
  // This test has to be first, as takesNothing reads the descriptor as a function entry.
  if (!is_function(f)) {
    report_warning(p, W8015, {keywordOf(index)});
    return false;
  }
  // Inline functions may take parameters and return values; interrupt and swi functions may not.
  if (index != PI_Inline && !takesNothing(p, f)) {
    report_warning(p, W8008);
    return false;
  }
  if (f.marks & SM_HasBody) {
    report_warning(p, W8007);
    return false;
  }
  return true;
}

// The checks of a variable pragma that need the declaration, but the initialiser's.
bool variableFits(Pass1& p, int index, const SymbolRecord& s) {
  if (is_function(s)) {
    report_warning(p, W8018, {keywordOf(index)});
    return false;
  }
  if (is_enumeration_constant(s)) {
    report_warning(p, W8019);
    return false;
  }
  // Inside a block only static and extern variables qualify; at file scope the storage class is
  // not asked for.
  if (scope_level_of(s) > 0 && storage_of(s) != SC_Static && storage_of(s) != SC_Extern) {
    report_warning(p, W8002, {keywordOf(index)});
    return false;
  }
  return true;
}

bool initialisedAlready(Pass1& p, const SymbolRecord& s) {
  if (!is_initialised(s)) return false;
  report_warning(p, W8010);
  return true;
}

// Keeps the list sorted by vector with one entry for each. With 0x08 and 0x10 present, 0x0C goes
// between them and a second 0x10 changes nothing.
void addVector(Pass1& p, const VectorEntry& e) {
  std::vector<VectorEntry>& v = p.pragma.vectors;
  auto at = std::find_if(v.begin(), v.end(), [&](const VectorEntry& x) { return x.vector >= e.vector; });
  if (at != v.end() && at->vector == e.vector) return;
  v.insert(at, e);
}

// Drops every vector entered under the name, not just one.
void removeVectorFunction(Pass1& p, const std::string& name) {
  std::vector<VectorEntry>& v = p.pragma.vectors;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const VectorEntry& x) { return x.name == name; }), v.end());
}

void makeInterruptFunction(Pass1& p, SymbolRecord& f, const VectorEntry& e) {
  f.pragma_kind = e.attribute;
  // The category goes above the 16 bits of the vector: category 2 and vector 0x08 give 0x20008.
  f.placement = static_cast<std::uint32_t>(e.category) << 16 | e.vector;
  // An interrupt function is made static with a warning; a swi function keeps its storage class.
  if (e.attribute == PA_Interrupt && storage_of(f) != SC_Static) {
    report_warning(p, W8038);
    set_storage(f, SC_Static);
  }
}

// ---- Function pragmas ----

void vectorPragma(Pass1& p, const PragmaLine& line) {
  const int index = line.keyword.index;
  const std::string& name = line.args[0].text;
  if (name == "main") return report_warning(p, W8001, {keywordOf(index)});
  const std::uint8_t attribute = attributeOf(index);
  SymbolRecord* f = visibleSymbol(p, name);
  PendingPragmaName* pending = f ? nullptr : pendingName(p, name);
  if (otherPragma(p, index, name, f ? f->pragma_kind : pending ? pending->attribute : std::uint8_t{PA_None})) return;
  if (f && !functionFits(p, index, *f)) return;
  if (f && f->referenced) report_warning(p, W8056, {name});
  const std::uint32_t vector = line.args[1].value;
  const bool swi = index == PI_Swi;
  // Swi vectors run from 0x80 to 0xFE; interrupt vectors are 0x04 or 0x08 to 0x7E, so 0x06 is
  // refused here, while 0x09 passes and fails the parity test below.
  if (swi ? vector < 0x80 || vector > 0xFE : vector != 0x04 && (vector < 0x08 || vector > 0x7E))
    return report_warning(p, W8003, {keywordOf(index)});
  if (vector & 1) return report_warning(p, W8004, {keywordOf(index)});
  // The same function may name its vector again; a vector held by another name is refused.
  const VectorEntry* owner = nullptr;
  for (const VectorEntry& e : p.pragma.vectors)
    if (e.vector == vector) owner = &e;
  if (owner && owner->name != name) return report_warning(p, W8005);
  // The category is optional and defaults to 2; only 1 and 2 are accepted.
  const std::uint32_t category = line.args.size() > 2 ? line.args[2].value : 2;
  if (category != 1 && category != 2) return report_warning(p, swi ? W8055 : W8044);
  const VectorEntry e{static_cast<std::uint16_t>(vector), name, attribute, static_cast<std::uint8_t>(category)};
  // A declared function is changed at once. An undeclared one waits, and if its name is already
  // waiting, that first entry stays as it is.
  if (f) {
    makeInterruptFunction(p, *f, e);
  } else if (!pending) {
    p.pragma.pending.push_back({name, attribute, e.vector, e.category});
  }
  // The vector is entered even for a name not declared yet, which keeps others from taking it;
  // apply_pragma_to_declaration removes it if the declaration turns out unfit.
  addVector(p, e);
}

void inlinePragma(Pass1& p, const PragmaLine& line) {
  // Names are judged one by one, so a refused name does not keep the following ones from being
  // applied.
  for (const PragmaToken& t : line.args) {
    if (t.text == "main") {
      report_warning(p, W8001, {keywordOf(PI_Inline)});
      continue;
    }
    SymbolRecord* f = visibleSymbol(p, t.text);
    PendingPragmaName* pending = f ? nullptr : pendingName(p, t.text);
    if (otherPragma(p, PI_Inline, t.text, f ? f->pragma_kind : pending ? pending->attribute : std::uint8_t{PA_None})) continue;
    if (!f) {
      if (!pending) p.pragma.pending.push_back({t.text, PA_Inline});
      continue;
    }
    if (!functionFits(p, PI_Inline, *f)) continue;
    f->pragma_kind = PA_Inline;
    // An inline function becomes static without a warning, unlike an interrupt function.
    set_storage(*f, SC_Static);
    record_inline_candidate(p, f);
  }
}

// ---- Variable pragmas ----

bool absoluteFits(Pass1& p, const SymbolRecord& s, std::uint32_t segment, std::uint32_t offset) {
  const PragmaState& g = p.pragma;
  if (!variableFits(p, PI_Absolute, s)) return false;
  // A symbol that is not far can lie only in segment 0.
  if (!symbol_is_far(p, s) && segment != 0) {
    report_warning(p, W8032);
    return false;
  }
  // With a ROM window given, segment 0 is split at its end: for an end of 0x7FFF a variable at
  // 0x4000 gets W8040 and a const object at 0x9000 gets W8041. Other segments are not checked.
  if (g.romwin == 1 && segment == 0) {
    const bool isConst = symbol_is_const(s);
    if (!isConst && offset < g.romwin_end) {
      report_warning(p, W8040, {s.name});
      return false;
    }
    if (isConst && offset > g.romwin_end) {
      report_warning(p, W8041, {s.name});
      return false;
    }
  }
  // Odd offsets are left to single bytes and char arrays: an int at 0x8001 is refused, a char
  // array there is not.
  if ((offset & 1) && symbol_size(p, s) > 1 && !is_char_array(s)) {
    report_warning(p, W8020);
    return false;
  }
  return !initialisedAlready(p, s);
}

void absolutePragma(Pass1& p, const PragmaLine& line) {
  const std::string& name = line.args[0].text;
  // The segment is optional and stands between name and offset, so the offset is the last argument
  // in both forms.
  const bool withSegment = line.args.size() > 2;
  const std::uint32_t segment = withSegment ? line.args[1].value : 0;
  const std::uint32_t offset = line.args.back().value;
  SymbolRecord* s = visibleSymbol(p, name);
  PendingPragmaName* pending = s ? nullptr : pendingName(p, name);
  if (s ? s->pragma_kind == PA_Absolute : pending != nullptr) return report_warning(p, W8014, {name});
  if (otherPragma(p, PI_Absolute, name, s ? s->pragma_kind : std::uint8_t{PA_None})) return;
  // These two limits let segment and offset share one word without overlap: segment 2 and offset
  // 0x1000 give 0x21000.
  if (segment > 0xFF) return report_warning(p, W8031);
  if (offset > 0xFFFF) return report_warning(p, W8009, {keywordOf(PI_Absolute)});
  if (s && p.pragma.romwin == 2 && segment == 0 && symbol_is_const(*s)) return;
  const std::uint32_t placement = segment << 16 | offset;
  if (!s) {
    // Only the numbers are checked by now; whether the placement suits the variable is tested at
    // its declaration.
    p.pragma.pending.push_back({name, PA_Absolute, 0, 0, placement});
    return;
  }
  if (!absoluteFits(p, *s, segment, offset)) return;
  leave_segment(p, *s);
  s->pragma_kind = PA_Absolute;
  s->placement = placement;
}

void nvdataPragma(Pass1& p, const PragmaLine& line) {
  for (const PragmaToken& t : line.args) {
    SymbolRecord* s = visibleSymbol(p, t.text);
    PendingPragmaName* pending = s ? nullptr : pendingName(p, t.text);
    if (s ? s->pragma_kind == PA_Nvdata : pending != nullptr) {
      report_warning(p, W8014, {t.text});
      continue;
    }
    if (otherPragma(p, PI_Nvdata, t.text, s ? s->pragma_kind : std::uint8_t{PA_None})) continue;
    if (!s) {
      p.pragma.pending.push_back({t.text, PA_Nvdata});
      continue;
    }
    if (!variableFits(p, PI_Nvdata, *s)) continue;
    if (symbol_is_const(*s)) {
      report_warning(p, W8042, {keywordOf(PI_Nvdata)});
      s->flags &= ~static_cast<std::uint32_t>(SF_Const);
    }
    if (initialisedAlready(p, *s)) continue;
    leave_segment(p, *s);
    s->pragma_kind = PA_Nvdata;
  }
}

// ---- Settings ----

void romwinPragma(Pass1& p, const PragmaLine& line) {
  PragmaState& g = p.pragma;
  const bool romwin = line.keyword.index == PI_Romwin;
  if (g.romwin != 0) {
    const bool same = (g.romwin == 1) == romwin;
    return report_warning(p, same ? W8011 : W8039, {keywordOf(line.keyword.index)});
  }
  if (!romwin) {
    g.romwin = 2;
    return;
  }
  if (option_given(p, O_NOWIN)) return report_warning(p, W8043, {keywordOf(PI_Romwin)});
  const std::uint32_t start = line.args[0].value, end = line.args[1].value;
  // Start must lie below end, and end within 16 bits, so the casts below lose nothing; equal
  // values are refused.
  if (!(start < end && end <= 0xFFFF)) return report_warning(p, W8037);
  g.romwin = 1;
  g.romwin_start = static_cast<std::uint16_t>(start);
  g.romwin_end = static_cast<std::uint16_t>(end);
}

void numberPragma(Pass1& p, const PragmaLine& line) {
  const std::uint32_t n = line.args[0].value;
  if (line.keyword.index == PI_Inlinedepth) {
    if (n > 255) return report_warning(p, W8036);
    p.pragma.inline_depth = static_cast<std::uint8_t>(n);
    return;
  }
  // A stack size from the command line wins without a warning.
  if (option_given(p, O_SS)) return;
  // Only an accepted size sets this flag, so a refused value does not block a later one.
  if (p.pragma.stack_size_given) return report_warning(p, W8011, {keywordOf(PI_Stacksize)});
  if (n > 65535) return report_warning(p, W8012);
  // Zero is even and passes this test, hence its own check below; the largest size accepted is
  // 65534.
  if (n & 1) return report_warning(p, W8013);
  if (n == 0) return report_warning(p, W8045);
  p.pragma.stack_size_given = true;
  p.options.stack_size = n;
}

void simplePragma(Pass1& p, int index) {
  PragmaState& g = p.pragma;
  switch (index) {
    case PI_OptOn: g.opt_switch = 1; break;
    case PI_OptOff: g.opt_switch = 2; break;
    // This changes the option itself, so later option_given calls see it; reset_for_next_file
    // restores the command line's choice.
    case PI_CheckstackOn: set_option_given(p, O_ST); break;
    case PI_CheckstackOff: clear_option_given(p, O_ST); break;
    case PI_InlinerecursionOn: g.inline_recursion = true; break;
    case PI_InlinerecursionOff: g.inline_recursion = false; break;
    case PI_Near: g.near_far = 1; break;
    case PI_Far: g.near_far = 2; break;
    case PI_Endasm: report_warning(p, W8029); break;
    case PI_Fastfloat:
      if (option_given(p, O_Ff)) break;
      if (g.fastfloat) report_warning(p, W8011, {keywordOf(PI_Fastfloat)});
      g.fastfloat = true;
      break;
    default: break;
  }
}

void runPragma(Pass1& p, const PragmaLine& line) {
  const int index = line.keyword.index;
  switch (index) {
    case PI_Interrupt:
    case PI_Swi: return vectorPragma(p, line);
    case PI_Absolute: return absolutePragma(p, line);
    case PI_Inline: return inlinePragma(p, line);
    case PI_Nvdata: return nvdataPragma(p, line);
    case PI_Romwin:
    case PI_Noromwin: return romwinPragma(p, line);
    case PI_Stacksize:
    case PI_Inlinedepth: return numberPragma(p, line);
    case PI_Optimization: return optimization_pragma(p, line);
    case PI_Segcode:
    case PI_Segintr:
    case PI_Segnoinit:
    case PI_Seginit:
    case PI_Segconst:
    case PI_Segnvdata: return segment_pragma(p, line);
    case PI_Segdef: return segdef_pragma(p, line);
    default: return simplePragma(p, index);
  }
}

}  // namespace

void process_pragma(Pass1& p) {
  PragmaLine line;
  line.keyword = scan_pragma_token(p);
  if (line.keyword.code == PT_End) return report_warning(p, W8016);
  if (line.keyword.code < PT_KwVector) {
    leave_expansions(p);
    return report_warning(p, W8000, {line.keyword.text});
  }
  // A line that does not parse runs nothing.
  if (parse_pragma_line(p, line)) runPragma(p, line);
}

void reset_pragma_settings(Pass1& p) {
  PragmaState& g = p.pragma;
  PragmaState fresh;
  // These two settings pass from one source to the next; all others, with the waiting names and
  // the vectors, start afresh.
  fresh.fastfloat = g.fastfloat;
  fresh.command_line_optimization = g.command_line_optimization;
  g = std::move(fresh);
  if (!option_given(p, O_SS)) p.options.stack_size = 0;
  // Both resets follow the assignment above, which would otherwise overwrite what they set in this
  // state.
  optimization_reset(p);
  reset_segment_selections(p);
}

bool rom_window_off(const Pass1& p) { return option_given(p, O_NOWIN) || p.pragma.romwin == 2; }

void apply_pragma_to_declaration(Pass1& p, SymbolRecord& s) {
  std::vector<PendingPragmaName>& list = p.pragma.pending;
  auto at = std::find_if(list.begin(), list.end(), [&](const PendingPragmaName& n) { return n.name == s.name; });
  if (at == list.end()) return;
  // Copied because the erase destroys the entry, while its name and numbers are still needed
  // below.
  const PendingPragmaName n = *at;
  list.erase(at);
  switch (n.attribute) {
    case PA_Interrupt:
    case PA_Swi: {
      const int index = n.attribute == PA_Swi ? PI_Swi : PI_Interrupt;
      if (!functionFits(p, index, s)) return removeVectorFunction(p, n.name);
      return makeInterruptFunction(p, s, {n.vector, n.name, n.attribute, n.category});
    }
    case PA_Inline:
      if (!functionFits(p, PI_Inline, s)) return;
      s.pragma_kind = PA_Inline;
      set_storage(s, SC_Static);
      return record_inline_candidate(p, &s);
    case PA_Absolute:
      // Asked first so that a function or an enumeration constant does not reach the const test.
      // absoluteFits asks again, but what passed here draws no second warning.
      if (!variableFits(p, PI_Absolute, s)) return;
      if (p.pragma.romwin == 2 && (n.placement >> 16) == 0 && symbol_is_const(s)) return;
      if (!absoluteFits(p, s, n.placement >> 16, n.placement & 0xFFFF)) return;
      s.pragma_kind = PA_Absolute;
      s.placement = n.placement;
      return;
    default:
      if (!variableFits(p, PI_Nvdata, s)) return;
      // A const object is still accepted, but loses its const with a warning.
      if (symbol_is_const(s)) {
        report_warning(p, W8042, {keywordOf(PI_Nvdata)});
        s.flags &= ~static_cast<std::uint32_t>(SF_Const);
      }
      s.pragma_kind = PA_Nvdata;
      return;
  }
}

void check_undeclared_pragma_names(Pass1& p) {
  // Names still waiting were not met by any declaration; the list is then emptied so that they are
  // reported once.
  for (const PendingPragmaName& n : p.pragma.pending) report_warning(p, W8026, {n.name});
  p.pragma.pending.clear();
}

const VectorEntry* vector_of_function(const Pass1& p, const char* name) {
  // The list is sorted, so a function with several vectors yields its lowest. The pointer holds
  // only until the list changes.
  for (const VectorEntry& e : p.pragma.vectors)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace yelta
