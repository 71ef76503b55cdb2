#include "compiler/MessageFormat.h"

#include <cstdio>

namespace compiler {

namespace {

template <class T>
void appendFormatted(std::string& out, const std::string& spec, T value) {
  int n = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (n <= 0) return;
  std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, spec.c_str(), value);
  out.resize(at + static_cast<std::size_t>(n));
}

void appendConversion(std::string& out, std::string spec, char length, char conversion, const MessageArg* arg) {
  static const MessageArg kMissing(std::string_view{});
  const MessageArg& a = arg ? *arg : kMissing;
  switch (conversion) {
    case 's':
      if (a.is_text()) appendFormatted(out, spec, a.text().c_str());
      else appendFormatted(out, spec, std::to_string(a.number()).c_str());
      return;
    case 'c':
      appendFormatted(out, spec, a.is_text() ? (a.text().empty() ? 0 : a.text()[0]) : static_cast<int>(a.number() & 0xFF));
      return;
    case 'd':
    case 'i':
      if (length == 'h') appendFormatted(out, spec, static_cast<int>(static_cast<short>(a.number())));
      else appendFormatted(out, spec, static_cast<int>(a.number()));
      return;
    default:  // u, x, X, o
      if (length == 'h') appendFormatted(out, spec, static_cast<unsigned>(static_cast<unsigned short>(a.number())));
      else appendFormatted(out, spec, static_cast<unsigned>(a.number()));
      return;
  }
}

}  // namespace

std::string format_message(const char* format, MessageArgs args) {
  std::string out;
  const MessageArg* next = args.begin();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      ++p;
      continue;
    }
    // Flags, width and precision pass through; the length and conversion decide the type.
    std::string spec = "%";
    const char* q = p + 1;
    while (*q && std::string_view("-+ #0123456789.").find(*q) != std::string_view::npos) spec.push_back(*q++);
    char length = 0;
    while (*q == 'h' || *q == 'l') length = *q++;
    if (!*q) break;
    char conversion = *q;
    if (length == 'h') spec.push_back('h');
    spec.push_back(conversion == 'i' ? 'd' : conversion);
    const MessageArg* arg = next != args.end() ? next++ : nullptr;
    appendConversion(out, spec, length, conversion, arg);
    p = q;
  }
  return out;
}

}  // namespace compiler
