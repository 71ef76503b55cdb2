// The read-ahead of a function's addressed locals: every "#name" operand of its lines (a
// prefix such as "n.np." may stand before the "#"); debug and comment lines name no
// operand. A function read to the end of the file without its ENDFN is read to the end.
#include "AddressedLocals.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Diag.h"
#include "Pass2.h"

namespace yorva {

namespace {

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '@' || c == '%' || c == '?';
}

bool startsWith(std::string_view line, std::string_view word) {
  return line.substr(0, word.size()) == word &&
         (line.size() == word.size() || !isNameChar(line[word.size()]));
}

// One line: false at the function's end.
bool noteLine(TreeState& t, std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return true;
  line.remove_prefix(start);
  if (startsWith(line, "ENDFN")) return false;
  if (startsWith(line, "asasm")) t.inline_assembly = true;
  if (line.substr(0, 2) == ";;" || startsWith(line, "stasm") || startsWith(line, "fnasm")) return true;
  for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
    std::size_t end = at + 1;
    while (end < line.size() && isNameChar(line[end])) ++end;
    if (end > at + 1) t.addressed_locals.emplace(line.substr(at + 1, end - at - 1));
  }
  return true;
}

}  // namespace

void read_addressed_locals(Pass2& p) {
  TreeState& t = p.trees;
  t.addressed_locals.clear();
  t.inline_assembly = false;
  std::FILE* in = p.input.text;
  const long back = in ? std::ftell(in) : -1;
  // Without the second handle nothing can be read ahead: every local counts as addressed.
  if (back < 0 || std::fseek(in, static_cast<long>(p.input.line_offset), SEEK_SET) != 0) {
    t.inline_assembly = true;
    return;
  }
  char* buffer = nullptr;
  std::size_t capacity = 0;
  for (ssize_t n; (n = getline(&buffer, &capacity, in)) >= 0;)
    if (!noteLine(t, std::string_view(buffer, static_cast<std::size_t>(n)))) break;
  std::free(buffer);
  if (std::ferror(in) || std::fseek(in, back, SEEK_SET) != 0) option_fatal(p, F0016);
}

bool memory_may_change(const Pass2& p, const char* name) {
  const TreeState& t = p.trees;
  const bool frame_name = (name[0] == 'l' || name[0] == 'a') && std::strchr(name, '$');
  return !frame_name || t.inline_assembly || t.addressed_locals.count(name) != 0;
}

}  // namespace yorva
