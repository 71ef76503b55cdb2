// A run of the driver in a private folder, with stand-in passes (tests/FakePass.cpp)
// found along PATH: each test gets its own folder, work folder and log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.h"
#include "platform/Interrupt.h"

namespace tarn_test {

namespace fs = std::filesystem;

class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarn-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/bin");
    fs::create_directories(root_ + "/work");
    for (const char* pass : {"Yelta", "Yorva"})
      fs::copy_file(std::string(J5_BIN_DIR) + "/tarn_fake_pass", root_ + "/bin/" + pass);
    ::setenv("PATH", (root_ + "/bin").c_str(), 1);
    ::setenv("FAKE_LOG", (root_ + "/log").c_str(), 1);
    ::unsetenv("FAKE_STATUS");
    ASSERT_EQ(::chdir((root_ + "/work").c_str()), 0);
    platform::installInterruptFlag();
  }
  void TearDown() override {
    ASSERT_EQ(::chdir("/"), 0);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void write(const std::string& name, const std::string& bytes) {
    if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // Runs the driver on the words of `command`; returns its status and keeps its output.
  int tarn(const std::string& command) {
    std::vector<std::string> args{"Tarn"};
    std::istringstream words(command);
    for (std::string w; words >> w;) args.push_back(w);
    return tarnWith(args);
  }
  int tarnWith(const std::vector<std::string>& args) {
    fs::remove(root_ + "/log");
    std::FILE* console = std::tmpfile();
    const int status = tarn::run_tarn(args, console);
    std::rewind(console);
    output_.clear();
    for (int c; (c = std::fgetc(console)) != EOF;) output_.push_back(static_cast<char>(c));
    std::fclose(console);
    return status;
  }

  // The output's last line.
  std::string lastLine() const {
    std::string text = output_;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }

  // The passes' argument vectors, the private folder's name shown as "<p>".
  std::string log() const {
    std::ifstream in(root_ + "/log");
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex(R"(~\$tarn\.[A-Za-z0-9]{6})"), "<p>");
  }

  // What the work folder holds, sorted, folders ending in "/".
  std::string workFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/work"))
      names.push_back(fs::relative(e.path(), root_ + "/work").string() + (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : " ") + n;
    return joined;
  }

  std::string root_;
  std::string output_;
};

}  // namespace tarn_test
