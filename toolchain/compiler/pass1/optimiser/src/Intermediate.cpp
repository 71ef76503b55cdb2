#include "Intermediate.h"

#include "Diag.h"
#include "Pass1.h"

namespace yelta {

std::string default_segment_name(Pass1&, int) { return {}; }
std::FILE* intermediate_file(Pass1& p) { return p.outputs.intermediate.stream(); }

// A quote becomes backslash-quote, a backslash-quote pair three backslashes and a quote,
// two backslashes stay two, a backslash before a, b, t, n, v, f or r stays with its letter,
// and a backslash before any other byte becomes two backslashes.
std::string quote_for_intermediate(Pass1& p, std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == 0x1A) report_fatal(p, F2002);
    if (c == '"') {
      out += "\\\"";
    } else if (c != '\\') {
      out.push_back(c);
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      out += "\\\\\\\"";
      ++i;
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += "\\\\";
      ++i;
    } else if (i + 1 < text.size() && std::string_view("abtnvfr").find(text[i + 1]) != std::string_view::npos) {
      out.push_back('\\');
      out.push_back(text[++i]);
    } else {
      out += "\\\\";
    }
  }
  return out;
}

void reset_file_pairs(Pass1&) {}
void reset_section_state(Pass1&) {}

std::string segment_designation(const SegmentRecord*) { return "''"; }
void select_segment_part(Pass1&, SegmentRecord*, int, int) {}
SegmentRecord* selected_segment(Pass1&, int) { return nullptr; }
void set_segment_selection(Pass1&, int, int, SegmentRecord*) {}
void set_up_work_arrays(Pass1&) {}
void free_work_arrays(Pass1&) {}

int str_compare(const char* a, const char* b) {
  if (!a || !b) return 1;
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

int str_ncompare(const char* a, const char* b, std::size_t n) {
  if (!a || !b) return 1;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}

OperandNode* tree_walk_begin(Pass1&, OperandNode*) { return nullptr; }
OperandNode* tree_walk_next(Pass1&) { return nullptr; }

}  // namespace yelta
