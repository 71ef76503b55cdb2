#include "watch/WatchItemFile.h"

#include <cstring>
#include <filesystem>

namespace {

constexpr char kCheckText[] = "Vexo Watch item file Check Header.";
constexpr std::size_t kHeaderSize = 68, kBlanks = 32;
// The count that means: this many or more, to the end of the file.
constexpr BYTE kOpenCount = 255;

std::string header() {
  std::string h(kBlanks, ' ');
  h += kCheckText;
  h += '\x1A';
  h += '\0';
  return h;
}

// A reader over the file's bytes that refuses to run past their end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
  bool take(std::size_t n, std::string* out = nullptr) {
    if (n > m_bytes.size() - m_at) return false;
    if (out) *out = m_bytes.substr(m_at, n);
    m_at += n;
    return true;
  }
  template <class Number>
  bool number(Number* value) {
    std::string raw;
    if (!take(sizeof(Number), &raw)) return false;
    std::uint64_t v = 0;
    for (std::size_t i = sizeof(Number); i-- > 0;) v = v << 8 | static_cast<unsigned char>(raw[i]);
    *value = static_cast<Number>(v);
    return true;
  }
  // A 32-bit length, the text and its zero byte.
  bool text(std::string* out) {
    DWORD length = 0;
    return number(&length) && length < m_bytes.size() - m_at && take(length, out) && take(1);
  }
  bool atEnd() const { return m_at >= m_bytes.size(); }

 private:
  const std::string& m_bytes;
  std::size_t m_at = 0;
};

bool readSettings(Reader& in, CWatchItemNode& item) {
  std::string expression;
  if (!(in.number(&item.m_nRadix) && in.number(&item.m_nAddressAttr) && in.number(&item.m_nDataSize) &&
        in.number(&item.m_nDisplayBytes) && in.number(&item.m_bReverse) && in.number(&item.m_nExpMode) &&
        in.text(&expression)))
    return false;
  item.m_strExpression = expression;
  return true;
}

// The result block of the old versions, read past.
bool skipOldBlock(Reader& in) {
  DWORD numbers[3], count = 0, last = 0;
  std::uint64_t wide[3];
  std::string text;
  if (!(in.number(&numbers[0]) && in.number(&numbers[1]) && in.number(&numbers[2]) && in.text(&text) &&
        in.number(&wide[0]) && in.number(&wide[1]) && in.number(&wide[2]) && in.number(&count)))
    return false;
  for (DWORD i = 0; i < count; ++i)
    if (!in.text(&text)) return false;
  return in.text(&text) && in.number(&last);
}

template <class Number>
void put(std::string& out, Number value) {
  for (std::size_t i = 0; i < sizeof(Number); ++i) out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

}  // namespace

WatchFileStatus ParseWatchItemFile(const std::string& bytes, WatchItemFileContent& content) {
  content = WatchItemFileContent();
  Reader in(bytes);
  std::string head;
  if (!in.take(kHeaderSize, &head) || head.compare(kBlanks, std::string::npos, header(), kBlanks) != 0)
    return WatchFileStatus::NotWatchFile;
  if (!in.number(&content.version)) return content.cut = true, WatchFileStatus::Read;
  if (content.version > kWatchItemFileVersion) return WatchFileStatus::WrongVersion;
  BYTE chipLength = 0, count = 0;
  std::string chip;
  if (!in.number(&chipLength) || !in.take(chipLength, &chip) || !in.number(&count))
    return content.cut = true, WatchFileStatus::Read;
  content.chip = chip;
  for (int i = 0; i < count || (count == kOpenCount && !in.atEnd()); ++i) {
    CWatchItemNode item;
    if (!readSettings(in, item) || (content.version <= 0x0100 && !skipOldBlock(in))) {
      content.cut = true;
      break;
    }
    content.items.push_back(std::move(item));
  }
  return WatchFileStatus::Read;
}

std::string FormatWatchItemFile(const CString& chip, const std::vector<const CWatchItemNode*>& items) {
  std::string out = header();
  put<WORD>(out, kWatchItemFileVersion);
  const std::string& name = chip.str();
  const std::size_t length = std::min<std::size_t>(name.size(), 255);
  put<BYTE>(out, static_cast<BYTE>(length));
  out += name.substr(0, length);
  put<BYTE>(out, static_cast<BYTE>(std::min<std::size_t>(items.size(), kOpenCount)));
  for (const CWatchItemNode* each : items) {
    const CWatchItemNode& item = *each;
    for (DWORD v : {item.m_nRadix, item.m_nAddressAttr, item.m_nDataSize, item.m_nDisplayBytes, item.m_bReverse,
                    item.m_nExpMode})
      put<DWORD>(out, v);
    put<DWORD>(out, static_cast<DWORD>(item.m_strExpression.GetLength()));
    out += item.m_strExpression.str();
    out += '\0';
  }
  return out;
}

std::string WatchItemFileName(const std::string& path) {
  const std::filesystem::path p(path);
  if (!path.empty() && path.back() == '.') return path + "wi";
  if (p.filename().has_extension()) return path;
  return path + ".wi";
}
