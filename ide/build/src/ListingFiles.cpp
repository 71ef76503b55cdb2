/*
 * Moves the listings a compile leaves in the project folder to the folders and extensions the
 * option set asks for. It handles only listings that are switched on, and reports no failure to
 * the caller.
 */
#include "ostra/build/ListingFiles.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ostra/ProjectPaths.h"
#include "ostra/build/ToolSteps.h"
#include "platform/Path.h"

namespace ostra::build {

namespace {

// Folders are compared as text below, so "/out/" and "/out" must become equal; the root "/" stays
// whole.
std::string withoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A rename replaces the destination at once; across file systems a copy and a removal.
void moveReplacing(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0 || errno != EXDEV) return;
  std::error_code error;
  if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error))
    std::filesystem::remove(from, error);
}

}  // namespace

void MoveListingFiles(const projectCcQezOption& o, const std::string& sourcePath, const std::string& projectFolder) {
  struct Listing {
    int flag;
    const char* fixed;
    const CString& folder;
    const CString& extension;
    const char* fallback;
  };
  const Listing listings[] = {
      {o.errorList, "ler", o.printPath, o.errorListExt, "ler"},
      {o.prototypeList, "pro", o.prototypePath, o.prototypeListExt, "pro"},
      {o.preprocessList, "i", o.printPath, o.preprocessListExt, "i"},
  };
  const std::string title = FileTitle(sourcePath);
  const std::string home = withoutSlash(AbsolutePath(projectFolder));
  for (const Listing& l : listings) {
    if (!l.flag) continue;
    const std::string destination = withoutSlash(AbsolutePath(PrepareFolder(l.folder.str(), projectFolder)));
    const std::string extension = l.extension.IsEmpty() ? std::string(l.fallback) : l.extension.str();
    // Nothing to do when folder and extension both match. With the project folder but extension
    // "err", main.ler is still renamed to main.err.
    if (platform::equalsNoCase(destination, home) && extension == l.fallback) continue;
    const std::string written = platform::joinPath(home, title + "." + l.fixed);
    // A listing the tool did not write is skipped, leaving any earlier one at the destination.
    if (platform::isRegularFile(written)) moveReplacing(written, platform::joinPath(destination, title + "." + extension));
  }
}

}  // namespace ostra::build
