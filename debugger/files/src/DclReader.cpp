// The statement actions of the device definition reader.
#include "DclReader.h"

#include <cstdlib>
#include <cstring>

#include "DclGrammar.h"
#include "TrgValues.h"
#include "lumevo/CJ5AnlyExp.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "target/DeviceAreas.h"
#include "target/TargetResources.h"

namespace {

constexpr std::size_t kMostExpressionCharacters = 1300;
constexpr std::size_t kMostSfrNameCharacters = sizeof(SfrNameEntry::name) - 1;
constexpr std::size_t kMostRevisionCharacters = sizeof(CDclInfo::revision) - 1;
constexpr std::size_t kMostTargetCharacters = sizeof(CDclInfo::target) - 1;
constexpr int kMostNamesPerLine = 16;
constexpr int kMostVersionDigits = 4;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

// The characters "0"-"9", "a"-"f", "A"-"F" of the text, and its last character always.
std::string hexCharacters(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::isxdigit(static_cast<unsigned char>(text[i])) || i + 1 == text.size()) out += text[i];
  return out;
}

bool sameIgnoringCase(const std::string& a, const char* b) { return platform::toUpper(a) == platform::toUpper(b); }

}  // namespace

CDclReader::CDclReader(CDclSource& source, CNqBaseApp& app, CDclInfo& info, CJ5AnlyExp& evaluator,
                       CSfrMapCollection& sfrMap)
    : m_source(source), m_app(app), m_info(info), m_exp(evaluator), m_sfrMap(sfrMap) {}

void CDclReader::Read() {
  if (!m_source.IsOk()) {
    m_status = kFailed;
    return;
  }
  m_error = false;
  int result = dclparse(*this);
  if (result == 2) StackOverflow();
  if (result != 0 || m_error) m_status = kFailed;
}

void CDclReader::SyntaxError() {
  // A statement that failed has shown its message already.
  if (m_error) return;
  m_error = true;
  CString text = m_app.LoadResourceString(IDS_DCL_SYNTAX_ERROR);
  m_app.ShowMessage(text + platform::format("\n%s(%d)", m_source.Name().c_str(), m_tokenLine).c_str(), kStopStyle,
                    kNoHelp);
}

void CDclReader::StackOverflow() { parseError(IDS_DCL_STACK_OVERFLOW); }

bool CDclReader::parseError(UINT id) {
  m_error = true;
  m_app.ShowMessageId(id, kStopStyle, kNoHelp);
  return false;
}

int CDclReader::NewText(const std::string& text) {
  m_texts.push_back(text);
  return static_cast<int>(m_texts.size()) - 1;
}

bool CDclReader::AppendText(int to, int from) {
  m_texts[to] += m_texts[from];
  return m_texts[to].size() <= kMostExpressionCharacters || parseError(IDS_DCL_PARSE_ERROR);
}

std::string CDclReader::content(int text) const {
  const std::string& quoted = m_texts[text];
  return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
}

// --- Values.

// The evaluator's error number is a string-table id; one the table has no text for is
// reported as a fault of the file.
bool CDclReader::evaluationError() {
  auto id = static_cast<UINT>(m_exp.GetErrNo());
  return parseError(LoadVexoString(id, StringLanguage::English) ? id : IDS_DCL_PARSE_ERROR);
}

bool CDclReader::Number(int text, DWORD& value) {
  if (!m_exp.ExpNumber(CString(m_texts[text]), 0)) return evaluationError();
  value = static_cast<DWORD>(m_exp.GetNumber());
  return true;
}

bool CDclReader::Address(int text, DclValue& value) {
  if (m_exp.ExpAddress(CString(m_texts[text]), 0) != 1) return evaluationError();
  auto linear = static_cast<DWORD>(m_exp.GetAddress());
  value.first = linear >> 16;
  value.second = linear % 0x10000;
  return true;
}

bool CDclReader::BitAddress(int text, DclValue& value) {
  DWORD v = 0;
  if (!Number(text, v)) return false;
  value.first = v >> 22;
  value.second = v & 0x7FFFF;
  return true;
}

bool CDclReader::AccessValue(int text, BYTE& value) {
  DWORD v = 0;
  if (text >= 0 && !Number(text, v)) return false;
  value = static_cast<BYTE>(v);
  return true;
}

// --- Head lines of one string.

bool CDclReader::Core(int text) {
  std::string core = content(text);
  m_info.coreAccepted = sameIgnoringCase(core, "Zq-J5/100") || sameIgnoringCase(core, "J5");
  return m_info.coreAccepted || parseError(IDS_DCL_UNSUPPORTED_CORE);
}

bool CDclReader::Revision(int text) {
  std::string revision = content(text);
  if (revision.size() > kMostRevisionCharacters) {
    m_info.revision[0] = 0;
    return parseError(IDS_DCL_PARSE_ERROR);
  }
  std::strcpy(m_info.revision, revision.empty() ? "A2" : revision.c_str());
  return true;
}

bool CDclReader::Target(int text) {
  std::string target = content(text);
  if (target.size() > kMostTargetCharacters) return parseError(IDS_DCL_PARSE_ERROR);
  std::strcpy(m_info.target, target.c_str());
  std::string chip = hexCharacters(m_app.m_strTargetMcuName.str());
  if (hexCharacters(m_texts[text]).find(chip) != std::string::npos) return true;
  if (m_app.ShowMessageId(IDS_TARGET_CHIP_MISMATCH, MB_ICONQUESTION | MB_YESNO, kNoHelp) == IDYES) return true;
  m_error = true;
  return false;
}

bool CDclReader::Version(int text) {
  const std::string& quoted = m_texts[text];
  std::size_t at = 1;
  // Up to four characters, ended by `stop` or by the closing quote.
  auto part = [&](bool pointEnds, std::string& digits) {
    for (int n = 0;; ++n, ++at) {
      char c = at < quoted.size() ? quoted[at] : '"';
      if (c == '"' || (pointEnds && c == '.')) return true;
      if (n == kMostVersionDigits) return false;
      digits += c;
    }
  };
  std::string major, minor;
  if (!part(true, major)) return parseError(IDS_DCL_PARSE_ERROR);
  if (at >= quoted.size() - 1) return true;  // no point: nothing is stored
  ++at;
  if (!part(false, minor)) return parseError(IDS_DCL_PARSE_ERROR);
  m_info.version.major = static_cast<BYTE>(std::atoi(major.c_str()));
  m_info.version.minor = static_cast<BYTE>(std::atoi(minor.c_str()));
  return true;
}

// --- Areas.

bool CDclReader::Rom(int first, int last) {
  DWORD start = 0, end = 0;
  if (!Number(first, start) || !Number(last, end)) return false;
  m_info.codeStart = CCodeAddress(0, start);
  m_info.codeEnd = CCodeAddress(0, end);
  m_info.codeStartValue = start;
  m_info.codeEndValue = end;
  m_info.codeDefined = 1;
  return true;
}

bool CDclReader::Ram(int first, int last) {
  DWORD start = 0, end = 0;
  if (!Number(first, start) || !Number(last, end)) return false;
  m_info.dataStart = CDataAddress(0, start);
  m_info.dataEnd = CDataAddress(0, end);
  m_info.dataStartValue = start;
  m_info.dataEndValue = end;
  m_info.dataDefined = 1;
  return true;
}

bool CDclReader::Extend(int first, int last) {
  DWORD a = 0, b = 0;
  if (!Number(first, a) || !Number(last, b)) return false;
  m_info.lastSegment = a == 0 && b == 0 ? 0 : static_cast<BYTE>((a > b ? a : b) - 1);
  m_info.extendFirst = static_cast<BYTE>(a);
  m_info.extendSecond = static_cast<BYTE>(b);
  m_info.generalStart = CGeneralAddress(0x10000);
  m_info.generalEnd = CGeneralAddress(static_cast<DWORD>(m_info.lastSegment) << 16 | 0xFFFF);
  g_GeneralAreaStart = m_info.generalStart;
  g_GeneralAreaEnd = m_info.generalEnd;
  return true;
}

bool CDclReader::Evaluate(int first, int last) {
  DclValue a{}, b{};
  return Address(first, a) && Address(last, b);
}

bool CDclReader::SwiVector(int first, int last) {
  DclValue a{}, b{};
  if (!Address(first, a) || !Address(last, b)) return false;
  m_info.swiVectorStart = CCodeAddress(static_cast<BYTE>(a.first), a.second);
  m_info.swiVectorDefined = 1;
  return true;
}

namespace {
DATARANGE dataRange(const DclValue& a, const DclValue& b) {
  return DATARANGE(CDataAddress(static_cast<BYTE>(a.first), a.second), CDataAddress(static_cast<BYTE>(b.first), b.second));
}
}  // namespace

bool CDclReader::SfrArea(int first, int last) {
  DclValue a{}, b{};
  if (!Address(first, a) || !Address(last, b)) return false;
  m_info.sfrArea = dataRange(a, b);
  return true;
}

bool CDclReader::InternalRam(int first, int last) {
  DclValue a{}, b{};
  if (!Address(first, a) || !Address(last, b)) return false;
  m_info.internalRamArea = dataRange(a, b);
  return true;
}

bool CDclReader::Nvram(int first, int last) {
  DclValue a{}, b{};
  if (!Address(first, a) || !Address(last, b)) return false;
  if (g_pNvramMap) g_pNvramMap->AddRange(dataRange(a, b));
  return true;
}

bool CDclReader::RomWindow(int first, int last, int value) {
  DclValue a{}, b{};
  DWORD v = 0;
  if (!Address(first, a) || !Address(last, b) || !Number(value, v)) return false;
  m_info.romWindowArea = dataRange(a, b);
  DATARANGE listed = m_info.romWindowArea;
  // A window of 0:0000 to 0:0000 is listed in segment 1.
  if (listed.start.GetLinear() == 0 && listed.end.GetLinear() == 0) listed.start.m_nSegment = listed.end.m_nSegment = 1;
  if (g_pRomWinList) g_pRomWinList->AddTail(CRomWinNode(listed.start, listed.end, static_cast<BYTE>(v)));
  return true;
}

// --- Symbols.

bool CDclReader::DefCode(int name, int address) {
  DclValue a{};
  if (!Address(address, a)) return false;
  symInfo symbol;
  symbol.type = 0;
  symbol.segment = static_cast<BYTE>(a.first);
  symbol.value = a.second;
  symbol.name = CString(m_texts[name]);
  m_app.m_DbgInfo.setRsrvSym(symbol);
  return true;
}

bool CDclReader::addSfrName(const std::string& name, DWORD address) {
  if (name.size() > kMostSfrNameCharacters) return parseError(IDS_DCL_PARSE_ERROR);
  SfrNameEntry entry;
  std::memcpy(entry.name, name.c_str(), name.size());
  entry.address = address & 0xFFFF;
  m_info.sfrNames->Append(entry);
  return true;
}

bool CDclReader::DefData(int name, int address) {
  DclValue a{};
  if (!Address(address, a)) return false;
  const std::string& text = m_texts[name];
  symInfo symbol;
  symbol.type = 1;
  symbol.segment = static_cast<BYTE>(a.first);
  symbol.value = a.second;
  symbol.name = CString(text);
  m_app.m_DbgInfo.setRsrvSym(symbol);
  if (!addSfrName(text, (a.first << 16) + a.second)) return false;
  if (!m_app.m_pSfrAreas) return true;
  for (POSITION pos = m_app.m_pSfrAreas->GetHeadPosition(); pos;) {
    const CSfrInfoNode& area = m_app.m_pSfrAreas->GetNext(pos);
    if (area.name.str() != text) continue;
    DWORD start = area.start.GetLinear(), end = area.end.GetLinear();
    // An area whose end lies before its start names no further byte.
    for (DWORD i = 1; end > start && i <= end - start; ++i)
      if (!addSfrName(platform::format("%s+%02XH", text.c_str(), static_cast<unsigned>(i)), start + i)) return false;
    break;
  }
  return true;
}

bool CDclReader::DefBit(int name, int address) {
  DclValue a{};
  if (!BitAddress(address, a)) return false;
  symInfo symbol;
  symbol.type = 2;
  symbol.segment = static_cast<BYTE>(a.first);
  symbol.value = a.second;
  symbol.name = CString(m_texts[name]);
  m_app.m_DbgInfo.setRsrvSym(symbol);
  return true;
}

// --- Access rights, names, interrupts.

bool CDclReader::Access(int address, int attribute, int first, int second) {
  DclValue a{};
  BYTE x1 = 0, x2 = 0;
  if (!Address(address, a) || !AccessValue(first, x1) || !AccessValue(second, x2)) return false;
  const std::string& marks = m_texts[attribute];
  // A wrong attribute is reported and the parse goes on.
  if (marks.size() != 4) m_app.ShowMessageId(IDS_DCL_PARSE_ERROR, kStopStyle, kNoHelp);
  constexpr struct {
    char mark;
    WORD bit;
  } kPositions[] = {{'R', SFR_WORD_READ}, {'W', SFR_WORD_WRITE}, {'R', SFR_BYTE_READ}, {'W', SFR_BYTE_WRITE}};
  WORD bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = i < marks.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(marks[i]))) : 0;
    if (c == kPositions[i].mark)
      bits |= kPositions[i].bit;
    else if (c != '-')
      m_app.ShowMessageId(IDS_DCL_PARSE_ERROR, kStopStyle, kNoHelp);
  }
  m_sfrMap.AddTail(CSfrMapNode(CDataAddress(0, a.second), bits, x1, x2));
  if (!(bits & (SFR_WORD_READ | SFR_WORD_WRITE))) return true;
  int index = -1, twin = 0;
  if (!m_info.sfrNames->FindByAddress(a.second, index, twin)) return true;
  if (!(bits & (SFR_BYTE_READ | SFR_BYTE_WRITE)) || twin) m_info.sfrNames->SetAccessMark(index, 2);
  return true;
}

bool CDclReader::NameCount(int count) {
  if (count <= kMostNamesPerLine) return true;
  SyntaxError();
  return false;
}

void CDclReader::Coprocessor() { m_app.m_bHasCoprocessor = 1; }

void CDclReader::CoprocessorName(int name) {
  m_app.m_bHasCoprocessor = 1;
  m_app.m_CoprocessorNames.AddTail(CString(m_texts[name]));
}

namespace {
// The byte and bit of a bit address given as segment and bit address.
void flagOf(const DclValue& bit, CDataAddress& byte, BYTE& number, BYTE& mask) {
  DWORD linear = (bit.first << 16) + bit.second;
  DWORD address = linear >> 3;
  byte = CDataAddress(static_cast<BYTE>(address >> 16), address & 0xFFFF);
  number = static_cast<BYTE>(linear % 8);
  mask = static_cast<BYTE>(1u << number);
}
}  // namespace

bool CDclReader::Interrupt(int vector, int enable, int request) {
  DclValue v{}, ie{}, irq{};
  if (!Address(vector, v) || (enable >= 0 && !BitAddress(enable, ie)) || !BitAddress(request, irq)) return false;
  if (m_info.interruptCount < kDclInterruptEntries) {
    DclInterruptEntry& e = m_info.interrupts[m_info.interruptCount];
    e.vector = CCodeAddress(static_cast<BYTE>(v.first), v.second);
    flagOf(ie, e.ieFlag, e.ieBit, e.ieMask);
    flagOf(irq, e.irqFlag, e.irqBit, e.irqMask);
  }
  ++m_info.interruptCount;
  return true;
}
