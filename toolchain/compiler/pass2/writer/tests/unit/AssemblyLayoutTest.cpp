// What the file around the functions holds: segment names and lines, the STACKSEG line,
// the run-time routine declarations, the debug directives the writer completes, and the
// stack report. Files that Kasmo reads are assembled.
#include <filesystem>
#include <fstream>

#include "AsmText.h"
#include "DebugDirectives.h"
#include "InstructionText.h"
#include "RuntimeRoutines.h"
#include "Segments.h"
#include "StackReport.h"
#include "WriterFixture.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// Runs single functions through the writer. The instruction list and the function's facts start
// afresh for each, while the streams and the segment state stay, so a test can see what one
// function leaves behind for the next.
class AssemblyLayout : public WriterFixture {
 protected:
  void function(const char* name, const std::string& lines) {
    insn_list_start(p);
    facts() = FunctionFacts{};
    facts().name = name;
    build(lines);
    EmitFunction(p);
  }
};

TEST_F(AssemblyLayout, SegmentNames) {
  struct Case {
    const char* what;
    const char* base;
    bool sys;
    std::uint16_t length;
    int kind;
    const char* name;
  } cases[] = {
      {"code of module main", "main", false, 31, SK_Ncod, "$$NCODmain"},
      {"/SYS puts X after $$", "main", true, 31, SK_Ncod, "$$XNCODmain"},
      {"kinds 2 and 3 have no unit name", "main", true, 31, SK_Ninittab, "$$XNINITTAB"},
      {"kinds 9, 10 and 13 have no prefix", "main", true, 31, SK_InterruptCode, "$$INTERRUPTCODE"},
      {"other bytes are encoded", "my-file", false, 31, SK_Ncod, "$$NCODmy?2Dfile"},
      {"/SL cuts the name", "a_module_with_a_very_long_name", false, 31, SK_Fcod, "$$FCODa_module_with_a_very_long"},
  };
  // The rows share one fixture, so each sets all its inputs, and /SYS is also cleared; otherwise
  // it would carry over from an earlier row. In the last row "$$FCOD" takes 6 of the 31
  // characters, which leaves "a_module_with_a_very_long" of the unit name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.source.base = c.base;
    p.options.identifier_length = c.length;
    if (c.sys) option_set(p, O_SYS);
    else option_clear(p, O_SYS);
    EXPECT_EQ(SegmentName(p, c.kind), c.name);
  }
}

// The second function prints no segment line because current_segment still holds SK_Ncod. Opening
// the variable segment in the data stream changes that shared value, although the main stream
// itself was not touched, so the third function has to name its code segment again.
TEST_F(AssemblyLayout, TwoFunctionsOfOneSegmentShareTheirSegmentLineUntilDataComesBetween) {
  function("_f", "rt\n");
  function("_g", "rt\n");
  EXPECT_EQ(p.writer.streams[WS_Main], "\n\trseg $$NCODx\n\n_f\t:\n\trt\n\n\n_g\t:\n\trt\n\n");
  switch_stream(p, WS_Data);
  switch_standard_segment(p, SK_Nvar);
  asm_printf(p, "_v :\n\tds\t02h\n");
  restore_stream(p);
  function("_h", "rt\n");
  EXPECT_NE(p.writer.streams[WS_Main].find("\n\trseg $$NCODx\n\n_h\t:\n"), std::string::npos);
  EXPECT_EQ(assemble(), "");
}

// The place is set between the reset of the facts and the printing, which function() does not
// allow for. The segment type stays 0, so all three functions use the first entry of
// last_absolute: 1000h prints a line, 1000h again prints none, and 2000h prints a new one.
TEST_F(AssemblyLayout, FunctionsAtFixedAddressesPrintTheirCsegLineOncePerPlace) {
  const auto placed = [&](const char* name, std::uint16_t address) {
    insn_list_start(p);
    facts() = FunctionFacts{};
    facts().name = name;
    facts().placement = CP_Absolute;
    facts().address = address;
    build("rt\n");
    EmitFunction(p);
  };
  placed("_f", 0x1000);
  placed("_g", 0x1000);
  placed("_h", 0x2000);
  EXPECT_EQ(p.writer.streams[WS_Absolute1],
            "\n\tcseg #00h at 01000h\n\n_f\t:\n\trt\n\n\n_g\t:\n\trt\n\n\n\tcseg #00h at 02000h\n\n_h\t:\n\trt\n\n");
  EXPECT_EQ(assemble(), "");
}

// The text is put together twice from the same state; only stack_size differs. While it is 0 the
// default of 0400h (1024) bytes applies, and the 200h set afterwards takes its place.
TEST_F(AssemblyLayout, MainGetsAStackSegmentOf1024BytesUnlessASizeIsGiven) {
  p.writer.has_main = true;
  function("_main", "rt\n");
  EXPECT_NE(assembly_text(p).find("\n\tSTACKSEG 0400h\nCVERSION 3.41.8\n"), std::string::npos);
  EXPECT_EQ(assemble(), "");
  p.writer.stack_size = 0x200;
  EXPECT_NE(assembly_text(p).find("\n\tSTACKSEG 0200h\n"), std::string::npos);
}

// RR_Chst (37) is named before RR_Imul (4), yet the declarations follow the table. The second call
// must give an empty text, because the first one cleared the marks; without that, the routines of
// one source would be declared in the next as well.
TEST_F(AssemblyLayout, RunTimeRoutinesAreDeclaredInTableOrderAndStartAfreshForTheNextSource) {
  struct Case {
    const char* what;
    std::uint8_t model;
    bool noromwin;
    const char* declarations;
  } cases[] = {
      {"small model", 1, false, "\textrn code : __imulj5sw\n\textrn code : __chstj5sw\n"},
      {"large model with a ROM window", 2, false, "\textrn code : __imulj5lw\n\textrn code : __chstj5lw\n"},
      {"noromwin", 2, true, "\textrn code : __imulj5ln\n\textrn code : __chstj5ln\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.options.memory_model = c.model;
    p.writer.noromwin = c.noromwin;
    HelperName(p, RR_Chst);
    EXPECT_EQ(HelperName(p, RR_Imul), c.noromwin ? "__imulj5ln" : c.model == 2 ? "__imulj5lw" : "__imulj5sw");
    EXPECT_EQ(routine_declarations(p), c.declarations);
    EXPECT_EQ(routine_declarations(p), "");
  }
}

// Each row prints a single directive in a function that makes a direct call. In the row with an
// argument base of 4, the offset 6 loses 4 and gains the 2 bytes of the pushed lr, which gives
// 0004H.
TEST_F(AssemblyLayout, DebugDirectives) {
  struct Case {
    const char* what;
    const char* text;
    unsigned form;
    std::uint16_t argument_base;
    const char* printed;
  } cases[] = {
      {"CLINEA passes", "CLINEA 0000H 0001H 0003H 0001H 0010H", 3, 0, "CLINEA 0000H 0001H 0003H 0001H 0010H\n"},
      {"CBLOCKEND passes", "CBLOCKEND 1 2 5", 3, 0, "CBLOCKEND 1 2 5\n"},
      {"CLABEL passes", "CLABEL 0001H \"out\"", 2, 0, "CLABEL 0001H \"out\"\n"},
      {"CTYPEDEF passes", "CTYPEDEF 0001H 0002H 00H \"t\" 02H", 2, 0, "CTYPEDEF 0001H 0002H 00H \"t\" 02H\n"},
      {"a stack argument's offset loses the base and gains the pushed lr", "CARGUMENT 02H 0002H 0006H \"ax$1\" 02H 00H",
       2, 4, "CARGUMENT 02H 0002H 0004H \"ax$1\" 02H 00H\n"},
      {"a type above 9FFFh gets five digits", "CARGUMENT 06H 0A000H 0004H \"ay\" 02H 00H", 2, 0,
       "CARGUMENT 06H 0A000H 0004H \"ay\" 02H 00H\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The comparison covers the whole stream, so the text of the row before has to go first.
    p.writer.streams = {};
    insn_list_start(p);
    facts() = FunctionFacts{};
    facts().name = "_f";
    facts().argument_base = c.argument_base;
    facts().calls_seen = 1;
    SetSaveMask(p, 0);  // lr pushed: 2 bytes more to the arguments
    build(std::string("stasm ") + std::to_string(c.form) + " " + c.text + "\n");
    EmitInstruction(p, insn_first(p));
    EXPECT_EQ(p.writer.streams[WS_Main], c.printed);
  }
}

// The move's source operand is tied to the variable by hand, so that the copy from er0 to er4
// counts as moving the argument. The directive behind the move must then give er4's place, 0026H,
// and its first number goes from 02H to 06H as bit 2 is set.
TEST_F(AssemblyLayout, ARegisterArgumentIsNamedWhereTheMovesLeftIt) {
  facts().name = "_f";
  const std::uint16_t v = variable_of(p, "ax$1");
  variable_entry(p, v)->kind = 2;
  build("mov er4, er0\nstasm 2 CARGUMENT 02H 0002H 0000H \"ax$1\" 02H 00H\nrt\n");
  insn_first(p)->op2.var = v;
  EmitFunction(p);
  // Bit 2 tells the debugger to read the register.
  EXPECT_NE(p.writer.streams[WS_Main].find("\tmov\ter4,\ter0\nCARGUMENT 06H 0002H 0026H \"ax$1\" 02H 00H\n"),
            std::string::npos)
      << p.writer.streams[WS_Main];
}

// The counterpart of the register case: the argument arrives in er0 and is stored at -2[fp]. The
// directive comes in as 47H, with bit 2 already set, and must leave as 43H, so the writer has to
// clear the bit as well as set it.
TEST_F(AssemblyLayout, ARegisterArgumentStoredToItsSlotIsNamedThere) {
  facts().name = "_f";
  const std::uint16_t v = variable_of(p, "ax$1");
  variable_entry(p, v)->argument_parts[0] = PR_Er0;
  build("st -2[fp], er0\nstasm 2 CARGUMENT 47H 0002H 0000H \"ax$1\" 02H 00H\nrt\n");
  insn_first(p)->op2.var = v;
  insn_first(p)->op1.kind = (insn_first(p)->op1.kind & ~kKindMask) | OK_RegisterBased;  // a slot as selected
  EmitFunction(p);
  // Bit 2 clear: the debugger reads the frame, 2 bytes below fp; the leading 0 makes the
  // place a number for the assembler.
  EXPECT_NE(p.writer.streams[WS_Main].find("CARGUMENT 43H 0002H 0FFFEH \"ax$1\" 02H 00H\n"), std::string::npos)
      << p.writer.streams[WS_Main];
}

// The first pass names a local or an argument by its C name ("a" is an argument's C name
// too, not its class letter); the place and the register bit are where the value lives.
TEST_F(AssemblyLayout, VariablesNamedByTheirCNameGetTheirPlaces) {
  // The local lives in the frame, so its 43H stays and only the place changes, from 0000H to the
  // slot's offset of 2. The argument is in er0 and no move copies it elsewhere, so its place is
  // er0's code, 0024H, and bit 2 turns 43H into 47H. The argument base plays no part for a value
  // in a register.
  facts().name = "_f";
  facts().argument_base = 4;
  VariableEntry* slot = variable_entry(p, variable_of(p, "li$0"));
  slot->kind = 255;
  slot->offset = 2;
  VariableEntry* argument = variable_entry(p, variable_of(p, "aa$0"));
  argument->argument_parts[0] = PR_Er0;
  build("stasm 2 CLOCAL 43H 0002H 0000H 0002H \"i\" 02H 00H 01H\n"
        "stasm 2 CARGUMENT 43H 0002H 0000H \"a\" 02H 00H 01H\nrt\n");
  EmitFunction(p);
  const std::string& text = p.writer.streams[WS_Main];
  EXPECT_NE(text.find("CLOCAL 43H 0002H 0002H 0002H \"i\" 02H 00H 01H\n"), std::string::npos) << text;
  EXPECT_NE(text.find("CARGUMENT 47H 0002H 0024H \"a\" 02H 00H 01H\n"), std::string::npos) << text;
}

// The same record is printed twice, first for a function without calls and then for one with a
// direct call, whose lr is pushed. Only the second gets a CRET line, and its 0004H equals the
// frame size of 4 bytes.
TEST_F(AssemblyLayout, TheReturnAddressIsNamedOnlyWhenItIsOnTheStack) {
  facts().name = "_f";
  build("stasm 3 CBLOCK 1 2 3\nrt\n");
  EmitInstruction(p, insn_first(p));
  EXPECT_EQ(p.writer.streams[WS_Main], "CBLOCK 1 2 3\n") << "a leaf keeps its return address in lr";
  p.writer.streams = {};
  facts().calls_seen = 1;
  facts().frame_size = 4;
  SetSaveMask(p, 0);
  EmitInstruction(p, insn_first(p));
  EXPECT_EQ(p.writer.streams[WS_Main], "CBLOCK 1 2 3\nCRET 0004H\n");
}

// The function "_f" matches the directive that names "f", without the underscore. Its frame size
// of 0A0h replaces a placeholder, with a leading 0 because a number must not start with a letter.
// The second call comes with a frame size of 2 and must change nothing, since the directive is
// already complete; the one for "g" stays as it was throughout.
TEST_F(AssemblyLayout, TheFunctionsGlobalDirectiveIsCompletedOnce) {
  p.writer.global_directives = {"CGLOBAL 01H 02H \"f\" 0000H 42H 1 2 3 4 5 rest", "CGLOBAL 01H 02H \"g\" 0002H 00H"};
  const std::string untouched = p.writer.global_directives[1];
  facts().name = "_f";
  facts().frame_size = 0xA0;
  option_set(p, O_nsout);
  CompleteFunctionDirective(p);
  EXPECT_EQ(p.writer.global_directives[0], "CGLOBAL 01H 02H \"f\" 0000H 42H 1 2 03H 0A0H 00H rest");
  facts().frame_size = 2;
  CompleteFunctionDirective(p);
  EXPECT_EQ(p.writer.global_directives[0], "CGLOBAL 01H 02H \"f\" 0000H 42H 1 2 03H 0A0H 00H rest");
  EXPECT_EQ(p.writer.global_directives[1], untouched);
}

// The row adds up to 10 + 4 + 2 = 16. The last column is padded to its width too, hence the blanks
// before the line end.
TEST_F(AssemblyLayout, TheStackReportListsEveryFunctionAndReplacesTheListFileWhole) {
  EXPECT_EQ(stack_report_text(p), "") << "no function, no heading";
  p.writer.stack_use.push_back({"_f", 10, 4, 2});
  const std::string table = stack_report_text(p);
  EXPECT_EQ(table,
            "\n\n                            STACK INFORMATION\n                            -----------------\n\n"
            "  FUNCTION                         LOCALS    CONTEXT    OTHERS    TOTAL\n"
            "  --------                         ------    -------    ------    -----\n"
            "  _f                               10        4          2         16        \n");
  namespace fs = std::filesystem;
  // The process number in the name keeps test runs that go on at the same time from sharing a
  // file.
  const fs::path list = fs::temp_directory_path() / ("yorva-report-" + std::to_string(::getpid()) + ".ler");
  // The stream is a temporary, so it is closed, and its text written, at the end of this
  // statement, before the report reads the file.
  std::ofstream(list) << "listing\n";
  AppendStackReport(p, list.string());
  std::ifstream in(list);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "listing\n" + table);
  fs::remove(list);
}

}  // namespace
