// One reading of a device definition: the source copy, the lexer's state, the parser's
// texts and error flag, and the statement actions that store what the file says in the
// device definition, the debug information (reserved symbols), the SFR map and name
// table, the application and the target layer's area bounds and lists. Every action
// returns true to go on; false after it has shown its message, which stops the parse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DclSource.h"
#include "files/DclInfo.h"
#include "target/SfrMap.h"

class CJ5AnlyExp;

// A parser value: a text (an index into the reader's texts, -1 for none) or the two
// words of an address (segment, offset), a bit address (segment, bit address) or a
// number (value).
struct DclValue {
  int text;
  std::uint32_t first;
  std::uint32_t second;
};

class CDclReader {
 public:
  enum Status { kOk = 0, kFailed = 2 };

  CDclReader(CDclSource& source, CNqBaseApp& app, CDclInfo& info, CJ5AnlyExp& evaluator, CSfrMapCollection& sfrMap);

  void Read();
  bool IsOk() const { return m_status == kOk; }

  // --- The lexer and the parser's reports.
  int Lex(DclValue* value);
  void SyntaxError();
  void StackOverflow();

  // --- Values.
  int NewText(const std::string& text);
  // Appends the second text to the first; false after 7033 when the expression grows
  // beyond what the reader holds.
  bool AppendText(int to, int from);
  const std::string& Text(int index) const { return m_texts[index]; }
  bool Number(int text, DWORD& value);
  bool Address(int text, DclValue& value);
  bool BitAddress(int text, DclValue& value);
  bool AccessValue(int text, BYTE& value);  // "-" gives 0

  // --- Statements.
  bool Core(int text);
  bool Revision(int text);
  bool Target(int text);
  bool Version(int text);
  bool Rom(int first, int last);
  bool Ram(int first, int last);
  bool Extend(int first, int last);
  bool Evaluate(int first, int last);  // lines whose addresses are checked only
  bool SwiVector(int first, int last);  // the simulator is told where the vectors begin
  bool SfrArea(int first, int last);
  bool InternalRam(int first, int last);
  bool Nvram(int first, int last);
  bool RomWindow(int first, int last, int value);
  bool DefCode(int name, int address);
  bool DefData(int name, int address);
  bool DefBit(int name, int address);
  bool Access(int address, int attribute, int first, int second);
  bool NameCount(int count);
  void Coprocessor();
  void CoprocessorName(int name);
  bool Interrupt(int vector, int enable, int request);

 private:
  bool parseError(UINT id);  // message, error flag; false
  bool evaluationError();
  std::string content(int text) const;  // a string token's text without its quotes
  bool addSfrName(const std::string& name, DWORD address);
  int stop();

  CDclSource& m_source;
  CNqBaseApp& m_app;
  CDclInfo& m_info;
  CJ5AnlyExp& m_exp;
  CSfrMapCollection& m_sfrMap;
  std::vector<std::string> m_texts;
  int m_status = kOk;
  bool m_error = false;         // a statement failed, or a message has been shown
  bool m_accessMode = false;    // the next token may be an access attribute
  bool m_stopped = false;       // the lexer met text beyond its limits
  int m_tokenLine = 1;          // where the last token starts
};
