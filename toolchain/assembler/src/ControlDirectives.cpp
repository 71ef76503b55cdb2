// The output switches, the print-file layout directives and INCLUDE. The switches share
// their bits and duplicate rule with the command-line options, so the same routine
// carries out both.

#include "Asm.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "InputFiles.h"
#include "Messages.h"
#include "platform/Path.h"

namespace kasmo {

namespace {


bool readParenthesisedName(Asm& a, std::string& name) {
  if (getToken(a) != TK_Operator || a.lex.tokenValue != OP_LParen) {
    ungetToken(a);
    return false;
  }
  readString(a, ')');
  name = a.lex.tokenText;
  return true;
}

}  // namespace

void dirOutputOn(Asm& a, const KeywordEntry& e) {
  if (absoluteListing(a) && e.arg == OF_Obj) {
    skipLine(a);
    return;
  }
  std::string name;
  bool named = (e.arg & (OF_Prn | OF_Obj | OF_Err)) && readParenthesisedName(a, name);
  switchOutput(a, e.arg, true, named ? &name : nullptr);
  expectEol(a);
}

void dirOutputOff(Asm& a, const KeywordEntry& e) {
  if (absoluteListing(a) && e.arg == OF_Prn) {
    skipLine(a);
    return;
  }
  switchOutput(a, e.arg, false);
  expectEol(a);
}

void dirTab(Asm& a, const KeywordEntry&) {
  if (a.print.tabByOption || takenElsewhere(a, a.print.tab))
    reportWarning(a, W_Duplicate);
  else if (!a.print.tab.taken)
    takeOnce(a, a.print.tab);
  std::uint32_t width = 8;
  bool hasValue = !atLineEnd(a);
  if (hasValue && !readAbsoluteExpression(a, width)) width = 8;
  setTabWidth(a, hasValue, width);
  expectEol(a);
}

void dirDate(Asm& a, const KeywordEntry&) {
  if (getToken(a) != TK_String) {
    reportError(a, E_StringRequired);
    skipLine(a);
    return;
  }
  if (a.pass == P_One) a.dateText = a.lex.tokenText.substr(0, 24);
  expectEol(a);
}

void dirTitle(Asm& a, const KeywordEntry&) {
  if (getToken(a) != TK_String) {
    reportError(a, E_StringRequired);
    skipLine(a);
    return;
  }
  if (a.pass == P_One) a.print.title = a.lex.tokenText.substr(0, 69);
  expectEol(a);
}

namespace {

bool pageSizeGivenElsewhere(const Asm& a) {
  return (a.opt.assemblyFlags & (AF_PageLength | AF_PageWidth)) || takenElsewhere(a, a.print.page);
}

}  // namespace

void dirPage(Asm& a, const KeywordEntry&) {
  if (atLineEnd(a)) {
    if (a.pass == P_Two && (a.opt.outputFlags & OF_Prn) && (a.opt.outputFlags & OF_List)) a.print.newPage = true;
    expectEol(a);
    return;
  }
  if (pageSizeGivenElsewhere(a)) {
    reportWarning(a, W_Duplicate);
    skipLine(a);
    return;
  }
  if (!a.print.page.taken) takeOnce(a, a.print.page);
  std::uint32_t length = 0, width = 0;
  bool hasLength = peekToken(a) != TK_Comma;
  if (hasLength && !readAbsoluteExpression(a, length)) hasLength = false;
  bool hasWidth = false;
  if (getToken(a) == TK_Comma)
    hasWidth = readAbsoluteExpression(a, width);
  else
    ungetToken(a);
  if (a.pass != P_Two) {
    if (hasLength) a.opt.pageLength = length < 10 ? 10 : length;
    if (hasWidth) a.opt.pageWidth = width < 79 ? 79 : width > 132 ? 132 : width;
  }
  expectEol(a);
}

void dirNoPage(Asm& a, const KeywordEntry&) {
  if (pageSizeGivenElsewhere(a)) {
    reportWarning(a, W_Duplicate);
  } else if (!a.print.page.taken) {
    takeOnce(a, a.print.page);
  }
  if (!expectEol(a)) return;
  a.opt.assemblyFlags |= AF_NoPageWidth;
  a.opt.pageLength = kNoPaging;
}

namespace {

bool isRooted(const std::string& name) {
  return !name.empty() && (name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
}

}  // namespace

void dirInclude(Asm& a, const KeywordEntry&) {
  if (a.lex.files.size() > kIncludeDepthLimit) reportFatal(a, F_IncludeNesting);
  std::string name;
  if (!readParenthesisedName(a, name)) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  if (!expectEol(a)) return;
  std::string data;
  std::string found = name;
  bool ok = readInput(a, name, data);
  for (std::size_t i = 0; !ok && !isRooted(name) && i < a.opt.includeFolders.size(); ++i) {
    found = platform::joinPath(a.opt.includeFolders[i], name);
    ok = readInput(a, found, data);
  }
  if (!ok) reportFatal(a, F_FileNotFound, name);
  if (a.opt.assemblyFlags & AF_AsmDebug) {
    if (a.pass == P_One) registerAsmFile(a, found);
    contentEnd(a);
  }
  listBanner(a, LB_Include);
  pushIncludeLevel(a, found, std::move(data));
  // The include is read even when its directive stood on the last line of its file.
  a.lex.tokenValue = 10;
}

}  // namespace kasmo
