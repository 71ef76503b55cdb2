// The driver of Wyst. Every output is written to a temporary file beside it and renamed
// over it only when complete, so an error leaves no partial output and no old file lost;
// nothing is written at all unless the whole module was read without fault.
#include "Driver.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "Absread.h"
#include "Command.h"
#include "Hexout.h"
#include "Messages.h"
#include "objtools/ToolCommon.h"
#include "objtools/WholeFile.h"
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

bool openOutputs(const Options& options, const OutputNames& names, Outputs& files) {
  if (!files.code.open(platform::nativePath(names.code))) return false;
  if (!files.nonVolatile.open(platform::nativePath(names.nonVolatile))) return false;
  return !(options.sRecords && options.debugSymbols) || files.symbols.open(platform::nativePath(names.symbols));
}

bool writeAll(platform::ReplacingFile& file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size() && file.commit();
}

// The files in their order; false after a failing write (the rest are discarded).
bool writeOutputs(const Options& options, const HexOutput& out, Outputs& files) {
  if (options.sRecords && options.debugSymbols && !writeAll(files.symbols, out.symbolFile())) return false;
  if (out.nonVolatileWritten() && !writeAll(files.nonVolatile, out.nonVolatileFile())) return false;
  files.nonVolatile.discard();
  return writeAll(files.code, out.codeFile());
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

int convert(Console& console, const Options& options) {
  std::optional<OutputNames> names = outputNames(options);
  std::optional<std::vector<std::uint8_t>> input = objtools::readWholeFile(options.input);
  if (!input || !names) {
    std::fprintf(console.out, "Error 002 : Unable to open %s\n", options.input.c_str());
    return kStatusError;
  }
  Outputs files;
  if (!openOutputs(options, *names, files)) return fail(console, Msg::TempOpen);
  HexOutput out(options);
  out.reserve(input->size());
  int translator = -1;
  AbsEvents events;
  events.wantSymbols = options.debugSymbols;
  events.header = [&](std::uint8_t id) {
    translator = id;
    out.start();
  };
  events.content = [&](const ContentPiece& piece) { return out.content(piece); };
  events.symbol = [&](const SymbolEntry& entry) { out.symbol(entry); };
  AbsResult result = readAbsolute(*input, events);
  if (result.msg != Msg::None) {
    std::fprintf(console.out, "\nError %s\nFile Offset : %08lXH (%08ld)\n", messageText(result.msg).c_str(),
                 static_cast<unsigned long>(result.offset), static_cast<long>(result.offset));
    return kStatusError;
  }
  out.finish(!result.empty);
  if (!writeOutputs(options, out, files)) return fail(console, Msg::DiskSpace);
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
