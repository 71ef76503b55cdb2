// The command buffer that the field parser and the option parser read together: the
// text still to be read, the cursor, the character classes, and the splicing of
// response files and console lines into it. It holds at most 32766 characters of text,
// what a buffer of 32768 bytes holds beside its terminator and its end mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trel {

struct Link;

bool isBlank(char c);             // tab, space, 0x7F
bool isFileNameChar(char c);      // letters, digits and " ! # $ % & ' - . : @ [ \ ] ^ _ ` { } ~
bool isOptionNameChar(char c);    // letters, digits, _ $ ?

struct CommandText {
  Link& link;
  std::string text;
  std::size_t pos = 0;
  int responseFiles = 0;

  bool atEnd() const { return pos >= text.size(); }
  char peek(std::size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
  void skipBlanks();

  // Appends a console line with its line end (command line error 11 when it overflows).
  void appendLine(std::string_view line);
  // Reads the response file named at the cursor ("@" and a name) and puts its words in
  // place of the reference: line ends and comments ("#" or "//" to the line end) become
  // blanks. Fatal error 2 when it cannot be read; command line error 11 when the text
  // would overflow or too many response files were read.
  void spliceResponseFile();
  // The file name at the cursor: file-name characters, and "/" wherever the text up to it
  // names an existing folder. Moves the cursor behind it.
  std::string takeFileName();
  // True when the "/" or "-" at the cursor starts a path rather than an option, the
  // field's default extension tried as well (platform/CommandLine.h).
  bool startsPath(std::string_view defaultExtension) const;
};

}  // namespace trel
