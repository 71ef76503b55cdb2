// The golden option texts, shared by the text tests and by the test that feeds every line
// to the real tool. Each case starts from a new set and changes only what it names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ostra/build/ToolOptions.h"

namespace ostra::build {

// One compiler or assembler line. The tool run uses step.inputTitle + ".asm" as the assembler's
// input, so an assembler case needs a title whose source the run's folder holds, such as main or
// blink.
struct SourceCase {
  const char* name;
  std::function<void(projectCcQezOption&)> change;
  SourceStep step;
  // The exact line, with its leading blank and the switches in the order they are written.
  std::string text;
};

// One linker line, which carries the object, output and library fields as well as the switches.
// The tool run passes it through the response file with no further arguments.
struct LinkerCase {
  const char* name;
  std::function<void(projectTargetOption&)> change;
  LinkStep step;
  std::string text;
};

// Both ends belong to the range, as in 0x0000 to 0x7FFF. Addresses are flat and go beyond 16 bits;
// the option text splits them into segment and offset.
inline void addRange(CAdrsRangeCollection& list, std::uint32_t start, std::uint32_t end) {
  list.InsertInOrder({start, end});
}

inline std::vector<SourceCase> CompilerCases() {
  const SourceStep main{"main", {}, false};
  return {
      {"a new set", [](projectCcQezOption& o) { o.mcuName = "M610"; }, main, " /TM610 /MS /near /SD /Od /Zs /W1"},
      {"large far, no ANSI extensions, no debug, level 4, window off",
       [](projectCcQezOption& o) {
         // Level 4 with the alias check as a new set has it gives /Ol /Og /Oa; level 2 with the
         // check off, further down, gives /Ol alone.
         o.mcuName = "M610";
         o.memoryModel = 1;
         o.dataAccess = 1;
         o.ansiExtensions = 0;
         o.debugInfo = 0;
         o.optimizeLevel = 4;
         o.localsOnStack = 0;
         o.romWindow = 0;
         o.warningLevel = 3;
       },
       main, " /TM610 /ML /far /Za /Ol /Og /Oa /NOWIN /W3"},
      {"near without far, identifier length, include folders, intermediate folder",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         o.prohibitFar = 1;
         o.changeIdentifierLength = 1;
         // The compiler gets 31 unchanged as /SL31, while the assembler's line turns the same
         // setting into /SL32.
         o.identifierLength = "31";
         // The blanks around the folder are trimmed and its closing backslash is not doubled: the
         // result is /Faobj\.
         o.intermediatePath = " obj\\ ";
       },
       {"main", {"inc", "/usr/j5/inc"}, false},
       " /TM610 /MS /near /nofar /SD /SL31 /Iinc /I/usr/j5/inc /Faobj\\ /Od /Zs /W1"},
      {"preprocess list keeping comments suppresses /Fa",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         // Set so that a missing /Fa in the text can come from the preprocess list and not from an
         // empty folder.
         o.intermediatePath = "obj";
         o.preprocessList = 1;
         o.keepComments = 1;
       },
       main, " /TM610 /MS /near /SD /Od /Zs /W1 /PC"},
      {"preprocess list without comments",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         o.preprocessList = 1;
       },
       main, " /TM610 /MS /near /SD /Od /Zs /W1 /LP"},
      {"every flag of rows 13 to 25, macros and extra options",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         o.optimizeLevel = 2;
         o.aliasCheck = 0;
         o.specifyStackSize = 1;
         o.stackSize = "512";
         o.stackProbe = 1;
         o.unsignedChar = 1;
         o.pragmaSpaceDelimiters = 1;
         o.segmentNaming = 1;
         o.fastEmulationLibrary = 1;
         o.specialPacking = 1;
         // /LE names no file even with printPath set; MoveListingFiles is what puts the error list
         // into that folder.
         o.errorList = 1;
         o.callTree = 1;
         // The empty extension falls back to cal, and printPath supplies the folder, which gives
         // /CTlst\main.cal.
         o.callTreeExt = "";
         o.printPath = "lst";
         o.prototypeList = 1;
         o.variableMapInfo = 1;
         // Inserted before DEBUG but written after it, so the text does not follow the order of
         // insertion. DEBUG has an empty value and is written without an equals sign.
         o.macros.InsertOrReplace({"SPEED", "2", 0});
         o.macros.InsertOrReplace({"DEBUG", "", 1});
         o.compilerExtraOptions = "/Zc";
       },
       main,
       " /TM610 /MS /near /SD /Ol /Zs /SS512 /ST /J /PF /SYS /Ff /Zp /W1 /LE /CTlst\\main.cal /Zg /Lv /DDEBUG "
       "/DSPEED=2 /Zc"},
      {"no prototype alone", [](projectCcQezOption& o) { o.mcuName = "M610"; o.prohibitNoPrototype = 1; }, main,
       " /TM610 /MS /near /SD /Od /Zs /W1 /WcW5031"},
      {"no prototype and a list holding W5031",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         o.prohibitNoPrototype = 1;
         o.specifiedWarningsAsErrors = 1;
         // The code from prohibitNoPrototype goes first and its repeat in the list is dropped,
         // blanks included: W5031,W1001,W1002.
         o.errorWarningCodes = "W1001, W5031 ,W1002";
       },
       main, " /TM610 /MS /near /SD /Od /Zs /W1 /WcW5031,W1001,W1002"},
      {"a list alone",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         o.specifiedWarningsAsErrors = 1;
         // Blanks separate codes just as commas do; the switch is written with commas.
         o.errorWarningCodes = "W1001 W1002";
       },
       main, " /TM610 /MS /near /SD /Od /Zs /W1 /WcW1001,W1002"},
      {"all warnings as errors wins over the codes",
       [](projectCcQezOption& o) {
         o.mcuName = "M610";
         // This would give /WcW5031 by itself; with allWarningsAsErrors set, /Wa stands alone.
         o.prohibitNoPrototype = 1;
         o.allWarningsAsErrors = 1;
       },
       main, " /TM610 /MS /near /SD /Od /Zs /W1 /Wa"},
  };
}

inline std::vector<SourceCase> AssemblerCases() {
  // The last member marks a user's own source. With debug information on it selects /D, where a
  // compile's output gets /SD.
  const SourceStep user{"blink", {}, true};
  const SourceStep compiled{"main", {}, false};
  return {
      {"a new set on a user source", [](projectCcQezOption&) {}, user,
       " /MS /DN /CD /D /O.\\ /WRPEAST /PR.\\blink.prn /L /NS /NR /NPL /NPW /NE"},
      {"a new set on a compile's output", [](projectCcQezOption&) {}, compiled,
       " /MS /DN /CD /SD /O.\\ /WRPEAST /PR.\\main.prn /L /NS /NR /NPL /NPW /NE"},
      {"identifier length 31 gives 32, symbols without case, folders",
       [](projectCcQezOption& o) {
         o.memoryModel = 1;
         o.dataAccess = 1;
         o.caseSensitiveSymbols = 0;
         o.generalBranch = 1;
         o.debugInfo = 0;
         o.changeIdentifierLength = 1;
         o.identifierLength = "31";
         o.intermediatePath = "obj/";
         o.printPath = "lst";
         o.printFileExt = "lst";
         // Switching off this check and the SFR one takes E and S out of /WRPEAST and leaves
         // /WRPAT.
         o.checkExpression = 0;
         o.checkSfrAccess = 0;
       },
       {"blink", {"inc"}, true},
       " /ML /DF /NCD /G /ND /SL32 /Iinc /Oobj\\ /WRPAT /PRlst\\blink.lst /L /NS /NR /NPL /NPW /NE"},
      {"no object, no checks, no listing, extern declarations, ranges, macros",
       [](projectCcQezOption& o) {
         o.outputObject = 0;
         // With all six checks off the /W switch goes away altogether instead of staying behind
         // without letters.
         o.checkSegmentDefinition = o.checkDirectiveSyntax = o.checkExpression = 0;
         o.checkAddressing = o.checkSfrAccess = o.checkRomWindow = 0;
         // /NPR also drops the switches that shape the listing, from /L to /NPW.
         o.printFile = 0;
         o.externDeclFile = 1;
         o.externDeclExt = "";
         // 0x1A000 is segment 1, offset 0xA000, written 01H:0A000H: an offset that starts with a
         // letter gets a leading 0. 0x22000 starts with a digit and becomes 02H:2000H.
         addRange(o.romRanges, 0x1A000, 0x1FFFF);
         addRange(o.romRanges, 0x22000, 0x22FFF);
         addRange(o.ramRanges, 0x38000, 0x38FFF);
         o.macros.InsertOrReplace({"LEVEL", "3", 0});
         o.assemblerExtraOptions = "/NW";
       },
       user,
       " /MS /DN /CD /D /NO /NPR /NE /X.\\blink.ext /BROM(01H:0A000H,01H:0FFFFH) /BROM(02H:2000H,02H:2FFFH) "
       "/BRAM(03H:8000H,03H:8FFFH) /DEFLEVEL=3 /NW"},
      {"listing switches all on",
       [](projectCcQezOption& o) {
         o.printSymbolTable = o.printCrossReference = o.printInstructionFlags = 1;
         // The numbers in /PL60, /PW79 and /T8 are those of a new set; these flags just bring them
         // into the line.
         o.pageLengthOn = o.pageWidthOn = o.expandTabs = 1;
         // The same macro that gives /DEFLEVEL=3 on a user source; a compile's output gets no
         // /DEF, so the expected text has none.
         o.macros.InsertOrReplace({"LEVEL", "3", 0});
       },
       compiled, " /MS /DN /CD /SD /O.\\ /WRPEAST /PR.\\main.prn /L /S /R /SF /PL60 /PW79 /T8 /NE"},
  };
}

inline std::vector<LinkerCase> LinkerCases() {
  // Objects, output and libraries. The lists bring their own closing blank, which is why the text
  // reads "delay.obj ,blink.abs"; an empty library list leaves nothing between the last comma and
  // the semicolon.
  const LinkStep blink{"blink.obj delay.obj ", "blink.abs", ""};
  return {
      {"a new set, no libraries", [](projectTargetOption&) {}, blink,
       " /D /SD /NS /CC blink.obj delay.obj ,blink.abs,,;"},
      {"start-up combination without emulation libraries, two ROM ranges, window",
       [](projectTargetOption& o) {
         // Without the emulation libraries /CC gives way to the two /COMB switches for the
         // start-up segments.
         o.searchEmulationLibraries = 0;
         o.debugInfo = 0;
         o.publicSymbolList = 1;
         addRange(o.romRanges, 0x0000, 0x7FFF);
         addRange(o.romRanges, 0x10000, 0x1FFFF);
         o.romWindowOn = 1;
         // The window is written as plain offsets, /ROMWIN(0H,7FFFH), without the segment and the
         // padding that /ROM has.
         o.romWindowStart = 0;
         o.romWindowEnd = 0x7FFF;
       },
       {"blink.obj ", "out/blink.abs", "lib/longlib.lib "},
       " /ND /NSD /S /COMB($$init_info $$init_info_end) /COMB($$content_of_init $$end_of_init) "
       "/ROM(00H:0000H,00H:7FFFH) /ROM(01H:0000H,01H:0FFFFH) /ROMWIN(0H,7FFFH) blink.obj ,out/blink.abs,,lib/longlib.lib ;"},
      {"stack, segment lists, priority and combination groups, extras",
       [](projectTargetOption& o) {
         o.specifyStackSize = 1;
         o.stackSize = "256";
         o.suppressUnresolvedErrors = 1;
         o.codeSegmentsOn = 1;
         o.codeSegments = "1000H";
         o.dataSegmentsOn = 1;
         o.dataSegments = "8000H";
         o.segmentPriorityOn = 1;
         // Names outside parentheses form one group and each parenthesis forms another, so this
         // gives three /ORDER switches.
         o.segmentPriority = "SEGA SEGB (SEGC SEGD) (SEGE)";
         o.combineSegmentsOn = 1;
         // Groups may follow one another without a blank: this gives /COMB(A B) and /COMB(C).
         o.segmentCombination = "(A B)(C)";
         o.allowMemoryInfoDifferences = 1;
         o.extraOptions = "/LA";
         // Appended directly to the step's objects, so the blank that closes their list is what
         // separates the names.
         o.extraObjects = "more.obj ";
         o.extraLibraries = "extra.lib";
       },
       blink,
       " /STACK(256) /D /SD /NS /CC /EXC /CODE(1000H) /DATA(8000H) /ORDER(SEGA SEGB) /ORDER(SEGC SEGD) /ORDER(SEGE) "
       "/COMB(A B) /COMB(C) /PDIF /LA blink.obj delay.obj more.obj ,blink.abs,,extra.lib;"},
  };
}

}  // namespace ostra::build
