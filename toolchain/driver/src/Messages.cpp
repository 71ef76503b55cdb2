/*
 * Holds the text and printed number of each fatal message and the one function that reports them.
 * A caller names a row by its DriverMessage value; driver_fatal fills in the arguments, prints the
 * line to the run's console and throws DriverStop, which carries the exit status up to run_tarn.
 */
#include "Messages.h"

#include <cstdio>

#include "Run.h"

namespace tarn {

namespace {

struct MessageRow {
  const char* text;
  std::uint16_t number;
};

// Rows must stand in the order of the DriverMessage enumerators, because the enumerator is the
// index and not the number printed. F0040 is row 36 and prints 40; F0047 comes last, after F0053.
// A row missing here would not stop the build but would leave a null text at the end.
const MessageRow kDriverMessages[kDriverMessageCount] = {
    {"Source file not given", 0},
    {"Invalid filename, '.C ' or '.H' extension expected", 1},
    {"Invalid command line option '%s'", 2},
    {"Directory not specified with /I option", 3},
    {"Filename not specified with /CT option", 4},
    {"Type is not specified with /T option", 5},
    {"Constant not specified with /SS option", 6},
    {"Constant not specified with /SL option", 7},
    {"Macro is not specified with /D option", 8},
    {"Invalid constant for /SS option", 9},
    {"Invalid stack size", 10},
    {"Stack size should be even", 11},
    {"Invalid constant for /SL option", 12},
    {"Invalid identifier length", 13},
    {"Duplicate command line option '%s'", 14},
    {"Duplicate preprocessor option", 15},
    {"Duplicate memory model option", 16},
    {"Duplicate data access specifier option", 17},
    {"/CT and preprocessor options are mutually exclusive", 18},
    {"/LE and preprocessor options are mutually exclusive", 19},
    {"Illegal combination of optimization options", 20},
    {"Type is not specified", 21},
    {"Insufficient memory", 22},
    {"Error in accessing the input file", 23},
    {"Invalid identifier for /D option", 24},
    {"Invalid identifier for /U option", 25},
    {"Macro is not specified with /U option", 26},
    {"Invalid constant for /W option", 27},
    {"Invalid warning level", 28},
    {"Warning level is not specified with /W option", 29},
    {"Invalid warning number for /Wc ", 30},
    {"Warning number is not specified with /Wc option ", 31},
    {"/Zg and preprocessor options are mutually exclusive", 32},
    {"'%s' option cannot be specified after source file name", 33},
    {"Unable to open response file '%s'", 34},
    {"Response file not found '%s'", 35},
    {"YELTA is not in the path", 40},
    {"YORVA is not in the path", 41},
    {"Unable to remove file '%s'", 42},
    {"Unable to read input file", 43},
    {"Unexpected end of file", 44},
    {"/Fa and preprocessor options are mutually exclusive", 45},
    {"Incompatible version of %s", 46},
    {"Unable to open output file", 51},
    {"Unable to open calltree file", 53},
    {"Illegal combination of /nofar and /far", 47},
};

}  // namespace

void driver_fatal(Run& run, DriverMessage row, compiler::MessageArgs args) {
  const MessageRow& m = kDriverMessages[row];
  // The finished text goes through "%s", so a percent sign in a file name is not read as a format.
  // F0021 prints "Fatal error : F0021 : Type is not specified".
  std::fprintf(run.console, "Fatal error : F%04hu : %s\n", m.number, compiler::format_message(m.text, args).c_str());
  std::fflush(run.console);
  // Thrown rather than calling exit, so destructors on the way up still run.
  throw DriverStop{3};
}

}  // namespace tarn
