// A writer context without an intermediate file: a fresh pass named after source "x.c",
// a target list built from text, and a check that the whole assembly file assembles
// without a message.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AssemblyFile.h"
#include "FunctionText.h"
#include "InsnText.h"
#include "Pass2.h"

namespace yorva_test {

class WriterFixture : public ::testing::Test {
 protected:
  WriterFixture() {
    yorva::start_arenas(p);
    yorva::table_new(p, yorva::TK_Variables);
    yorva::insn_list_start(p);
    p.source = {"", "x", ".c", "x.c"};
    p.options.marker_mode = true;
    p.writer.type_string = "M610";
  }
  yorva::FunctionFacts& facts() { return p.writer.function; }
  void build(const std::string& lines) { yorva::build_insns(p, text, lines); }
  // The same, with the text's "_L" operands of branches as label names.
  void buildBranches(const std::string& lines) {
    build(lines);
    using namespace yorva;
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if ((op_is_branch(r->opcode) || r->opcode == IO_Bal) && is_symbolic(r->op1) && std::string(*r->op1.name).rfind("_L", 0) == 0)
        r->op1.kind = (r->op1.kind & ~kKindMask) | OK_Named;
  }
  // The function's text in the main stream.
  std::string emit() {
    yorva::EmitFunction(p);
    return p.writer.streams[yorva::WS_Main];
  }
  // Kasmo's console output for the whole file, empty when it assembled without a message.
  std::string assemble() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("yorva-writer-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    const std::string text = yorva::assembly_text(p);
    std::ofstream(dir / "x.asm") << text;
    const std::string command = "cd '" + dir.string() + "' && DCL='" YORVA_TEST_CHIPS "' '" YORVA_KASMO
                                "' x.asm /SD > kasmo.out 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "kasmo.out");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    if (status == 0 && out.find("Errors   : 0") != std::string::npos && out.find("Warnings : 0") != std::string::npos) {
      fs::remove_all(dir, ignored);
      return "";
    }
    return text + "\n----\n" + out;
  }
  yorva::Pass2 p;
  yorva::InsnText text;
};

}  // namespace yorva_test
