/*
 * Turns the name recorded for a source file into the full path of a regular file on disk, or an
 * empty string when there is none. FindSourceFile builds a list of candidate paths in order of
 * preference and passes them to `existing`, so the first hit wins. Its folder arguments can come
 * from SourceProgramFolder and SourceFolders, which read the application's state. Nothing is
 * cached, so a repeated call searches the file system again.
 */
#include "source/SourceFileSearch.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "shell/NqBaseApp.h"

namespace fs = std::filesystem;

namespace {

std::string slashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

bool hasDrive(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string baseName(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The path as spelled, else the one file of its folder whose name matches it ignoring case.
std::string existing(const fs::path& path) {
  if (isFile(path)) return fs::absolute(path).lexically_normal().string();
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string wanted = path.filename().string();
  std::error_code ec;
  // A folder that is missing or unreadable sets `ec` and ends the loop, so the path counts as not
  // found instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (strcasecmp(it->path().filename().c_str(), wanted.c_str()) == 0 && isFile(it->path()))
      return fs::absolute(it->path()).lexically_normal().string();
  }
  return {};
}

fs::path under(const std::string& folder, const std::string& name) {
  fs::path p(slashes(name));
  if (p.is_absolute()) return p;
  return fs::path(folder) / p;
}

}  // namespace

std::string FindSourceFile(const std::string& name, const std::string& programFolder,
                           const std::vector<std::string>& sourceFolders) {
  if (name.empty()) return {};
  const bool drive = hasDrive(name);
  const std::string base = baseName(name);
  const std::string x = drive ? base : slashes(name);
  std::vector<fs::path> tries;
  // For "src\a.c", program folder /p and source folder inc, the tries are /p/src/a.c,
  // /p/inc/src/a.c, /p/src/a.c, /p/inc/a.c and /p/a.c. With a drive letter, as in "C:\src\a.c",
  // only /p/inc/a.c and /p/a.c remain.
  if (!drive) tries.push_back(under(programFolder, name));
  // A source folder given relative to the program folder resolves there, as it did when
  // the program folder was the current one.
  for (const std::string& s : sourceFolders) tries.push_back(under(programFolder, slashes(s)) / x);
  tries.push_back(fs::path(programFolder) / x);
  if (!drive) {
    for (const std::string& s : sourceFolders) tries.push_back(under(programFolder, slashes(s)) / base);
    tries.push_back(fs::path(programFolder) / base);
  }
  for (const fs::path& path : tries)
    if (std::string found = existing(path); !found.empty()) return found;
  return {};
}

std::string SourceProgramFolder() {
  std::string program = g_strProgramPath.str();
  if (program.empty()) program = g_LoadedProgram.strPath.str();
  if (program.empty()) return fs::current_path().string();
  const fs::path folder = fs::path(slashes(program)).parent_path();
  // A program path that is a bare file name has no parent, so the current folder stands in.
  return folder.empty() ? fs::current_path().string() : folder.string();
}

std::vector<std::string> SourceFolders() {
  std::vector<std::string> folders;
  if (const CNqBaseApp* app = GetNqBaseApp())
    for (POSITION pos = app->m_SourceDirs.GetHeadPosition(); pos;) folders.push_back(app->m_SourceDirs.GetNext(pos).str());
  return folders;
}
