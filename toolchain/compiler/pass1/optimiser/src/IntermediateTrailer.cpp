// The end of a unit: the header lines, the debug descriptions of the unit, the source-file
// lines, the declarations and the vector table go into the intermediate file in their
// fixed order, with the scratch streams copied in between.
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

#include "CompileMode.h"
#include "DebugDirectives.h"
#include "Diag.h"
#include "Intermediate.h"
#include "IntermediateWriter.h"
#include "Pass1.h"
#include "Pragma.h"
#include "SegmentPragmas.h"
#include "SourceComments.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Stands in for a stack size of zero, so a unit that defines main then gets "stacksize 0400h".
constexpr std::uint16_t kDefaultStackSize = 0x400;

// The format must take exactly one 32-bit unsigned value. The widest one used here, "%08XH ",
// makes ten characters and a terminator, which fits the buffer.
std::string formatted(const char* format, std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// ---- Header ----

void writeOptionItem(Pass1& p, std::FILE* out, int row) {
  // The option constants double as row numbers of the table, so a row can be both an index here
  // and a case label below.
  const OptionTableRow& r = p.options.table[static_cast<std::size_t>(row)];
  switch (row) {
    case O_T:
    case O_Fi: return emit(out, "/%s%s ", r.name, r.value.c_str());
    case O_I:
      for (const std::string& folder : p.options.include_folders) emit(out, "/%s%s ", r.name, folder.c_str());
      return;
    case O_D:
      for (const CommandLineMacro& m : p.options.macros) {
        // The equals sign is kept apart from the replacement text: a macro given with "=" and
        // nothing after it prints as "/DX=", one given without it as "/DX" (with D as the row's
        // name).
        if (m.has_equals) emit(out, "/%s%s=%s ", r.name, m.name.c_str(), m.replacement.c_str());
        else emit(out, "/%s%s ", r.name, m.name.c_str());
      }
      return;
    case O_CT: return emit(out, "/%s %s ", r.name, r.value.c_str());
    case O_SS: return emit(out, "/%s %hu ", r.name, static_cast<std::uint16_t>(p.options.stack_size));
    case O_SL: return emit(out, "/%s %hu ", r.name, static_cast<std::uint16_t>(p.options.identifier_length));
    case O_W: return emit(out, "/%s %hu ", r.name, static_cast<std::uint16_t>(p.options.warning_level));
    default: return emit(out, "/%s ", r.name);
  }
}

// The list follows kOrder, not the order on the command line. An option missing from kOrder is not
// printed even when its row is marked as seen.
void writeOptionsComment(Pass1& p, std::FILE* out) {
  static constexpr int kOrder[] = {O_T,  O_MS, O_ML, O_near, O_far, O_NOWIN, O_LP, O_PC, O_LE, O_I,  O_D,  O_Fi,  O_CT,
                                   O_SS, O_SL, O_J,  O_PF,   O_ST,  O_SD,    O_Od, O_Ol, O_Og, O_Oa, O_Ot, O_Om,  O_W,
                                   O_Za, O_Zg, O_Ff, O_KJ,   O_Wc,  O_Wa,    O_Zp, O_SYS, O_nofar, O_Zc, O_Orp, O_Orpn};
  emit(out, ";; Compile Options : ");
  for (int row : kOrder)
    if (p.options.table[static_cast<std::size_t>(row)].flags & OF_Seen) writeOptionItem(p, out, row);
  emit(out, "\n");
}

void writeHeader(Pass1& p, std::FILE* out) {
  writeOptionsComment(p, out);
  emit(out, ";; Version Number  : Ver.3.41.8\n");
  emit(out, ";; File Name       : %s\n\n", p.source.path.c_str());
  emit(out, "type\t\"%s\"\n", option_value(p, O_T).c_str());
  if (p.pragma.romwin == 1 && !option_given(p, O_NOWIN))
    emit(out, "romwindow\t0%hxh,\t0%hxh\n", p.pragma.romwin_start, p.pragma.romwin_end);
  else if (rom_window_off(p)) emit(out, "noromwin\n");
  if (option_given(p, O_Ff) || p.pragma.fastfloat) emit(out, "FASTFLOAT\n");
  if (p.writer.main_defined) {
    const std::uint16_t size = p.options.stack_size ? static_cast<std::uint16_t>(p.options.stack_size) : kDefaultStackSize;
    emit(out, "stacksize 0%hxh\n", size);
  }
}

// Each backslash of a path stands as four in the directive.
std::string directivePath(const std::string& path) {
  std::string out;
  for (char c : path) out += c == '\\' ? std::string("\\\\\\\\") : std::string(1, c);
  return out;
}

void writeFileLines(Pass1& p, std::FILE* out) {
  const std::vector<SourceFileEntry>& files = p.writer.files;
  for (std::size_t n = 1; n < files.size(); ++n)
    emit(out, "\tstasm \"CFILE %s%s\\\"%s\\\"\"\n", debug_word(static_cast<std::uint32_t>(n)).c_str(),
         debug_long(files[n].last_line).c_str(), directivePath(files[n].path).c_str());
  if (!files.empty())
    emit(out, "\tstasm \"CFILE 0000H %s\\\"%s\\\"\"\n", debug_long(files[0].last_line & 0xFFFF).c_str(),
         directivePath(files[0].path).c_str());
}

// ---- Declarations ----

bool declarable(const SymbolRecord& s) {
  // Typedefs and enumeration constants occupy no storage, so no declaration pass may see them;
  // names starting with '#' are kept out in the same place.
  return s.name[0] != '#' && !is_typedef(s) && !is_enumeration_constant(s);
}

// A function is judged by its body alone, before storage is looked at. An object such as "int x;"
// with no initialiser and no named segment is not defined in this sense, and goes on to the later
// passes.
bool definedHere(const SymbolRecord& s) {
  if (is_function(s)) return (s.marks & SM_HasBody) != 0;
  if (storage_of(s) == SC_Extern) return false;
  // A named user segment reserves its objects in its own block.
  return is_initialised(s) || (s.segment && s.segment->named);
}

// The nvdata test comes before the const test, so a const object in non-volatile memory is
// "nvdata" and not "table".
const char* classWord(const SymbolRecord& s) {
  if (is_function(s)) return "code";
  if (symbol_is_nvdata(s)) return "nvdata";
  return symbol_is_const(s) ? "table" : "data";
}

// An object of the Nvdata pragma is defined zero-filled in its non-volatile data block
// (one of a Segnvdata segment is left to its segment).
void nvdataPass(Pass1& p, const SymbolRecord& s) {
  if (s.pragma_kind == PA_Nvdata && storage_of(s) != SC_Extern && !is_function(s)) reserve_static_object(p, s);
}

// The only pass that also sees symbols for which definedHere holds; the others are called for the
// rest.
void publicPass(Pass1& p, std::FILE* out, SymbolRecord& s, unsigned& definitions) {
  const std::uint8_t storage = storage_of(s);
  // An unused static is reported once, where it was declared.
  if (storage == SC_Static) {
    // An interrupt function is used through its vector.
    if (s.referenced || s.pragma_kind == PA_Interrupt) return;
    if (is_function(s)) report_warning_at_saved_line(p, W5030, s.line, {s.name});
    else report_warning_at_saved_line(p, W5032, s.line, {s.name});
    return;
  }
  if (storage == SC_Extern) return;
  if (definedHere(s) && s.pragma_kind == PA_Swi) {
    // The public name of a software-interrupt function is its vector entry, for example
    // "_vct80$f". externPass declares the same form, so both sides of a link agree.
    emit(out, "\tpublic %s\n", vector_entry_name(s).c_str());
    ++definitions;
  } else if (definedHere(s) ||
             (!is_function(s) && (symbol_is_const(s) || symbol_is_nvdata(s) || symbol_is_located(s)))) {
    // A const, nvdata or located object without initialiser is reserved here, not as "comm".
    emit(out, "\tpublic %s\n", internal_name(s));
    // A const or located object without initialiser is counted here and again in commonPass. That
    // does no harm, because the count is only compared with zero.
    ++definitions;
  }
}

void commonPass(Pass1& p, std::FILE* out, const SymbolRecord& s, unsigned& definitions) {
  if (is_function(s) || storage_of(s) == SC_Extern || storage_of(s) == SC_Static || symbol_is_nvdata(s)) return;
  ++definitions;
  // zero-filled in the constant tables; at its address when it has one
  if (symbol_is_const(s) || symbol_is_located(s)) return reserve_static_object(p, s);
  // A near object of 16 bytes gives "comm data 010h #00h" after its name; a far one ends in "ANY"
  // instead.
  emit(out, "\t%s comm %s 0%hxh%s\n", internal_name(s), "data", symbol_size(p, s), symbol_is_far(p, s) ? " ANY" : " #00h");
}

void staticPass(Pass1& p, const SymbolRecord& s) {
  if (storage_of(s) != SC_Static) return;
  if (!is_function(s)) {
    if (!symbol_is_nvdata(s)) reserve_static_object(p, s);
    return;
  }
  // An unreferenced static function without a body is no error; publicPass has dealt with it.
  if (s.referenced && !(s.marks & SM_HasBody)) report_error(p, E4027, {s.name});
}

void externPass(Pass1& p, std::FILE* out, const SymbolRecord& s) {
  if (!s.referenced) return;
  // A function declared without "extern" still has external linkage in C, so a referenced one
  // without a body is declared too. Static functions are left to staticPass.
  if (storage_of(s) != SC_Extern && !(is_function(s) && storage_of(s) != SC_Static)) return;
  const char* name = internal_name(s);
  if (s.pragma_kind == PA_Swi) return emit(out, "\textrn %s : %s\n", classWord(s), vector_entry_name(s).c_str());
  // Unless O_Za is given, these two names get no "extrn" line; with it they are ordinary
  // functions.
  if (!option_given(p, O_Za) && (std::strcmp(name, "___EI") == 0 || std::strcmp(name, "___DI") == 0)) return;
  emit(out, "\textrn %s %s : %s\n", classWord(s), symbol_is_far(p, s) ? "far" : "near", name);
}

// Symbols come in bucket order, not in declaration order. The link to the next symbol is read
// after the visit, so a visitor must not unlink or free the symbol it is given.
template <class Visit>
void forEachGlobal(Pass1& p, Visit visit) {
  for (SymbolRecord* head : p.symbols.buckets)
    for (SymbolRecord* s = head; s; s = s->next)
      if (scope_level_of(*s) == 0 && declarable(*s)) visit(*s);
}

// A referenced main without a body already has its "extrn" line from externPass, so nothing is
// added. The line for "_main" is written when main is unknown or is a function that was only
// declared.
void writeMainDeclaration(Pass1& p, std::FILE* out) {
  if (p.writer.main_defined) return emit(out, "\textrn %s : %s\n", "code", "$$start_up");
  SymbolRecord* m = find_symbol_below_level(p, "main", 0);
  if (m && !(is_function(*m) && !m->referenced)) return;
  emit(out, "\textrn %s %s : %s\n", "code", option_given(p, O_ML) ? "far" : "near", "_main");
}

// Each pass walks the whole table, which keeps the output grouped by kind: all "public" lines,
// then "comm", then "extrn".
void writeDeclarations(Pass1& p, std::FILE* out) {
  unsigned definitions = 0;
  forEachGlobal(p, [&](SymbolRecord& s) { publicPass(p, out, s, definitions); });
  forEachGlobal(p, [&](SymbolRecord& s) {
    if (!definedHere(s)) commonPass(p, out, s, definitions);
  });
  forEachGlobal(p, [&](SymbolRecord& s) {
    if (!definedHere(s)) staticPass(p, s);
  });
  forEachGlobal(p, [&](SymbolRecord& s) {
    if (!definedHere(s)) externPass(p, out, s);
  });
  forEachGlobal(p, [&](SymbolRecord& s) {
    if (!definedHere(s)) nvdataPass(p, s);
  });
  for (std::uint16_t i = 0; i < block_extern_count(p); ++i) {
    const SymbolRecord& s = block_extern(p, i);
    // A file-level symbol of the same name has been through externPass above; declaring the
    // block's extern as well would repeat the line.
    if (!find_symbol_below_level(p, s.name, 0)) externPass(p, out, s);
  }
  if (option_given(p, O_Za) && definitions == 0) return report_error(p, E4055);
  writeMainDeclaration(p, out);
}

// Each entry follows the one before it unless a "cseg" line places it.
void writeVectorTable(Pass1& p, std::FILE* out) {
  // No vector has address -1, so the first entry is always placed by a "cseg" line. An entry takes
  // two bytes: vectors 08h, 0Ah and 10h need "cseg" lines for 08h and 10h only.
  int next = -1;
  if (p.writer.main_defined) {
    emit(out, "\n\tcseg #00h at 02h\n\tdw\t%s\n", "$$start_up");
    next = 4;
  }
  for (const VectorEntry& e : p.pragma.vectors) {
    SymbolRecord* f = find_symbol_below_level(p, e.name, 0);
    if (!f || !is_function(*f) || !(f->marks & SM_HasBody) || f->pragma_kind != e.attribute) continue;
    if (e.vector != next) emit(out, "\n\tcseg #00h at 0%hXh\n", e.vector);
    if (e.attribute == PA_Swi) emit(out, "%s :\n", vector_entry_name(*f).c_str());
    emit(out, "\tdw\t_%s\n", e.name.c_str());
    next = e.vector + 2;
  }
}

// emit drops the result of each write, so failures show only in the streams' error flags. The
// flush comes before the last test because a full disk may not show until buffered text is written
// out.
void checkStreams(Pass1& p) {
  for (const ScratchFile& s : p.outputs.scratch)
    if (s.stream && std::ferror(s.stream)) fatal_after_outputs(p, F1000);
  std::FILE* out = intermediate_file(p);
  if (std::fflush(out) != 0 || std::ferror(out)) fatal_after_outputs(p, F1000);
}

}  // namespace

void emit(std::FILE* out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
}

// A leading zero keeps the number from starting with a letter: 9FFFh gives "9FFFH ", A000h gives
// "0A000H ".
std::string debug_word(std::uint32_t value) {
  return formatted((value & 0xFFFF) > 0x9FFF ? "%05XH " : "%04XH ", value & 0xFFFF);
}
std::string debug_byte(std::uint32_t value) { return formatted((value & 0xFF) > 0x9F ? "%03XH " : "%02XH ", value & 0xFF); }
std::string debug_long(std::uint32_t value) { return formatted("%08XH ", value); }

// The cast matters where char is signed: without it, bytes from 80h up would be negative and count
// as control bytes. Backslashes pass, since directivePath expands them.
bool path_unfit_for_intermediate(std::string_view path) {
  for (char c : path)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// Paths are compared as spelt, so two spellings of one file get two numbers. The first path ever
// added becomes number 0, which the trailer treats as the primary file.
std::uint16_t source_file_number(Pass1& p, const std::string& path) {
  std::vector<SourceFileEntry>& files = p.writer.files;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i].path == path) return static_cast<std::uint16_t>(i);
  files.push_back({path, 0});
  return static_cast<std::uint16_t>(files.size() - 1);
}

void note_last_line(Pass1& p, std::uint16_t file, std::uint32_t line) {
  if (file < p.writer.files.size() && line > p.writer.files[file].last_line) p.writer.files[file].last_line = line;
}

// The digits are not padded: placement 80h and name f give "_vct80$f". With at most four digits
// the prefix always fits the buffer.
std::string vector_entry_name(const SymbolRecord& f) {
  char text[16];
  std::snprintf(text, sizeof text, "_vct%X$", static_cast<unsigned>(f.placement & 0xFFFF));
  return text + std::string(f.name);
}

void write_intermediate_trailer(Pass1& p) {
  std::FILE* out = intermediate_file(p);
  check_undeclared_pragma_names(p);
  std::FILE* code = code_stream(p);
  // The primary file is still open: its last line is the one read last.
  note_last_line(p, 0, p.reader.files.empty() ? 0 : p.reader.files.front().line);
  close_comment_source(p);
  write_string_literals(p);
  writeHeader(p, out);
  if (option_given(p, O_SD)) describe_unit(p, out);
  writeFileLines(p, out);
  write_seginit_info(p, out);
  if (p.writer.data.segments[SG_ContentOfInit].used) {
    emit(code, "\nCONTENT_OF_INIT '' BEGIN\n");
    copy_scratch_file(p, code, scratch_stream(p, SS_InitMove));
    emit(code, "CONTENT_OF_INIT END\n");
  }
  // This block opens in the code stream but closes in the intermediate file. The code stream must
  // therefore be complete, declarations included, before it is copied, and the vector table and
  // located data must follow before the END line.
  emit(code, "\nDATASEG_INFO '' BEGIN\n");
  writeDeclarations(p, code);
  copy_scratch_file(p, out, code);
  writeVectorTable(p, out);
  copy_scratch_file(p, out, scratch_stream(p, SS_Located));
  emit(out, "DATASEG_INFO END\n");
  write_init_info(p, out);
  // The order is that of the file, not of the stream numbers. Each block is closed before its
  // stream is copied, so that anything the closing adds is copied too.
  for (int stream : {SS_InitValue, SS_Table, SS_Variable}) {
    close_info_block(p, stream);
    copy_scratch_file(p, out, scratch_stream(p, stream));
    if (stream == SS_InitValue) write_segment_alignment(p, out, SA_SeginitTables);
    if (stream == SS_Variable) write_segment_alignment(p, out, SA_SeginitVariables);
  }
  write_segment_blocks(p, out);
  write_segment_alignment(p, out, SA_OtherParts);
  check_segment_count(p);
  // Must stay last: a write after this check could fail unnoticed.
  checkStreams(p);
}

}  // namespace yelta
