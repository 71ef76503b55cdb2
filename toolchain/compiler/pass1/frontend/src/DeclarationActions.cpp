// The actions of the declaration rules: specifiers, pointers, arrays, init-declarators,
// type names and the ends of declarations.
#include "Casts.h"
#include "Declarations.h"
#include "Diag.h"
#include "Functions.h"
#include "GrammarRules.h"
#include "Initializers.h"
#include "Parser.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

bool inBlock(const Pass1& p) { return scope_level(p) > 0; }

void clearDeclarator(DeclState& d) {
  d.declarator.clear();
  d.last_derivation = DV_None;
  d.identifier_list = false;
}

void appendArray(Pass1& p, std::uint16_t bound) {
  DeclState& d = p.decl;
  // An array right after a function, as in `f()[3]`, would be a function returning an array; it is
  // reported and no entry is added.
  if (d.last_derivation == DV_Function) {
    report_error(p, E4003);
    return;
  }
  // The entry is the kind byte and the bound in little-endian order; a bound of 0 stands for an
  // array without one.
  std::uint8_t entry[3] = {DV_Array, 0, 0};
  put_le16(entry + 1, bound);
  append_declarator(p, entry, 3);
  d.last_derivation = DV_Array;
}

// The bound of an array declarator from the constant on the semantic stack; false when
// no entry is to be added.
bool arrayBound(Pass1& p, std::uint16_t& bound, bool abstract) {
  std::int32_t value = 0;
  if (!integral_constant_expression(p, value)) return false;
  if (value == 0) {
    if (abstract) {
      bound = 0;
      return true;
    }
    report_error(p, E4041);
    return false;
  }
  // A bound out of range is reported but replaced by 1, so `a[-3]` still gets its array entry and
  // the declarator keeps its shape.
  if (value < 0) {
    report_error(p, E4028);
    value = 1;
  } else if (value > 65535) {
    report_error(p, E5032);
    value = 1;
  }
  bound = static_cast<std::uint16_t>(value);
  return true;
}

void warnNoSpecifiers(Pass1& p) {
  if (option_given(p, O_Za)) report_error(p, E4053);
  else report_warning(p, W4013);
}

SymbolRecord* declareDeclarator(Pass1& p) {
  // The checks come first because they also append a typedef's derivations to the buffer that
  // declare_identifier reads. The buffer is then emptied for the next declarator.
  finish_declarator(p);
  SymbolRecord* s = declare_identifier(p);
  clearDeclarator(p.decl);
  return s;
}

}  // namespace

void open_frame_if_none(Pass1& p) {
  DeclState& d = p.decl;
  // Both the first `*` and the identifier call this, so in `*x` the pointer opens the frame and
  // the name finds it there.
  if (!d.frames.empty()) return;
  push_default_specifiers(p);
  d.no_specifiers = true;
}

void end_declaration(Pass1& p) {
  DeclState& d = p.decl;
  // pop_frame treats an empty stack as an internal error, and reset_declaration_stacks arrives
  // here with the frames already cleared.
  if (!d.frames.empty()) pop_frame(p);
  d.first_declarator = true;
  d.no_specifiers = false;
  d.defaulted = false;
  d.memory = 0;
  d.memory_reported = 0;
  d.type_given = false;
  d.initialized = nullptr;
}

void reset_declaration_stacks(Pass1& p) {
  DeclState& d = p.decl;
  d.frames.clear();
  d.names.clear();
  d.saved.clear();
  d.pointers.clear();
  d.runs.clear();
  // The stacks were emptied without popping, so their word count has to be zeroed by hand.
  d.specifier_words = 0;
  clearDeclarator(d);
  p.parameter_lists.open.clear();
  end_declaration(p);
}

void reset_declarations(Pass1& p) {
  // The static count runs over the whole run, so it must survive the fresh state.
  const std::uint16_t statics = p.decl.static_count;
  p.decl = DeclState{};
  p.decl.static_count = statics;
  p.parameter_lists = ParameterListState{};
  p.functions = FunctionState{};
  p.structs = StructState{};
}

void put_declarator_aside_for_type_name(Pass1& p) {
  DeclState& d = p.decl;
  const bool inParameters = d.in_parameters;
  // Memory qualifiers among the type name's specifiers are its own: the declarator put
  // aside keeps what was pending before them.
  const bool own = d.memory_list_position >= p.parser.rule_base && d.memory_list_position != 0;
  // With __near pending outside and __far in the type name, __near is put aside with the outer
  // declarator and __far is what the type name starts with. Without a list of its own it starts
  // with 0.
  const std::uint8_t typeNameMemory = own ? d.memory : std::uint8_t{0};
  if (own) d.memory = d.memory_before_list;
  d.memory_list_position = 0;
  put_declarator_aside(p);
  d.in_parameters = inParameters;
  d.memory = typeNameMemory;
}

// ---- Specifiers ----

void decl_storage_class(Pass1& p) { add_storage_class(p, static_cast<std::uint8_t>(rule_token(p, 1).subvalue)); }

void decl_type_specifier(Pass1& p) {
  const ShiftedToken& t = rule_token(p, 1);
  add_type_specifier(p, t.subvalue, t.symbol);
}

void decl_type_qualifier(Pass1& p) { add_type_qualifier(p, rule_token(p, 1).subvalue); }

void decl_memory_qualifier(Pass1& p) {
  DeclState& d = p.decl;
  const ShiftedToken& t = p.parser.values.back();  // the qualifier ends each of its rules
  const bool continues = t.previous == T_MemoryAttribute;
  if (!continues) {
    // Saved before add_memory_qualifier overwrites d.memory for a new list, so that a type name
    // can hand the outer declarator its qualifiers back.
    d.memory_before_list = d.memory;
    d.memory_list_position = p.parser.rule_base;
  }
  add_memory_qualifier(p, static_cast<std::uint8_t>(t.subvalue), continues);
  // The lookahead is "(" and the length already counts this qualifier: one qualifier sets the
  // flag, two or more are a syntax error.
  if (p.lex.code == T_LeftParen) {
    if (d.memory_list_length >= 2) report_syntax_error(p);
    else d.memory_before_paren = true;
  }
}

void decl_specifiers_end(Pass1& p) {
  close_specifiers(p);
  p.decl.tag_specifier = false;
}

// The type name's frame is pushed here and popped again in decl_type_name, once the outer
// declarator has been taken back.
void decl_type_name_head(Pass1& p) {
  close_specifiers(p);
  put_declarator_aside_for_type_name(p);
}

void decl_specifiers_alone(Pass1& p) {
  DeclState& d = p.decl;
  if (option_given(p, O_Za) && !d.tag_specifier) report_error(p, E4009, {"Empty declaration"});
  // This path does not go through close_specifiers, which otherwise clears the accumulator.
  clear_accumulator(d);
  d.tag_specifier = false;
  end_declaration(p);
}

// ---- Declarators ----

void decl_identifier(Pass1& p) {
  open_frame_if_none(p);
  const ShiftedToken& t = rule_token(p, 1);
  push_declarator_name(p, t.text, t.line);
  p.decl.type_given = false;
}

void decl_pointer_start(Pass1& p) {
  open_frame_if_none(p);
  p.decl.pointer_byte = 0;
  p.decl.pointer_reported = 0;
}

void decl_pointer_type_qualifier(Pass1& p) {
  DeclState& d = p.decl;
  // The high byte of the qualifier word is kept, so volatile (0x100) becomes 0x01 and const
  // (0x200) becomes 0x02, sharing one byte with the memory qualifiers.
  const std::uint8_t bit = static_cast<std::uint8_t>(rule_token(p, 1).subvalue >> 8);
  if (d.pointer_byte & bit) report_error(p, E4039);
  d.pointer_byte |= bit;
}

void decl_pointer_memory_qualifier(Pass1& p) {
  DeclState& d = p.decl;
  const std::uint8_t bit = static_cast<std::uint8_t>(rule_token(p, 1).subvalue);
  check_qualifier_combination(p, d.pointer_byte & Q_Memory, bit, d.pointer_reported);
  d.pointer_byte |= bit;
}

void decl_pointer(Pass1& p) {
  push_specifier_words(p, 2);
  p.decl.pointers.push_back(p.decl.pointer_byte);
}

// Must run after the first pointer of the run has been pushed: the run starts at that pointer's
// index, and on an empty stack size() - 1 would wrap.
void decl_pointer_run_start(Pass1& p) {
  push_specifier_words(p, 1);
  p.decl.runs.push_back(p.decl.pointers.size() - 1);
}

// The run of pointers before a direct declarator, nearest the identifier first.
void decl_pointer_run(Pass1& p) {
  DeclState& d = p.decl;
  if (d.runs.empty()) internal_error(p);
  const std::size_t from = d.runs.back();
  // Walked backwards: `* const * p` stores const, then plain, and appends plain first because that
  // pointer is nearest to p.
  for (std::size_t i = d.pointers.size(); i > from; --i) {
    const std::uint8_t entry[2] = {DV_Pointer, d.pointers[i - 1]};
    append_declarator(p, entry, 2);
  }
  // Gives back two words per pointer and one for the run, 5 for two pointers. It must precede the
  // resize, which changes the count.
  pop_specifier_words(p, 2 * (d.pointers.size() - from) + 1);
  d.pointers.resize(from);
  d.runs.pop_back();
  d.last_derivation = DV_Pointer;
}

void decl_array_unsized(Pass1& p) { appendArray(p, 0); }

void decl_array(Pass1& p) {
  std::uint16_t bound = 0;
  if (arrayBound(p, bound, false)) appendArray(p, bound);
}

void decl_abstract_array_unsized(Pass1& p) {
  DeclState& d = p.decl;
  // Inside a block an unsized dimension after another array dimension is an error unless the
  // storage is static; the entry is appended all the same.
  if (d.last_derivation == DV_Array && inBlock(p) && current_frame(p).storage != SC_Static) report_error(p, E4014);
  appendArray(p, 0);
}

void decl_abstract_array(Pass1& p) {
  std::uint16_t bound = 0;
  if (!arrayBound(p, bound, true)) return;
  // An abstract `[0]` is handled exactly like `[]`, including the check above.
  if (bound == 0) return decl_abstract_array_unsized(p);
  appendArray(p, bound);
}

// ---- Init-declarators ----

void decl_declarator(Pass1& p) {
  DeclState& d = p.decl;
  if (d.no_specifiers) warnNoSpecifiers(p);
  if (d.identifier_list) report_warning(p, W4001);
  SymbolRecord* s = declareDeclarator(p);
  // A dropped declaration yields null and takes no room in the automatic frame.
  if (s && inBlock(p)) allocate_automatic(p, *s);
  d.first_declarator = false;
}

void decl_nospec_declarator(Pass1& p) { decl_declarator(p); }

void decl_initialized(Pass1& p) {
  DeclState& d = p.decl;
  if (d.no_specifiers && d.first_declarator) warnNoSpecifiers(p);
  const DeclarationFrame& f = current_frame(p);
  if (option_given(p, O_Za) && inBlock(p) && f.storage == SC_Extern && !d.names.empty())
    report_error(p, E4054, {d.names.back().text});
  p.segments.initialising = true;
  SymbolRecord* s = declareDeclarator(p);
  p.segments.initialising = false;
  // A file's object defined before; a block's redeclaration was reported already.
  const bool defined = s && scope_level_of(*s) == 0 && is_initialised(*s) && !is_function(*s);
  // Set only after `defined` was taken, so that `defined` tells of an earlier definition and not
  // of this one.
  if (s) s->flags |= SF_Initialised;
  d.initialized = s;
  begin_initializer(p, s, defined);
}

void decl_nospec_initialized(Pass1& p) { decl_initialized(p); }

void decl_initializer_end(Pass1& p) {
  DeclState& d = p.decl;
  // Unlike in decl_declarator, the frame space is allocated only once the initializer has ended,
  // since in C an array without a bound gets its size from it.
  end_initializer(p);
  if (d.initialized && inBlock(p)) allocate_automatic(p, *d.initialized);
  d.initialized = nullptr;
  d.first_declarator = false;
}

void decl_end(Pass1& p) { end_declaration(p); }

void decl_external_end(Pass1& p) { reset_declaration_stacks(p); }

// ---- Type names ----

void decl_type_name(Pass1& p) {
  DeclState& d = p.decl;
  finish_declarator(p, true);
  // The type name's frame, descriptor and memory are copied out first, because taking the outer
  // declarator back replaces the buffer and pop_frame drops the frame.
  d.type_name = current_frame(p);
  d.type_name_descriptor = d.declarator;
  d.type_name_memory = d.memory;
  d.memory = 0;
  take_declarator_back(p);
  // An expression follows the type name: a typedef name there is a type again. (The state
  // put aside held the type name's own typedef, taken before it was put aside, and the
  // second cast to one typedef read it as a variable.)
  d.type_given = false;
  pop_frame(p);
  push_type_name(p);
}

}  // namespace yelta
