// vexo-pnq dump FILE: prints every record of a debugger project file.
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "project/ProjectDump.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "dump") {
    std::cerr << "usage: vexo-pnq dump FILE\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "vexo-pnq: cannot open " << argv[2] << "\n";
    return 1;
  }
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::cout << project::DumpProjectFile(bytes);
  return 0;
}
