// Runs the lexer (or the #if evaluator) of a fresh pass over a small source, with the
// options given, and records the tokens and the console.
#pragma once

#include <string>
#include <vector>

#include "Arguments.h"
#include "Lex.h"
#include "Options.h"
#include "PassDriver.h"
#include "YeltaFixture.h"

namespace yelta_test {

struct Token {
  std::uint16_t code;
  std::uint16_t subvalue;
  std::uint32_t value;
  std::uint16_t type;
  double floating;
  std::string text;  // identifiers and string literals
};

class LexTest : public YeltaTest {
 protected:
  // The tokens of the source; `status` is 3 when a fatal error stopped it.
  std::vector<Token> lex(const std::string& source, std::vector<std::string> options = {}) {
    write("t.c", source);
    std::vector<std::string> args{"TARN", "/T", "M610"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("t.c");
    start(args);
    std::vector<Token> tokens;
    try {
      yelta::open_source_file(*pass_);
      pass_->lex.cursor = yelta::next_source_line(*pass_);
      yelta::run_directive_lines(*pass_);
      while (yelta::next_token(*pass_) != yelta::T_End) {
        const yelta::LexState& x = pass_->lex;
        std::string text = x.code == yelta::T_Identifier || x.code == yelta::T_String || x.code == yelta::T_InterruptControl
                               ? x.identifier
                               : std::string(x.token_start, x.token_length);
        tokens.push_back({x.code, x.subvalue, x.int_value, x.constant_type, x.double_value, text});
      }
      status = 0;
    } catch (const yelta::PassStop& stop) {
      status = stop.status;
    }
    return tokens;
  }

  // The console so far, without the source's name line.
  std::string messages() {
    std::fflush(console_);
    std::string text(buffer_, size_);
    std::size_t first = text.find('\n');
    return first == std::string::npos ? "" : text.substr(first + 1);
  }

  void start(const std::vector<std::string>& args) {
    if (console_) std::fclose(console_);
    std::free(buffer_);
    buffer_ = nullptr;
    size_ = 0;
    console_ = ::open_memstream(&buffer_, &size_);
    pass_ = std::make_unique<yelta::Pass1>();
    pass_->diag.console = console_;
    yelta::build_argument_list(*pass_, args);
    yelta::parse_command_line(*pass_);
  }

  void TearDown() override {
    if (pass_) yelta::close_source_files(*pass_);
    if (console_) std::fclose(console_);
    std::free(buffer_);
    YeltaTest::TearDown();
  }

  int status = 0;
  std::FILE* console_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace yelta_test
