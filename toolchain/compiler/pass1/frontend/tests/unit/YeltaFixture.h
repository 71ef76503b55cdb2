// A fresh run of the pass per call, inside a private folder that is the current folder
// for the test (the pass writes its outputs there), with the console captured.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Pass1.h"
#include "PassDriver.h"

namespace yelta_test {

struct RunResult {
  int status;
  std::string console;
  // The last line the console got (without its line end).
  std::string last_line() const {
    std::string t = console;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    std::size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
  }
};

class YeltaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "yelta-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const char* v : {"TMP", "TMPDIR", "INCLJ5"}) ::unsetenv(v);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs with argument 0 "TARN" (no banner, no caller check) unless the first argument
  // given is the program's name.
  RunResult run(std::vector<std::string> args, bool as_driver = true) {
    if (as_driver) args.insert(args.begin(), "TARN");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* console = ::open_memstream(&buffer, &size);
    pass_ = std::make_unique<yelta::Pass1>();
    pass_->diag.console = console;
    int status = yelta::run_yelta(*pass_, args);
    std::fclose(console);
    RunResult r{status, std::string(buffer, size)};
    std::free(buffer);
    return r;
  }

  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  // The names in the current folder, sorted.
  static std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
  std::filesystem::path old_;
  std::unique_ptr<yelta::Pass1> pass_;
};

}  // namespace yelta_test
