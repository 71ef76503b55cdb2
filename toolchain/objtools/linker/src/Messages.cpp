/*
 * Turns a message number into text, prints it and decides whether the run goes on. The link_
 * functions check that the message belongs to their class, then report joins the lead from the
 * class and number to the text filled from link.where or link.currentModule, and emit writes the
 * result. Callers therefore have to set the fields of link.where that a row's Arg uses before they
 * raise the message. Warnings and errors return after counting, while the other classes throw
 * RunStop once the text is out.
 */
#include "Messages.h"

#include <cstdarg>
#include <string>

#include "Link.h"
#include "platform/Interrupt.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace trel {

namespace {

// Tells filledText which values go into a row's text. It must suit the placeholders there: a text
// with %s needs one of the kinds that pass a string, and Number passes two unsigned longs.
enum class Arg : std::uint8_t { Text, Name, Location, Number, NameOrAbsolute, Module };

struct MessageRow {
  Msg msg;
  MessageClass cls;
  // Numbers start again at 1 in each class and do not identify a row: Range0ToFFFF and Range32,
  // for instance, are both error 19.
  int number;
  Arg arg;
  const char* text;
};

using C = MessageClass;

// One row per message, in the order of Msg.
constexpr MessageRow kMessages[] = {
    {Msg::NvrampOnlyZero, C::Warning, 1, Arg::Text, "/NVRAMP is valid for only #0\n"},
    {Msg::NoStackSetSpZero, C::Warning, 2, Arg::Text, "No stack segment, so setting _$$SP to 0"},
    {Msg::NoStackIgnoreStack, C::Warning, 3, Arg::Text, "No stack segment, so ignoring /STACK option"},
    {Msg::StackSizeEven, C::Warning, 4, Arg::Text, "Stack size must be even"},
    {Msg::MemoryInfoDifferent, C::Warning, 5, Arg::Text, "Memory information different"},
    {Msg::CannotAccessHighByte, C::Warning, 6, Arg::Location, "Cannot access high byte"},
    {Msg::BranchAddressEven, C::Warning, 7, Arg::Location, "Branch address must be even"},
    {Msg::BranchDifferentSegment, C::Warning, 8, Arg::Location, "Branch to different segment"},
    {Msg::PhysicalSegmentMustBeZero, C::Warning, 9, Arg::Location, "Physical segment address must be #0"},
    {Msg::CannotWriteRom, C::Warning, 10, Arg::Location, "Cannot write to ROM"},
    {Msg::CodeTableOverlap, C::Warning, 11, Arg::Text, "CODE/TABLE segments overlap"},
    {Msg::DataBitOverlap, C::Warning, 12, Arg::Text, "DATA/BIT segments overlap"},
    {Msg::NvdataNvbitOverlap, C::Warning, 13, Arg::Text, "NVDATA/NVBIT segments overlap"},
    {Msg::OverlayAreaOverlap, C::Warning, 14, Arg::Name, "Overlay area overlap '%s'"},
    {Msg::MemoryTypeMismatch, C::Warning, 15, Arg::Location, "Memory type mismatch"},
    {Msg::FixupUsageTypeMismatch, C::Warning, 16, Arg::Location, "Usage type mismatch"},
    {Msg::VectorAddressEven, C::Warning, 17, Arg::Location, "Vector address must be even"},
    {Msg::StackTooBig, C::Warning, 18, Arg::Number, "Specified stack size is too big, so adjusting to %04lX(%lu) bytes"},
    {Msg::OutOfAllocatableArea, C::Warning, 19, Arg::NameOrAbsolute, "Out of allocatable memory area '%s'"},
    {Msg::OverlayAreaMustBeRam, C::Warning, 20, Arg::NameOrAbsolute, "Overlay area must RAM or NVRAM '%s'"},
    {Msg::OverlaySegmentMustBeCode, C::Warning, 21, Arg::NameOrAbsolute, "Overlay segment type must be CODE '%s'"},
    {Msg::OutsideRomWindow, C::Warning, 22, Arg::NameOrAbsolute, "Outside ROM window '%s'"},
    {Msg::IgnoringBoundary, C::Warning, 23, Arg::Name, "Ignoring boundary specification '%s'"},
    {Msg::ZeroSizeSegment, C::Warning, 24, Arg::Name, "0 size segment detected '%s'"},
    {Msg::CannotFindSegmentWarning, C::Warning, 25, Arg::Name, "Cannot find segment '%s'"},
    {Msg::CombRequiresCodeTable, C::Warning, 26, Arg::Name, "/COMB requires CODE/TABLE segments '%s'"},
    {Msg::IgnoringCombSubsegment, C::Warning, 27, Arg::Name, "Ignoring /COMB subsegment '%s'"},
    {Msg::CombTypeMismatch, C::Warning, 28, Arg::Name, "/COMB segment type mismatch '%s'"},
    {Msg::CombAttributeMismatch, C::Warning, 29, Arg::Name, "/COMB physical segment attribute mismatch '%s'"},
    {Msg::CombAddressMismatch, C::Warning, 30, Arg::Name, "/COMB physical segment address mismatch '%s'"},
    {Msg::CombSpecialMismatch, C::Warning, 31, Arg::Name, "/COMB special region attribute mismatch '%s'"},
    {Msg::OverlaysReferenceEachOther, C::Warning, 32, Arg::Location, "Overlay segments reference each other"},
    {Msg::ResetVectorNotAllocated, C::Warning, 33, Arg::Text, "Reset vector table not allocated"},
    {Msg::IgnoringCodeTableOption, C::Warning, 34, Arg::Name, "Ignoring /CODE or /TABLE option for '%s'"},
    // An allocation control names a segment whose entry carries a value in the field
    // behind its alignment exponent; numbered after the last of the other warnings.
    {Msg::SpecialSegmentAttribute, C::Warning, 35, Arg::Name, "Special segment attribute detected '%s'"},

    {Msg::SegmentTypeMismatch, C::Error, 1, Arg::Name, "Segment type mismatch '%s'"},
    {Msg::SegmentAttributeMismatch, C::Error, 2, Arg::Name, "Physical segment attribute mismatch '%s'"},
    {Msg::SegmentAddressMismatch, C::Error, 3, Arg::Name, "Physical segment address mismatch '%s'"},
    {Msg::SpecialRegionMismatch, C::Error, 4, Arg::Name, "Special region attribute mismatch '%s'"},
    {Msg::SegmentSizeOutOfRange, C::Error, 5, Arg::Name, "Segment size out of range '%s'"},
    {Msg::OutOfOverlayArea, C::Error, 6, Arg::Name, "Out of overlay area '%s'"},
    {Msg::PhysicalSegmentOutOfRange, C::Error, 7, Arg::NameOrAbsolute, "Physical segment address out of range '%s'"},
    {Msg::OffsetOutOfRange, C::Error, 8, Arg::NameOrAbsolute, "Offset out of range '%s'"},
    {Msg::DuplicatePublic, C::Error, 9, Arg::Name, "Duplicate public symbol '%s'"},
    {Msg::UnresolvedExternal, C::Error, 10, Arg::Name, "Unresolved external symbol '%s'"},
    {Msg::CannotFindCommunal, C::Error, 11, Arg::Name, "Cannot find segment '%s'"},
    {Msg::ControlTypeMismatch, C::Error, 12, Arg::Name, "Control type mismatch '%s'"},
    {Msg::CannotChangePhysicalSegment, C::Error, 13, Arg::Name, "Cannot change physical segment address '%s'"},
    {Msg::SegmentNotAllocated, C::Error, 15, Arg::Name, "Segment not allocated '%s'"},
    {Msg::RangePhysicalSegment, C::Error, 18, Arg::Location, "Out of range: physical segment address"},
    {Msg::Range0ToFFFF, C::Error, 19, Arg::Location, "Out of range: from 0 to 0FFFFH"},
    {Msg::Range65535, C::Error, 19, Arg::Location, "Out of range: from -65535 to 65535"},
    {Msg::Range255, C::Error, 19, Arg::Location, "Out of range: from -255 to 255"},
    {Msg::Range128, C::Error, 19, Arg::Location, "Out of range: from -128 to 127"},
    {Msg::Range0ToFF, C::Error, 19, Arg::Location, "Out of range: from 0 to 0FFH"},
    {Msg::Range64, C::Error, 19, Arg::Location, "Out of range: from -64 to 63"},
    {Msg::Range32, C::Error, 19, Arg::Location, "Out of range: from -32 to 31"},
    {Msg::RelativeJumpRange, C::Error, 20, Arg::Location, "Out of relative jump range"},
    {Msg::SwiAddressRange, C::Error, 21, Arg::Location, "Out of SWI address range"},
    {Msg::SwiNumber, C::Error, 22, Arg::Location, "Out of SWI number"},
    {Msg::VectorAddressZero, C::Error, 23, Arg::Location, "Vector address must be #0"},
    {Msg::MemoryRangeNotAvailable, C::Error, 24, Arg::Location, "Out of area: memory range not available"},
    {Msg::UsageTypeMismatch, C::Error, 25, Arg::Name, "Usage type mismatch '%s'"},
    {Msg::ExternalAttributeMismatch, C::Error, 26, Arg::Name, "Physical segment attribute mismatch '%s'"},
    {Msg::ExternalAddressMismatch, C::Error, 27, Arg::Name, "Physical segment address mismatch '%s'"},
    {Msg::CdbMightBeIncorrect, C::Error, 28, Arg::Name, "CDB information might be incorrect '%s'"},

    {Msg::InsufficientMemory, C::Fatal, 1, Arg::Text, "Insufficient memory"},
    {Msg::CannotOpenFile, C::Fatal, 2, Arg::Name, "Cannot open file '%s'"},
    {Msg::CannotCloseFile, C::Fatal, 3, Arg::Name, "Cannot close file '%s'"},
    {Msg::VersionsNotCompatible, C::Fatal, 5, Arg::Module, "Versions not compatible '%s'"},
    {Msg::BadModule, C::Fatal, 6, Arg::Name, "Bad module '%s'"},
    {Msg::RecordTooLong, C::Fatal, 7, Arg::Name, "Record length too long '%s'"},
    {Msg::ChecksumError, C::Fatal, 8, Arg::Name, "Checksum error '%s'"},
    {Msg::InvalidCoreId, C::Fatal, 9, Arg::Module, "Invalid Core ID"},
    {Msg::InconsistentMachineName, C::Fatal, 10, Arg::Module, "Inconsistent machine name '%s'"},
    {Msg::InconsistentMemoryModel, C::Fatal, 11, Arg::Module, "Inconsistent memory model '%s'"},
    {Msg::InvalidFamilyId, C::Fatal, 14, Arg::Module, "Invalid family ID '%s'"},
    {Msg::InconsistentMemoryValues, C::Fatal, 15, Arg::Module, "Inconsistent memory values '%s'"},
    {Msg::IllegalTranslatorId, C::Fatal, 16, Arg::Module, "Illegal translator ID '%s'"},
    {Msg::IllegalObjectFormat, C::Fatal, 17, Arg::Module, "Illegal object module format '%s'"},
    {Msg::IllegalLibraryType, C::Fatal, 18, Arg::Name, "Illegal library type '%s'"},
    {Msg::FileSeekError, C::Fatal, 19, Arg::Name, "File seek error '%s'"},
    {Msg::DiskFull, C::Fatal, 20, Arg::Text, "Cannot write, disk full!?"},
    {Msg::NotALibrary, C::Fatal, 21, Arg::Name, "Not a library file '%s'"},
    {Msg::ModuleNotFound, C::Fatal, 22, Arg::Name, "Specified module not found '%s'"},
    {Msg::AllMachinesStandard, C::Fatal, 23, Arg::Text, "All machine names are STANDARD"},
    {Msg::ConflictingContexts, C::Fatal, 24, Arg::Name, "File used in conflicting contexts '%s'"},
    {Msg::NoRomWindow, C::Fatal, 25, Arg::Text, "No ROM window specification"},
    {Msg::RomWindowMismatch, C::Fatal, 26, Arg::Text, "ROM window mismatch"},
    {Msg::InconsistentRomwin, C::Fatal, 27, Arg::Text, "Inconsistent /ROMWIN values"},
    {Msg::NoRomWinSpecified, C::Fatal, 28, Arg::Text, "NOROMWIN is specified"},
    {Msg::RomWindowAttributeMismatch, C::Fatal, 29, Arg::Text, "ROM WINDOW attribute mismatch"},
    {Msg::MemoryValuesVector, C::Fatal, 30, Arg::Module, "Inconsistent memory values (VECTOR) '%s'"},
    {Msg::MemoryValuesRomwin, C::Fatal, 31, Arg::Module, "Inconsistent memory values (ROMWIN) '%s'"},
    {Msg::MemoryValuesSfr, C::Fatal, 32, Arg::Module, "Inconsistent memory values (SFR) '%s'"},
    {Msg::MemoryValuesInternalRam, C::Fatal, 33, Arg::Module, "Inconsistent memory values (INTERNAL RAM) '%s'"},
    {Msg::MaxDataSegments, C::Fatal, 34, Arg::Module, "Inconsistent max physical segment for Data memory '%s'"},
    {Msg::MaxProgramSegments, C::Fatal, 35, Arg::Module, "Inconsistent max physical segment for Program memory '%s'"},

    {Msg::SyntaxError, C::Command, 1, Arg::Text, "Command line syntax error"},
    {Msg::DuplicateSegmentName, C::Command, 2, Arg::Name, "Duplicate segment name '%s'"},
    {Msg::DuplicateOverlayArea, C::Command, 3, Arg::Name, "Duplicate overlay area name '%s'"},
    {Msg::InvalidOverlayArea, C::Command, 4, Arg::Text, "Invalid overlay area"},
    {Msg::InvalidNumber, C::Command, 5, Arg::Text, "Invalid numerical argument"},
    {Msg::BadConstant, C::Command, 6, Arg::Name, "Bad constant '%s'"},
    {Msg::UnrecognizedOption, C::Command, 7, Arg::Name, "Unrecognized option name '%s'"},
    {Msg::MissingObjectFile, C::Command, 8, Arg::Text, "Missing object file name"},
    {Msg::InvalidArea, C::Command, 9, Arg::Text, "Invalid specified area"},
    {Msg::InvalidRomWindow, C::Command, 10, Arg::Text, "Invalid ROM window"},
    {Msg::BufferOverflow, C::Command, 11, Arg::Text, "Command line buffer overflow"},
};

// Ties the table's length to the last enumerator, so a message added to Msg without a row stops
// the build. It does not check the order: two swapped rows would compile and print each other's
// text. If a new message is placed after BufferOverflow, this line has to name that one instead.
static_assert(std::size(kMessages) == static_cast<std::size_t>(Msg::BufferOverflow) + 1);

// The enumerator's value is the index, and the row's own msg field is not consulted.
const MessageRow& rowOf(Msg msg) { return kMessages[static_cast<std::size_t>(msg)]; }

std::string filledText(const Link& link, const MessageRow& row) {
  const MessageContext& w = link.where;
  switch (row.arg) {
    // This text is returned without formatting, so a percent sign in it would be printed as it
    // stands.
    case Arg::Text: return row.text;
    case Arg::Name: return platform::format(row.text, w.name.c_str());
    // The module comes from link.currentModule, not from link.where, so raising such a message
    // needs no name set beforehand. The text for InvalidCoreId has no placeholder and leaves the
    // argument unused.
    case Arg::Module: return platform::format(row.text, link.currentModule.c_str());
    // An empty name stands for an absolute segment, which has none of its own to show.
    case Arg::NameOrAbsolute: return platform::format(row.text, w.name.empty() ? "(absolute)" : w.name.c_str());
    // The number is passed twice because the text shows it in hexadecimal and then in decimal:
    // 4096 gives 1000(4096).
    case Arg::Number: return platform::format(row.text, static_cast<unsigned long>(w.number), static_cast<unsigned long>(w.number));
    case Arg::Location:
      // The place is appended to the fixed text, so these rows hold no placeholders. Offset 1AH in
      // segment CSEG of module MAIN adds ", 001A/CSEG/MAIN".
      return row.text + platform::format(", %04lX/%s/%s", static_cast<unsigned long>(w.offset),
                                         w.segment.empty() ? "(absolute)" : w.segment.c_str(),
                                         link.currentModule.c_str());
  }
  // The cases above cover every Arg and each returns; this line gives the function a result for a
  // value outside the enumeration.
  return row.text;
}

// Expects finished text: fputs does not interpret percent signs, so names taken from input may
// contain them.
void emit(Link& link, const std::string& text) {
  std::fputs(text.c_str(), link.out);
  // Flushing at once puts the message on the console before a throw that may follow it.
  std::fflush(link.out);
  // Text emitted before mapOpen is set is not added to the log later.
  if (link.mapOpen) link.messageLog += text;
}

// "\nError E%03d: " and, under /Z, the place in this program that raised the message.
struct Where {
  // Held as a plain pointer, not a copy. The defaults in the declarations pass __builtin_FILE(), a
  // string literal that lives as long as the program.
  const char* file;
  int line;
};

std::string lead(const Link& link, const MessageRow& row, const Where& where) {
  // Indexed by the value of MessageClass, so the four entries must stay in the order of that
  // enumeration. The first three begin with a newline and the command line lead does not, which is
  // why report ends command line errors with one.
  static constexpr const char* kLeads[] = {"\nWarning W%03d: ", "\nError E%03d: ", "\nFatal error F%03d: ",
                                           "Command line error C%03d: "};
  // The number is padded to three digits, so warning 5 starts with "Warning W005: ".
  std::string out = platform::format(kLeads[static_cast<int>(row.cls)], row.number);
  if (link.settings.has(OPT_Z)) {
    // The lead already ends in a space, so a warning shows one space before the file name and the
    // other classes show two.
    const char* form = row.cls == C::Warning ? "%s(%d): " : " %s(%d): ";
    out += platform::format(form, platform::fileNameOf(where.file).c_str(), where.line);
  }
  return out;
}

// Builds the whole message as one string before emit, so that console and log receive the same
// text. It neither counts nor ends the run; that is left to the callers.
void report(Link& link, Msg msg, const Where& where) {
  const MessageRow& row = rowOf(msg);
  std::string text = lead(link, row, where) + filledText(link, row);
  if (row.cls == C::Command) text += "\n";
  emit(link, text);
}

}  // namespace

// Reads the class from the table, so moving a message to another class needs a change in its row
// as well as in the function that raises it.
MessageClass messageClass(Msg msg) { return rowOf(msg).cls; }

void link_warning(Link& link, Msg msg, const char* file, int line) {
  // A message of another class ends the run here as an internal error, before it is counted or
  // printed. The file and line passed on are the caller's, so the internal error points at the
  // wrong call and not at this function.
  if (rowOf(msg).cls != C::Warning) link_internal_error(link, file, line);
  ++link.warnings;
  report(link, msg, {file, line});
}

void link_error(Link& link, Msg msg, const char* file, int line) {
  if (rowOf(msg).cls != C::Error) link_internal_error(link, file, line);
  // Only the count records that an error happened, since control returns to the caller, which has
  // to cope with the faulty item itself.
  ++link.errors;
  report(link, msg, {file, line});
}

// Callers rely on this not returning: they use it as a guard and go on below it as if the
// condition were false. Neither counter changes.
void link_fatal(Link& link, Msg msg, const char* file, int line) {
  if (rowOf(msg).cls != C::Fatal) link_internal_error(link, file, line);
  report(link, msg, {file, line});
  // Thrown after report, so the message is already written when the stack unwinds. Code between
  // here and the handler must release what it holds through destructors.
  throw RunStop{kExitFatal};
}

// Works like link_fatal but stops with kExitCommand, so the exit status can tell a bad command
// line from a failed link.
void link_command_error(Link& link, Msg msg, const char* file, int line) {
  if (rowOf(msg).cls != C::Command) link_internal_error(link, file, line);
  report(link, msg, {file, line});
  throw RunStop{kExitCommand};
}

// Goes straight to emit because it has no row in the table. Going through report would also need a
// class, and the class checks above end up here themselves.
void link_internal_error(Link& link, const char* file, int line) {
  // The place is part of this text and is shown whether or not /Z is set.
  emit(link, platform::format("\n*** TREL internal err %s(%d) ***", platform::fileNameOf(file).c_str(), line));
  throw RunStop{kExitInternal};
}

// Differs from link_internal_error in its text alone; the exit status is the same.
void link_system_interface_error(Link& link, const char* file, int line) {
  emit(link, platform::format("\n*** System interface error %s(%d) ***", platform::fileNameOf(file).c_str(), line));
  throw RunStop{kExitInternal};
}

// Returns at once when nothing was requested, so it can be called often inside long loops. A call
// may throw, so it belongs where the work in progress can be abandoned.
void check_interrupt(Link& link) {
  if (!platform::interruptRequested()) return;
  // Passes through emit, so an open map file's log records the termination too.
  emit(link, "\nTerminated by user\n");
  throw RunStop{kExitInternal};
}

// The arguments must match the format as for printf; the format attribute on the declaration lets
// the compiler check them.
void linkPrint(Link& link, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = platform::vformat(format, args);
  // The list is finished with as soon as the text is built, and va_end has to run in the same
  // function as va_start.
  va_end(args);
  // Unlike emit, this neither flushes nor adds to messageLog. The text may wait in the stream's
  // buffer, but it keeps its order with messages because both write to link.out.
  std::fputs(text.c_str(), link.out);
}

}  // namespace trel
