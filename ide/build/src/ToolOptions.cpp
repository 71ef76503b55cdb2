// One function per tool, each a flat list of the tool's switches in their order; a switch
// that depends on several fields gets a helper of its own.
#include "ostra/build/ToolOptions.h"

#include <cstdlib>

#include "ostra/AddressText.h"

namespace ostra::build {

namespace {

// Only blanks are cut, tabs stay. The early return matters: for a text of blanks alone the length
// below would be worked out from npos.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string extOr(const CString& ext, const char* fallback) { return ext.IsEmpty() ? fallback : ext.str(); }

// A file the tool writes beside others of its kind: folder + input title + "." + extension.
std::string outputFile(const CString& folder, const SourceStep& step, const CString& ext, const char* fallback) {
  // With an empty folder and extension, the title "main" and the fallback "prn" this gives
  // ".\main.prn".
  return FolderArgument(folder.str(), ".\\") + step.inputTitle + "." + extOr(ext, fallback);
}

// The opening brings its own "(", as in "/ROM(", and the loop adds the ")". Each range becomes a
// switch of its own with a blank before it, so an empty list adds nothing to the command.
std::string rangeSwitches(const CAdrsRangeCollection& ranges, const char* opening) {
  std::string text;
  for (POSITION pos = ranges.GetHeadPosition(); pos;) {
    const CAdrsRangeNode& range = ranges.GetNext(pos);
    text += std::string(" ") + opening + FormatSegmentAddress(range.m_dwStart) + "," +
            FormatSegmentAddress(range.m_dwEnd) + ")";
  }
  return text;
}

// The four range lists of a set in their order, under the tool's four switch names.
template <class RECORD>
std::string allRangeSwitches(const RECORD& o, const char* const (&openings)[4]) {
  // The openings must stand in the order ROM, RAM, NVRAM, code 0, since they are matched to the
  // lists by index alone.
  return rangeSwitches(o.romRanges, openings[0]) + rangeSwitches(o.ramRanges, openings[1]) +
         rangeSwitches(o.nvramRanges, openings[2]) + rangeSwitches(o.code0Ranges, openings[3]);
}

std::string macroSwitches(const CProjectMacroCollection& macros, const char* opening) {
  std::string text;
  for (POSITION pos = macros.GetHeadPosition(); pos;) {
    const CBuildMacroNode& macro = macros.GetNext(pos);
    text += std::string(" ") + opening + macro.m_strName.str();
    // A macro without text is given as the bare name, with no "=" after it: "/DTEST" as against
    // "/DSIZE=4".
    if (!macro.m_strText.IsEmpty()) text += "=" + macro.m_strText.str();
  }
  return text;
}

std::string includeSwitches(const SourceStep& step) {
  std::string text;
  for (const std::string& folder : step.userIncludes) text += " /I" + folder;
  return text;
}

std::string optimizeSwitches(int level) {
  // The level is the index: 1 adds no switch, 4 joins the switches of levels 2 and 3. A level
  // outside 0 to 6 also adds none, so a new entry needs the bound below raised with it.
  static const char* const kLevels[] = {" /Od", "", " /Ol", " /Og", " /Ol /Og", " /Om", " /Ot"};
  return level >= 0 && level < 7 ? kLevels[level] : "";
}

std::vector<std::string> warningCodes(std::string_view list) {
  std::vector<std::string> codes;
  std::size_t at = 0;
  // A blank and a comma both end a code. In "W5001, W5002" the comma ends the first code and the
  // blank right after it ends an empty piece, which is dropped.
  while (at < list.size()) {
    const std::size_t end = list.find_first_of(" ,", at);
    std::string_view piece = list.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!piece.empty()) codes.emplace_back(piece);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return codes;
}

// "W5031" (no prototype) leads the list of warnings that count as errors and occurs once.
std::string warningCodeSwitches(const projectCcQezOption& o) {
  // With noPrototype set and the list "W5002 W5031" the result is " /WcW5031,W5002": the code is
  // put in front and then skipped in the list. A list that is switched off or holds no codes
  // leaves just the no-prototype switch, if that is on.
  const bool noPrototype = o.prohibitNoPrototype != 0;
  const std::vector<std::string> listed = warningCodes(o.errorWarningCodes.str());
  const bool useList = o.specifiedWarningsAsErrors != 0 && !listed.empty();
  if (!useList) return noPrototype ? " /WcW5031" : "";
  std::string codes = noPrototype ? "W5031" : "";
  for (const std::string& code : listed) {
    if (noPrototype && code == "W5031") continue;
    codes += (codes.empty() ? "" : ",") + code;
  }
  return " /Wc" + codes;
}

std::string onOff(int flag, const char* on, const char* off) { return flag ? on : off; }

std::string listingSwitches(const projectCcQezOption& o) {
  std::string text = onOff(o.printAsmListing, " /L", " /NL") + onOff(o.printSymbolTable, " /S", " /NS") +
                     onOff(o.printCrossReference, " /R", " /NR");
  if (o.printInstructionFlags) text += " /SF";
  text += o.pageLengthOn ? " /PL" + o.pageLength.str() : std::string(" /NPL");
  text += o.pageWidthOn ? " /PW" + o.pageWidth.str() : std::string(" /NPW");
  if (o.expandTabs) text += " /T" + o.tabSpaces.str();
  return text;
}

std::string assemblerChecks(const projectCcQezOption& o) {
  std::string letters;
  // The flags pair with the letters of "RPEAST" by position, so the two orders must change
  // together. The first and fourth flags set give " /WRA"; no flag set gives no switch at all.
  const int flags[] = {o.checkSegmentDefinition, o.checkDirectiveSyntax, o.checkExpression,
                       o.checkAddressing,        o.checkSfrAccess,       o.checkRomWindow};
  for (int i = 0; i < 6; ++i)
    if (flags[i]) letters += "RPEAST"[i];
  return letters.empty() ? "" : " /W" + letters;
}

std::string segmentListSwitches(const projectTargetOption& o) {
  // The rows refer to the strings of the option set and don't copy them, which is fine as the
  // table is gone before the set is. The order of the rows is the order of the switches, and a
  // list goes in whole, as one switch, when its flag is on.
  struct List {
    int on;
    const CString& text;
    const char* opening;
  } lists[] = {{o.codeSegmentsOn, o.codeSegments, " /CODE("},       {o.tableSegmentsOn, o.tableSegments, " /TABLE("},
               {o.dataSegmentsOn, o.dataSegments, " /DATA("},       {o.bitSegmentsOn, o.bitSegments, " /BIT("},
               {o.nvdataSegmentsOn, o.nvdataSegments, " /NVDATA("}, {o.nvbitSegmentsOn, o.nvbitSegments, " /NVBIT("}};
  std::string text;
  for (const List& list : lists)
    if (list.on) text += list.opening + list.text.str() + ")";
  return text;
}

std::string extra(const CString& text) { return text.IsEmpty() ? "" : " " + text.str(); }

}  // namespace

// "out//obj/" becomes "out/obj\": doubled slashes shrink first, then the last one is replaced. A
// lone "/" ends up as "\". Blank text gives emptyForm as it stands, with nothing added, so the
// caller decides what a missing folder looks like in the switch.
std::string FolderArgument(std::string_view text, std::string_view emptyForm) {
  std::string folder = trimmed(text);
  if (folder.empty()) return std::string(emptyForm);
  // A doubled "/" would start a comment in a response file, a last "/" would take the
  // next word into the switch, so the folder ends in the "\\" that every tool reads as one.
  for (std::size_t at; (at = folder.find("//")) != std::string::npos;) folder.erase(at, 1);
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder + "\\";
}

// Each group in parentheses becomes a switch of its own. "A B (C D) (E)" with the opening
// "/ORDER(" gives " /ORDER(A B) /ORDER(C D) /ORDER(E)".
std::string SegmentGroupSwitches(std::string_view text, std::string_view opening) {
  const std::string prefix = " " + std::string(opening);
  std::string switches;
  std::size_t at = 0;
  // The words before the first group form one; the blank that parts them from the group
  // is no segment name.
  if (std::size_t open = text.find('('); open != std::string_view::npos && open > 0) {
    const std::string words = trimmed(text.substr(0, open));
    if (!words.empty()) switches += prefix + words + ")";
    at = open;
  }
  while (at < text.size()) {
    const std::size_t open = text.find('(', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find(')', open);
    if (close == std::string_view::npos) break;
    switches += prefix + std::string(text.substr(open + 1, close - open - 1)) + ")";
    at = close + 1;
  }
  // Text with no parentheses at all never moves at from 0, so it lands here whole as a single
  // group. After a last closed group that ends the text nothing is left and no switch is added.
  if (at < text.size()) switches += prefix + std::string(text.substr(at)) + ")";
  return switches;
}

// Each piece starts with its own blank, so pieces can be joined or left out freely, and the whole
// text starts with a blank too. New switches must keep to this.
std::string CompilerOptionText(const projectCcQezOption& o, const SourceStep& step) {
  std::string t = " /T" + o.mcuName.str();
  t += o.memoryModel ? " /ML" : " /MS";
  // Access 0 is near and 1 is far; another value adds no switch and leaves the choice to the
  // compiler. Only near access can also forbid far.
  if (o.dataAccess == 0) t += o.prohibitFar ? " /near /nofar" : " /near";
  if (o.dataAccess == 1) t += " /far";
  if (!o.ansiExtensions) t += " /Za";
  if (o.debugInfo) t += " /SD";
  if (o.changeIdentifierLength) t += " /SL" + o.identifierLength.str();
  t += includeSwitches(step);
  if (!o.preprocessList && !o.intermediatePath.IsEmpty()) t += " /Fa" + FolderArgument(o.intermediatePath.str());
  t += optimizeSwitches(o.optimizeLevel);
  if (o.localsOnStack) t += " /Zs";
  // The alias switch goes with optimizing only: at level 0, which gives "/Od", it is left out even
  // when the flag is set.
  if (o.optimizeLevel != 0 && o.aliasCheck) t += " /Oa";
  if (o.romWindow == 0) t += " /NOWIN";
  if (o.specifyStackSize) t += " /SS" + o.stackSize.str();
  if (o.stackProbe) t += " /ST";
  if (o.unsignedChar) t += " /J";
  if (o.pragmaSpaceDelimiters) t += " /PF";
  if (o.segmentNaming) t += " /SYS";
  if (o.fastEmulationLibrary) t += " /Ff";
  if (o.specialPacking) t += " /Zp";
  t += " /W" + std::to_string(o.warningLevel);
  if (o.errorList) t += " /LE";
  if (o.callTree) t += " /CT" + outputFile(o.printPath, step, o.callTreeExt, "cal");
  if (o.prototypeList) t += " /Zg";
  if (o.preprocessList) t += o.keepComments == 1 ? " /PC" : " /LP";
  if (o.variableMapInfo) t += " /Lv";
  t += macroSwitches(o.macros, "/D");
  // "/Wa" covers all warnings, so the list of single codes is then not looked at.
  t += o.allWarningsAsErrors ? " /Wa" : warningCodeSwitches(o);
  return t + extra(o.compilerExtraOptions);
}

// Serves both hand-written assembly and the compiler's output. step.userAssembly parts the two:
// case-insensitive symbols, "/D" for debug info and the project's macros are for hand-written
// files, while compiler output always gets "/CD" and takes "/SD" for debug info.
std::string AssemblerOptionText(const projectCcQezOption& o, const SourceStep& step) {
  static const char* const kRanges[4] = {"/BROM(", "/BRAM(", "/BNVRAM(", "/BNVRAMP("};
  std::string t = o.memoryModel ? " /ML" : " /MS";
  t += o.dataAccess ? " /DF" : " /DN";
  t += step.userAssembly && !o.caseSensitiveSymbols ? " /NCD" : " /CD";
  if (o.generalBranch) t += " /G";
  if (o.japaneseEncoding == 1) t += " /KE";
  if (step.userAssembly) t += o.debugInfo ? " /D" : " /ND";
  else t += o.debugInfo ? " /SD" : " /ND";
  // The assembler gets one character more than the compiler: a set length of 31 gives "/SL31"
  // there and "/SL32" here.
  if (o.changeIdentifierLength) t += " /SL" + std::to_string(std::atoi(o.identifierLength) + 1);
  t += includeSwitches(step);
  t += o.outputObject ? " /O" + FolderArgument(o.intermediatePath.str(), ".\\") : std::string(" /NO");
  t += assemblerChecks(o);
  // The listing switches depend on the print file, so without one just "/NPR" is given.
  t += o.printFile ? " /PR" + outputFile(o.printPath, step, o.printFileExt, "prn") + listingSwitches(o)
                   : std::string(" /NPR");
  t += " /NE";
  if (o.externDeclFile) t += " /X" + outputFile(o.prototypePath, step, o.externDeclExt, "ext");
  t += allRangeSwitches(o, kRanges);
  if (step.userAssembly) t += macroSwitches(o.macros, "/DEF");
  return t + extra(o.assemblerExtraOptions);
}

// The switches come first, then the linker's input fields, parted by commas and closed by ";". The
// extra options must therefore stand before the object names.
std::string LinkerOptionText(const projectTargetOption& o, const LinkStep& step) {
  static const char* const kRanges[4] = {"/ROM(", "/RAM(", "/NVRAM(", "/NVRAMP("};
  std::string t;
  if (o.specifyStackSize) t += " /STACK(" + o.stackSize.str() + ")";
  t += o.debugInfo ? " /D /SD" : " /ND /NSD";
  t += o.publicSymbolList ? " /S" : " /NS";
  if (o.searchEmulationLibraries) t += " /CC";
  if (o.suppressUnresolvedErrors) t += " /EXC";
  t += segmentListSwitches(o);
  if (o.segmentPriorityOn) t += SegmentGroupSwitches(o.segmentPriority.str(), "/ORDER(");
  if (o.combineSegmentsOn) t += SegmentGroupSwitches(o.segmentCombination.str(), "/COMB(");
  // The startup routine's segment pairs are joined only when the emulation libraries aren't
  // searched; with "/CC" given these switches are left out.
  if (o.useStartupRoutine && !o.searchEmulationLibraries)
    t += " /COMB($$init_info $$init_info_end) /COMB($$content_of_init $$end_of_init)";
  t += allRangeSwitches(o, kRanges);
  if (o.romWindowOn) t += " /ROMWIN(" + FormatHexNumber(o.romWindowStart) + "," + FormatHexNumber(o.romWindowEnd) + ")";
  if (o.allowMemoryInfoDifferences) t += " /PDIF";
  t += extra(o.extraOptions);
  // The field between the output file and the libraries stays empty, but its comma must stay, or
  // the libraries would move up one field. The extra names are joined straight on, so their texts
  // must bring whatever parts them from the names before.
  return t + " " + step.objects + o.extraObjects.str() + "," + step.absFile + ",," + step.libraries +
         o.extraLibraries.str() + ";";
}

// MakeHexStep cuts this text into arguments at every blank, so exactly one blank may stand before
// each word and the file names may hold none.
std::string HexConverterOptions(const projectTargetOption& o, std::string_view absFile, std::string_view hexFile) {
  std::string t = o.hexFormat == 1 ? " /S" : " /H";
  if (o.hexDebugInfo) t += " /D";
  return t + " " + std::string(absFile) + " " + std::string(hexFile);
}

}  // namespace ostra::build
