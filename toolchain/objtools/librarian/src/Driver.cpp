// The driver of Sorvi. The new library is complete in a temporary file beside its target
// before anything is renamed: the old library is copied to its backup first and then
// replaced in one rename, so a failure at any point leaves the library as it was.
#include "Driver.h"

#include <unistd.h>

#include <cerrno>

#include <ctime>
#include <optional>

#include "Command.h"
#include "Library.h"
#include "Listing.h"
#include "Messages.h"
#include "objtools/ToolCommon.h"
#include "platform/InputFile.h"
#include "platform/OutputCheck.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace sorvi {
namespace {

struct Request {
  std::string library;
  std::vector<Operation> ops;
  std::string list;    // as typed, may be empty
  std::string output;  // as typed, may be empty
  bool readOnly = true;
};

std::string withExtension(const std::string& name, const char* extension) {
  objtools::PathParts parts;
  objtools::split_path(name, parts);
  return parts.extension.empty() ? name + extension : name;
}

// Folder of the name, its base or the fallback's, its extension or the default.
std::string derivedName(const std::string& name, const std::string& fallbackBase, const char* extension,
                        const std::string& fallbackFolder) {
  objtools::PathParts parts, fallback;
  objtools::split_path(name, parts);
  objtools::split_path(fallbackBase, fallback);
  std::string folder = name.empty() ? fallbackFolder : parts.folder;
  return folder + (parts.base.empty() ? fallback.base : parts.base) + (parts.extension.empty() ? extension : parts.extension);
}

// Opens the library or decides to create it; false when the user declines.
bool openLibrary(CommandText& cmd, Library& lib, bool textFollows) {
  if (platform::isRegularFile(lib.path)) {
    std::vector<std::uint8_t> bytes;
    platform::ReadStatus status = platform::readInputFile(lib.path, bytes);
    if (status == platform::ReadStatus::TooLarge) cmd.report.fatal(Msg::Memory);
    if (status != platform::ReadStatus::Ok) cmd.report.fatalFile(Msg::OpenLibrary, lib.path);
    lib.existed = true;
    lib.load(std::move(bytes));
    return true;
  }
  if (platform::pathExists(lib.path)) cmd.report.fatalFile(Msg::OpenLibrary, lib.path);
  if (textFollows) return true;
  std::fprintf(cmd.report.out(), "%s - File does not exist, Create ?  [Y/N] ", lib.path.c_str());
  std::fflush(cmd.report.out());
  std::string answer = cmd.readLine();
  std::size_t first = answer.find_first_not_of(" \t");
  return !(first != std::string::npos && (answer[first] == 'N' || answer[first] == 'n'));
}

// The list file and output library parts of the command, after the operations.
void readListAndOutput(CommandText& cmd, Request& req, bool rewriting) {
  if (cmd.atEnd()) cmd.prompt("List file       : ");
  req.list = cmd.name();
  if (cmd.take(';')) return;
  bool comma = cmd.take(',');
  if (!comma && !cmd.atEnd()) cmd.report.fatal(Msg::BadInput);
  if (rewriting) {
    if (cmd.atEnd()) cmd.prompt("Output library  : ");
    req.output = cmd.name();
  } else if (comma && !cmd.name().empty()) {
    cmd.report.ignoringOutput();
  }
  cmd.take(';');
  if (!cmd.atEnd()) cmd.report.fatal(Msg::BadInput);
}

// The files the run reads besides the library, which no output may replace: the response
// files and the operands of "+" and "%".
std::vector<std::string> otherInputs(const CommandText& cmd, const Request& req) {
  std::vector<std::string> inputs = cmd.responseFiles;
  for (const Operation& op : req.ops)
    if (op.kind == '+' || op.kind == '%') inputs.push_back(op.path);
  return inputs;
}

std::vector<std::string> withFile(std::vector<std::string> names, bool add, const std::string& name) {
  if (add) names.push_back(name);
  return names;
}

// The operations in their order: deletes, extracts and copies as given, then the
// replacements, then the additions. A copy that would replace an input is not made.
void applyOperations(Library& lib, const std::vector<Operation>& ops, const std::vector<std::string>& inputs) {
  for (const Operation& op : ops) {
    if (op.kind != '-' && op.kind != '*' && op.kind != '&') continue;
    if (op.kind != '-' && platform::replacesInput(op.path, inputs)) {
      lib.report.file(Severity::Error, Msg::OpenFile, op.path);
      continue;
    }
    if (op.kind == '-') lib.remove(op.module);
    if (op.kind == '*') lib.copy(op.path, op.module);
    if (op.kind == '&' && lib.copy(op.path, op.module)) lib.remove(op.module);
  }
  for (const Operation& op : ops)
    if (op.kind == '%') lib.replace(op.path, op.module);
  for (const Operation& op : ops)
    if (op.kind == '+') lib.add(op.path);
}

// A failed write: a full disk, or any other fault.
[[noreturn]] void writeFailed(Reporter& report, int error) {
  report.fatal(error == ENOSPC ? Msg::DiskFull : Msg::WriteError);
}

void writeTemp(Reporter& report, platform::ReplacingFile& file, const std::string& target,
               const std::vector<std::uint8_t>& bytes) {
  if (!file.open(target)) report.fatal(Msg::TempOpen);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) writeFailed(report, errno);
}

std::string backupName(const std::string& target) {
  objtools::PathParts parts;
  objtools::split_path(target, parts);
  return parts.folder + parts.base + ".lbk";
}

// The old target is kept as its backup, written whole before the new library takes its name.
void keepBackup(Reporter& report, const std::string& target, const std::vector<std::uint8_t>& old) {
  std::string backup = backupName(target);
  if (::access(platform::nativePath(target).c_str(), W_OK) != 0) report.fatalFile(Msg::WriteProtected, target);
  if (platform::pathExists(backup) && ::access(platform::nativePath(backup).c_str(), W_OK) != 0)
    report.fatalFile(Msg::WriteProtected, backup);
  platform::ReplacingFile file;
  if (!file.open(backup) || std::fwrite(old.data(), 1, old.size(), file.stream()) != old.size() || !file.commit())
    report.fatalFile(Msg::RenameOld, target);
}

// The library the run writes: the output library when one was given, else the library.
std::string resultTarget(const Library& lib, const Request& req, const std::string& outputPath) {
  return lib.existed && !req.output.empty() ? outputPath : lib.path;
}

void writeResult(Library& lib, const Request& req, const std::string& outputPath) {
  std::string target = resultTarget(lib, req, outputPath);
  platform::ReplacingFile file;
  writeTemp(lib.report, file, target, lib.image());
  if (lib.existed && platform::pathExists(target)) {
    std::vector<std::uint8_t> other;
    if (target != lib.path && platform::readInputFile(target, other) != platform::ReadStatus::Ok)
      lib.report.fatalFile(Msg::RenameOld, target);
    keepBackup(lib.report, target, target == lib.path ? lib.original : other);
  }
  if (!file.commit()) {
    if (file.writeFailed()) writeFailed(lib.report, file.writeError());
    lib.report.fatalFile(Msg::CreateLibrary, target);
  }
}

// Before anything is written: the new library, its backup and the listing each refuse,
// with their own fatal error, to replace a file the run reads (the library itself is
// meant to be replaced, and keeps its backup) or, for the listing, the new library.
void refuseClashes(const Library& lib, const Request& req, const std::vector<std::string>& others,
                   const std::string& outputPath, const std::string& listPath) {
  std::vector<std::string> inputs = withFile(others, lib.existed, lib.path);
  bool rewriting = !req.readOnly || !lib.existed;
  std::string target = resultTarget(lib, req, outputPath);
  if (rewriting && platform::replacesInput(target, others)) lib.report.fatalFile(Msg::CreateLibrary, target);
  if (rewriting && lib.existed && platform::pathExists(target) && platform::replacesInput(backupName(target), inputs))
    lib.report.fatalFile(Msg::RenameOld, target);
  if (platform::replacesInput(listPath, withFile(inputs, rewriting, target)))
    lib.report.fatalFile(Msg::OpenList, listPath);
}

void writeListing(Library& lib, const std::string& listPath, const std::string& shown) {
  std::string text = formatListing(lib, shown);
  platform::ReplacingFile file;
  if (!file.open(listPath) || std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() || !file.commit())
    lib.report.file(Severity::Error, Msg::OpenList, listPath);
}

int status(const Reporter& report) { return report.errors() ? 2 : report.warnings() ? 1 : 0; }

}  // namespace

int runSorvi(const std::vector<std::string>& args, std::FILE* in, std::FILE* out) {
  std::fprintf(out, "%s, Ver.%d.%02d\n%s\n\n", "SORVI Object Librarian", 1, 20, "Copyright (C) Vorne");
  Reporter report(out);
  CommandText cmd{report, in, {}, 0, {}};
  Library lib(report);
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &lib.now);
  Request req;
  try {
    if (!cmd.gather(args)) return 0;
    if (cmd.atEnd()) {
      cmd.prompt("Library file    : ");
      if (cmd.atEnd()) {
        std::fputc('\n', out);
        report.printUsage();
        return 0;
      }
    }
    if (cmd.peek() == ',' || cmd.peek() == ';') report.fatal(Msg::BadInput);
    lib.path = withExtension(cmd.name(), ".lib");
    if (!openLibrary(cmd, lib, !cmd.atEnd())) {
      report.printSummary();
      return 0;
    }
    bool ended = cmd.take(';');
    bool listFollows = !ended && cmd.take(',');
    if (!ended && !listFollows) {
      if (cmd.atEnd()) cmd.prompt("Operations      : ");
      OperationsEnd end = readOperations(cmd, req.ops);
      ended = end.commandEnded;
    }
    for (const Operation& op : req.ops) req.readOnly = req.readOnly && op.kind == '*';
    if (!ended) readListAndOutput(cmd, req, lib.existed && !req.readOnly);
    objtools::PathParts libParts;
    objtools::split_path(lib.path, libParts);
    std::string outputPath = req.output.empty() ? lib.path : derivedName(req.output, lib.path, ".lib", "");
    std::string listPath = derivedName(req.list, req.output.empty() ? lib.path : outputPath, ".lst", libParts.folder);
    std::vector<std::string> others = otherInputs(cmd, req);
    refuseClashes(lib, req, others, outputPath, listPath);
    applyOperations(lib, req.ops, withFile(others, lib.existed, lib.path));
    if (!req.readOnly || !lib.existed) writeResult(lib, req, outputPath);
    writeListing(lib, listPath, outputPath);
  } catch (const FatalError&) {
    report.printSummary();
    return 3;
  }
  report.printSummary();
  return status(report);
}

}  // namespace sorvi
