// Preprocess-only mode (/LP, /PC): the preprocessed text of a source goes to "<name>.i" in
// the current folder, with CR LF line ends; every directive and skipped line becomes an
// empty line, so that the lines of the source keep their numbers.
#pragma once

#include <memory>
#include <string_view>

namespace yelta {

struct Pass1;

struct PreprocessedState {
  char last = '\n';       // the last byte written
  bool boundary = false;  // an expansion began or ended: two names must not run together
  std::unique_ptr<char[]> buffer;  // the output's stream buffer
};

// The mode routine of preprocess-only mode.
void preprocess_file(Pass1& p);
// Its end-of-file step: the ".i" file takes its name (F1000 when that fails).
void finish_preprocessing(Pass1& p);
// A line end of the output: a directive's line, a skipped line, a spliced line.
void write_line_end(Pass1& p);
// Text of the output (nothing outside preprocess-only mode).
void write_preprocessed(Pass1& p, std::string_view text);
// The line ends a macro call read past, written once the call's text is out.
void flush_pending_line_ends(Pass1& p);
void note_expansion_start(Pass1& p);

}  // namespace yelta
