/*
 * Tells whether an output name would hit a file the run reads. Names come from the words still to
 * be scanned, the response files, the queued sources and the included files, which
 * note_included_files collects from a first pass's intermediate file.
 */
#include "Inputs.h"

#include <fstream>

#include "Run.h"
#include "platform/CommandLine.h"
#include "platform/OutputCheck.h"
#include "platform/Path.h"
#include "platform/SameFile.h"

namespace tarn {

namespace {

// The path of a line `\tstasm "CFILE <number> <last line> \"path\""`, in which the first
// pass wrote each backslash of the path four times.
std::string cfilePath(const std::string& line) {
  // The first and last \" enclose the path. With fewer than two of them there is no path, and the
  // result is empty.
  const std::size_t open = line.find("\\\"");
  const std::size_t close = line.rfind("\\\"");
  if (open == std::string::npos || close <= open) return "";
  std::string path;
  for (std::size_t i = open + 2; i < close; ++i) {
    path.push_back(line[i]);
    // Keeps one backslash of each four: this skips three, and the loop's own step moves past the
    // one kept.
    if (line[i] == '\\') i += 3;
  }
  return path;
}

bool isSource(const Run& run, const std::string& name) {
  for (const SourceWork& work : run.sources)
    if (platform::sameFile(name, work.source)) return true;
  return false;
}

}  // namespace

bool names_an_input(const Run& run, const std::string& name) {
  // Sources further along the line are not in run.sources yet. After the scan the position is at
  // the end and this loop does nothing.
  for (std::size_t i = run.position + 1; i < run.args.size(); ++i)
    if (!platform::isOptionWord(run.args[i]) && platform::sameFile(name, run.args[i])) return true;
  return platform::replacesInput(name, run.response_files) || isSource(run, name) ||
         platform::replacesInput(name, run.included);
}

void note_included_files(Run& run, const std::string& intermediate) {
  std::ifstream in(platform::nativePath(intermediate), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("\tstasm \"CFILE ", 0) != 0) continue;
    const std::string path = cfilePath(line);
    if (!path.empty()) run.included.push_back(path);
  }
}

bool begins_with_line(const std::string& name, const std::string& first_line) {
  std::ifstream in(platform::nativePath(name), std::ios::binary);
  std::string first;
  std::getline(in, first);
  // Compares the start only, so a longer first line still matches. A file that cannot be opened
  // leaves the line empty.
  return first.rfind(first_line, 0) == 0;
}

}  // namespace tarn
