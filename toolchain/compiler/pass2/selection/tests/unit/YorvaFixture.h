// A fresh run of the pass per call, inside a private folder that is the current folder
// for the test, with the console and the driver-mode trace captured and every reduction
// recorded through the library's hook.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FunctionDump.h"
#include "InsnText.h"
#include "Pass2.h"
#include "PassDriver.h"

namespace yorva_test {

struct RunResult {
  int status = 0;
  std::string console;
  std::string trace;                 // what driver mode wrote to standard error
  std::vector<std::string> reductions;  // one line per reduction that ran a routine
  std::vector<std::string> dumps;       // one per function, after its optimisation
  std::vector<std::string> selected;    // one per function: its target list, after selection
  // The console's lines, without their line ends.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::stringstream s(console);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
  }
  std::string last_line() const {
    std::vector<std::string> l = lines();
    while (!l.empty() && l.back().empty()) l.pop_back();
    return l.empty() ? "" : l.back();
  }
  // The reductions of one routine, in order.
  std::vector<std::string> of(const std::string& action) const {
    std::vector<std::string> out;
    for (const std::string& r : reductions)
      if (r.compare(0, action.size(), action) == 0 && (r.size() == action.size() || r[action.size()] == ' ' || r[action.size()] == '('))
        out.push_back(r);
    return out;
  }
};

// A token as the traces show it: names and strings by their text in quotes, numbers by
// value and class, fixed tokens by their text.
inline std::string describe(const yorva::Token& t) {
  char number[64];
  switch (t.code) {
    case yorva::TC_Decimal:
    case yorva::TC_Hexadecimal:
    case yorva::TC_Octal:
    case yorva::TC_Binary:
    case yorva::TC_Float:
      if (t.high) std::snprintf(number, sizeof number, "%08x%08x/%u", t.high, t.low, t.constant_class);
      else std::snprintf(number, sizeof number, "%u/%u", t.low, t.constant_class);
      return number;
    case yorva::TC_Mnemonic:
      return std::string(t.text).append("#").append(std::to_string(t.sub_code));
    default:
      // Fixed tokens by their text as written, token families in quotes.
      if (t.code < yorva::kGrammarTokens && yorva::kTokenTexts[t.code]) return *t.text ? t.text : yorva::kTokenTexts[t.code];
      return std::string("'").append(t.text).append("'");
  }
}

class YorvaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "yorva-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs the program with these arguments after argument 0.
  RunResult run_as(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    char* out = nullptr;
    char* err = nullptr;
    std::size_t out_size = 0, err_size = 0;
    std::FILE* console = ::open_memstream(&out, &out_size);
    std::FILE* trace = ::open_memstream(&err, &err_size);
    pass_ = std::make_unique<yorva::Pass2>();
    pass_->unselected_passed_over = reading_only;
    pass_->diag.console = console;
    pass_->diag.trace = trace;
    RunResult r;
    yorva::set_reduction_hook(*pass_, [&r](const yorva::Reduction& red) {
      std::string line = yorva::kReductionActionNames[red.action];
      if (red.argument) line.append("(").append(std::to_string(red.argument)).append(")");
      for (const yorva::Token& t : red.values) line.append(" ").append(describe(t));
      r.reductions.push_back(line);
    });
    yorva::set_function_hook(*pass_, [this, &r](yorva::Pass2& p) {
      r.dumps.push_back(yorva::dump_function(p));
      if (before_selection) before_selection(p);
    });
    yorva::set_selection_hook(*pass_, [&r](yorva::Pass2& p) { r.selected.push_back(yorva::dump_insns(p)); });
    r.status = yorva::run_yorva(*pass_, all);
    std::fclose(console);
    std::fclose(trace);
    r.console.assign(out, out_size);
    r.trace.assign(err, err_size);
    std::free(out);
    std::free(err);
    return r;
  }
  // Marker mode, as a user runs it; the banner is left out of the console.
  RunResult run(const std::vector<std::string>& args) {
    std::vector<std::string> all{"/TARN"};
    all.insert(all.end(), args.begin(), args.end());
    RunResult r = run_as("Yorva", all);
    const std::string banner = "YORVA C Compiler, Ver.3.41.8\nJ5 tool set, Copyright (C) Vorne\n\n";
    if (r.console.rfind(banner, 0) == 0) r.console.erase(0, banner.size());
    return r;
  }
  // One file of these lines, read in marker mode.
  RunResult read(const std::string& text, const std::vector<std::string>& options = {}) {
    write("x.int", text);
    std::vector<std::string> args = options;
    args.push_back("x.int");
    return run(args);
  }

  void write(const std::string& name, const std::string& bytes) {
    std::filesystem::path path(name);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // Only the reading is under test: a statement that code selection cannot take yet is
  // passed over rather than stopping the run.
  bool reading_only = false;
  // Run on each function once it is optimised, before its code is selected.
  std::function<void(yorva::Pass2&)> before_selection;
  std::string dir_;
  std::filesystem::path old_;
  std::unique_ptr<yorva::Pass2> pass_;
};

// A function around some body lines, with the switches of the head given; its arguments
// arrive in the four register bytes.
inline std::string function_block(const std::string& body, const std::string& name = "_f",
                                  const std::string& switches = "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF") {
  return "\nFUNCTION\t" + name + "\toff,\toff,\t0,\t2,\t0,\t4,\t'$$f$x',\t'0',\t" + switches + "\n" + body + "ENDFN\t" +
         name + "\n";
}

}  // namespace yorva_test
