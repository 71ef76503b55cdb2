// How a file's bytes become the text an editor shows and back: UTF-8 when the file is
// valid UTF-8, else the code page of the user's language (Shift-JIS for the Japanese
// set), else each byte as its Latin-1 character. Saving encodes the text back, so a file
// that was only read saves byte for byte; no byte-order mark is added or taken away.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostra::editors {

enum class TextEncoding { Utf8, ShiftJis, Latin1 };

struct DecodedText {
  std::string text;  // UTF-8
  TextEncoding encoding = TextEncoding::Utf8;
  // The text does not give the file's bytes back when encoded: the editor opens it
  // read-only.
  bool lossy = false;
};

bool IsValidUtf8(std::string_view bytes);
DecodedText DecodeFileText(std::string_view bytes, bool japanese);
// The bytes of the text in the encoding; nothing when a character has no form in it.
std::optional<std::string> EncodeFileText(std::string_view text, TextEncoding encoding);

}  // namespace ostra::editors
