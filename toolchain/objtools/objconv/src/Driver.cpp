// The driver of Wyst. Every output is written to a temporary file beside it and renamed
// over it only when complete, so an error leaves no partial output and no old file lost;
// nothing is written at all unless the whole module was read without fault.
#include "Driver.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>

#include "Absread.h"
#include "Command.h"
#include "Hexout.h"
#include "Messages.h"
#include "objtools/ToolCommon.h"
#include "platform/InputFile.h"
#include "platform/OutputCheck.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace wyst {
namespace {

constexpr int kStatusError = 3;
constexpr const char* kCreators[] = {nullptr, "KASMO", "TREL", "VEXO", "MORVIK"};

struct OutputNames {
  std::string code, nonVolatile, symbols;
};

// Folder and base name of the output name where it has them, else of the input; the
// code file keeps the output name's own extension.
std::optional<OutputNames> outputNames(const Options& options) {
  objtools::PathParts in, out;
  if (objtools::split_path(options.input, in) != 0 || objtools::split_path(options.output, out) != 0)
    return std::nullopt;
  bool given = !options.output.empty();
  std::string folder = given ? out.folder : in.folder;
  std::string base = given && !out.base.empty() ? out.base : in.base;
  std::string codeExt = given && !out.extension.empty() ? out.extension : options.sRecords ? ".s" : ".hex";
  OutputNames names;
  names.code = folder + base + codeExt;
  names.nonVolatile = folder + base + (options.sRecords ? ".snv" : ".xnv");
  names.symbols = folder + base + ".sym";
  return names;
}

struct Outputs {
  platform::ReplacingFile code, nonVolatile, symbols;
};

int cannotOpen(Console& console, const std::string& name) {
  std::fprintf(console.out, "Error 002 : Unable to open %s\n", name.c_str());
  return kStatusError;
}

// Every output is created before the input is converted, and none may replace an input;
// the name of the first that cannot be.
std::optional<std::string> openOutputs(const Options& options, const OutputNames& names,
                                       const std::vector<std::string>& inputs, Outputs& files) {
  auto open = [&](platform::ReplacingFile& file, const std::string& name) {
    return !platform::replacesInput(name, inputs) && file.open(name);
  };
  if (!open(files.code, names.code)) return names.code;
  if (!open(files.nonVolatile, names.nonVolatile)) return names.nonVolatile;
  if (options.sRecords && options.debugSymbols && !open(files.symbols, names.symbols)) return names.symbols;
  return std::nullopt;
}

// A failed write is a full disk; a failed rename leaves the output unmade.
struct WriteFailure {
  std::string name;
  bool diskSpace;
};

// The files in their order, up to the first that fails (the rest are discarded).
std::optional<WriteFailure> writeOutputs(const Options& options, const OutputNames& names, const HexOutput& out,
                                         Outputs& files) {
  auto write = [](platform::ReplacingFile& file, const std::string& name, std::initializer_list<std::string_view> pieces,
                  bool written = true) -> std::optional<WriteFailure> {
    for (std::string_view text : pieces)
      written = written && (text.empty() || std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size());
    if (written && file.commit()) return std::nullopt;
    return WriteFailure{name, !written || file.writeFailed()};
  };
  std::optional<WriteFailure> failed;
  if (options.sRecords && options.debugSymbols) failed = write(files.symbols, names.symbols, {out.symbolFile()});
  if (!failed && out.nonVolatileWritten()) failed = write(files.nonVolatile, names.nonVolatile, {out.nonVolatileFile()});
  files.nonVolatile.discard();
  std::array<std::string_view, 2> code = out.codeFile();
  if (!failed) failed = write(files.code, names.code, {code[0], code[1]}, !out.streamFailed());
  return failed;
}

void printSummary(Console& console, const Options& options, const HexOutput& out, int translator) {
  if (translator >= 1 && translator <= 4)
    std::fprintf(console.out, "Object was created by %s\n", kCreators[translator]);
  else if (translator >= 0)
    std::fputs("Undefined translation id\n", console.out);
  if (options.range.present()) {
    if (out.anyCodeWritten())
      std::fprintf(console.out, "Converted range = %02X:%04X - %02X:%04X\n", out.lowest() >> 16,
                   out.lowest() & 0xFFFF, out.highest() >> 16, out.highest() & 0xFFFF);
    else
      std::fputs("No object code in specified range\n", console.out);
  }
  std::fputs("\nConvert End.\n", console.out);
}

int fail(Console& console, Msg msg) {
  std::fprintf(console.out, "Error %s\n", messageText(msg).c_str());
  return kStatusError;
}

// The input's open error, or its read or memory error.
int refuseInput(Console& console, const Options& options, platform::ReadStatus status) {
  switch (status) {
    case platform::ReadStatus::TooLarge: return fail(console, Msg::Memory);
    case platform::ReadStatus::ReadFailed: return fail(console, Msg::FileRead);
    default: return cannotOpen(console, options.input);
  }
}

int convert(Console& console, const Options& options) {
  std::optional<OutputNames> names = outputNames(options);
  if (!names) return cannotOpen(console, options.input);
  std::vector<std::uint8_t> input;
  if (platform::ReadStatus status = platform::readInputFile(options.input, input); status != platform::ReadStatus::Ok)
    return refuseInput(console, options, status);
  std::vector<std::string> inputs = options.responseFiles;
  inputs.push_back(options.input);
  Outputs files;
  if (std::optional<std::string> refused = openOutputs(options, *names, inputs, files))
    return cannotOpen(console, *refused);
  HexOutput out(options);
  if (options.sRecords || !options.debugSymbols) out.streamCode(files.code.stream());
  out.reserve(input.size());
  int translator = -1;
  AbsEvents events;
  events.wantSymbols = options.debugSymbols;
  events.header = [&](std::uint8_t id) {
    translator = id;
    out.start();
  };
  events.content = [&](const ContentPiece& piece) { return out.content(piece); };
  events.symbol = [&](const SymbolEntry& entry) { out.symbol(entry); };
  AbsResult result = readAbsolute(input, events);
  if (result.msg != Msg::None) {
    std::fprintf(console.out, "\nError %s\nFile Offset : %08lXH (%08ld)\n", messageText(result.msg).c_str(),
                 static_cast<unsigned long>(result.offset), static_cast<long>(result.offset));
    return kStatusError;
  }
  out.finish(!result.empty);
  if (std::optional<WriteFailure> failed = writeOutputs(options, *names, out, files))
    return failed->diskSpace ? fail(console, Msg::DiskSpace) : cannotOpen(console, failed->name);
  printSummary(console, options, out, translator);
  return 0;
}

}  // namespace

int runWyst(const std::vector<std::string>& args, Console& console) {
  std::fprintf(console.out, "%s, Ver.%d.%02d\n%s\n\n", "WYST Object Converter", 1, 20, "Copyright (C) Vorne");
  Options options;
  switch (readCommand(args, console, options)) {
    case CommandOutcome::ExitOk: return 0;
    case CommandOutcome::Failed: return kStatusError;
    case CommandOutcome::Run: break;
  }
  return convert(console, options);
}

}  // namespace wyst
