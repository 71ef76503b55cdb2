/*
 * Keeps ASCII letters, digits and underscores and writes any other byte as a question mark and two
 * hex digits: a-b becomes a?2Db.
 */
#include "compiler/UnitName.h"

#include <cctype>

namespace compiler {

std::string encode_unit_name(std::string_view base) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : base) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80 && (std::isalnum(u) || u == '_')) {
      out.push_back(c);
    } else {
      out.push_back('?');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

}  // namespace compiler
