/*
 * Finds, loads and unloads shared libraries, and reads a version text out of a library file
 * without loading it. A requested name becomes one or two .so file names, and the first that is a
 * regular file and that dlopen accepts is kept. One object owns the handle, which is closed on
 * unload, before another load, on being assigned over and on destruction. The version reader is
 * independent of that state: it maps the file and searches its bytes, so none of the library's
 * code runs.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/Path.h"

namespace platform {

namespace {

// A version text longer than this is no mark of ours.
constexpr std::size_t kMaxVersionLength = 32;

// "Sivro.dll" -> {"libSivro.so", "Sivro.so"}; "Fennet.so" stays as it is.
std::vector<std::string> candidateNames(const std::string& name) {
  std::string stem = fileNameOf(name);
  std::size_t dot = extensionDot(stem);
  std::string ext = dot == std::string::npos ? std::string() : stem.substr(dot);
  if (equalsNoCase(ext, ".so")) return {stem};
  // The erase cannot get npos: without a dot, ext is empty and does not equal ".dll".
  if (equalsNoCase(ext, ".dll")) stem.erase(dot);
  if (stem.rfind("lib", 0) == 0) return {stem + ".so", "lib" + stem + ".so"};
  return {"lib" + stem + ".so", stem + ".so"};
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { unload(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept { *this = std::move(other); }

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    unload();
    // The source is left with a null handle, so its destructor does not close the library a second
    // time.
    m_handle = std::exchange(other.m_handle, nullptr);
    m_path = std::move(other.m_path);
    m_error = std::move(other.m_error);
  }
  return *this;
}

bool DynamicLibrary::load(const std::string& name) {
  if (!folderOf(name).empty()) {
    std::string folder = folderOf(name);
    return loadFrom(folder, fileNameOf(name));
  }
  return loadFrom(programFolder(), name);
}

bool DynamicLibrary::loadFrom(const std::string& folder, const std::string& name) {
  unload();
  m_error.clear();
  for (const std::string& candidate : candidateNames(name)) {
    std::string path = nativePath(joinPath(folder, candidate));
    // A missing candidate leaves no error, so a dlopen failure of the other one is still what the
    // caller reads.
    if (!isRegularFile(path)) continue;
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle) {
      m_path = path;
      return true;
    }
    const char* why = ::dlerror();
    m_error = why ? why : "cannot load " + path;
  }
  if (m_error.empty()) m_error = "library not found: " + name;
  return false;
}

// Pointers obtained through symbol() must not be used after this.
void DynamicLibrary::unload() {
  if (m_handle) ::dlclose(m_handle);
  m_handle = nullptr;
  m_path.clear();
}

void* DynamicLibrary::symbol(const char* name) const {
  return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

std::optional<std::string> readLibraryFileVersion(const std::string& path, const std::string& exportName) {
  // The name may be spelt as on a system without case ("ambrel.dll" for libAmbrel.so).
  std::optional<std::string> file = findLibraryFile(folderOf(path), fileNameOf(path));
  if (!file) return std::nullopt;
  return readFileVersion(*file, exportName);
}

std::optional<std::string> readFileVersion(const std::string& file, const std::string& exportName) {
  int fd = ::open(nativePath(file).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // An empty file takes the MAP_FAILED path, as mmap refuses length zero.
  void* map = ::fstat(fd, &st) == 0 && st.st_size > 0
                  ? ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return std::nullopt;
  std::string_view bytes(static_cast<const char*>(map), static_cast<std::size_t>(st.st_size));
  // Built here, not written as one literal, so that this reader's own file holds no mark.
  std::string mark = std::string(1, '\x7F') + "J5FILEVERSION:" + exportName + "=";
  std::optional<std::string> version;
  if (std::size_t at = bytes.find(mark); at != std::string_view::npos) {
    // One byte more than the limit leaves room for the terminator: 32 characters and their NUL fit
    // in the 33 bytes, while with 33 characters no NUL is found and the text is refused.
    std::string_view rest = bytes.substr(at + mark.size(), kMaxVersionLength + 1);
    std::size_t end = rest.find('\0');
    if (end != std::string_view::npos && end > 0) version = std::string(rest.substr(0, end));
  }
  ::munmap(map, static_cast<std::size_t>(st.st_size));
  return version;
}

}  // namespace platform
