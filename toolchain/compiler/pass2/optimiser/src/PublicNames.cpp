/*
 * Scans the input text from its start, gathers the second word of each "public" line inside a data
 * block into a shared set, then puts the stream back where it stood. One flag, carried from line
 * to line, tells whether a block is open.
 */
#include "PublicNames.h"

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "Diag.h"
#include "Pass2.h"

namespace yorva {

namespace {

// Whether a line opens ("... BEGIN") or closes ("... END") a data block such as DATASEG_INFO.
bool blockLine(const std::string& first, const std::string& rest, bool& inside) {
  if (first.size() < 5 || first.compare(first.size() - 5, 5, "_INFO") != 0) return false;
  if (rest.find("BEGIN") != std::string::npos) inside = true;
  else if (rest.find("END") != std::string::npos) inside = false;
  return true;
}

void readLine(const std::string& line, bool& inside, std::set<std::string>& names) {
  std::istringstream words(line);
  std::string first, second;
  words >> first;
  // blockLine runs first because it also updates the flag, even on lines outside a block.
  if (blockLine(first, line, inside) || !inside || first != "public") return;
  if (words >> second) names.insert(second);
}

}  // namespace

void collect_public_names(Pass2& p) {
  std::FILE* in = p.input.text;
  if (!in) return;
  const long back = std::ftell(in);
  if (back < 0 || std::fseek(in, 0, SEEK_SET) != 0) option_fatal(p, F0016);
  std::set<std::string>& names = p.target_passes.flow.public_names;
  bool inside = false;
  std::string line;
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    readLine(line, inside, names);
    line.clear();
  }
  // Handles a last line with no newline; an empty one adds nothing.
  readLine(line, inside, names);
  // ferror is tested before fseek, since fgetc returns EOF for read errors too.
  if (std::ferror(in) || std::fseek(in, back, SEEK_SET) != 0) option_fatal(p, F0016);
}

}  // namespace yorva
