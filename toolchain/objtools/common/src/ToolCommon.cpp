#include "objtools/ToolCommon.h"

#include <new>
#include <stdexcept>

#include "platform/Path.h"

namespace objtools {

bool is_valid_file_name(std::string_view name) {
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E) return false;
  }
  return true;
}

int split_path(std::string_view path, PathParts& parts) {
  if (!is_valid_file_name(path)) return -1;
  PathParts out;
  std::string_view rest = path;
  std::size_t dot = platform::extensionDot(rest);
  if (dot != std::string_view::npos) {
    out.extension = std::string(rest.substr(dot));
    rest = rest.substr(0, dot);
  }
  std::size_t sep = platform::lastFolderSeparator(rest);
  if (sep == std::string_view::npos) {
    out.base = std::string(rest);
  } else {
    out.folder = std::string(rest.substr(0, sep + 1));
    out.base = std::string(rest.substr(sep + 1));
  }
  parts = std::move(out);
  return 0;
}

std::optional<std::string> join_path(std::string_view folder, std::string_view base,
                                     std::string_view extension) {
  if (!is_valid_file_name(folder) || !is_valid_file_name(base) || !is_valid_file_name(extension))
    return std::nullopt;
  std::string out(folder);
  if (!out.empty() && !platform::isFolderSeparator(out.back())) out += '/';
  out += base;
  if (!extension.empty() && extension.front() != '.') out += '.';
  out += extension;
  return out;
}

std::vector<std::uint8_t> zeroed_alloc(std::size_t size, const std::function<void()>& outOfMemory) {
  try {
    return std::vector<std::uint8_t>(size, 0);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  outOfMemory();
  throw std::bad_alloc();  // outOfMemory broke its contract by returning
}

}  // namespace objtools
