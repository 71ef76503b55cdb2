// The print file: the assembly list (one line per source line with location, object
// code, line number, source text and the line's messages, in pages with headers), then
// the cross-reference, symbol and segment lists. The phases compute every value; this
// module only lays them out, and only in pass 2.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kasmo {

struct Asm;
struct ExprValue;

enum ListHeader : int { LH_Assembly = 0, LH_Symbols, LH_Xref };

struct ListState {
  std::FILE* out = nullptr;      // the print file while pass 2 and the lists write it
  std::uint32_t page = 0;        // 0 before the first page
  std::uint32_t linesOnPage = 0;
  int header = LH_Assembly;      // the page header the current list repeats
  std::string columnHeader;      // the current list's column header, repeated per page
  std::string column;            // a location or value column prepared for a line without code
  bool columnPrinted = false;    // the location and object columns of this line are out
  std::vector<std::string> continued;  // columns of the statement's earlier listing lines
  std::uint32_t lineBytes = 0;   // object bytes shown on the current listing line
  std::string buffer;            // the line being built, kept to spare an allocation a line
};

// Resets the line state at the start of every statement.
void listStartStatement(Asm& a);
// Writes the listing line of the statement, when the list or a message asks for it.
void listLine(Asm& a);
// Ends the current listing line inside a statement; the rest continues on a line marked
// ">>>" without source text (a long conditional branch, long data).
void listContinue(Asm& a);
// The location column of a statement without code (labels alone, DS, DBIT, ORG), at
// the location given.
void listLocationColumn(Asm& a, std::uint32_t at);
// The value column of a symbol definition.
void listValueColumn(Asm& a, const ExprValue& v);
enum ListBanner : int { LB_Include = 0, LB_EndOfInclude, LB_Segment };
// A banner in the location column (INCLUDE, segment changes), or a line of its own (the
// end of an included file).
void listBanner(Asm& a, int banner);
// A line of a block comment: listed as a source line of its own.
void listCommentLine(Asm& a);

// The lists after pass 2; sortSymbols must have run.
void writeXrefList(Asm& a);
void writeSymbolLists(Asm& a);

// The symbol table by hash bucket on the console (a test switch, after pass 1).
void dumpSymbolHash(Asm& a);

}  // namespace kasmo
