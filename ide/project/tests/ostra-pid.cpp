// Test driver of the project core: writes a new project, dumps a project file record by
// record, and reads and writes a file back to check that the bytes survive.
//   ostra-pid new <file.pid> [--chip <mcu>] [--hex] [--symbols] [--romwin <start>,<end>] <file>...
//   ostra-pid dump <file.pid>
//   ostra-pid roundtrip <file.pid>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ostra/OstraProject.h"
#include "ostra/ProjectFile.h"
#include "ostra/ProjectPaths.h"
#include "platform/InputFile.h"
#include "platform/Path.h"

namespace {

// Messages go to standard error; questions are answered with Cancel.
class ConsoleHost : public ostra::ProjectHost {
 public:
  void ShowMessage(int id, const std::string& text, ostra::MessageIcon) override {
    std::fprintf(stderr, "ostra-pid: message %d: %s\n", id, text.c_str());
  }
  bool AskOkCancel(int id, const std::string& text) override {
    ShowMessage(id, text, ostra::MessageIcon::Question);
    return false;
  }
  bool StartProgram(const std::vector<std::string>&) override { return false; }
};

int usage() {
  std::fprintf(stderr,
               "usage: ostra-pid new <file.pid> [--chip <mcu>] [--hex] [--symbols] [--romwin <start>,<end>] <file>...\n"
               "       ostra-pid dump <file.pid>\n"
               "       ostra-pid roundtrip <file.pid>\n");
  return 2;
}

int kindOf(const std::string& path) {
  std::string key = ostra::PathKey(path);
  if (key.ends_with(".c") || key.ends_with(".asm")) return ostra::kSourceFile;
  if (key.ends_with(".lib")) return ostra::kLibraryFile;
  if (key.ends_with(".obj")) return ostra::kObjectFile;
  return ostra::kOtherFile;
}

int newProject(ostra::OstraProject& project, const std::string& path, const std::vector<std::string>& words) {
  project.m_strProjectPath = ostra::AbsolutePath(path);
  std::string folder = project.GetProjectFolder();
  bool added = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--chip" && i + 1 < words.size()) {
      CString chip = words[++i];
      for (POSITION pos = project.m_ccQezSets.m_listNames.GetHeadPosition(); pos;)
        project.m_ccQezSets.Find(project.m_ccQezSets.m_listNames.GetNext(pos))->mcuName = chip;
      continue;
    }
    // The target set's HEX file and the map's public symbol list, for runs of the HEX file.
    if (words[i] == "--hex" || words[i] == "--symbols") {
      ostra::projectTargetOption* target = project.m_targetSets.Find(project.m_strTargetSetName);
      (words[i] == "--hex" ? target->createHex : target->publicSymbolList) = 1;
      continue;
    }
    // The target set's ROM window, two hexadecimal addresses, for C programs with constants.
    if (words[i] == "--romwin" && i + 1 < words.size()) {
      ostra::projectTargetOption* target = project.m_targetSets.Find(project.m_strTargetSetName);
      unsigned start = 0, end = 0;
      char rest = 0;
      if (std::sscanf(words[++i].c_str(), "%x,%x%c", &start, &end, &rest) != 2) return usage();
      target->romWindowOn = 1;
      target->romWindowStart = start;
      target->romWindowEnd = end;
      continue;
    }
    std::string full = ostra::AbsolutePath(words[i]);
    added &= project.m_files.AddProjectFile(kindOf(full), full, ostra::MakeRelativePath(folder, full), false);
  }
  return project.SaveProject(path) && added ? 0 : 1;
}

int dump(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) {
    std::fprintf(stderr, "ostra-pid: cannot read %s\n", path.c_str());
    return 1;
  }
  ostra::PidDump result = ostra::DumpProjectFile(bytes);
  std::fputs(result.text.c_str(), stdout);
  if (!result.ok) std::fprintf(stderr, "ostra-pid: %s\n", result.error.c_str());
  return result.ok ? 0 : 1;
}

// The copy goes beside the original, since the paths it stores are relative to its folder.
int roundTrip(ostra::OstraProject& project, const std::string& path) {
  if (project.ReadProjectFile(false, path) != 0) return 1;
  std::string copy = path + ".roundtrip";
  bool written = project.WriteProjectFile(copy);
  std::vector<std::uint8_t> before, after;
  platform::readInputFile(path, before);
  if (written) platform::readInputFile(copy, after);
  std::remove(copy.c_str());
  if (!written) {
    std::fprintf(stderr, "ostra-pid: cannot write %s\n", copy.c_str());
    return 1;
  }
  if (before == after) {
    std::printf("identical: %zu bytes\n", before.size());
    return 0;
  }
  std::size_t at = 0;
  while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
  std::printf("differ at offset %zu: %zu bytes read, %zu written\n", at, before.size(), after.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  std::string path = argv[2];
  std::vector<std::string> words(argv + 3, argv + argc);
  if (command == "dump") return dump(path);
  ConsoleHost host;
  ostra::OstraProject project(ostra::OstraSettings(platform::RegistryStore::currentUser(), platform::programFolder()),
                              host);
  if (command == "new") return newProject(project, path, words);
  if (command == "roundtrip") return roundTrip(project, path);
  return usage();
}
