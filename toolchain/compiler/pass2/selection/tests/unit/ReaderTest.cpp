/*
 * Feeds small intermediate files to the reader and compares the parser reductions, messages and
 * exit status that come back. Most tests wrap body lines in a function with function_block, pass
 * the text to read, and pick the reductions of one routine out of the result by name. The head and
 * end of that function are part of the file too, so they shift the line numbers in messages and
 * add constants of their own to the reductions. Tests that need several files or another way of
 * starting the pass write the files first and then run it on them by name.
 */
#include <string>
#include <vector>

#include "YorvaFixture.h"

namespace {

using yorva_test::function_block;
using yorva_test::YorvaTest;

// The constants of a function's head line (kind 0, return size 2, two zeros), then those
// of its body.
std::vector<std::string> afterHead(std::vector<std::string> body) {
  // The head line reduces its constants before the body does, so a case that lists the constants
  // of a function must begin with these four: 0, 2, 0 and 4, all of class 1.
  std::vector<std::string> all = {"make_constant_operand 0/1", "make_constant_operand 2/1", "make_constant_operand 0/1",
                                  "make_constant_operand 4/1"};
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

// The reader's edge cases, one small file each: the reductions of one routine and the
// messages the file gives.
TEST_F(YorvaTest, TokensReachTheReductionsWithTheirValues) {
  reading_only = true;
  // A case names one routine and lists its reductions in order. Leaving out messages means that
  // the file must give none, because the empty default is compared like any other list.
  struct Case {
    const char* name;
    std::string text;
    std::string action;
    std::vector<std::string> expected;
    std::vector<std::string> messages = {};
  };
  // The quotes count towards the length: 1021 characters and two quotes make 1023, the longest
  // string that passes without a warning.
  const std::string string1023 = "\"" + std::string(1021, 's') + "\"";
  // One character more makes 1024 with the quotes. The text is then cut back to 1021 characters,
  // the same value as in the case before it, and W3001 is given.
  const std::string string1024 = "\"" + std::string(1022, 's') + "\"";
  // A constant is shown as its value, a slash and its class. The class of a hexadecimal constant
  // comes from its surroundings: 0ffh is 255/0 after stacksize, 255/3 under addi and 255/7 under
  // addb. A float is shown as its 32 bits in decimal, so 1.5F (3fc00000 in hexadecimal) is
  // 1069547520, and a double as its 64 bits in hexadecimal. A constant that is too big still gets
  // reduced, with the value 0, so the statement around it goes on and can add a warning of its
  // own.
  const Case cases[] = {
      {"hidden lines", "type \"A\"\n## anything at all ,,,\n;; a comment , too\ntype \"B\"\n", "TypeAction",
       {"TypeAction type 'A'", "TypeAction type 'B'"}},
      {"hidden inside a function", function_block("## junk ,,\n\tmovi\t#01h,\t@R1 ;; the rest\n"), "TakeStatementCodes",
       {"TakeStatementCodes movi#160"}},
      {"mnemonics by case", function_block("\tmovi\tMOVB,\tMovb\n"), "name_operand",
       {"name_operand 'MOVB'", "name_operand 'Movb'"}},
      {"a mnemonic as an operand", function_block("\tmovi\tmovb,\tx\n"), "name_operand", {},
       {"x.int(3) : Error : E4010 : Unexpected 'movb'"}},
      {"keywords in any case", "type \"A\"\nTYPE \"B\"\nType \"C\"\n", "TypeAction",
       {"TypeAction type 'A'", "TypeAction TYPE 'B'", "TypeAction Type 'C'"}},
      {"0ffh outside a function", "stacksize 0ffh\n", "make_constant_operand", {"make_constant_operand 255/0"}},
      {"0ffh on addi and addb", function_block("\taddi\t#0ffh,\tx,\ty\n\taddb\t#0ffh,\tx,\ty\n"),
       "make_constant_operand", afterHead({"make_constant_operand 255/3", "make_constant_operand 255/7"})},
      {"a double of 16 digits", function_block("\taddd\t#04000000000000001h,\tx,\ty\n"), "make_constant_operand",
       afterHead({"make_constant_operand 4000000000000001/9"})},
      {"a double of 17 digits", function_block("\taddd\t#040000000000000011h,\tx,\ty\n"), "make_constant_operand",
       afterHead({"make_constant_operand 0/3"}), {"x.int(3) : Error : E3002 : Constant too big"}},
      // The stack size statement carries the constants; out of range it warns too.
      {"the largest decimal", "stacksize 4294967295\n", "make_constant_operand", {"make_constant_operand 4294967295/6"},
       {"x.int(1) : Warning : W8013 : Specified stack size out of range"}},
      {"one more", "stacksize 4294967296\n", "make_constant_operand", {"make_constant_operand 0/1"},
       {"x.int(1) : Error : E3002 : Constant too big", "x.int(1) : Warning : W8013 : Specified stack size out of range"}},
      {"eleven digits", "stacksize 01234567012345\n", "make_constant_operand", {"make_constant_operand 0/1"},
       {"x.int(1) : Error : E3002 : Constant too big", "x.int(1) : Warning : W8013 : Specified stack size out of range"}},
      {"a bad octal number", "stacksize 0128\n", "make_constant_operand", {"make_constant_operand 0/1"},
       {"x.int(1) : Error : E3006 : Bad octal number '0128'", "x.int(1) : Warning : W8013 : Specified stack size out of range"}},
      {"decimal, octal and binary classes", "stacksize 200\nstacksize 0310\nstacksize 11001000b\nstacksize 310o\n",
       "make_constant_operand",
       {"make_constant_operand 200/3", "make_constant_operand 200/2", "make_constant_operand 200/2",
        "make_constant_operand 200/2"},
       {"x.int(2) : Warning : W8070 : Duplicate stack size\t", "x.int(3) : Warning : W8070 : Duplicate stack size\t",
        "x.int(4) : Warning : W8070 : Duplicate stack size\t"}},
      {"floats and doubles", function_block("\tmovf\t#1.5F,\tx\n\tmovd\t#1.5L,\tx\n\tmovd\t#-2.5e-3l,\tx\n"),
       "make_constant_operand",
       afterHead({"make_constant_operand 1069547520/8", "make_constant_operand 3ff8000000000000/9",
        "make_constant_operand bf647ae147ae147b/9"})},
      {"a float without its suffix", function_block("\tmovf\t#1.5,\tx\n"), "name_operand", {"name_operand 'x'"},
       {"x.int(3) : Error : E3007 : Invalid character '1'"}},
      {"floats out of range", function_block("\tmovf\t#3.5e38f,\tx\n\tmovf\t#1e-39f,\tx\n\tmovd\t#2e308l,\tx\n"),
       "make_constant_operand", afterHead({"make_constant_operand 0/8", "make_constant_operand 0/8", "make_constant_operand 0/8"}),
       {"x.int(3) : Error : E3002 : Constant too big", "x.int(4) : Error : E3002 : Constant too big",
        "x.int(5) : Error : E3002 : Constant too big"}},
      {"floats near the limits", function_block("\tmovf\t#3.4e38f,\tx\n\tmovd\t#1.7e308l,\tx\n"), "make_constant_operand",
       afterHead({"make_constant_operand 2139081118/8", "make_constant_operand 7fee42d130773b76/9"})},
      {"frame names", function_block("\tmovi\t-8[FP],\t8[fp]\n"), "operand_name",
       {"operand_name 'l8'", "operand_name 'a 8'"}},
      {"temporaries and registers", function_block("\tmovi\t@T3,\t@R12\n\tmovi\t@@T1,\tx\n"), "operand_name",
       {"operand_name '@T3'", "operand_name '@R12'", "operand_name '@@T1'"}},
      {"a string of 1023 characters", "stasm " + string1023 + "\n", "StasmTextAction",
       {"StasmTextAction 'stasm' '" + std::string(1021, 's') + "'"}},
      {"a string of 1024 characters", "stasm " + string1024 + "\n", "StasmTextAction",
       {"StasmTextAction 'stasm' '" + std::string(1021, 's') + "'"},
       {"x.int(1) : Warning : W3001 : String too long, truncated"}},
      {"escapes", "stasm \"a\\tb\\x41\\101\\\"\"\n", "StasmTextAction", {"StasmTextAction 'stasm' 'a\tbAA\"'"}},
      {"an escape above 255", "stasm \"\\x1ff\"\n", "StasmTextAction", {"StasmTextAction 'stasm' '\xff'"},
       {"x.int(1) : Error : E3002 : Constant too big"}},
      {"strings of a data block stay as written", "\nDATASEG_INFO '' BEGIN\n\tDB\t\"\\x1ff\"\nDATASEG_INFO END\n",
       "copy_data_block", {"copy_data_block DATASEG_INFO DB DATASEG_INFO"}},
      {"stack turns movi into its stack form", function_block("\tmovi\t@R1,\tstack,\t#0ffh\n"),
       "make_constant_operand", afterHead({"make_constant_operand 255/2"})},
      {"stack with addi", function_block("\taddi\t@R1,\tstack\n"), "MapTypeKeyword", {"MapTypeKeyword stack"},
       {"x.int(3) : Error : E6014 : Stack can only be used with move mnemonics"}},
      {"an identifier beyond the limit", function_block("\tmovi\t_" + std::string(40, 'n') + ",\tx\n"), "name_operand",
       {"name_operand '_" + std::string(30, 'n') + "'", "name_operand 'x'"},
       {"x.int(3) : Warning : W3000 : Identifier truncated to '_" + std::string(30, 'n') + "'"}},
      {"quoted positions and numbers", "\nFUNCTION\t_f\ton,\toff,\t0,\t2,\t0,\t0,\t'0x01:0x8000',\t'65535',\t"
       "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF\nENDFN\t_f\n",
       "function_position", {"function_position , ''"}},
      {"the function's switches", function_block("", "_f", "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_OFF,\tOA_OFF,\t"
       "ZP_ON,\tORP_OFF,\tORPN_ON"), "function_flag_zp", {"function_flag_zp(1) , ZP_ON"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    yorva_test::RunResult r = read(c.text);
    // The full list is compared, so a reduction too many fails the case just as a missing one
    // does.
    EXPECT_EQ(r.of(c.action), c.expected);
    std::vector<std::string> messages;
    // Only lines that begin with the file name and an opening parenthesis are messages. The prefix
    // test is needed because the totals at the end, such as the error count, also hold a colon
    // between spaces, and the heading line is the bare file name.
    for (const std::string& line : r.lines())
      if (line.find(" : ") != std::string::npos && line.rfind("x.int(", 0) == 0) messages.push_back(line);
    EXPECT_EQ(messages, c.messages);
  }
}

// The hexadecimal constants of a line take its operation's class: the scanner must see the
// operation before the operand, also when an absolute address follows the mnemonic.
TEST_F(YorvaTest, AbsoluteAddressesAreOperands) {
  // The two lines use operations of different classes: under movi 0100h and 0200h become 256/3 and
  // 512/3, under movb 0f000h becomes 61440/7. The decimal 3 after the bracket keeps class 1
  // although it stands on the movb line.
  yorva_test::RunResult r = read(function_block("\tmovi\t0100h,\tn.0200h[_p]\n\tmovb\t[0f000h].3,\t@R1\n"));
  EXPECT_EQ(r.of("make_constant_operand"),
            afterHead({"make_constant_operand 256/3", "make_constant_operand 512/3",
                                      "make_constant_operand 61440/7", "make_constant_operand 3/1"}));
  // Two operands have brackets here, but only one of them may be reduced as an offset address.
  EXPECT_EQ(r.of("offset_address_operand").size(), 1u);
  EXPECT_EQ(r.status, 0);
}

// A file is the same with CR LF as with LF; a last line without a line feed is read whole;
// a long line is read up to the line buffer's limit.
TEST_F(YorvaTest, LinesAndLineEnds) {
  const std::string body = "\tmovi\t#01h,\t@R1\n\tretval\t@R1\n";
  std::string text = "type \"A\"\n" + function_block(body);
  std::string crlf;
  // Puts a carriage return before each line feed and copies the other characters unchanged.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  yorva_test::RunResult lf = read(text);
  yorva_test::RunResult cr = read(crlf);
  // Comparing the reductions shows that no carriage return ends up in a token or upsets the end of
  // a line.
  EXPECT_EQ(lf.reductions, cr.reductions);
  EXPECT_EQ(cr.status, 0);

  // The number is the last thing in the file, with nothing after it to end the token. It has class
  // 0 because it stands outside a function.
  yorva_test::RunResult last = read("type \"A\"\nstacksize 01h");
  EXPECT_EQ(last.of("make_constant_operand"), (std::vector<std::string>{"make_constant_operand 1/0"}));

  // The type statement is 8 characters long, so the padding brings the line to exactly 65000
  // characters before its line feed.
  yorva_test::RunResult longLine = read("type \"A\"" + std::string(65000 - 8, ' ') + "\n");
  EXPECT_EQ(longLine.of("TypeAction").size(), 1u);
  EXPECT_EQ(longLine.status, 0);
  // Here the line has 65608 characters and no longer fits. The pass stops with a fatal error and
  // status 3 and does not cut the line short.
  yorva_test::RunResult tooLong = read("type \"A\"" + std::string(65600, ' ') + "\n");
  EXPECT_EQ(tooLong.last_line(), "x.int(1) : Fatal Error : F1003 : Insufficient memory");
  EXPECT_EQ(tooLong.status, 3);

  yorva_test::RunResult empty = read("");
  // The line number is 0 because no line was read before the end of the file was met.
  EXPECT_EQ(empty.last_line(), "x.int(0) : Fatal Error : F2002 : Unexpected end of file");
  EXPECT_EQ(empty.status, 3);
}

// A syntax error is reported once, with its file and line, until a later function ends;
// under the driver it is the internal-error line alone.
TEST_F(YorvaTest, SyntaxErrorsInBothModes) {
  const std::string text = function_block("\tmovi\t,\tx\n\tmovi\t,\ty\n") + function_block("\tmovi\tz,\t,\n", "_g") +
                           function_block("\tmovi\tz,\tw\n", "_h");
  write("x.int", text);
  yorva_test::RunResult marker = run({"x.int"});
  EXPECT_EQ(marker.console,
            "x.int\nx.int(3) : Error : E4009 : Syntax error : ','\n\nError(s)     :  1\nWarning(s)   :  0\n");
  EXPECT_EQ(marker.status, 2);

  // Started this way, the pass sends the syntax error to the trace and leaves the console with the
  // internal error alone. The status also rises from 2 to 3.
  yorva_test::RunResult driver = run_as("TARN", {"x.int"});
  EXPECT_EQ(driver.console, "Fatal Error : F1002 : Internal compiler error\n");
  EXPECT_EQ(driver.trace, "x.int(3) : Error : E4009 : Syntax error : ','\n");
  EXPECT_EQ(driver.status, 3);

  // A file cut inside a function ends with the end of the file.
  yorva_test::RunResult cut = read("\nFUNCTION\t_f\toff,\toff,\t0,\t2,\t0,\t0,\t'',\t'0',\tOD_OFF\n");
  EXPECT_EQ(cut.last_line(), "x.int(3) : Fatal Error : F2002 : Unexpected end of file");
  EXPECT_EQ(cut.status, 3);
}

// The messages of the syntax error by the token that met it.
TEST_F(YorvaTest, SyntaxErrorsNameTheirToken) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The message names the token at which parsing failed, which need not be on the faulty line:
  // after the unfinished "n." it is the ENDFN of the next line. A keyword can also appear under
  // another spelling than the file's, as fnasm does under 'stasm'.
  const Case cases[] = {
      {"lab\tother\n", "Unexpected 'other'"},
      {"\tmovi\tx,\tn.\n", "Syntax error : 'ENDFN'"},
      {"\tmovi\tx,\t1 2\n", "Unexpected constant"},
      {"\tmovi\tx,\tcall\n", "Unexpected 'call'"},
      {"\tmovi\tx,\tfnasm \"a\"\n", "Unexpected 'stasm'"},
      {"\tmovi\tx,\t)\n", "Syntax error : ')'"},
      {"\tmovi\tx,\tretval\n", "Syntax error : 'retval'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    yorva_test::RunResult r = read(function_block(c.line));
    // The first line of the output is the file name, so the first message is at index 1.
    const std::string line = r.lines().at(1);
    // Keeps only the text after the message number. The search string has 5 characters, the rest
    // of the number 3 and the separator 3, which makes 11. The 4 in the search string keeps it
    // from stopping at the word Error, which also follows a colon and starts with E.
    EXPECT_EQ(line.substr(line.find(" : E4") + 11), c.message);
  }
}

// The hundredth error stops the pass.
TEST_F(YorvaTest, TheHundredthErrorIsFatal) {
  // Each exclamation mark is an error of its own, so 120 of them go well past the limit within a
  // single line.
  yorva_test::RunResult r = read("type \"A\"\n" + std::string(120, '!') + "\n");
  std::vector<std::string> lines = r.lines();
  // The file name, one hundred errors and the fatal line make 102. The last 20 characters are not
  // reported, and no totals follow a fatal error.
  ASSERT_EQ(lines.size(), 102u);
  EXPECT_EQ(lines[100], "x.int(2) : Error : E3007 : Invalid character '!'");
  EXPECT_EQ(lines[101], "x.int(2) : Fatal Error : F1004 : Too many errors");
  EXPECT_EQ(r.status, 3);
}

// Two files in one run: the totals count over the run, the exit status is the largest of
// the files', and each file's lines are counted from its own start.
TEST_F(YorvaTest, TwoFilesInOneRun) {
  // The string is longer than the reader accepts, which gives this file a warning but no error.
  write("a.int", "type \"A\"\nstasm \"" + std::string(1100, 'a') + "\"\n");
  write("b.int", "type \"B\"\nstacksize 04h\n\t,\n");
  yorva_test::RunResult r = run({"a.int", "b.int"});
  EXPECT_EQ(r.console,
            "a.int\na.int(2) : Warning : W3001 : String too long, truncated\n\nError(s)     :  0\nWarning(s)   :  1\n"
            "b.int\nb.int(3) : Error : E4009 : Syntax error : ','\n\nError(s)     :  1\nWarning(s)   :  1\n");
  EXPECT_EQ(r.status, 2);
}

// Labels: a second definition is an error; at /W3 a label nothing uses is reported at
// ENDFN, but the compiler's own labels count as used.
TEST_F(YorvaTest, LabelsAtTheEndOfAFunction) {
  yorva_test::RunResult r = read(function_block("_$L1 :\n_$S1 :\n_$L1 :\n"), {"/W3"});
  EXPECT_EQ(r.lines(), (std::vector<std::string>{"x.int", "x.int(5) : Error : E6002 : Label '_$L1' defined more than once",
                                                 "x.int(6) : Warning : W6002 : '_$S1': unreferenced label", "",
                                                 "Error(s)     :  1", "Warning(s)   :  1"}));
}

}  // namespace
