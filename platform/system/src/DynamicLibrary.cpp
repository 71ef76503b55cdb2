#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>
#include <vector>

#include "platform/Path.h"

namespace platform {

namespace {

// "Sivro.dll" -> {"libSivro.so", "Sivro.so"}; "Fennet.so" stays as it is.
std::vector<std::string> candidateNames(const std::string& name) {
  std::string stem = fileNameOf(name);
  std::size_t dot = extensionDot(stem);
  std::string ext = dot == std::string::npos ? std::string() : stem.substr(dot);
  if (equalsNoCase(ext, ".so")) return {stem};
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
    if (!isRegularFile(path)) continue;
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

void DynamicLibrary::unload() {
  if (m_handle) ::dlclose(m_handle);
  m_handle = nullptr;
  m_path.clear();
}

void* DynamicLibrary::symbol(const char* name) const {
  return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

}  // namespace platform
