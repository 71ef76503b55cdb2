#include "Preprocess.h"

#include <cstring>

#include "CrashGuard.h"
#include "Diag.h"
#include "Outputs.h"
#include "Pass1.h"

namespace yelta {

namespace {

std::FILE* out(Pass1& p) { return p.outputs.preprocessed.stream(); }

}  // namespace

void write_line_end(Pass1& p) {
  if (p.outputs.preprocessed.isOpen()) std::fputs("\r\n", out(p));
}

void preprocess_file(Pass1& p) {
  if (!open_output(p, p.outputs.preprocessed, p.source.base + ".i", CS_PreprocessedTemp, CS_PreprocessedTarget))
    option_fatal(p, F0051);
  while (input_left(p)) {
    char* line = next_source_line(p);
    std::size_t n = std::strlen(line);
    bool ended = n > 0 && line[n - 1] == '\n';
    std::fwrite(line, 1, ended ? n - 1 : n, out(p));
    if (ended) write_line_end(p);
  }
}

void finish_preprocessing(Pass1& p) {
  if (!commit_output(p.outputs.preprocessed, CS_PreprocessedTemp, CS_PreprocessedTarget)) option_fatal(p, F1000);
}

}  // namespace yelta
