// Trel's messages: one table of every warning, error, fatal error and command line
// error with its number and text, and the routines that raise them. Warnings and errors
// are counted and the run goes on; fatal and command line errors end it (by RunStop,
// which the driver turns into clean-up and the exit status). Every message goes to the
// console and, once the map file exists, into the log that ends the map file.
#pragma once

#include <cstdint>

namespace trel {

struct Link;

// Named after their texts; the table in Messages.cpp holds them in this order.
enum class Msg : std::uint8_t {
  // warnings
  NvrampOnlyZero, NoStackSetSpZero, NoStackIgnoreStack, StackSizeEven, MemoryInfoDifferent,
  CannotAccessHighByte, BranchAddressEven, BranchDifferentSegment, PhysicalSegmentMustBeZero,
  CannotWriteRom, CodeTableOverlap, DataBitOverlap, NvdataNvbitOverlap, OverlayAreaOverlap,
  MemoryTypeMismatch, FixupUsageTypeMismatch, VectorAddressEven, StackTooBig, OutOfAllocatableArea,
  OverlayAreaMustBeRam, OverlaySegmentMustBeCode, OutsideRomWindow, IgnoringBoundary, ZeroSizeSegment,
  CannotFindSegmentWarning, CombRequiresCodeTable, IgnoringCombSubsegment, CombTypeMismatch,
  CombAttributeMismatch, CombAddressMismatch, CombSpecialMismatch, OverlaysReferenceEachOther,
  ResetVectorNotAllocated, IgnoringCodeTableOption, SpecialSegmentAttribute,
  // errors
  SegmentTypeMismatch, SegmentAttributeMismatch, SegmentAddressMismatch, SpecialRegionMismatch,
  SegmentSizeOutOfRange, OutOfOverlayArea, PhysicalSegmentOutOfRange, OffsetOutOfRange,
  DuplicatePublic, UnresolvedExternal, CannotFindCommunal, ControlTypeMismatch,
  CannotChangePhysicalSegment, SegmentNotAllocated, RangePhysicalSegment, Range0ToFFFF,
  Range65535, Range255, Range128, Range0ToFF, Range64, Range32, RelativeJumpRange, SwiAddressRange,
  SwiNumber, VectorAddressZero, MemoryRangeNotAvailable, UsageTypeMismatch, ExternalAttributeMismatch,
  ExternalAddressMismatch, CdbMightBeIncorrect,
  // fatal errors
  InsufficientMemory, CannotOpenFile, CannotCloseFile, VersionsNotCompatible, BadModule,
  RecordTooLong, ChecksumError, InvalidCoreId, InconsistentMachineName, InconsistentMemoryModel,
  InvalidFamilyId, InconsistentMemoryValues, IllegalTranslatorId, IllegalObjectFormat,
  IllegalLibraryType, FileSeekError, DiskFull, NotALibrary, ModuleNotFound, AllMachinesStandard,
  ConflictingContexts, NoRomWindow, RomWindowMismatch, InconsistentRomwin, NoRomWinSpecified,
  RomWindowAttributeMismatch, MemoryValuesVector, MemoryValuesRomwin, MemoryValuesSfr,
  MemoryValuesInternalRam, MaxDataSegments, MaxProgramSegments,
  // command line errors
  SyntaxError, DuplicateSegmentName, DuplicateOverlayArea, InvalidOverlayArea, InvalidNumber,
  BadConstant, UnrecognizedOption, MissingObjectFile, InvalidArea, InvalidRomWindow, BufferOverflow,
};

enum class MessageClass : std::uint8_t { Warning, Error, Fatal, Command };

// The class of a message.
MessageClass messageClass(Msg msg);

// The file and line of the caller in this program, which /Z shows with every message.
#define TREL_HERE const char* file = __builtin_FILE(), int line = __builtin_LINE()

void link_warning(Link& link, Msg msg, TREL_HERE);
void link_error(Link& link, Msg msg, TREL_HERE);
[[noreturn]] void link_fatal(Link& link, Msg msg, TREL_HERE);
[[noreturn]] void link_command_error(Link& link, Msg msg, TREL_HERE);
[[noreturn]] void link_internal_error(Link& link, TREL_HERE);
// A fix-up entry that no assembler writes: the link ends with status 5.
[[noreturn]] void link_system_interface_error(Link& link, TREL_HERE);

// Ends the run with "Terminated by user" when Ctrl-C was pressed since the last look.
void check_interrupt(Link& link);

// Prints to the console only (banner, phase lines, summary).
void linkPrint(Link& link, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace trel
