/*
 * Finds a response file by name and splits its text into arguments for a sink. A shared byte
 * automaton cuts each line into units, and scan_response_words turns these into calls on
 * ResponseWords, which gathers one argument at a time in buffer_. When the argument ends, its
 * quotes are stripped first and its %NAME% references expanded after that, so quotes in a
 * variable's value stay.
 */
#include "compiler/ResponseFile.h"

#include <limits.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "platform/Path.h"

namespace compiler {

namespace {

ByteAutomaton buildPassUnits() {
  ByteAutomaton a;
  const auto start = a.add_state();
  const auto blank = a.add_state(RU_Blank);
  const auto lineEnd = a.add_state(RU_LineEnd);
  const auto comment = a.add_state(RU_Comment);
  const auto character = a.add_state(RU_Char);
  const auto quoted = a.add_state();   // inside the run: accepts nothing, so an open run ends the text
  const auto escaped = a.add_state();
  const auto closed = a.add_state(RU_Quoted);
  a.on_any(start, " \t", blank);
  a.on(start, '\n', lineEnd);
  a.on_any(start, "#;", comment);
  a.on(start, '"', quoted);
  a.otherwise(start, character);
  // The explicit stops come after otherwise, to replace the transition it has just given these
  // bytes. Without them a scan could run past the terminating zero.
  a.on(start, '\0', ByteAutomaton::kStop);
  a.on(quoted, '"', closed);
  a.on(quoted, '\\', escaped);
  a.otherwise(quoted, quoted);
  a.on(quoted, '\n', ByteAutomaton::kStop);
  a.on(quoted, '\0', ByteAutomaton::kStop);
  a.otherwise(escaped, quoted);
  a.on(escaped, '\n', ByteAutomaton::kStop);
  a.on(escaped, '\0', ByteAutomaton::kStop);
  a.compress();
  return a;
}

}  // namespace

const ByteAutomaton& pass_response_units() {
  static const ByteAutomaton units = buildPassUnits();
  return units;
}

// Takes the kind of the last state reached, with no return to an earlier accepting one. A
// character or blank is a unit of one byte, while "a b" with its quotes is one unit of five.
MatchedUnit scan_response_token(const ByteAutomaton& units, const char* at) {
  ByteAutomaton::State s = ByteAutomaton::kStart;
  const char* p = at;
  for (;;) {
    ByteAutomaton::State next = units.step(s, static_cast<unsigned char>(*p));
    if (next == ByteAutomaton::kStop) break;
    s = next;
    ++p;
  }
  return {static_cast<ResponseUnit>(units.accept(s)), at, p};
}

void ResponseWords::finish_response_argument() {
  // Blanks in a row end no second argument, because the buffer is empty by then. A quoted empty
  // argument still holds its quote marks here, so it reaches the sink as an empty word.
  if (buffer_.empty()) return;
  std::string word = buffer_.find('"') == std::string::npos ? buffer_ : strip_argument_quotes(buffer_);
  if (word.find('%') != std::string::npos) word = expand_environment_references(word);
  buffer_.clear();
  sink_(std::move(word));
}

void scan_response_words(const ByteAutomaton& units, const std::function<const char*()>& next_line,
                         ResponseWords& words) {
  const char* p = next_line();
  while (p) {
    MatchedUnit u = scan_response_token(units, p);
    p = u.end;
    switch (u.kind) {
      case RU_Char:
        words.put_argument_char(*u.start);
        break;
      case RU_Quoted:
        words.keep_quoted_text(std::string_view(u.start, u.end - u.start));
        break;
      case RU_Blank:
        words.finish_response_argument();
        break;
      case RU_Comment:
        // A comment mark outside quotes also ends the argument before it: a#b gives the word a.
        // The skip leaves the line feed unread, so that RU_LineEnd fetches the next line.
        words.finish_response_argument();
        while (*p && *p != '\n') ++p;
        break;
      case RU_LineEnd:
        words.finish_response_argument();
        p = next_line();
        break;
      case RU_End:
        words.finish_response_argument();
        return;
    }
  }
  words.finish_response_argument();
}

// Backslashes count only before a quote, where each pair becomes one and an odd one left over
// makes the quote literal. Three and a quote give one backslash and a quote; two and a quote give
// one backslash, and the quote is dropped. Elsewhere they stay as written.
std::string strip_argument_quotes(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  std::size_t i = 0;
  while (i < word.size()) {
    if (word[i] == '\\') {
      std::size_t n = 0;
      while (i < word.size() && word[i] == '\\') {
        ++n;
        ++i;
      }
      if (i < word.size() && word[i] == '"') {
        out.append(n / 2, '\\');
        if (n % 2) out.push_back('"');
        ++i;
      } else {
        out.append(n, '\\');
      }
    } else if (word[i] == '"') {
      ++i;
    } else {
      out.push_back(word[i++]);
    }
  }
  return out;
}

// With X set to 5, a%X%b becomes a5b, %% becomes one percent sign, and 100% stays as it is. An
// unset variable adds nothing, a name without a closing sign runs to the end of the word, and
// values are not expanded again.
std::string expand_environment_references(std::string_view word) {
  std::string out;
  std::size_t i = 0;
  while (i < word.size()) {
    char c = word[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < word.size() && word[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    if (i + 1 >= word.size() || !std::isalpha(static_cast<unsigned char>(word[i + 1]))) {
      out.push_back('%');
      ++i;
      continue;
    }
    std::size_t close = word.find('%', i + 1);
    std::size_t end = close == std::string_view::npos ? word.size() : close;
    std::string name(word.substr(i + 1, end - i - 1));
    if (const char* value = std::getenv(name.c_str())) out += value;
    i = close == std::string_view::npos ? word.size() : close + 1;
  }
  return out;
}

namespace {

bool readableFile(const std::string& path, bool* too_long) {
  // The flag is only ever set, so the caller must initialise it. The search goes on after an
  // overlong candidate, so the flag can be true even when a file is found.
  if (path.size() >= PATH_MAX) {
    if (too_long) *too_long = true;
    return false;
  }
  return platform::isRegularFile(path) && ::access(platform::nativePath(path).c_str(), R_OK) == 0;
}

}  // namespace

// A name with a folder separator is tried only as given. A bare name is tried as given, then in
// the PATH folders in order, skipping empty entries, and last in the program's folder.
std::optional<std::string> find_response_file(std::string_view name, std::string_view program_folder,
                                              bool* too_long) {
  std::string given(name);
  if (platform::lastFolderSeparator(name) != std::string_view::npos) {
    if (readableFile(given, too_long)) return given;
    return std::nullopt;
  }
  if (readableFile(given, too_long)) return given;
  if (const char* path = std::getenv("PATH")) {
    std::string_view folders(path);
    while (!folders.empty()) {
      std::size_t colon = folders.find(':');
      std::string_view folder = folders.substr(0, colon);
      if (!folder.empty()) {
        std::string candidate = platform::joinPath(folder, name);
        if (readableFile(candidate, too_long)) return candidate;
      }
      if (colon == std::string_view::npos) break;
      folders.remove_prefix(colon + 1);
    }
  }
  if (!program_folder.empty()) {
    std::string candidate = platform::joinPath(program_folder, name);
    if (readableFile(candidate, too_long)) return candidate;
  }
  return std::nullopt;
}

// Words reach the sink while the file is still being read. The null pointer given once no input is
// left ends the scan.
LineReader::OpenResult read_response_words(const std::string& path, const LineReaderConfig& config,
                                           LineReaderHooks& hooks, const ResponseWords::Sink& sink) {
  LineReader reader(config, hooks);
  LineReader::OpenResult opened = reader.open(platform::nativePath(path));
  if (opened != LineReader::OpenResult::Ok) return opened;
  // An empty response file adds no word.
  if (reader.file_length() > 0 && reader.read_block()) {
    ResponseWords words(sink);
    scan_response_words(
        pass_response_units(),
        [&reader]() -> const char* { return reader.input_left() ? reader.read_line() : nullptr; }, words);
  }
  return LineReader::OpenResult::Ok;
}

}  // namespace compiler
