/*
 * Splits the bytes of a source line into characters, expands its tabs and builds UTF-8 text for
 * display. SplitSourceChars is the basis: it gives each character its byte offset, byte count,
 * column width and validity, and the other functions work from these. The characters passed to
 * SourceDisplayText must come from the same line and encoding, because their offsets index
 * straight into it.
 */
#include "source/SourceText.h"

#include <iconv.h>

#include "shell/NqBaseApp.h"

namespace {

// East Asian wide and fullwidth ranges: the ones a source text meets.
bool isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

// The length of the UTF-8 sequence at i and its code point; 0 when it does not decode.
int utf8At(const std::string& s, size_t i, char32_t* cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  // The lead byte's high bits give the length; a continuation byte (0x80 to 0xBF) in this place
  // gives 0. For E3 81 82, n is 3 and the mask 0x0F leaves 3, then 0xC1, then 0x3042.
  int n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  char32_t c = n == 1 ? lead : lead & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  // The least code point for each length rejects overlong forms: C0 80 decodes to 0, below the
  // 0x80 that two bytes must reach.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *cp = c;
  return n;
}

bool sjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool sjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

std::string sjisToUtf8(const std::string& bytes) {
  // Opened on the first call and kept for later ones, so a failed open also lasts and each
  // conversion then gives "?".
  static iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  char out[16];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size(), outLeft = sizeof out;
  char* o = out;
  // Resets the shared descriptor, so a conversion that failed earlier leaves no state behind for
  // this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return "?";
  return std::string(out, static_cast<size_t>(o - out));
}

}  // namespace

SourceEncoding CurrentSourceEncoding() {
  const CNqBaseApp* app = GetNqBaseApp();
  return app && app->m_bJapanese ? SourceEncoding::ShiftJis : SourceEncoding::Utf8;
}

std::vector<SourceChar> SplitSourceChars(const std::string& line, SourceEncoding encoding) {
  std::vector<SourceChar> chars;
  chars.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    SourceChar ch;
    ch.offset = static_cast<int>(i);
    const auto lead = static_cast<unsigned char>(line[i]);
    if (encoding == SourceEncoding::ShiftJis) {
      // A lead byte counts as a pair only with a proper trail byte. A lone 0x83 at the end of the
      // line is marked invalid, while bytes 0xA1 to 0xDF pass as valid single characters.
      if (sjisLead(lead) && i + 1 < line.size() && sjisTrail(static_cast<unsigned char>(line[i + 1]))) {
        ch.bytes = ch.width = 2;
      } else if (sjisLead(lead) || lead == 0x80 || lead == 0xA0 || lead >= 0xFD) {
        ch.valid = false;
      }
    } else {
      char32_t cp = 0;
      const int n = utf8At(line, i, &cp);
      if (n == 0) {
        ch.valid = false;
      } else {
        ch.bytes = n;
        ch.width = isWide(cp) ? 2 : 1;
      }
    }
    chars.push_back(ch);
    // The default byte count stands for invalid characters; it must be at least 1, or the loop
    // would not advance.
    i += static_cast<size_t>(ch.bytes);
  }
  return chars;
}

std::string ExpandSourceTabs(const std::string& line, int tabWidth, SourceEncoding encoding) {
  if (line.find('\t') == std::string::npos) return line;
  // A width of zero or less would break the modulo below, so 8 is used.
  const int width = tabWidth > 0 ? tabWidth : 8;
  std::string out;
  out.reserve(line.size() + 8);
  int column = 0;
  for (const SourceChar& ch : SplitSourceChars(line, encoding)) {
    if (line[static_cast<size_t>(ch.offset)] == '\t') {
      // Runs at least once, so a tab already on a stop advances a full width. With width 4, a tab
      // after "ab" adds two spaces and one at column 4 adds four.
      do {
        out += ' ';
        ++column;
      } while (column % width != 0);
      continue;
    }
    out.append(line, static_cast<size_t>(ch.offset), static_cast<size_t>(ch.bytes));
    // Columns count display width, not bytes, so a wide character moves the next tab stop by two.
    column += ch.width;
  }
  return out;
}

std::string SourceDisplayText(const std::string& line, const std::vector<SourceChar>& chars, size_t first,
                              SourceEncoding encoding) {
  std::string out;
  for (size_t k = first; k < chars.size(); ++k) {
    const SourceChar& ch = chars[k];
    const std::string bytes = line.substr(static_cast<size_t>(ch.offset), static_cast<size_t>(ch.bytes));
    // An invalid character shows as one "?". In Shift-JIS only pairs and bytes from 0x80 up are
    // converted; ASCII is copied as it stands.
    if (!ch.valid) out += '?';
    else if (encoding == SourceEncoding::ShiftJis && (ch.bytes == 2 || static_cast<unsigned char>(bytes[0]) >= 0x80))
      out += sjisToUtf8(bytes);
    else out += bytes;
  }
  return out;
}
