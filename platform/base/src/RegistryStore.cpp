#include "platform/RegistryStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace platform {

namespace {

std::string_view trim(std::string_view text) {
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// The section name of a "[...]" line, or nothing for any other line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return trim(line.substr(1, line.size() - 2));
}

// True when the line is "name=value" for the given name; the value goes out.
bool valueLine(std::string_view line, std::string_view name, std::string_view* value) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || !equalsNoCase(trim(line.substr(0, eq)), name)) return false;
  *value = trim(line.substr(eq + 1));
  return true;
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string RegistryStore::currentUserPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = joinPath(home && *home ? home : "/tmp", ".config");
  }
  return joinPath(joinPath(base, "vorne"), "registry.ini");
}

RegistryStore RegistryStore::currentUser() { return RegistryStore(currentUserPath()); }

std::optional<std::string> RegistryStore::readValue(std::string_view keyPath,
                                                    std::string_view name) const {
  bool inKey = false;
  for (const std::string& line : readLines(m_path)) {
    if (auto section = sectionOf(line)) {
      inKey = equalsNoCase(*section, keyPath);
      continue;
    }
    std::string_view value;
    if (inKey && valueLine(line, name, &value)) return std::string(value);
  }
  return std::nullopt;
}

bool RegistryStore::writeValue(std::string_view keyPath, std::string_view name,
                               std::string_view value) const {
  if (value.find_first_of("\r\n") != std::string_view::npos ||
      name.find_first_of("=\r\n") != std::string_view::npos)
    return false;
  std::vector<std::string> lines = readLines(m_path);
  std::string entry = std::string(name) + "=" + std::string(value);
  // Replace the value in place, else append it at the end of its key, else add the key.
  std::optional<std::size_t> keyEnd;
  bool inKey = false, done = false;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    if (auto section = sectionOf(lines[i])) {
      if (inKey) break;
      inKey = equalsNoCase(*section, keyPath);
      if (inKey) keyEnd = i + 1;
      continue;
    }
    std::string_view old;
    if (inKey && valueLine(lines[i], name, &old)) {
      // The registry keeps the spelling a value was created with.
      lines[i] = std::string(trim(lines[i].substr(0, lines[i].find('=')))) + "=" + std::string(value);
      done = true;
    } else if (inKey && !trim(lines[i]).empty()) {
      keyEnd = i + 1;
    }
  }
  if (!done && keyEnd) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*keyEnd), entry);
  } else if (!done) {
    if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
    std::string header = "[";
    header.append(keyPath);
    header += ']';
    lines.push_back(std::move(header));
    lines.push_back(entry);
  }
  std::error_code ignored;
  std::filesystem::create_directories(folderOf(m_path), ignored);
  ReplacingFile out;
  if (!out.open(m_path)) return false;
  for (const std::string& line : lines) std::fprintf(out.stream(), "%s\n", line.c_str());
  return out.commit();
}

}  // namespace platform
