// The driver of Pelx. Phases stop at their first error, except that every input file is
// read; an error anywhere means no image is written. Each output file is complete in a
// temporary file before it takes its name.
#include "Driver.h"

#include <ctime>
#include <memory>
#include <optional>

#include "Command.h"
#include "Log.h"
#include "Merge.h"
#include "Messages.h"
#include "Output.h"
#include "Settings.h"
#include "Tmi.h"
#include "platform/InputFile.h"
#include "platform/OutputCheck.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace pelx {
namespace {

constexpr int kStatusError = 3;

struct Run {
  std::FILE* out;
  Settings settings;
  RunResult result;
  std::vector<std::string> inputs;  // every file read, for the outputs to spare

  void error(Msg m) {
    std::fprintf(out, "Error %s\n", messageText(m).c_str());
    result.lastError = m;
  }
};

void printUsage(std::FILE* out) {
  std::fputs("Usage  : PELX @response_file\n"
             "         PELX inputfiles <CR>\n"
             "         (You can specify options anywhere.)\n"
             "\n"
             "Options:\n"
             "  /OH                       Extended Intel Hex format output.\n"
             "  /OS                       Motorola S-format output.\n"
             "  /Ttarget                  Specifies Target name.\n"
             "  /R(start, end)            Specifies conversion range.\n"
             "  /PpassName                Specifies the directory containing TMI file.\n"
             "  /FoutputName              Specifies output file name.\n"
             "  /AL(start, end, address)  Specifies allocation of data.\n"
             "\n",
             out);
}

// The whole file as text, and the file noted as an input; the status of the read.
platform::ReadStatus readInput(Run& run, const std::string& name, std::string& text) {
  platform::ReadStatus status = platform::readInputFile(name, text);
  if (status == platform::ReadStatus::Ok) run.inputs.push_back(name);
  return status;
}

// The target's ranges from its .tmi file, found without regard to case.
bool readTargetRanges(Run& run, const std::string& dcl) {
  Settings& s = run.settings;
  std::string name = tmiFolder(s.passGiven, s.pass, dcl) + s.target + ".tmi";
  if (name.size() + 4 >= 256) {
    run.error(Msg::PassTooLong);
    return false;
  }
  std::optional<std::string> found = platform::findFileCaseBlind(name);
  std::string text;
  if (!found || readInput(run, *found, text) != platform::ReadStatus::Ok) {
    run.error(Msg::TmiNotFound);
    return false;
  }
  Msg m = readTmi(text, s.ranges);
  if (m != Msg::None) run.error(m);
  return m == Msg::None;
}

// Every input, each to its own first fault; false when any had one.
bool mergeInputs(Run& run, Image& image) {
  bool ok = true;
  for (InputFile& f : run.settings.inputs) {
    std::string text;
    if (platform::ReadStatus status = readInput(run, f.name, text); status != platform::ReadStatus::Ok) {
      run.error(status == platform::ReadStatus::TooLarge ? Msg::Memory : Msg::OpenInput);
      ok = false;
      continue;
    }
    if (Msg m = mergeInput(text, f, run.settings.ranges, image); m != Msg::None) {
      run.error(m);
      ok = false;
    }
  }
  return ok;
}

// The messages of one output file: it cannot be made, written or closed.
struct OutputMessages {
  Msg open, write, close;
};

constexpr OutputMessages kIntelMessages{Msg::OpenIntel, Msg::WriteIntel, Msg::CloseIntel};
constexpr OutputMessages kSMessages{Msg::OpenS, Msg::WriteS, Msg::CloseS};
constexpr OutputMessages kLogMessages{Msg::OpenLog, Msg::WriteLog, Msg::CloseLog};

// Writes the whole text, which replaces the file only when complete; Msg::None or the
// message of the step that failed. No input of the run is ever replaced.
Msg writeFile(const Run& run, const std::string& name, const std::string& text, const OutputMessages& msgs) {
  platform::ReplacingFile file;
  if (platform::replacesInput(name, run.inputs) || !file.open(name)) return msgs.open;
  bool written = std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
  if (written && file.commit()) return Msg::None;
  return !written || file.writeFailed() ? msgs.write : msgs.close;
}

bool writeImage(Run& run, const Image& image) {
  Settings& s = run.settings;
  OutputText out;
  if (Msg m = formatOutput(s, image, out); m != Msg::None) {
    run.error(m);
    return false;
  }
  const char* ext = s.sRecords ? ".S" : ".HEX";
  const OutputMessages& msgs = s.sRecords ? kSMessages : kIntelMessages;
  run.result.imageName = s.outFolder + s.outBase + "RA" + ext;
  run.result.copyName = s.outFolder + s.outBase + "RB" + ext;
  // Neither file of the pair is written when either would replace an input.
  Msg m = platform::replacesInput(run.result.copyName, run.inputs) ? msgs.open : Msg::None;
  if (m == Msg::None) m = writeFile(run, run.result.imageName, out.text, msgs);
  if (m == Msg::None) m = writeFile(run, run.result.copyName, out.text, msgs);
  if (m != Msg::None) {
    run.error(m);
    return false;
  }
  run.result.checksum = out.checksum;
  return true;
}

// The phases after the command; false at the first failed one.
bool convert(Run& run, const std::string& dcl) {
  if (dcl.size() > 255) {
    run.error(Msg::EnvTooLong);
    return false;
  }
  if (run.settings.targetGiven && !readTargetRanges(run, dcl)) return false;
  auto image = std::make_unique<Image>();
  if (!mergeInputs(run, *image)) return false;
  if (!run.settings.keepEnd) extendSegmentZero(run.settings.ranges);
  return writeImage(run, *image);
}

void printResult(Run& run) {
  std::fputs("*** The Result of PELX ***\n", run.out);
  std::fputs("Status            : OK\n", run.out);
  std::fprintf(run.out, "Total Checksum    : %010lX\n", static_cast<unsigned long>(run.result.checksum));
  std::fprintf(run.out, "Target Name       : %s\n", run.settings.targetGiven ? run.settings.target.c_str() : "-");
}

}  // namespace

int runPelx(const std::vector<std::string>& args, const char* dcl, std::FILE* out) {
  std::fprintf(out, "%s, Ver.%d.%02d\n%s\n\n", "PELX HEX Converter", 1, 20, "Copyright (C) Vorne");
  if (args.empty()) {
    printUsage(out);
    return kStatusError;
  }
  Run run{out, {}, {}, {}};
  if (Msg m = readCommand(args, run.settings); m != Msg::None) {
    run.error(m);
    return kStatusError;
  }
  run.inputs = run.settings.responseFiles;
  run.result.ok = convert(run, dcl ? dcl : "");
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string logName = run.settings.outFolder + run.settings.outBase + "RA.log";
  if (Msg m = writeFile(run, logName, formatLog(run.settings, run.result, local), kLogMessages); m != Msg::None) {
    run.error(m);
    return kStatusError;
  }
  if (!run.result.ok) return kStatusError;
  printResult(run);
  return 0;
}

}  // namespace pelx
