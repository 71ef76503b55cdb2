// Response files: read byte by byte, since a "/" only starts a comment when a second
// "/" follows it, and anything else after it is read normally.
#include "objtools/ResponseFile.h"

#include <cstdio>

#include "platform/Path.h"

namespace objtools {

bool appendResponseFile(std::string name, std::string& text) {
  char tail = 0;
  if (!name.empty() && (name.back() == ',' || name.back() == ';')) {
    tail = name.back();
    name.pop_back();
  }
  std::FILE* f = std::fopen(platform::nativePath(name).c_str(), "rb");
  if (!f) return false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '/' || c == '#') {
      int d = c == '/' ? std::fgetc(f) : '/';
      if (d == '/') {
        while ((c = std::fgetc(f)) != EOF && c != '\n') {}
        text += ' ';
        continue;
      }
      text += '/';
      if (d == EOF) break;
      std::ungetc(d, f);
      continue;
    }
    text += (c == '\n' || c == '\r') ? ' ' : static_cast<char>(c);
  }
  std::fclose(f);
  if (tail) text += tail;
  return true;
}

}  // namespace objtools
