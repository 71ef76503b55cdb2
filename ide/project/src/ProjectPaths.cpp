#include "ostra/ProjectPaths.h"

#include <unistd.h>

#include <cctype>
#include <vector>

#include "platform/Path.h"

namespace ostra {

namespace {

std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// "." and ".." parts and doubled separators taken out of an absolute path.
std::string normalisePath(std::string_view absolute) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= absolute.size()) {
    std::size_t slash = absolute.find('/', at);
    std::string_view part = absolute.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string stemOf(std::string_view path) {
  std::string name = platform::fileNameOf(path);
  std::size_t dot = platform::extensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string GetProjectFolder(std::string_view projectPath) {
  std::string path = platform::nativePath(projectPath);
  if (!path.empty()) return path.substr(0, path.rfind('/') + 1);
  std::vector<char> buffer(4096);
  if (!::getcwd(buffer.data(), buffer.size())) return "/";
  std::string folder = buffer.data();
  return folder.back() == '/' ? folder : folder + "/";
}

std::string MakeRelativePath(std::string_view baseText, std::string_view targetText) {
  std::string base = platform::nativePath(baseText);
  std::string target = platform::nativePath(targetText);
  if (target.empty() || target[0] != '/') return target;
  std::size_t i = 0;
  std::size_t afterCommonSlash = 0;
  while (i < base.size() && i < target.size() && base[i] == target[i]) {
    if (target[i] == '/') afterCommonSlash = i + 1;
    ++i;
  }
  std::string result;
  if (!(i == base.size() && i == target.size())) {
    for (std::size_t k = afterCommonSlash; k < base.size(); ++k)
      if (base[k] == '/') result += "../";
  }
  return result + target.substr(afterCommonSlash);
}

std::optional<std::string> GetBuildLogPath(std::string_view settingText, std::string_view pathText,
                                           std::string_view projectFolder) {
  std::string path = platform::nativePath(pathText);
  std::string folder = withoutTrailingSlash(platform::folderOf(path));
  std::string logName = stemOf(path) + ".log";
  std::string setting = platform::nativePath(settingText);
  if (setting.empty()) return folder + "/" + logName;

  std::string resolved = setting[0] == '/' ? setting : platform::joinPath(projectFolder, setting);
  if (platform::isFolder(resolved)) return withoutTrailingSlash(resolved) + "/" + logName;
  if (platform::pathExists(resolved))
    return platform::extensionDot(platform::fileNameOf(resolved)) == std::string::npos ? resolved + ".log" : resolved;

  std::string name = platform::fileNameOf(setting);
  if (name.empty()) return std::nullopt;
  if (platform::extensionDot(name) == std::string::npos) name += ".log";
  std::string settingFolder = platform::folderOf(setting);
  if (settingFolder.empty()) return folder + "/" + name;
  std::string existing = platform::folderOf(resolved);
  if (!platform::isFolder(existing)) return std::nullopt;
  return withoutTrailingSlash(existing) + "/" + name;
}

bool IsValidBuildLogSetting(std::string_view setting, std::string_view projectFolder) {
  // The log of any file in the project folder exists exactly when the setting is usable.
  return GetBuildLogPath(setting, platform::joinPath(projectFolder, "x"), projectFolder).has_value();
}

bool IsAllowedProjectFileName(std::string_view name) {
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E) return false;
    if (std::string_view("\"()*+,;<=>?|#\\@").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::optional<std::string> ResolveProjectPath(std::string_view pathText, std::string_view projectFolder,
                                              bool absolute) {
  std::string path = platform::nativePath(pathText);
  if (path.empty()) return std::nullopt;
  std::string full = normalisePath(path[0] == '/' ? path : platform::joinPath(projectFolder, path));
  std::optional<std::string> found = platform::findFileCaseBlind(full);
  if (!found) return std::nullopt;
  return absolute ? *found : MakeRelativePath(projectFolder, *found);
}

std::string AbsolutePath(std::string_view pathText) {
  std::string path = platform::nativePath(pathText);
  return normalisePath(!path.empty() && path[0] == '/' ? path : GetProjectFolder("") + path);
}

std::string PathKey(std::string_view path) {
  std::string key = platform::nativePath(path);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string FileTitle(std::string_view path) {
  std::string name = platform::fileNameOf(platform::nativePath(path));
  const std::size_t dot = platform::extensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string LowerExtension(std::string_view path) {
  const std::string name = platform::fileNameOf(platform::nativePath(path));
  const std::size_t dot = platform::extensionDot(name);
  return dot == std::string::npos ? std::string() : PathKey(name.substr(dot));
}

}  // namespace ostra
