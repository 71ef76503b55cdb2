// Any bytes as a watch item file. The reader never reads past the bytes; the items it
// accepts write a file that reads back into the same items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "watch/WatchItemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WatchItemFileContent content;
  if (ParseWatchItemFile(bytes, content) != WatchFileStatus::Read) return 0;
  std::vector<const CWatchItemNode*> items;
  for (const CWatchItemNode& item : content.items) items.push_back(&item);
  WatchItemFileContent again;
  if (ParseWatchItemFile(FormatWatchItemFile(content.chip, items), again) != WatchFileStatus::Read) std::abort();
  if (again.items.size() != content.items.size() || again.chip.str() != content.chip.str().substr(0, 255)) std::abort();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (again.items[i].m_strExpression.str() != content.items[i].m_strExpression.str() ||
        again.items[i].m_nExpMode != content.items[i].m_nExpMode)
      std::abort();
  return 0;
}
