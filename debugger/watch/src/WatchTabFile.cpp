/*
 * Loads watch items from a file into the row tree and writes the top-level items back. Loading
 * parses the whole file and settles a chip mismatch with the user before a row is added; each item
 * is then evaluated again and given a row. Failures are reported in a message box at the point
 * where they are found, so callers need only the return code.
 */
#include "watch/WatchTabFile.h"

#include "platform/InputFile.h"
#include "platform/ReplacingFile.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "watch/WatchItemFile.h"

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp = static_cast<UINT>(-1);

int refuse(UINT message) {
  GetNqBaseApp()->ShowMessageId(message, kErrorBox, kNoHelp);
  return -1;
}

}  // namespace

// Derives the storage number that ReadWatchItemFile filters on. For classes 2 to 4 the result type
// can override memoryKind; the remaining classes use memoryKind unchanged.
int WatchLocationCode(const watchResult& r) {
  switch (r.resultClass) {
    case 2: return r.type == 1 || r.type == 9 || r.type == 10 ? 0 : r.memoryKind;
    case 3: return r.type == 2 || r.type == 3 ? r.memoryKind : 0;
    case 4: return r.type == 14 || r.type == 16 ? 3 : 1;
    default: return r.memoryKind;
  }
}

int OpenWatchItemFile(const std::string& path, const CString& chip, WatchItemFileContent& content) {
  std::string bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) return refuse(IDS_FILE_OPEN_ERROR);
  switch (ParseWatchItemFile(bytes, content)) {
    case WatchFileStatus::NotWatchFile: return refuse(IDS_NOT_WATCH_ITEM_FILE);
    case WatchFileStatus::WrongVersion: return refuse(IDS_WATCH_ITEM_FILE_VERSION);
    case WatchFileStatus::Read: break;
  }
  // The question is asked only when the chips differ, and answering No ends the load without a
  // further message.
  if (!(content.chip == chip) &&
      GetNqBaseApp()->ShowMessageId(IDS_ABS_TARGET_MISMATCH, MB_YESNO | MB_ICONQUESTION, kNoHelp) == IDNO)
    return -1;
  return 1;
}

int ReadWatchItemFile(const std::string& path, CWatchRowBuilder& builder, CWatchRowTree& tree, CWatchSources& sources,
                      const CString& chip, int debugMode) {
  if (tree.CountRoots() >= kMaxWatchRows) return refuse(IDS_TOO_MANY_WATCH_ITEMS);
  WatchItemFileContent content;
  if (OpenWatchItemFile(path, chip, content) != 1) return -1;
  for (CWatchItemNode& item : content.items) {
    // The limit is checked again for each item because the file may hold more than the remaining
    // room. Rows already added stay, and the result is still 1.
    if (tree.CountRoots() >= kMaxWatchRows) {
      refuse(IDS_TOO_MANY_WATCH_ITEMS);
      return 1;
    }
    watchResult result;
    item.m_bValid = sources.Evaluate(item.m_strExpression, sources.ProgramCounter(),
                                     static_cast<EXP_MODE>(item.m_nExpMode), &result) ? 1 : 0;
    // On failure the result read from the file is kept, and the location test below then works on
    // that.
    if (item.m_bValid) item.m_result = result;
    // With a nonzero debugMode, items at location 0 are skipped without a message.
    if (debugMode != 0 && WatchLocationCode(item.m_result) == 0) continue;
    CWatchRow* row = tree.InsertRow(item.m_strExpression);
    row->item = std::make_unique<CWatchItemNode>(std::move(item));
    builder.BuildItemRow(*row->item, row, FALSE, FALSE, 0);
  }
  return 1;
}

BOOL WriteWatchItems(const std::string& path, const std::vector<const CWatchItemNode*>& items, const CString& chip,
                     UINT failureMessage) {
  const std::string bytes = FormatWatchItemFile(chip, items);
  platform::ReplacingFile file;
  // The order matters: commit runs only after each byte has been written, so a short write ends in
  // discard and the failure message.
  if (!file.open(path) || std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size() || !file.commit()) {
    file.discard();
    GetNqBaseApp()->ShowMessageId(failureMessage, kErrorBox, kNoHelp);
    return FALSE;
  }
  return TRUE;
}

BOOL WriteWatchItemFile(const std::string& path, const CWatchRowTree& tree, const CString& chip) {
  // An empty tree returns FALSE without a message, unlike a failed write.
  if (tree.CountRoots() == 0) return FALSE;
  std::vector<const CWatchItemNode*> items;
  for (const auto& row : tree.Roots())
    if (row->item) items.push_back(row->item.get());
  return WriteWatchItems(path, items, chip, IDS_CANNOT_WRITE_FILE);
}
