// Declarations: the declaration specifiers of one declaration are gathered in an
// accumulator and closed into a frame when the first declarator begins; each declarator
// builds its type descriptor in the declarator buffer; at its end the declarator checks
// run and the identifier is declared with the frame's specifiers.
//
// Declarations nest (parameter lists inside declarators, member lists inside specifiers,
// type names inside array bounds), so the frames, the pointer runs, the declarator names
// and the declarators put aside are stacks. Their capacities are those of the specifier
// stack (500 words: 2 per frame, 2 per pointer and 1 per run of pointers, 4 per parameter
// list or member list opened), the name stack (250 names, a declarator put aside counts
// as one), the declarator buffer (1020 bytes) and the typedef stack (509 frames); a push
// past one of them is F4001.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// The type-specifier states; a state is also the base type until the specifiers end.
enum TypeState : std::uint8_t {
  TS_None = 0, TS_Float = 1, TS_Void = 2, TS_Int = 3, TS_Char = 22, TS_UnsignedChar = 23,
  TS_Struct = 25, TS_Union = 26, TS_EnumConstant = 27, TS_EnumTag = 28,
};

// The base type a state stands for.
struct BaseType {
  std::uint8_t base_class;
  bool is_unsigned, is_short, long_double;
};
BaseType base_type_of_state(std::uint8_t state);

// The closed specifiers of one declaration.
struct DeclarationFrame {
  std::uint8_t storage = 0;
  std::uint16_t qualifiers = 0;      // 0x100 volatile, 0x200 const
  std::uint8_t type_state = TS_Int;
  SymbolRecord* typedef_symbol = nullptr;
  std::uint8_t typedef_qualifiers = 0;  // written after a typedef name, for its pointer level
  bool typedef_names_function = false;
  std::uint16_t tag = 0;
  bool enum_tagged = false;
  std::size_t names_depth = 0;       // the name stack when the declarators began
};

struct DeclaratorName {
  std::string text;
  std::uint16_t line;
};

// A declarator put aside while the parameter list of a function declarator is read.
struct SavedDeclarator {
  std::vector<std::uint8_t> bytes;
  std::uint8_t last_derivation;
  std::uint16_t tag;
  bool in_parameters;
  bool type_given;
  std::uint8_t memory;
  std::uint8_t memory_reported;
};

struct DeclState {
  // The accumulator of the specifiers being read.
  std::uint8_t storage = 0;
  std::uint8_t type_state = TS_None;
  std::uint16_t qualifiers = 0;
  SymbolRecord* typedef_symbol = nullptr;   // the typedef name among them (the lexer sets it)
  std::uint8_t typedef_qualifiers = 0;
  bool typedef_names_function = false;
  std::uint8_t typedef_memory = 0;          // a typedef's own memory qualifiers, still to join
  bool type_given = false;                  // the lexer takes no identifier for a typedef name
  std::uint16_t current_tag = 0;
  bool enum_tagged = false;          // the specifiers name an enumeration (current_tag)
  // Memory qualifiers written before a declarator, for its own level.
  std::uint8_t memory = 0;
  std::uint8_t memory_reported = 0;         // E4045 to E4048 given in this declaration
  std::uint8_t memory_list_length = 0;
  bool memory_before_paren = false;         // one qualifier right before "("
  // Where on the parser's stack the pending list began (0: no list pending), and what was
  // pending before it: a type name's specifiers read theirs over the declaration's.
  std::size_t memory_list_position = 0;
  std::uint8_t memory_before_list = 0;
  // The stacks.
  std::size_t specifier_words = 0;
  std::vector<DeclarationFrame> frames;
  std::vector<DeclaratorName> names;
  std::vector<SavedDeclarator> saved;
  std::vector<std::uint8_t> pointers;       // qualifier bytes of the pointers of open runs
  std::vector<std::size_t> runs;            // where each open run begins in `pointers`
  std::uint8_t pointer_byte = 0;            // the pointer being read
  std::uint8_t pointer_reported = 0;
  // The declarator being built.
  std::vector<std::uint8_t> declarator;
  std::uint8_t last_derivation = 0;
  bool in_parameters = false;               // a parameter list is being read
  bool variadic_function = false;           // its last function derivation ends in "..."
  // The declaration.
  bool no_specifiers = false;               // a file-level declaration without specifiers
  bool first_declarator = true;
  bool defaulted = false;                   // its own level's memory qualifier came by default
  bool defaulted_first = false;             // so did its first pointer level's
  bool missing_paren = false;               // the syntax error to report is a missing "("
  bool identifier_list = false;             // the last function derivation had an identifier list
  bool tag_specifier = false;               // the specifiers were a struct, union or enum alone
  SymbolRecord* initialized = nullptr;      // the object its initializer is for
  // The last type name (casts and sizeof): what the expression code takes.
  DeclarationFrame type_name;
  std::vector<std::uint8_t> type_name_descriptor;
  std::uint8_t type_name_memory = 0;
  std::uint16_t frame_size = 0;             // the automatic frame of the function
  std::uint16_t static_count = 0;           // "_$ST" names, over the whole run
};

// The accumulator as at the start of a declaration's specifiers.
void clear_accumulator(DeclState& d);
// The specifiers are complete: their frame is pushed and the accumulator cleared.
void close_specifiers(Pass1& p);
// The frame (none, int) of a declarator written without specifiers.
void push_default_specifiers(Pass1& p);
// The top frame back into the accumulator (after a structure or enumeration body).
void restore_specifiers(Pass1& p);
DeclarationFrame& current_frame(Pass1& p);
void pop_frame(Pass1& p);
// The end of a declaration or of an external declaration: the frame and the flags go.
void end_declaration(Pass1& p);
void reset_declaration_stacks(Pass1& p);
// A fresh state for a source file.
void reset_declarations(Pass1& p);

// Counting the specifier stack: F4001 when a push would pass 500 words.
void push_specifier_words(Pass1& p, std::size_t words);
void pop_specifier_words(Pass1& p, std::size_t words);

// The accumulator's actions.
void add_storage_class(Pass1& p, std::uint8_t storage);
void add_type_specifier(Pass1& p, std::uint16_t subvalue, SymbolRecord* typedef_symbol);
void add_type_qualifier(Pass1& p, std::uint16_t bit);
// A memory qualifier before a declarator; `continues_list` when the token before it was one.
void add_memory_qualifier(Pass1& p, std::uint8_t bit, bool continues_list);

// The declarator buffer.
void push_declarator_name(Pass1& p, std::string_view name, std::uint16_t line);
DeclaratorName pop_declarator_name(Pass1& p);
void append_declarator(Pass1& p, const std::uint8_t* bytes, std::size_t n);
void put_declarator_aside(Pass1& p);
void take_declarator_back(Pass1& p);
// A function entry for the parameter-list record, after the function and array checks.
void add_function_derivation(Pass1& p, std::uint16_t parameter_list);
// The end of a complete declarator: the typedef's derivations appended, then the checks.
// `is_typedef_declaration` chooses the defaults of a typedef.
void finish_declarator(Pass1& p, bool type_name = false);

// Declares the name on top of the name stack with the declarator buffer and the top frame;
// the declared (or the existing) symbol becomes current. Null when the declaration was
// dropped.
SymbolRecord* declare_identifier(Pass1& p);
// The own level of a block object or a parameter (its first pointer entry after leading
// arrays, else its own bits) loses const and __far and becomes near.
void make_own_level_near(Pass1& p, SymbolRecord& s, bool near_written, bool parameter);
// Adds an object of a block to the automatic frame (F4003 past 32767 bytes).
void allocate_automatic(Pass1& p, SymbolRecord& s);
// The frame of a declaration written without specifiers, when none is open yet.
void open_frame_if_none(Pass1& p);
// A declarator put aside while a type name (a cast, sizeof) inside it is read.
void put_declarator_aside_for_type_name(Pass1& p);

// The redeclaration rules: 0 declare a new record, 1 the existing record (current) takes
// the declaration or E4007 was reported.
int find_declared_symbol(Pass1& p, std::string_view name, std::uint8_t storage, bool enumeration_constant);
// Fills a new record from the top frame and the pending memory qualifiers.
void finish_symbol_record(Pass1& p, SymbolRecord& s, std::uint8_t storage);
// A file-scope declaration of an array without bound and without storage class is extern.
void make_unsized_array_extern(SymbolRecord& s);
// A structure or union object needs a known size: E4026 (after E4001 and E4032) when not.
bool check_unknown_tag_use(Pass1& p, std::uint8_t storage, std::string_view name);

}  // namespace yelta
