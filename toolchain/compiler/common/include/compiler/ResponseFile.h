// Response files of the compiler passes and the driver: an argument "@name" whose words
// join the argument list. A table-driven scanner matches one unit of a line at a time
// (each program gives its own automaton; the passes share `pass_response_units`), the
// units build words, and every finished word loses its quotes and has its %NAME%
// references replaced before it reaches the caller's collector.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/ByteAutomaton.h"
#include "compiler/LineReader.h"

namespace compiler {

// What the scanner's accepting states name.
enum ResponseUnit : std::uint16_t {
  RU_End = 0,      // end of text, or a quote not closed on its line: scanning stops
  RU_Char = 1,     // a character of the word
  RU_Quoted = 2,   // a quoted run, quotes included; a backslash escapes the next character
  RU_LineEnd = 3,  // the word ends; the next line is read
  RU_Blank = 4,    // the word ends
  RU_Comment = 5,  // the word ends; the rest of the line is skipped
};

// The passes' units: blank or tab, newline, "#" or ";" comments, quoted runs, other
// characters.
const ByteAutomaton& pass_response_units();

struct MatchedUnit {
  ResponseUnit kind;
  const char* start;
  const char* end;
};

// Matches the unit at `at` (the longest one the automaton takes).
MatchedUnit scan_response_token(const ByteAutomaton& units, const char* at);

// The word being collected, and what becomes of it when it ends.
class ResponseWords {
 public:
  using Sink = std::function<void(std::string)>;
  explicit ResponseWords(Sink sink) : sink_(std::move(sink)) {}
  void put_argument_char(char c) { buffer_.push_back(c); }
  void keep_quoted_text(std::string_view run) { buffer_.append(run); }
  const std::string& argument_buffer() const { return buffer_; }
  std::size_t argument_length() const { return buffer_.size(); }
  void reset_argument_length() { buffer_.clear(); }
  // A non-empty word loses its quotes, has its references expanded and goes to the sink.
  void finish_response_argument();

 private:
  Sink sink_;
  std::string buffer_;
};

// Scans the lines that `next_line` gives (null when the text is used up; each line ends in
// a line feed and a zero byte, the last one possibly in the zero byte alone).
void scan_response_words(const ByteAutomaton& units, const std::function<const char*()>& next_line,
                         ResponseWords& words);

// n backslashes before a quote give n/2 backslashes and, for odd n, a literal quote; any
// other quote is removed; other backslashes stay.
std::string strip_argument_quotes(std::string_view word);

// "%%" gives "%"; "%" and a letter start a name that runs to the next "%" (dropped) or the
// end of the word, replaced by that environment variable's value or by nothing; any other
// "%" stays.
std::string expand_environment_references(std::string_view word);

// Finds the response file named after "@": a name with a folder part is used as it
// stands; otherwise the current folder, each folder of PATH in order, then the given
// program folder. The first readable regular file wins; none gives nullopt. When a
// candidate path passes the system's path limit, *too_long (if given) is set.
std::optional<std::string> find_response_file(std::string_view name, std::string_view program_folder,
                                              bool* too_long = nullptr);

// Reads every word of the response file at `path` into `sink` through a line reader of
// that configuration (the hooks end the run on a line too long or a failed read).
LineReader::OpenResult read_response_words(const std::string& path, const LineReaderConfig& config,
                                           LineReaderHooks& hooks, const ResponseWords::Sink& sink);

}  // namespace compiler
