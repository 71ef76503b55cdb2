// The message table of Sorvi and its printed forms.
#include "Messages.h"

namespace sorvi {
namespace {

struct Entry {
  Msg msg;
  const char* text;
};

// Found by the Msg value and not by position, so the order is free. A new Msg needs a row here, or
// textOf prints its internal error text for it.
constexpr Entry kMessages[] = {
    {Msg::BadInput, "Bad input format"},
    {Msg::BadObjectName, "Bad object filename specification"},
    {Msg::PastLimit, "Ignoring modules past 65535"},
    {Msg::TempOpen, "Cannot open temporary file"},
    {Msg::RenameOld, "Cannot rename old library"},
    {Msg::Checksum, "Checksum error"},
    {Msg::DiskFull, "Disk full error"},
    {Msg::EofExpected, "EOF expected after module index records"},
    {Msg::Overwriting, "Overwriting existing file in directory"},
    {Msg::NameTooLong, "File name too long"},
    {Msg::Seek, "File seek error"},
    {Msg::PrematureEof, "Premature EOF"},
    {Msg::Memory, "Insufficient memory"},
    {Msg::InvalidLibrary, "Invalid library"},
    {Msg::InvalidObject, "Ignoring invalid object module"},
    {Msg::ReadError, "I/O read error"},
    {Msg::WriteError, "I/O write error"},
    {Msg::WriteProtected, "is write-protected"},
    {Msg::Corrupted, "Library file might be corrupted"},
    {Msg::AlreadyInLibrary, "Ignoring module already in library"},
    {Msg::DifferentName, "Ignoring module with different name"},
    {Msg::NotInLibrary, "Ignoring module not in library"},
    {Msg::NoRoom, "No room in library, so ignoring"},
    {Msg::IgnoringOutput, "Ignoring output library file specification"},
    {Msg::TooManyPublics, "Too many public symbols"},
    {Msg::CreateLibrary, "Unable to create new library"},
    {Msg::OpenFile, "Unable to open file, so ignoring"},
    {Msg::OpenLibrary, "Unable to open library"},
    {Msg::OpenList, "Unable to open list file"},
    {Msg::OpenObject, "Unable to open object file, so ignoring"},
    {Msg::OpenResponse, "Unable to open response file"},
    {Msg::UnexpectedEnd, "Unexpected end of file"},
};

const char* textOf(Msg m) {
  for (const Entry& e : kMessages)
    if (e.msg == m) return e.text;
  return "internal error: unknown message";
}

// Indexed by the value of Severity, so the order must stay fatal, error, warning.
constexpr const char* kPrefixes[] = {"Fatal error ", "Error ", "Warning "};

}  // namespace

// Builds the start of a message and also counts it, so a caller must call it once for each message
// printed. A fatal message counts as an error. Severity::Warning with Msg::NotInLibrary gives
// "Warning 226 : ", the 2 being the severity and 26 the message.
std::string Reporter::head(Severity s, Msg m) {
  if (s == Severity::Warning) ++m_warnings;
  else ++m_errors;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s%d%02d : ", kPrefixes[static_cast<int>(s)], static_cast<int>(s),
                static_cast<int>(m));
  return buf;
}

void Reporter::plain(Severity s, Msg m) {
  std::string h = head(s, m);
  // These two messages go without the blank line that sets the others apart.
  if (m == Msg::DiskFull || m == Msg::WriteError) std::fprintf(m_out, "%s%s\n", h.c_str(), textOf(m));
  else std::fprintf(m_out, "\n%s%s\n", h.c_str(), textOf(m));
  if (m == Msg::BadInput) printUsage();
}

// The name stands before the text, so the texts used here must read on from it, as in 'a.lib' is
// write-protected.
void Reporter::file(Severity s, Msg m, const std::string& name) {
  std::string h = head(s, m);
  std::fprintf(m_out, "%s'%s' %s\n", h.c_str(), name.c_str(), textOf(m));
}

// The offset is printed in hex without leading zeros and with an H after it: 496 appears as 1F0H.
// The cast matches the argument to %lX whatever type std::uint32_t is.
void Reporter::offset(Severity s, Msg m, const std::string& library, std::uint32_t at) {
  std::string h = head(s, m);
  std::fprintf(m_out, "%s%s\nLibrary file : %s   Offset : %lXH\n", h.c_str(), textOf(m), library.c_str(),
               static_cast<unsigned long>(at));
}

void Reporter::module(Severity s, Msg m, const std::string& library, const std::string& name) {
  std::string h = head(s, m);
  std::fprintf(m_out, "%s%s\nLibrary file : %s   Module name : %s  \n", h.c_str(), textOf(m), library.c_str(),
               name.c_str());
}

// Number 140 has no value in Msg and no row in the table, so this method counts the error and
// writes the whole line itself instead of going through head.
void Reporter::redefinition(const std::string& symbol, const std::string& operand, const std::string& owner,
                            const std::string& library) {
  ++m_errors;
  std::fprintf(m_out, "Error 140 : Ignoring public symbol %s ( %s ) redefinition in %s ( %s )\n", symbol.c_str(),
               operand.c_str(), owner.c_str(), library.c_str());
}

// Counts and prints without head, so the counter must be raised here. The result is "Warning 229 :
// " and its text after a blank line, the same form that plain gives a warning.
void Reporter::ignoringOutput() {
  ++m_warnings;
  std::fprintf(m_out, "\n%s2%02d : %s\n", kPrefixes[2], static_cast<int>(Msg::IgnoringOutput),
               textOf(Msg::IgnoringOutput));
}

// fputs takes the text as it stands. The % operation in it would be read as a conversion by
// fprintf.
void Reporter::printUsage() {
  std::fputs("USAGE : SORVI <library_file_spec> [<operations_list>]\n"
             "                [,[<list_file_spec>][,[<output_library_spec>]]][;] <CR>\n"
             "operation :\n"
             "    +    - Adds an object file or module in a library file to the library.\n"
             "    %    - Replaces a module in the library with a new module.\n"
             "    -    - Deletes a module from the library.\n"
             "    *    - Copies a module in the library to an object file.\n"
             "    &    - Extracts a module in the library to an object file.\n"
             "\n",
             m_out);
}

// Reads the counters that the message methods raised, so it must come after the last message of
// the run. Errors include fatal messages, and a count of zero gets its own wording.
void Reporter::printSummary() {
  if (m_warnings) std::fprintf(m_out, "\nWarning(s)   : %d\n", m_warnings);
  else std::fputs("\nNo warnings\n", m_out);
  if (m_errors) std::fprintf(m_out, "Error(s)     : %d\n", m_errors);
  else std::fputs("No errors\n", m_out);
}

}  // namespace sorvi
