// Assembles a small source in a fresh temporary folder, in process, against the chip
// fixtures of tests/chips, and keeps the run's tables for the test to look at.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Asm.h"

namespace kasmo::test {

inline std::string chipsFolder() { return std::string(J5_SOURCE_DIR) + "/tests/chips"; }

struct SourceRun {
  Asm a;
  std::filesystem::path dir;
  char* buffer = nullptr;
  std::size_t size = 0;
  int status = -1;

  // files: further (name, text) pairs written beside the source, such as device files.
  explicit SourceRun(const std::string& source, std::vector<std::string> options = {"/NPR", "/NO"},
                     const std::vector<std::pair<std::string, std::string>>& files = {}) {
    char pattern[] = "/tmp/kasmo-test-XXXXXX";
    dir = ::mkdtemp(pattern);
    std::ofstream(dir / "t.asm") << source;
    for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
    ::setenv("DCL", chipsFolder().c_str(), 1);
    std::FILE* out = open_memstream(&buffer, &size);
    a.console = a.errOut = out;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    options.insert(options.begin(), "t.asm");
    status = runKasmo(a, options);
    std::filesystem::current_path(previous);
  }
  ~SourceRun() {
    std::fclose(a.console);
    std::free(buffer);
    std::filesystem::remove_all(dir);
  }

  std::string output() {
    std::fflush(a.console);
    return std::string(buffer, size);
  }

  // The messages of pass 2 as "E14@7 W38@9" (kind, number, line).
  std::string messages() {
    std::string text = output(), out;
    std::regex pattern(R"(t\.asm\(([0-9]+)\):[0-9]+: (Error|Warning) ([0-9]{2}))");
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
      if (!out.empty()) out += ' ';
      out += (*it)[2].str()[0] + (*it)[3].str() + "@" + (*it)[1].str();
    }
    return out;
  }

  const SymbolRecord* symbol(const std::string& name) { return findSymbol(a, name); }
};

}  // namespace kasmo::test
