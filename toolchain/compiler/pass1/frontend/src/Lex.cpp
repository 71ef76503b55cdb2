#include "Lex.h"

#include "Listout.h"
#include "Pass1.h"

namespace yelta {

void translation_unit(Pass1& p) {
  if (option_given(p, O_LE)) open_list_file(p);
  start_chunk_stores(p);
  while (input_left(p)) next_source_line(p);
}

void reset_nesting(Pass1&) {}

}  // namespace yelta
