// Any bytes as a project file. A refused file leaves the open project as it was; an
// accepted one writes a file that reads back into the same bytes; the dump accepts
// exactly the files the reader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../FuzzWorkFolder.h"
#include "ostra/OstraProject.h"
#include "ostra/ProjectFile.h"

namespace {

// Questions are answered OK, so that every record of the file is read.
struct QuietHost : ostra::ProjectHost {
  void ShowMessage(int, const std::string&, ostra::MessageIcon) override {}
  bool AskOkCancel(int, const std::string&) override { return true; }
  bool StartProgram(const std::vector<std::string>&) override { std::abort(); }
};

std::vector<std::uint8_t> fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

bool save(ostra::OstraProject& project, const char* path, std::vector<std::uint8_t>& bytes) {
  if (!project.WriteProjectFile(path)) return false;
  bytes = fileBytes(path);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzwork::enterWorkFolder("fuzz-pid-");
  // Files the input may name, so that adds succeed as well as fail.
  static const bool made = [] {
    for (const char* name : {"a.c", "b.asm", "x.obj", "m.lib", "i.h", "t.txt"}) std::ofstream{name};
    return true;
  }();
  (void)made;
  std::vector<std::uint8_t> input(data, data + size);
  std::ofstream("in.pid", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));

  QuietHost host;
  ostra::OstraProject project(ostra::OstraSettings(platform::RegistryStore("registry.ini"), "bin/"), host);
  std::vector<std::uint8_t> before, after;
  if (!save(project, "before.pid", before)) std::abort();
  int result = project.ReadProjectFile(false, "in.pid");
  bool dumped = ostra::DumpProjectFile(input).ok;
  if ((result == 0) != dumped) std::abort();
  if (result != 0) {
    if (!save(project, "after.pid", after) || after != before) std::abort();
    return 0;
  }
  // A file the writer cannot write (a text beyond its length byte) is refused, not lost.
  std::vector<std::uint8_t> once, twice;
  if (!save(project, "once.pid", once)) return 0;
  if (project.ReadProjectFile(false, "once.pid") != 0) std::abort();
  if (!save(project, "twice.pid", twice) || twice != once) std::abort();
  return 0;
}
