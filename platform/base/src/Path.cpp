/*
 * Splits, joins and looks up file names that may be written with Windows separators. The splitting
 * functions work on the text alone and accept "/", "\\" and ":", while those that touch the disk
 * first turn backslashes into slashes through nativePath. On top of these, findLibraryFile maps a
 * library name to candidate .so names and lets findFileCaseBlind look for each in the folder.
 */
#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

namespace platform {

bool isFolderSeparator(char c) { return c == '/' || c == '\\' || c == ':'; }

std::size_t lastFolderSeparator(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i)
    if (isFolderSeparator(name[i - 1])) return i - 1;
  return std::string_view::npos;
}

std::string nativePath(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// The separator stays with the folder, so folder plus file name gives back the input: "C:x" splits
// into "C:" and "x".
std::string folderOf(std::string_view name) {
  std::size_t sep = lastFolderSeparator(name);
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

std::string fileNameOf(std::string_view name) {
  std::size_t sep = lastFolderSeparator(name);
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::size_t extensionDot(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return dot;
  std::size_t sep = lastFolderSeparator(name);
  // A dot before the last separator belongs to a folder: "a.b/c" has no extension.
  if (sep != std::string_view::npos && sep > dot) return std::string_view::npos;
  return dot;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && !isFolderSeparator(out.back())) out += '/';
  out += name;
  return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

static bool statOf(std::string_view name, struct stat& st) {
  // The copy from nativePath also supplies the terminator that a string_view may lack. Links are
  // followed, so the tests below describe their target.
  return !name.empty() && ::stat(nativePath(name).c_str(), &st) == 0;
}

bool pathExists(std::string_view name) {
  struct stat st;
  return statOf(name, st);
}

bool isRegularFile(std::string_view name) {
  struct stat st;
  return statOf(name, st) && S_ISREG(st.st_mode);
}

bool isFolder(std::string_view name) {
  struct stat st;
  return statOf(name, st) && S_ISDIR(st.st_mode);
}

bool isPlainFileName(std::string_view name) {
  // Refuses ".." anywhere in the name, so "a..b" fails as well.
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (isFolderSeparator(c) || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Takes a bare file name only, so the search cannot leave the folder. "Foo.dll" tries "libFoo.so",
// then "Foo.so"; "libfoo.dll" tries "libfoo.so" first; a name ending in ".so" is tried just as it
// is.
std::optional<std::string> findLibraryFile(std::string_view folder, std::string_view name) {
  if (!isPlainFileName(name)) return std::nullopt;
  std::string file(name);
  std::size_t dot = extensionDot(file);
  std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  std::vector<std::string> candidates;
  if (equalsNoCase(extension, ".so")) {
    candidates = {file};
  } else {
    std::string stem = equalsNoCase(extension, ".dll") ? file.substr(0, dot) : file;
    if (stem.size() > 3 && equalsNoCase(stem.substr(0, 3), "lib"))
      candidates = {stem + ".so", "lib" + stem + ".so"};
    else
      candidates = {"lib" + stem + ".so", stem + ".so"};
  }
  for (const std::string& candidate : candidates)
    if (std::optional<std::string> found = findFileCaseBlind(joinPath(folder, candidate))) return found;
  return std::nullopt;
}

// An exact match is returned as the caller spelled it. Otherwise the folder is listed and only the
// last component is compared without case; the folder part must already match.
std::optional<std::string> findFileCaseBlind(std::string_view name) {
  if (isRegularFile(name)) return std::string(name);
  std::string native = nativePath(name);
  std::size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? native : native.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(dir)) {
    if (equalsNoCase(entry->d_name, leaf)) {
      std::string candidate = slash == std::string::npos ? std::string(entry->d_name) : folder + entry->d_name;
      // A folder or other entry with a matching name does not end the search.
      if (isRegularFile(candidate)) {
        found = candidate;
        break;
      }
    }
  }
  ::closedir(dir);
  return found;
}

std::string programPath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  // readlink adds no terminator, so the length has to come from n.
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string programFolder() { return folderOf(programPath()); }

}  // namespace platform
