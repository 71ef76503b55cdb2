#include "Conventions.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace runtime_test {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    if (!part.empty() && part != "-") parts.push_back(part);
  return parts;
}

// "E+4", "E-12": the offset; anything else gives nothing.
std::optional<int> entryOffset(const std::string& text) {
  if (text.size() < 3 || text[0] != 'E' || (text[1] != '+' && text[1] != '-')) return std::nullopt;
  if (text.find_first_not_of("0123456789", 2) != std::string::npos) return std::nullopt;
  std::size_t used = 0;
  const int value = std::stoi(text.substr(2), &used);
  if (used != text.size() - 2) return std::nullopt;
  return text[1] == '-' ? -value : value;
}

}  // namespace

Place parsePlace(const std::string& text) {
  Place place;
  place.text = text;
  if (text == "-") return place;
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    const std::optional<int> offset = entryOffset(text.substr(0, colon));
    const std::string size = text.substr(colon + 1);
    if (!offset) throw std::runtime_error("bad place " + text);
    place.kind = Place::Stack;
    place.offset = *offset;
    place.size = size == "A" ? 0 : std::stoi(size);
    return place;
  }
  place.kind = text[0] == 'r' || text[0] == 'e' ? Place::Register : Place::Other;
  return place;
}

std::vector<Routine> readConventions(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Routine> routines;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    if (f.empty()) continue;
    if (f.size() != 10) throw std::runtime_error("conventions: bad line: " + line);
    Routine r;
    try {
      r.number = std::stoi(f[0]);
      r.name = f[1];
      r.source = f[2];
      r.library = f[3];
      for (const std::string& place : split(f[4], ',')) r.in.push_back(parsePlace(place));
      r.out = parsePlace(f[5]);
      r.returnSp = entryOffset(f[6]);
      r.caller = split(f[7], ',');
      r.changes = split(f[8], ',');
      r.stack = std::stoi(f[9]);
    } catch (const std::exception& e) {
      throw std::runtime_error("conventions: " + std::string(e.what()) + " in: " + line);
    }
    routines.push_back(r);
  }
  return routines;
}

}  // namespace runtime_test
