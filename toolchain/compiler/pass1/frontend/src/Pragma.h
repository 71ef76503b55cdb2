// The pragma processor: a #pragma line of compile mode, other than the assembler-block
// pragmas that the preprocessor handles itself. The state the declarations, the function
// definitions and the intermediate-file writer read of it lives here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// The pragma a name carries (the symbol's pragma kind).
enum PragmaAttribute : std::uint8_t {
  PA_None = 0, PA_Interrupt = 1, PA_Absolute = 2, PA_Inline = 8, PA_Nvdata = 15, PA_Swi = 16, PA_Segnvdata = 26,
};

// One entry of the interrupt vector table.
struct VectorEntry {
  std::uint16_t vector;
  std::string name;      // the C name of the handler
  std::uint8_t attribute;  // PA_Interrupt or PA_Swi
  std::uint8_t category;
};

// A name a pragma gave before the name was declared: applied when it is.
struct PendingPragmaName {
  std::string name;
  std::uint8_t attribute;
  std::uint16_t vector = 0;
  std::uint8_t category = 0;
  std::uint32_t placement = 0;  // Absolute: physical segment << 16 | offset
};

// The settings of the Optimization pragma: one flag per argument.
enum OptimizationFlag : std::uint16_t {
  OPT_Od = 1, OPT_Om = 2, OPT_Ot = 4, OPT_Ol = 8, OPT_Og = 16, OPT_Oa = 32, OPT_Default = 64, OPT_Orp = 128,
  OPT_Orpn = 256,
};

struct PragmaState {
  std::uint8_t near_far = 0;  // for the declarations that follow: 0 none, 1 near, 2 far
  std::uint8_t romwin = 0;    // 0 none, 1 Romwin given, 2 Noromwin given
  std::uint16_t romwin_start = 0, romwin_end = 0;
  bool stack_size_given = false;
  std::uint8_t inline_depth = 8;
  bool inline_recursion = false;
  bool fastfloat = false;       // for the rest of the run
  std::uint8_t opt_switch = 0;  // Opt_on 1, Opt_off 2
  std::uint8_t function_opt_switch = 0;  // as the function being compiled began
  bool optimization_set = false;  // an Optimization pragma with arguments is in force
  std::uint16_t optimization_flags = 0;
  std::vector<VectorEntry> vectors;  // in ascending vector order
  std::vector<PendingPragmaName> pending;
  // /Od /Om /Ot /Ol /Og /Oa /Zp /Orp /Orpn as the command line settled them (kept over files)
  std::array<bool, 9> command_line_optimization{};
};

// The cursor after "pragma" and its blanks.
void process_pragma(Pass1& p);
// Each source file starts without the settings pragmas made.
void reset_pragma_settings(Pass1& p);
// /NOWIN or the Noromwin pragma: constant data cannot use the ROM window.
bool rom_window_off(const Pass1& p);

// A name declared for the first time: a pragma that named it before takes effect now.
void apply_pragma_to_declaration(Pass1& p, SymbolRecord& s);
// At the end of the source: W8026 for each name a pragma gave that was never declared.
void check_undeclared_pragma_names(Pass1& p);
// The entry of the vector table that a function owns, or null.
const VectorEntry* vector_of_function(const Pass1& p, const char* name);


}  // namespace yelta
