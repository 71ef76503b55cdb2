// The four printers: formats, levels, promotion, the error limit and the list copies.
#include "Diag.h"

#include <string>

#include "Listout.h"
#include "YeltaFixture.h"

namespace {

class Reporter : public yelta_test::YeltaTest {
 protected:
  void SetUp() override {
    YeltaTest::SetUp();
    write("f.c", "int x;\n");
    console_ = ::open_memstream(&buffer_, &size_);
    p_.diag.console = console_;
    p_.source = {"f.c", "", "f", ".c"};
    ASSERT_EQ(yelta::push_source_file(p_, "f.c", "f.c"), compiler::LineReader::OpenResult::Ok);
    // Set after the push, because current_source is the entry the push made. The number need not
    // match the one-line file.
    yelta::current_source(p_).line = 12;
  }
  void TearDown() override {
    yelta::close_source_files(p_);
    // The stream must be closed before its buffer is freed: open_memstream keeps using the buffer
    // until fclose, and the caller then owns it.
    std::fclose(console_);
    std::free(buffer_);
    YeltaTest::TearDown();
  }
  std::string console() {
    // buffer_ and size_ are only brought up to date by a flush or a close, so they must not be
    // read before this. The text returned runs from the start of the test.
    std::fflush(console_);
    return std::string(buffer_, size_);
  }

  yelta::Pass1 p_;
  std::FILE* console_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

TEST_F(Reporter, ConsoleLines) {
  yelta::report_error(p_, yelta::E3006, {"09"});
  yelta::report_warning(p_, yelta::W3000, {"abc"});
  // A command-line warning prints without file and line but counts like the others, hence two
  // warnings below.
  yelta::report_command_line_warning(p_, yelta::W2005, {"X"});
  EXPECT_EQ(console(),
            "f.c(12) : Error : E3006 : Bad octal number '09'\n"
            "f.c(12) : Warning : W3000 : Identifier truncated to 'abc'\n"
            "Warning : W2005 : Redefinition of macro 'X'\n");
  EXPECT_EQ(p_.diag.errors, 1);
  EXPECT_EQ(p_.diag.warnings, 2);
}

TEST_F(Reporter, WarningLevelsAndPromotion) {
  struct Case {
    const char* name;
    int level;
    bool all_errors;
    bool marked;
    yelta::WarningMessage row;
    const char* line;  // "" when dropped
  };
  // A marked warning prints as an error even when its level would drop it, as W3002 at /W1 does.
  // /Wa promotes only what the level lets through, so W3002 under /Wa at /W1 prints nothing.
  const Case cases[] = {
      {"level 1 at /W1", 1, false, false, yelta::W3001, "f.c(12) : Warning : W3001 : String too long, truncated\n"},
      {"level 1 at /W0", 0, false, false, yelta::W3001, ""},
      {"level 3 at /W2", 2, false, false, yelta::W3002, ""},
      {"level 3 at /W3", 3, false, false, yelta::W3002, "f.c(12) : Warning : W3002 : Possible nested comment\n"},
      {"level 3 marked at /W1", 1, false, true, yelta::W3002, "f.c(12) : Error : W3002 : Possible nested comment\n"},
      {"level 1 marked at /W0", 0, false, true, yelta::W3001, "f.c(12) : Error : W3001 : String too long, truncated\n"},
      {"level 1 under /Wa", 1, true, false, yelta::W3001, "f.c(12) : Error : W3001 : String too long, truncated\n"},
      {"level 3 under /Wa at /W1", 1, true, false, yelta::W3002, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fflush(console_);
    // The stream is not emptied between cases, so the flushed size marks where the text of this
    // case begins.
    std::size_t before = size_;
    p_.diag.errors = p_.diag.warnings = 0;
    p_.options.warning_level = c.level;
    // p_ is shared by all the cases: a mark or /Wa left from the previous one would change this
    // result.
    p_.diag.as_error.fill(0);
    p_.diag.as_error[c.row] = c.marked;
    if (c.all_errors) yelta::set_option_given(p_, yelta::O_Wa);
    else yelta::clear_option_given(p_, yelta::O_Wa);
    yelta::report_warning(p_, c.row);
    EXPECT_EQ(console().substr(before), c.line);
    bool error = std::string(c.line).find(": Error :") != std::string::npos;
    EXPECT_EQ(p_.diag.errors, error ? 1 : 0);
    EXPECT_EQ(p_.diag.warnings, !error && *c.line ? 1 : 0);
  }
}

// The 100th error is still printed itself, then F1004 follows and PassStop leaves with status 3.
// The count stays at 100, so the fatal message is not added to it.
TEST_F(Reporter, TheHundredthErrorEndsTheRun) {
  for (int i = 0; i < 99; ++i) yelta::report_error(p_, yelta::E3007, {'$'});
  try {
    yelta::report_error(p_, yelta::E3007, {'@'});
    FAIL() << "the 100th error must stop the run";
  } catch (const yelta::PassStop& stop) {
    EXPECT_EQ(stop.status, 3);
  }
  std::string text = console();
  EXPECT_NE(text.find("f.c(12) : Error : E3007 : Invalid character '@'\nf.c(12) : Fatal Error : F1004 : Too many errors\n"),
            std::string::npos);
  EXPECT_EQ(p_.diag.errors, 100);
}

TEST_F(Reporter, ListFileCopies) {
  yelta::set_option_given(p_, yelta::O_LE);
  yelta::open_list_file(p_);
  p_.diag.as_error[yelta::W3002] = 1;
  p_.options.warning_level = 3;
  yelta::report_error(p_, yelta::E3002);
  yelta::report_warning(p_, yelta::W3002);
  yelta::report_warning(p_, yelta::W3000, {std::string(90, 'n')});
  try {
    // The list is read right after the catch, so report_fatal must have written the rest of the
    // source and the totals before it throws.
    yelta::report_fatal(p_, yelta::F1007);
  } catch (const yelta::PassStop&) {
  }
  std::string list = read("f.ler");
  EXPECT_NE(list.find("\n***** f.c(12) : Error : E3002 : Constant too big\n"), std::string::npos);
  EXPECT_NE(list.find("\n***** f.c(12) : Error : W3002 : Possible nested comment\n"), std::string::npos);
  // A message line wraps at 79 characters, then 71 behind 8 blanks.
  std::string warning = "***** f.c(12) : Warning : W3000 : Identifier truncated to '" + std::string(90, 'n') + "'";
  // The text before the name takes 59 characters, so with 90 letters and the closing quote the
  // message has 150, exactly 79 + 71. The first line holds 20 of the letters, the second the other
  // 70 and the quote.
  EXPECT_NE(list.find("\n" + warning.substr(0, 79) + "\n        " + warning.substr(79, 71) + "\n"), std::string::npos);
  // The fatal copy, the rest of the source, then the totals.
  EXPECT_NE(list.find("***** f.c(12) : Fatal Error : F1007 : Unable to read input file\n"), std::string::npos);
  EXPECT_NE(list.find("     13 int x;\n"), std::string::npos);
  // E3002 and the marked W3002 make two errors and W3000 the one warning; the fatal message is in
  // neither total.
  EXPECT_NE(list.find("\n\n\nError(s)     :  2\nWarning(s)   :  1\n"), std::string::npos);
}

}  // namespace
