// The option texts of the four tools against golden lines: each case changes a new set in
// a few fields and gives the whole text, so a switch out of its place, missing or doubled
// fails. ToolLinesRunTest feeds the same lines to the real tools.
#include <gtest/gtest.h>

#include <functional>

#include "ToolOptionCases.h"
#include "ostra/build/ToolOptions.h"

namespace {

using namespace ostra;
using namespace ostra::build;

// Each case's text from a new record changed as the case says.
template <class RECORD, class CASE, class TEXT>
void expectTexts(const std::vector<CASE>& cases, TEXT text) {
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    RECORD o;
    c.change(o);
    EXPECT_EQ(text(o, c.step), c.text);
  }
}

TEST(ToolOptionsTest, CompilerAssemblerAndLinkerTexts) {
  expectTexts<projectCcQezOption>(CompilerCases(), CompilerOptionText);
  expectTexts<projectCcQezOption>(AssemblerCases(), AssemblerOptionText);
  expectTexts<projectTargetOption>(LinkerCases(), LinkerOptionText);
}

TEST(ToolOptionsTest, SegmentGroupsAndFolderForms) {
  struct Group {
    const char* text;
    const char* switches;
  } groups[] = {
      {"(A B)(C)", " /ORDER(A B) /ORDER(C)"},
      {"A B", " /ORDER(A B)"},
      {"X (A)", " /ORDER(X) /ORDER(A)"},
      {"SEGA SEGB (SEGC SEGD) (SEGE)", " /ORDER(SEGA SEGB) /ORDER(SEGC SEGD) /ORDER(SEGE)"},
      // The words before a group keep their last letter when no blank parts them.
      {"X(A)", " /ORDER(X) /ORDER(A)"},
      {"(A) B", " /ORDER(A) /ORDER( B)"},
      {"(A", " /ORDER((A)"},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.text);
    EXPECT_EQ(SegmentGroupSwitches(g.text, "/ORDER("), g.switches);
  }
  struct Folder {
    const char* text;
    const char* form;
  } folders[] = {{"", ".\\"}, {"  ", ".\\"}, {" obj ", "obj\\"}, {"obj\\\\", "obj\\"}, {"a//b/", "a/b\\"}, {"/usr/j5/", "/usr/j5\\"}};
  for (const Folder& f : folders) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(FolderArgument(f.text, ".\\"), f.form);
  }
}

TEST(ToolOptionsTest, HexConverterOptions) {
  projectTargetOption o;
  EXPECT_EQ(build::HexConverterOptions(o, "blink.abs", "blink.hex"), " /H blink.abs blink.hex");
  o.hexFormat = 1;
  o.hexDebugInfo = 1;
  EXPECT_EQ(build::HexConverterOptions(o, "out/b.abs", "hex/b.hex"), " /S /D out/b.abs hex/b.hex");
}

}  // namespace
