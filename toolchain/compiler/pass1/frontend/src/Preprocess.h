// Preprocess-only mode (/LP, /PC): the preprocessed text of a source goes to "<name>.i" in
// the current folder, with CR LF line ends and one output line for every source line.
#pragma once

namespace yelta {

struct Pass1;

// The mode routine of preprocess-only mode.
void preprocess_file(Pass1& p);
// Its end-of-file step: the ".i" file takes its name (F1000 when that fails).
void finish_preprocessing(Pass1& p);
// A line end of the output: a directive's line, a skipped line, a spliced line.
void write_line_end(Pass1& p);

}  // namespace yelta
