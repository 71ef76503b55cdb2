/*
 * Turns a file's bytes into the UTF-8 text the editors work on, and back. DecodeFileText tries
 * UTF-8 first, then Shift-JIS for a Japanese locale, and last maps each byte to one character; the
 * encoding it returns must be handed to EncodeFileText for the file to keep its form. Text that
 * cannot be encoded gives no value instead of a substitute.
 */
#include "editors/TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace ostra::editors {

namespace {

// One whole conversion through iconv; nothing when a byte sequence has no conversion.
std::optional<std::string> convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  // iconv takes a pointer to non-const characters, hence the copy.
  std::string input(in);
  char* source = input.data();
  std::size_t left = input.size();
  char buffer[4096];
  bool ok = true;
  while (left > 0 && ok) {
    char* target = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = ::iconv(cd, &source, &left, &target, &room);
    out.append(buffer, static_cast<std::size_t>(target - buffer));
    // E2BIG only says that the buffer is full: its contents are already appended, and the next
    // round goes on with the rest. Other errors, such as a sequence cut off at the end, fail the
    // whole conversion.
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) ok = false;
  }
  ::iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two bytes hold any value from 0x80 to 0xFF: 0xFC becomes 0xC3 0xBC.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
      // Only the leads 0xC2 and 0xC3 stand for characters below 0x100. The lead's low two bits
      // return to the top: 0xC3 0xBC gives 0xFC. Any other lead has no single-byte form, and the
      // conversion is given up.
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    // Leads below 0xC2 are stray continuation bytes or overlong forms; the last test refuses a
    // sequence that the end of the text cuts off.
    if (c < 0xC2 || c > 0xF4 || i + extra >= bytes.size()) return false;
    // The byte after these leads is narrower: it keeps out overlong forms, surrogates
    // and code points past U+10FFFF, which the system's converter refuses.
    const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k <= extra; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

DecodedText DecodeFileText(std::string_view bytes, bool japanese) {
  // Plain ASCII passes here as well, so characters typed later into such a file are saved as
  // UTF-8. A leading byte order mark stays in the text.
  if (IsValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8, false};
  if (japanese) {
    std::optional<std::string> text = convert(bytes, "UTF-8", "CP932");
    // Several CP932 codes can stand for one character, so a successful conversion is not enough:
    // the text must also give back exactly the bytes of the file.
    std::optional<std::string> back = text ? convert(*text, "CP932", "UTF-8") : std::nullopt;
    if (text && back && *back == bytes) return {*text, TextEncoding::ShiftJis, false};
    // Shown as its bytes, kept from being saved in a form that would change them.
    return {latin1ToUtf8(bytes), TextEncoding::Latin1, true};
  }
  // Each byte has its own character here, so unedited text returns the same bytes and the file may
  // be edited.
  return {latin1ToUtf8(bytes), TextEncoding::Latin1, false};
}

std::optional<std::string> EncodeFileText(std::string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return std::string(text);
    case TextEncoding::ShiftJis: return convert(text, "CP932", "UTF-8");
    case TextEncoding::Latin1: return utf8ToLatin1(text);
  }
  return std::nullopt;
}

}  // namespace ostra::editors
