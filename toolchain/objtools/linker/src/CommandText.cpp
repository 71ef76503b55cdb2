/*
 * Keeps one growing text and one cursor from which the command words are taken. Console lines go
 * to the end, while a response file replaces its own reference at the cursor, so its words are
 * read next and may name further response files. Text that was passed is not removed, so the limit
 * applies to all text gathered for the command.
 */
#include "CommandText.h"

#include <cctype>
#include <cstring>

#include "Link.h"
#include "Messages.h"
#include "platform/CommandLine.h"
#include "platform/InputFile.h"
#include "platform/Path.h"

namespace trel {

namespace {

constexpr std::size_t kCommandTextLimit = 32766;
// Response files read in one command: a file that names itself without adding text would
// otherwise be read for ever.
constexpr int kResponseFileLimit = 1000;

}  // namespace

bool isBlank(char c) { return c == ' ' || c == '\t' || c == 0x7F; }

bool isFileNameChar(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // strchr also finds the terminating null, so a null character has to be ruled out first.
  return c != '\0' && std::strchr("\"!#$%&'-.:@[\\]^_`{}~", c) != nullptr;
}

bool isOptionNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '?';
}

void CommandText::skipBlanks() {
  while (!atEnd() && isBlank(text[pos])) ++pos;
}

void CommandText::appendLine(std::string_view line) {
  if (text.size() + line.size() + 1 > kCommandTextLimit) link_command_error(link, Msg::BufferOverflow);
  text.append(line);
  text += '\n';
}

namespace {

// Response file text as command words: every line end and comment becomes one blank.
std::string responseWords(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    bool comment = c == '#';
    if (c == '/') {
      std::size_t j = i + 1;
      while (j < raw.size() && isBlank(raw[j])) ++j;
      // Blanks may stand between the two slashes, so "/ / text" is a comment as well. A single "/"
      // is kept, since it can begin an option or belong to a path.
      comment = j < raw.size() && raw[j] == '/';
    }
    if (comment) {
      while (i < raw.size() && raw[i] != '\n') ++i;
      out += ' ';
    } else {
      out += (c == '\n' || c == '\r') ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

void CommandText::spliceResponseFile() {
  std::size_t start = pos;
  ++pos;  // "@"
  std::string name = takeFileName();
  std::string raw;
  if (platform::readInputFile(name, raw) != platform::ReadStatus::Ok) {
    link.where.name = name;
    link_fatal(link, Msg::CannotOpenFile);
  }
  link.settings.responseFiles.push_back(name);
  std::string words = responseWords(raw);
  // The reference disappears with the splice, so its length is taken off before the new words are
  // counted.
  if (text.size() - (pos - start) + words.size() > kCommandTextLimit || ++responseFiles > kResponseFileLimit)
    link_command_error(link, Msg::BufferOverflow);
  text.replace(start, pos - start, words);
  pos = start;
}

std::string CommandText::takeFileName() {
  std::size_t start = pos;
  while (!atEnd()) {
    char c = text[pos];
    // With an existing folder src, "src/a.obj/S" gives src/a.obj: "src/" names a folder and
    // "src/a.obj/" does not, so "/S" is left to be read as an option.
    if (isFileNameChar(c) || (c == '/' && platform::isFolder(text.substr(start, pos - start + 1))))
      ++pos;
    else
      break;
  }
  return text.substr(start, pos - start);
}

bool CommandText::startsPath(std::string_view defaultExtension) const {
  // Only looks ahead; the cursor stays, so the caller can still read the same characters as an
  // option or a name.
  std::size_t end = pos;
  while (end < text.size() && (isFileNameChar(text[end]) || text[end] == '/')) ++end;
  return platform::namesPath(std::string_view(text).substr(pos, end - pos), defaultExtension);
}

}  // namespace trel
