/*
 * Finds, opens and leaves the files of #include, which are stacked in p.reader.files with the
 * source at the bottom. The directive reads the name at the cursor, after a macro expansion if a
 * word stands there, searches the folders and pushes the file found. No line of the new file is
 * read here: that is left to the read_line_for_state with which run_directive_lines follows the
 * directive. At the end of an include file the lexer pops it through end_of_include, and the
 * includer goes on behind its directive.
 */
#include "Include.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Diag.h"
#include "IntermediateWriter.h"
#include "Directives.h"
#include "Expand.h"
#include "Lex.h"
#include "Outputs.h"
#include "Pass1.h"
#include "platform/Path.h"
#include "platform/ToolFolders.h"

namespace yelta {

namespace {

// The source itself is in p.reader.files too, hence the test size() > 9 before a push: with 9
// includes open the size is 10 and the next one is refused.
constexpr std::size_t kMaxIncludes = 9;

bool readable(const std::string& path) {
  return platform::isRegularFile(path) && ::access(platform::nativePath(path).c_str(), R_OK) == 0;
}

// The folders of INCLJ5, or without it those of the tool set's include setting (its own
// "inc" folder unless the user named others).
std::vector<std::string> environmentFolders(Pass1& p) {
  std::vector<std::string> folders;
  const char* value = std::getenv("INCLJ5");
  // An empty INCLJ5 counts as unset. The fallback is a named local because `text` is a view into
  // it for the whole loop.
  const std::string fallback = value && *value ? std::string() : platform::toolFolder(platform::ToolFolder::Includes);
  std::string_view text = value && *value ? std::string_view(value) : std::string_view(fallback);
  while (!text.empty()) {
    std::size_t sep = text.find_first_of(":;");
    // Empty pieces are dropped: "/a:;/b" gives "/a" and "/b".
    std::string_view folder = text.substr(0, sep);
    if (folder.size() >= PATH_MAX) report_fatal(p, F2007);
    if (!folder.empty()) folders.emplace_back(folder);
    if (sep == std::string_view::npos) break;
    text.remove_prefix(sep + 1);
  }
  return folders;
}

std::optional<std::string> tryFolder(const std::string& folder, const std::string& name) {
  std::string candidate = folder.empty() ? name : platform::joinPath(folder, name);
  if (candidate.size() >= PATH_MAX) return std::nullopt;
  if (readable(candidate)) return candidate;
  return std::nullopt;
}

// The name between quotes or angle brackets; E2007 when the line ends first.
std::optional<std::string> readName(Pass1& p, bool& quoted) {
  LexState& x = p.lex;
  while (*x.cursor == '\0' && expansion_active(p)) pop_expansion(p);
  skip_line_blanks(p);
  if (*x.cursor == '\n' || *x.cursor == '\0') {
    report_error(p, E2012);
    return std::nullopt;
  }
  if (*x.cursor != '"' && *x.cursor != '<') {
    report_error(p, E2013);
    return std::nullopt;
  }
  quoted = *x.cursor == '"';
  const char close = quoted ? '"' : '>';
  // The closing mark must lie in the same text as the opening one, since the end of an expansion
  // is a '\0' and stops the scan. A backslash is a plain byte of the name.
  const char* end = x.cursor + 1;
  while (*end && *end != '\n' && *end != close) ++end;
  if (*end != close) {
    report_error(p, E2007, {close});
    return std::nullopt;
  }
  std::string name(x.cursor + 1, end);
  x.cursor = end + 1;
  return name;
}

}  // namespace

std::optional<std::string> find_include_file(Pass1& p, const std::string& name, bool quoted) {
  if (!name.empty() && name[0] == '/') return readable(name) ? std::optional<std::string>(name) : std::nullopt;
  if (quoted) {
    for (auto f = p.reader.files.rbegin(); f != p.reader.files.rend(); ++f)
      if (auto found = tryFolder(platform::folderOf(f->name), name)) return found;
  }
  for (const std::string& folder : p.options.include_folders) {
    if (folder.size() >= PATH_MAX) continue;
    if (auto found = tryFolder(folder, name)) return found;
  }
  // Tried last, so an overlong folder in INCLJ5 is fatal just when the folders before had no
  // match; an overlong /I folder is skipped.
  for (const std::string& folder : environmentFolders(p))
    if (auto found = tryFolder(folder, name)) return found;
  return std::nullopt;
}

void include_directive(Pass1& p) {
  LexState& x = p.lex;
  if (*x.cursor == '_' || std::isalpha(static_cast<unsigned char>(*x.cursor))) {
    std::string word = read_identifier(p);
    if (!expand_macro_at_identifier(p, truncated_name(p, word))) {
      report_error(p, E2013);
      return;
    }
  }
  bool quoted = false;
  std::optional<std::string> name = readName(p, quoted);
  if (!name) return;
  // Must come before the push, while the cursor is still on the includer's line.
  expect_line_end(p, "#include");
  if (p.reader.files.size() > kMaxIncludes) report_fatal(p, F2012);
  std::optional<std::string> path = find_include_file(p, *name, quoted);
  if (!path) report_fatal(p, F2005, {*name});
  // Its path is written into the intermediate file, between quotes and on comment lines.
  if (p.options.mode == RM_Compile && path_unfit_for_intermediate(*path)) report_fatal(p, F2005, {*name});
  note_include_input(p, *path);
  switch (push_source_file(p, *path, *path)) {
    case compiler::LineReader::OpenResult::Ok: break;
    case compiler::LineReader::OpenResult::CannotMeasure: option_fatal(p, F0023);
    default: report_fatal(p, F2005, {*name});
  }
  current_source(p).reader->read_block();
  auto& names = p.pp.include_names;
  if (std::find(names.begin(), names.end(), *path) == names.end()) names.push_back(*path);
}

void pop_include(Pass1& p) {
  if (!pop_source_file(p)) option_fatal(p, F1000);
}

void end_of_include(Pass1& p) {
  pop_include(p);
  read_line_for_state(p);
}

}  // namespace yelta
