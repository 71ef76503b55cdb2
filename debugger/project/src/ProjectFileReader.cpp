/*
 * Loads a project in two stages. ApplyProjectFile first decodes every record into local structures
 * and a list of deferred actions, and only when all of them decoded does it replace the debugging
 * state, so a file refused during decoding never reaches the apply steps. ReadProjectFile wraps
 * this with reading the bytes, the retry question, the busy flag and the record of which project
 * is current. Its result is 1 for a loaded project, 0 for a file refused while decoding and 2 for
 * a file that could not be read; the header check and ApplyProgram can pass on results of their
 * own.
 */
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/ui/UiService.h"
#include "project/ProjectBreakRecords.h"
#include "project/ProjectFile.h"
#include "project/ProjectHeader.h"
#include "project/ProjectPlacements.h"
#include "project/ProjectProgram.h"
#include "project/ProjectSettings.h"
#include "project/ProjectTargetRecords.h"
#include "project/ProjectWatchRecords.h"
#include "project/ProjectWindowRecords.h"
#include "project/ProjectWindows.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace project {

namespace {

// The text in what becomes the end of a sentence, so it is passed without a full stop.
void ShowDamage(CNqBaseApp& app, int type, std::size_t offset, const std::string& what) {
  const std::string text = "The project file is damaged: record " + std::to_string(type) + " at offset " +
                           std::to_string(offset) + ": " + what + ".";
  app.ShowMessage(text.c_str(), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

}  // namespace

int ApplyProjectFile(CNqBaseApp& app, const std::vector<BYTE>& bytes, const std::string& path,
                     bool allowOtherDebugger) {
  std::vector<Record> records;
  if (std::optional<FormatError> error = SplitRecords(bytes, records)) {
    ShowDamage(app, error->type, error->offset, error->what);
    return 0;
  }
  // A file that does not open with its header is read as the oldest kind, unchecked.
  ProjectHeader header;
  // Set by the header check and handed on to ApplyClocksAndMaps; a file without a header leaves it
  // false.
  bool chipMismatch = false;
  std::size_t first = 0;
  if (!records.empty() && records.front().type == kHeaderRecord) {
    RecordBody body(records.front());
    DecodeHeader(body, header);
    if (body.Damaged()) {
      ShowDamage(app, kHeaderRecord, body.DamageOffset(), "a field runs past the record's end");
      return 0;
    }
    const HeaderVerdict verdict = CheckHeader(app, header, path, allowOtherDebugger);
    if (verdict.result != 1) return verdict.result;
    chipMismatch = verdict.chipMismatch;
    // The header has been dealt with, so the loop starts at the record after it.
    first = 1;
  }
  // The decoded settings start as a copy of the present ones, so a setting whose record is absent
  // keeps its current value. ApplySettings receives both the new and the earlier set.
  const ProjectSettings before = CaptureSettings(app);
  ProjectSettings settings = before;
  ProjectTarget target;
  KeptPlacements placements = ClearedPlacements(app);
  // The windows, the watch items, the break conditions and the trace modes, in file order.
  std::vector<RecordApply> late;
  for (std::size_t i = first; i < records.size(); ++i) {
    const Record& record = records[i];
    bool debugModeMismatch = false;
    std::size_t damage = 0;
    bool decoded = true;
    // These records do not fill a shared structure. Each decodes into an action that runs after
    // the main state is in place, so a damaged one is still found before anything changes.
    if (IsWindowRecord(record.type) || record.type == kBreakConditionRecord || record.type == kEepromRecord ||
        record.type == kTraceModeRecord) {
      RecordApply apply;
      RecordRefusal refusal;
      const bool read = IsWindowRecord(record.type) ? DecodeWindowRecord(record, header.version, &apply, &refusal)
                                                    : DecodeBreakRecord(record, header.version, &apply, &refusal);
      if (!read) {
        ShowDamage(app, record.type, refusal.offset, refusal.what);
        return 0;
      }
      late.push_back(std::move(apply));
      continue;
    }
    if (record.type == kWatchWindowRecord || record.type == kWatchListsRecord) {
      WatchRecord watch;
      switch (DecodeWatchRecord(record, header.version, watch, &damage)) {
        case WatchParse::Read:
          // Captures by value, because watch and record belong to this pass of the loop while the
          // action runs after the loop has ended.
          late.push_back([watch, type = record.type](CNqBaseApp& a) {
            type == kWatchWindowRecord ? ApplyWatchWindowRecord(a, watch) : ApplyWatchListsRecord(a, watch);
          });
          continue;
        case WatchParse::Illegal:
          app.ShowMessageId(IDS_ILLEGAL_PROJECT_FILE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
          return 0;
        case WatchParse::Damaged:
          ShowDamage(app, record.type, damage, "a field runs past the record's end");
          return 0;
      }
    }
    switch (record.type) {
      case kProgramRecord:
      case kClockMapRecord:
      case kBreakpointRecord:
      case kSyncOutRecord:
        decoded = DecodeTargetRecord(record, header.version, target, &damage);
        break;
      case kClosedPlacementsRecord:
        decoded = DecodePlacements(record, header.version, placements, &damage);
        break;
      default:
        // The current debug mode is passed in for comparison. A mismatch also makes the decoder
        // return false, so debugModeMismatch tells that case from real damage and selects the
        // message.
        decoded = DecodeSettingsRecord(record, header.version, app.m_nDebugMode, settings, &debugModeMismatch, &damage);
    }
    if (decoded) continue;
    if (debugModeMismatch) {
      app.ShowMessageId(IDS_PROJECT_DEBUG_MODE_MISMATCH, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    } else {
      ShowDamage(app, record.type, damage, "a field runs past the record's end or is too long");
    }
    return 0;
  }
  // The whole file decoded: from here on the project replaces the debugging state, in the
  // order the writer puts the records.
  CloseProjectWindows(app);
  ApplyPlacements(app, placements);
  ApplySettings(app, settings, before);
  ApplyClocksAndMaps(app, target, chipMismatch);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // The windows, settings and clocks are already those of the project here. Any result but 1 ends
  // the load before the breakpoints and the deferred records are applied.
  if (const int result = ApplyProgram(app, target, folder.string()); result != 1) return result;
  ApplyBreakpointsAndSyncOut(app, target);
  // Runs last and in file order, so windows are recreated in the order the writer stored them,
  // bottom first.
  for (const RecordApply& apply : late) apply(app);
  return 1;
}

}  // namespace project

namespace {

// The whole file, or nothing when it cannot be read: a folder, a device or a fifo is no
// project file, nor is a file above the input bound.
std::optional<std::vector<BYTE>> ReadWholeFile(const std::string& path) {
  std::vector<BYTE> bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) return std::nullopt;
  return bytes;
}

}  // namespace

// allowOtherDebugger is nonzero when the path was given at start-up; it is passed through to the
// header check.
int CNqBaseApp::ReadProjectFile(CString path, int allowOtherDebugger) {
  const std::string native = platform::nativePath(path.str());
  // Emptied before the attempt and filled again only on result 1, so a failed read leaves no
  // current file name.
  m_strCurrentProjectFile.Empty();
  std::optional<std::vector<BYTE>> bytes;
  // Retry reads the file again. While a macro is running the message appears once and any answer
  // gives up, so a macro cannot be held in this loop.
  while (!(bytes = ReadWholeFile(native))) {
    const CString text = LoadResourceString(IDS_PROJECT_OPEN_ERROR) + "\n" + path;
    if (ShowMessage(text, MB_RETRYCANCEL | MB_ICONQUESTION, static_cast<UINT>(-1)) != IDRETRY || m_bMacroRunning)
      return 2;
  }
  // The earlier value is put back afterwards, not FALSE, so a caller that was already busy stays
  // so.
  const BOOL wasBusy = m_bBusy;
  m_bBusy = TRUE;
  int result = 0;
  {
    // The inner block ends the wait cursor as soon as the project has been applied.
    CWaitCursor wait;
    result = project::ApplyProjectFile(*this, *bytes, native, allowOtherDebugger != 0);
  }
  m_bBusy = wasBusy;
  if (result == 1) {
    m_bProjectCurrent = TRUE;
    // With an error code, absolute() reports failure without throwing, and the path is then kept
    // as given. Otherwise "/work/a/../demo.pnq" is stored as "/work/demo.pnq".
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(native, ec);
    m_strCurrentProjectFile = (ec ? native : full.lexically_normal().string()).c_str();
  }
  return result;
}
