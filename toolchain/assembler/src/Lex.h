// Kasmo's lexer: the character sources (source and include files, DEFINE macro text, an
// option's text, a /B range list), the line text the listing prints, the character
// classes and the token syntax. Every reader of the assembler, the command line
// included, takes its tokens from here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Tokens.h"

namespace kasmo {

struct Asm;

// The end of a file. A real 0xFF byte in a source is a character like any other here,
// so that it can never cut a file short.
constexpr int kEndOfFile = 0x100;

// Character class flags.
constexpr std::uint16_t CC_Number = 0x001;
constexpr std::uint16_t CC_Ident = 0x002;
constexpr std::uint16_t CC_Operator = 0x004;
constexpr std::uint16_t CC_Blank = 0x008;
constexpr std::uint16_t CC_Punct = 0x010;
constexpr std::uint16_t CC_Printable = 0x020;
constexpr std::uint16_t CC_LineEnd = 0x040;
constexpr std::uint16_t CC_Katakana = 0x100;
constexpr std::uint16_t CC_DbcsFirst = 0x200;
constexpr std::uint16_t CC_DbcsSecond = 0x400;
// Of this lexer: a character of a name after its first (an identifier character or a
// decimal digit), kept in step with CC_Ident.
constexpr std::uint16_t CC_NameChar = 0x800;

struct CharClass {
  std::uint16_t flags = 0;
  std::uint8_t code = 0;  // radix bits of a digit, token code of an operator
};

enum class CharSource { File, Macro, Text };

constexpr int kMacroDepthLimit = 8;
constexpr int kIncludeDepthLimit = 8;
constexpr std::size_t kLineBufSize = 256;

// What an include level saves of the lexer when it is left.
struct SavedLexState {
  int macroDepth = 0;
  int macroLastDepth = 0;
  std::array<const std::string*, kMacroDepthLimit + 1> macroText{};
  std::array<std::size_t, kMacroDepthLimit + 1> macroPos{};
  bool lastFromMacro = false;
  std::uint32_t macroStmtNo = 0;
  std::vector<int> pushback;
};

// An open source or include file. Its whole text is held, so leaving and resuming a level
// never reopens or seeks.
struct InputFile {
  std::string name;
  std::string data;
  std::size_t pos = 0;
  std::uint32_t line = 0;
  SavedLexState saved;
};

struct LexState {
  std::array<CharClass, 256> classes{};
  CharSource source = CharSource::File;
  std::vector<InputFile> files;  // files[0] is the source, the rest include levels
  std::array<char, kLineBufSize> lineBuf{};
  std::size_t linePos = 0;
  std::vector<int> pushback;  // at most 2 characters
  int tabWidth = 0;
  bool keepLine = true;  // the line text is kept (pass 2 and the command line)

  // DEFINE macro expansion.
  int macroDepth = 0;
  int macroLastDepth = 0;
  std::array<const std::string*, kMacroDepthLimit + 1> macroText{};
  std::array<std::size_t, kMacroDepthLimit + 1> macroPos{};
  bool lastFromMacro = false;

  // Option or range text (a command-line argument with a line end appended).
  std::string text;
  std::size_t textPos = 0;

  // Tokens.
  int tokenKind = TK_Eol;
  std::uint32_t tokenValue = 0;
  std::string tokenText;
  bool tokenPushed = false;
  bool tokenIsName = false;  // the token was read as an identifier
  std::uint32_t nameHash = 0;   // hash of tokenText, computed while it was read
  bool nameHashValid = false;
  bool katakanaIdent = false;
  bool euc = false;
};

void initCharClasses(LexState& lex);
void enableKatakanaIdentifiers(LexState& lex);
void enableEuc(LexState& lex);

int getCh(Asm& a);
void ungetCh(Asm& a, int c);

// The source file becomes level 0 of the file input.
void setSourceFile(Asm& a, std::string name, std::string data);
// Reads an argument's text (a line end is appended) as the character source.
void setTextInput(Asm& a, std::string_view text);
bool isMacroInput(const Asm& a);
void pushIncludeLevel(Asm& a, std::string name, std::string data);
// Ends the file being read; true when the source goes on (an include level ended or
// macro text is still being read), false at the end of the source.
bool endOfFile(Asm& a);
// The file being read (source, include or device definition file).
InputFile& currentFile(Asm& a);
void rewindSource(Asm& a);

int getToken(Asm& a);
void ungetToken(Asm& a);
int peekToken(Asm& a);
void skipLine(Asm& a);
bool expectEol(Asm& a);
std::size_t readIdentifier(Asm& a, std::string& out);
std::size_t readString(Asm& a, int delimiter);
std::uint8_t readCondition(Asm& a);

// The text of the current line as read so far.
std::string_view lineText(const Asm& a);
void clearLine(Asm& a);

}  // namespace kasmo
