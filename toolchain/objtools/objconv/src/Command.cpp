// The command text holds the arguments, each followed by one blank, with response files
// spliced in; lines typed at the prompts are appended when the cursor reaches the end.
// Names keep the user's spelling; option words are upper-cased.
#include "Command.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "Range.h"
#include "objtools/ResponseFile.h"
#include "objtools/ToolCommon.h"
#include "platform/CommandLine.h"
#include "platform/Path.h"

namespace wyst {
namespace {

constexpr std::size_t kNameLimit = 255;

enum class Token { End, Comma, Semicolon, Option, Name };

struct CommandReader {
  Console& console;
  Options& options;
  std::string text;
  std::size_t pos = 0;
  std::string word;
  bool versionAsked = false;

  bool isBlank(char c) const { return c == ' ' || c == '\t'; }
  bool endsWord(char c) const { return isBlank(c) || c == ',' || c == ';' || c == '/'; }

  // The word from `start` up to a blank, "," or ";".
  std::string wordFrom(std::size_t start) const {
    std::size_t end = start;
    while (end < text.size() && !isBlank(text[end]) && text[end] != ',' && text[end] != ';') ++end;
    return text.substr(start, end - start);
  }

  // A "/" inside a name belongs to it when the text up to it is a folder, or when the
  // whole word names a path (so /home/me/prog.abs is one name).
  bool slashInName(std::size_t start, std::size_t at) const {
    if (at > start && platform::isFolder(text.substr(start, at - start))) return true;
    return platform::namesPath(wordFrom(start), ".abs");
  }

  Token next() {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    if (pos >= text.size()) return Token::End;
    char c = text[pos];
    if (c == ',' || c == ';') {
      ++pos;
      return c == ',' ? Token::Comma : Token::Semicolon;
    }
    if (platform::isOptionWord(wordFrom(pos), ".abs")) return optionWord();
    std::size_t start = pos;
    while (pos < text.size() && !(endsWord(text[pos]) && !(text[pos] == '/' && slashInName(start, pos)))) ++pos;
    word = text.substr(start, std::min(pos - start, kNameLimit));
    return Token::Name;
  }

  Token optionWord() {
    std::size_t start = ++pos;
    while (pos < text.size() && !endsWord(text[pos]) && text[pos] != '(') ++pos;
    word = text.substr(start, std::min(pos - start, kNameLimit));
    for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return Token::Option;
  }

  Msg chooseFormat(bool sRecords) {
    if (options.formatChosen) return Msg::OptionDuplicated;
    options.formatChosen = true;
    options.sRecords = sRecords;
    return Msg::None;
  }

  Msg option() {
    if (word == "D") {
      if (options.debugSymbols) return Msg::OptionDuplicated;
      options.debugSymbols = true;
      return Msg::None;
    }
    if (word == "H") return chooseFormat(false);
    if (word == "S" || word == "HS") return chooseFormat(true);
    if (word == "V") {
      versionAsked = true;
      return Msg::None;
    }
    if (word.starts_with("R")) {
      // A second range is read and checked, but the first one stays.
      Range range;
      Msg m = readRange(text, pos, range);
      if (m == Msg::None && !options.range.present()) options.range = range;
      return m;
    }
    return Msg::None;
  }

  // Prints the prompt and appends the typed line; false at the end of the input.
  bool prompt(const std::string& question) {
    std::fputs(question.c_str(), console.out);
    std::fflush(console.out);
    std::string line;
    int c;
    while ((c = std::fgetc(console.in)) != EOF && c != '\n') {
      if (c != 0x1A && c != '\r') line.push_back(static_cast<char>(c));
    }
    if (c == EOF && line.empty()) return false;
    text += line;
    text += ' ';
    return true;
  }
};

void printError(Console& console, Msg msg) {
  std::fprintf(console.out, "Error %s\n", messageText(msg).c_str());
  if (msg == Msg::BadSyntax || msg == Msg::InputNotSpecified) printUsage(console);
}

std::string defaultOutputQuestion(const Options& options) {
  objtools::PathParts parts;
  objtools::split_path(options.input, parts);
  return "OUTPUT FILE(S) [" + parts.base + (options.sRecords ? ".S" : ".HEX") + "] : ";
}

// Processes the option word just read; an outcome when the command ends here.
std::optional<CommandOutcome> takeOption(CommandReader& r) {
  if (Msg m = r.option(); m != Msg::None) {
    printError(r.console, m);
    return CommandOutcome::Failed;
  }
  if (r.versionAsked) {
    std::fprintf(r.console.out, "    WYST.EXE     Ver.%d.%02d.%d\n", 1, 20, 1);
    return CommandOutcome::ExitOk;
  }
  return std::nullopt;
}

// The states of the command: before the input name, before the output name, after it.
enum class Stage { Input, Output, Done };

}  // namespace

void printUsage(Console& console) {
  std::fputs("\n"
             "USAGE : WYST <input>[ <output>][;]\n"
             "        (You can specify options anywhere.)\n"
             "\n"
             "Options :\n"
             " /H                 - Intel Hex format\n"
             " /S or /HS          - Motorola S-format\n"
             " /D                 - Debug symbols information\n"
             " /R(start, end)     - Specifies conversion range\n",
             console.out);
}

CommandOutcome readCommand(const std::vector<std::string>& args, Console& console, Options& options) {
  CommandReader r{console, options, {}, 0, {}, false};
  for (const std::string& arg : args) {
    if (arg.starts_with("@")) {
      if (!objtools::appendResponseFile(arg.substr(1), r.text)) {
        std::fprintf(console.out, "Error 002 : Unable to open %s\n", arg.substr(1).c_str());
        return CommandOutcome::Failed;
      }
      options.responseFiles.push_back(arg.substr(1));
      continue;
    }
    r.text += arg;
    r.text += ' ';
  }
  Stage stage = Stage::Input;
  bool promptedInput = false, promptedOutput = false;
  while (stage != Stage::Done) {
    Token t = r.next();
    if (t == Token::Option) {
      if (auto stop = takeOption(r)) return *stop;
      continue;
    }
    if (stage == Stage::Input) {
      if (t == Token::Name) {
        objtools::PathParts parts;
        objtools::split_path(r.word, parts);
        options.input = parts.extension.empty() ? r.word + ".abs" : r.word;
        stage = Stage::Output;
        continue;
      }
      if (t == Token::Comma || t == Token::Semicolon) {
        printError(console, Msg::InputNotSpecified);
        return CommandOutcome::Failed;
      }
      if (promptedInput) {
        printUsage(console);
        return CommandOutcome::ExitOk;
      }
      promptedInput = true;
      if (!r.prompt("INPUT FILE  [.ABS] : ")) return CommandOutcome::Failed;
      continue;
    }
    if (stage == Stage::Output) {
      if (t == Token::Name) {
        options.output = r.word;
        stage = Stage::Done;
        continue;
      }
      if (t == Token::Comma) continue;
      if (t == Token::Semicolon || promptedOutput) break;
      promptedOutput = true;
      if (!r.prompt(defaultOutputQuestion(options))) return CommandOutcome::Failed;
      continue;
    }
  }
  // After the output name only options, the end or ";" may follow.
  for (Token t = r.next(); t != Token::End && t != Token::Semicolon; t = r.next()) {
    if (t != Token::Option) {
      printError(console, Msg::BadSyntax);
      return CommandOutcome::Failed;
    }
    if (auto stop = takeOption(r)) return *stop;
  }
  return CommandOutcome::Run;
}

}  // namespace wyst
