/*
 * Turns the command text into the ordered list of inputs in link.settings. FieldParser::run calls
 * step until m_done is set, and each step acts on what stands at the cursor of the CommandText,
 * which is also handed to parse_option. A semicolon, or a line end in the library field, finishes
 * the loop. When the text runs out, prompt appends the answer to the same text, so typed lines and
 * arguments take one path. Errors and the usage text end the run, so no method here returns a
 * failure.
 */
#include "Cmdline.h"

#include <cstring>
#include <string>

#include "CommandText.h"
#include "Link.h"
#include "Messages.h"
#include "Options.h"
#include "objtools/ToolCommon.h"

namespace trel {

namespace {

constexpr std::size_t kConsoleLineLimit = 512;

const char* const kUsage[] = {
    "\nUSAGE:  TREL\n        TREL @response_file\n        TREL input_files,[output_file],[map_file],[reglib_files] [;]\n",
    "\nOPTIONS:\n    ( *:default, segment:segment name, adrs:address )\n    /D                                ASM debug information output.\n    /ND                             * ASM debug information not output.\n    /SD                               C debug information output.\n    /NSD                            * C debug information not output\n    /A[(abl_file)]                    Absolute listing information output.\n    /NA                             * Absolute listing information not output\n",
    "    /CODE( segment [[-]adrs] ... )    CODE segments allocation control.\n    /TABLE( segment [[-]adrs] ... )   TABLE segments allocation control.\n    /DATA( segment [[-]adrs] ... )    DATA segments allocation control.\n    /BIT( segment [[-]adrs] ... )     BIT  segments allocation control.\n    /NVDATA( segment [[-]adrs] ... )  NVDATA segments allocation control.\n    /NVBIT( segment [[-]adrs] ... )   NVBIT segments allocation control.\n    /ORDER( segment ... )             Segments allocation order control.\n    /S                                Public symbol information output.\n    /NS                             * Public symbol information not output.\n",
    "    /ROM( start, end )                Establish external ROM area.\n    /RAM( start, end )                Establish external RAM area.\n    /NVRAM( start, end )              Establish external NVRAM area.\n    /NVRAMP( start, end )             Establish external NVRAM area. (#0 only)\n    /ROMWIN( start, end )             Establish ROM WINDOW area.\n    /CC                               Search standard libraries.\n    /STACK( stack_size )              Change stack size.\n    /COMB( segment ... )              Combine segments. (CODE or TABLE)\n    /EXC                              Exclude module unused extrn symbol. \n    /PDIF                             Permit difference of memory information.\n    /LA                               Link all segments.\n    /CP                               Change priority of table segments.\n    /OVERLAY( areaname, start, end ){ UNIT( segment ... ) ... }\n                                      Specifies overlay area and overlay units.\n",
};

// Reads one console line of at most 512 characters; none at the end of input.
std::optional<std::string> readConsoleLine(Link& link) {
  std::string line;
  int c;
  // Characters beyond the limit are still read and thrown away, so the next call starts at a new
  // line.
  while ((c = std::fgetc(link.in)) != EOF && c != '\n')
    if (line.size() < kConsoleLineLimit && c != '\r') line += static_cast<char>(c);
  // A last line that lacks its line end still counts as a line; only a read that got no text
  // before the end of input gives none.
  if (c == EOF && line.empty()) return std::nullopt;
  return line;
}

// Leaves by throwing RunStop with the success status, so a caller has nothing to handle behind the
// call.
[[noreturn]] void printUsage(Link& link) {
  linkPrint(link, "%s%s%s", kUsage[0], kUsage[1], kUsage[2]);
  linkPrint(link, "Press <return> to continue \n");
  std::fflush(link.out);
  // Only a person at a terminal is waited for.
  if (link.inIsTerminal) readConsoleLine(link);
  linkPrint(link, "%s", kUsage[3]);
  throw RunStop{kExitSuccess};
}

class FieldParser {
 public:
  explicit FieldParser(Link& link) : m_link(link), m_text{link, {}, 0} {}

  void run(int argc, char** argv);

 private:
  void step();
  void lineEnd();
  void comma();
  void semicolon();
  void name();
  void moduleNames();
  void prompt();
  std::string promptText();
  bool plusAtLineEnd() const;
  void add(InputKind kind, std::string name) { m_link.settings.inputs.push_back({kind, std::move(name)}); }
  [[noreturn]] void syntax() { link_command_error(m_link, Msg::SyntaxError); }

  Link& m_link;
  CommandText m_text;
  // 1 input files, 2 output file, 3 map file, 4 libraries. It only grows and never passes 4.
  int m_field = 1;
  bool m_done = false;
  bool m_anyInput = false;
  // Set once field 2 has its name. A second name there is a syntax error, and the map prompt then
  // takes its default from the output name.
  bool m_output = false;
  bool m_map = false;
  bool m_afterLibrary = false;   // an input library was the last thing read
  // Set by a library name but not by a folder. A line end in field 4 finishes the command only
  // when this flag or the next one is set.
  bool m_librariesOnLine = false;
  // The line being read answers the library prompt, so even an empty one finishes the command.
  bool m_libraryPromptLine = false;
};

void FieldParser::run(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  // The line end added here closes the current field. Without arguments the text stays empty, and
  // the first step prompts for the input files.
  if (argc > 1) m_text.appendLine(joined);
  while (!m_done) step();
}

void FieldParser::step() {
  if (m_text.atEnd()) return prompt();
  char c = m_text.peek();
  // Blanks are passed before m_afterLibrary is cleared, so "x.lib (mod)" still ties the module
  // list to the library.
  if (isBlank(c)) {
    ++m_text.pos;
    return;
  }
  if (c != '(') m_afterLibrary = false;
  switch (c) {
    case '\n': ++m_text.pos; return lineEnd();
    case ',': ++m_text.pos; return comma();
    case ';': ++m_text.pos; return semicolon();
    // "@" refers to a response file only at the start of a word; inside a name it is an ordinary
    // name character.
    case '@': return m_text.spliceResponseFile();
    case '(': return moduleNames();
    case ')': syntax();
    case '+':
      if (plusAtLineEnd()) {
        m_text.skipBlanks();
        ++m_text.pos;  // "+"
        m_text.skipBlanks();
        ++m_text.pos;  // the line end
        // The field goes on in the next line, except the single-name fields.
        if (m_field == 2 || m_field == 3) ++m_field;
        return;
      }
      // A "+" that is not the last thing on its line only separates names, and the field stays the
      // same.
      ++m_text.pos;
      return;
    default: break;
  }
  // "/" and "-" can begin an option or a path, so the path test decides first, with the default
  // extension of the library field or of an object file.
  if ((c == '/' || c == '-') && !m_text.startsPath(m_field == 4 ? ".lib" : ".obj")) return parse_option(m_text);
  if (isFileNameChar(c) || c == '/') return name();
  ++m_text.pos;  // starts nothing
}

bool FieldParser::plusAtLineEnd() const {
  std::size_t i = m_text.pos + 1;
  while (i < m_text.text.size() && isBlank(m_text.text[i])) ++i;
  return i < m_text.text.size() && m_text.text[i] == '\n';
}

// In field 4 a line with only options or folders does not finish the command unless it answers the
// prompt. With "main.obj" as the whole command, its line end leads to field 2, and three empty
// answers then pass through fields 2, 3 and 4 and finish it.
void FieldParser::lineEnd() {
  if (m_field == 1 && !m_anyInput) link_command_error(m_link, Msg::MissingObjectFile);
  if (m_field < 4)
    ++m_field;
  else if (m_librariesOnLine || m_libraryPromptLine)
    m_done = true;
  m_librariesOnLine = false;
  m_libraryPromptLine = false;
}

void FieldParser::comma() {
  if (m_field == 1 && !m_anyInput) link_command_error(m_link, Msg::MissingObjectFile);
  if (m_field == 4) syntax();
  ++m_field;
  // "," at the end of a line stands for both.
  m_text.skipBlanks();
  // Taking the line end here keeps it from advancing the field a second time: "main.obj," at the
  // end of a line leads to field 2, not 3.
  if (m_text.peek() == '\n') {
    ++m_text.pos;
    m_librariesOnLine = false;
    m_libraryPromptLine = false;
  }
}

void FieldParser::semicolon() {
  if (!m_anyInput) link_command_error(m_link, Msg::MissingObjectFile);
  // Text behind the semicolon stays unread, and fields that were not reached get no entry.
  m_done = true;
}

void FieldParser::name() {
  std::string n = m_text.takeFileName();
  // A "/" that takeFileName refuses gives an empty name; stepping over it keeps the loop from
  // standing still.
  if (n.empty()) {
    ++m_text.pos;
    return;
  }
  objtools::PathParts parts;
  objtools::split_path(n, parts);
  switch (m_field) {
    case 1:
      // Compared as typed: "x.LIB" names an object file.
      m_afterLibrary = parts.extension == ".lib";
      add(m_afterLibrary ? InputKind::InputLibrary : InputKind::Object, n);
      m_anyInput = true;
      return;
    case 2:
      if (m_output) syntax();
      m_output = true;
      return add(InputKind::Output, n);
    case 3:
      if (m_map) syntax();
      m_map = true;
      return add(InputKind::Map, n);
    default: {
      char last = n.back();
      bool folder = last == ':' || last == '\\' || last == '/';
      if (!folder) m_librariesOnLine = true;
      return add(folder ? InputKind::LibraryFolder : InputKind::SearchLibrary, n);
    }
  }
}

// "( module ... )" right after a library among the input files.
void FieldParser::moduleNames() {
  // The names are added right behind their library, and only that order ties them to it:
  // "x.lib(a,b)" gives x.lib, a, b. Clearing the flag makes a second list for the same library a
  // syntax error; an empty list adds nothing.
  if (!m_afterLibrary || m_field != 1) syntax();
  m_afterLibrary = false;
  ++m_text.pos;
  for (;;) {
    m_text.skipBlanks();
    char c = m_text.peek();
    if (c == ')') break;
    // The list has to close on the line where it began, and lists do not nest.
    if (m_text.atEnd() || c == '(' || c == '\n') syntax();
    if (c == ',') {
      ++m_text.pos;
      continue;
    }
    std::string module = m_text.takeFileName();
    if (module.empty()) syntax();
    add(InputKind::ModuleName, module);
  }
  ++m_text.pos;
}

std::string FieldParser::promptText() {
  // Takes the first matching input, and an input library counts as an object file here. With
  // main.obj and no output name the prompts offer main.ABS and main.MAP; once out.abs is given,
  // the map prompt offers out.MAP.
  auto base = [&](InputKind kind) {
    for (const InputName& in : m_link.settings.inputs)
      if (in.kind == kind || (kind == InputKind::Object && in.kind == InputKind::InputLibrary)) {
        objtools::PathParts p;
        objtools::split_path(in.name, p);
        return p.folder + p.base;
      }
    return std::string();
  };
  switch (m_field) {
    case 1: return "INPUT FILES [.OBJ]: ";
    case 2: return "OUTPUT FILE [" + base(InputKind::Object) + ".ABS]: ";
    case 3: return "MAP FILE [" + (m_output ? base(InputKind::Output) : base(InputKind::Object)) + ".MAP]: ";
    default: return "LIBRARIES [.LIB]: ";
  }
}

// The text ran out inside the command: ask for the current field.
void FieldParser::prompt() {
  linkPrint(m_link, "%s", promptText().c_str());
  // The prompt does not end in a line end, so it is pushed out before the read starts to wait.
  std::fflush(m_link.out);
  std::optional<std::string> line = readConsoleLine(m_link);
  if (!line) {
    check_interrupt(m_link);  // Ctrl-C while waiting ends the read too
    // End of input: nobody will answer, so the command stays incomplete.
    linkPrint(m_link, "\n");
    link_command_error(m_link, m_field == 1 && !m_anyInput ? Msg::MissingObjectFile : Msg::SyntaxError);
  }
  // As long as no input was named, an empty answer, or one that starts with a character such as
  // "(" or ";", shows the usage text instead of an error.
  if (m_field == 1 && !m_anyInput) {
    std::size_t first = line->find_first_not_of(" \t\x7F");
    char c = first == std::string::npos ? '\0' : (*line)[first];
    if (!(isFileNameChar(c) || c == '/' || c == '-')) printUsage(m_link);
  }
  m_libraryPromptLine = m_field == 4;
  m_text.appendLine(*line);
}

}  // namespace

void parse_command_line(Link& link, int argc, char** argv) {
  FieldParser parser(link);
  parser.run(argc, argv);
}

}  // namespace trel
