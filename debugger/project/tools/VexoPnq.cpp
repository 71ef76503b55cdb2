// vexo-pnq dump FILE: prints every record of a debugger project file.
#include <iostream>
#include <vector>

#include "platform/InputFile.h"
#include "project/ProjectDump.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "dump") {
    std::cerr << "usage: vexo-pnq dump FILE\n";
    return 2;
  }
  std::vector<BYTE> bytes;
  if (platform::readInputFile(argv[2], bytes) != platform::ReadStatus::Ok) {
    std::cerr << "vexo-pnq: cannot open " << argv[2] << "\n";
    return 1;
  }
  std::cout << project::DumpProjectFile(bytes);
  return 0;
}
