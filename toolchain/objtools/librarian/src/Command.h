// The command text of Sorvi: the library name, the operations, the list file and the
// output library, read in that order with a prompt wherever the text ends early. A typed
// line replaces the text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Messages.h"

namespace sorvi {

struct Operation {
  char kind = 0;         // + % - * &
  std::string path;      // ".obj" added when it has no extension
  std::string module;    // the operand's base name
};

struct CommandText {
  Reporter& report;
  std::FILE* in;
  std::string text;
  std::size_t pos = 0;
  std::vector<std::string> responseFiles;  // read for the text; no output may replace them

  // Joins the arguments; /V prints the version and gives false (exit 0).
  bool gather(const std::vector<std::string>& args);
  void skipBlanks();
  bool atEnd() { skipBlanks(); return pos >= text.size(); }
  char peek() { skipBlanks(); return pos < text.size() ? text[pos] : '\0'; }
  bool take(char c);
  // A name up to the end, ",", a blank or ";" (fatal error 011 beyond 255 characters).
  std::string name();
  // Shows the prompt and puts the typed line in place of the text (fatal 013 at the end).
  void prompt(const char* question);
  std::string readLine();
};

// The operations up to "," (true: a list file follows) or ";" / the end.
struct OperationsEnd {
  bool listFollows = false;
  bool commandEnded = false;
};
OperationsEnd readOperations(CommandText& cmd, std::vector<Operation>& ops);

}  // namespace sorvi
