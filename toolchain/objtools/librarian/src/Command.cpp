// Reading Sorvi's command text. The text keeps the user's case.
#include "Command.h"

#include "objtools/ResponseFile.h"
#include "objtools/ToolCommon.h"
#include "platform/CommandLine.h"

namespace sorvi {
namespace {

constexpr std::size_t kNameLimit = 255;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only "/" starts an option: "-" is the delete operation.
bool isOption(const std::string& arg) { return arg.starts_with("/") && platform::isOptionWord(arg, ".lib"); }

}  // namespace

bool CommandText::gather(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "/V" || arg == "/v") {
      std::fprintf(report.out(), "    SORVI.EXE    Ver.%d.%02d.%d\n", 1, 20, 1);
      return false;
    }
    if (isOption(arg)) continue;
    if (arg.starts_with("@")) {
      if (!objtools::appendResponseFile(arg.substr(1), text)) report.fatalFile(Msg::OpenResponse, arg.substr(1));
      responseFiles.emplace_back(objtools::responseFileName(arg.substr(1)));
      continue;
    }
    text += arg;
    text += ' ';
  }
  // A Ctrl-Z ends the text.
  if (std::size_t z = text.find('\x1A'); z != std::string::npos) text.resize(z);
  return true;
}

void CommandText::skipBlanks() {
  while (pos < text.size() && isBlank(text[pos])) ++pos;
}

bool CommandText::take(char c) {
  if (peek() != c) return false;
  ++pos;
  return true;
}

std::string CommandText::name() {
  skipBlanks();
  std::size_t start = pos;
  while (pos < text.size() && !isBlank(text[pos]) && text[pos] != ',' && text[pos] != ';') ++pos;
  if (pos - start > kNameLimit) report.fatal(Msg::NameTooLong);
  return text.substr(start, pos - start);
}

std::string CommandText::readLine() {
  std::string line;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    if (c == ';') break;
  }
  if (c == EOF && line.empty()) report.fatal(Msg::PrematureEof);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void CommandText::prompt(const char* question) {
  std::fputs(question, report.out());
  std::fflush(report.out());
  text = readLine();
  if (std::size_t z = text.find('\x1A'); z != std::string::npos) text.resize(z);
  pos = 0;
}

OperationsEnd readOperations(CommandText& cmd, std::vector<Operation>& ops) {
  for (;;) {
    if (cmd.atEnd()) return {true, false};
    if (cmd.take(',')) return {true, false};
    if (cmd.take(';')) return {false, true};
    char kind = cmd.text[cmd.pos];
    if (kind != '+' && kind != '%' && kind != '-' && kind != '*' && kind != '&') cmd.report.fatal(Msg::BadInput);
    ++cmd.pos;
    if (cmd.pos >= cmd.text.size() || isBlank(cmd.text[cmd.pos])) cmd.report.fatal(Msg::BadObjectName);
    Operation op;
    op.kind = kind;
    op.path = cmd.name();
    if (op.path.empty()) cmd.report.fatal(Msg::BadObjectName);
    objtools::PathParts parts;
    objtools::split_path(op.path, parts);
    if (parts.extension.empty()) op.path += ".obj";
    op.module = parts.base;
    ops.push_back(op);
  }
}

}  // namespace sorvi
