#include "Options.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "CommandText.h"
#include "Link.h"
#include "Messages.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace trel {

namespace {

enum class Tok { End, Punct, Number, Name };

struct Token {
  Tok kind = Tok::End;
  char punct = 0;
  std::uint32_t value = 0;
  std::string text;
};

// The operand lexer works on the command text from the option's name onwards.
class Operand {
 public:
  explicit Operand(CommandText& t) : m_t(t) {}

  Token next();
  // True (and consumed) when the next token is that punctuation.
  bool accept(char punct);
  void expect(char punct) {
    if (!accept(punct)) syntax();
  }
  bool peekPunct(char punct);
  std::string expectName();
  std::uint32_t expectNumber();
  [[noreturn]] void syntax() { link_command_error(m_t.link, Msg::SyntaxError); }
  CommandText& text() { return m_t; }

 private:
  void skipSpace();
  Token number();

  CommandText& m_t;
};

void Operand::skipSpace() {
  for (;;) {
    while (!m_t.atEnd() && (isBlank(m_t.peek()) || m_t.peek() == '\n')) ++m_t.pos;
    if (m_t.peek() != '@') return;
    m_t.spliceResponseFile();
  }
}

Token Operand::next() {
  skipSpace();
  Token tok;
  if (m_t.atEnd()) return tok;
  char c = m_t.peek();
  if (std::strchr("(),-.:={}", c)) {
    ++m_t.pos;
    tok.kind = Tok::Punct;
    tok.punct = c;
  } else if (std::isdigit(static_cast<unsigned char>(c))) {
    tok = number();
  } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '$' || c == '_' || c == '?') {
    tok.kind = Tok::Name;
    while (!m_t.atEnd() && isOptionNameChar(m_t.peek())) tok.text += m_t.text[m_t.pos++];
  } else {
    syntax();
  }
  return tok;
}

struct Base {
  char letter;
  int radix;
  std::size_t maxDigits;
};
constexpr Base kBases[] = {{'B', 2, 16}, {'D', 10, 5}, {'H', 16, 4}, {'O', 8, 6}, {'Q', 8, 6}};

// A number: digits and letters, "_" ignored; its last letter chooses the base.
Token Operand::number() {
  Token tok;
  tok.kind = Tok::Number;
  while (!m_t.atEnd() && (std::isalnum(static_cast<unsigned char>(m_t.peek())) || m_t.peek() == '_')) {
    char c = m_t.text[m_t.pos++];
    if (c != '_') tok.text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  std::string digits = tok.text;
  Base base{0, 10, 5};
  auto suffix = std::find_if(std::begin(kBases), std::end(kBases), [&](const Base& b) { return b.letter == digits.back(); });
  if (suffix != std::end(kBases)) {
    base = *suffix;
    digits.pop_back();
  }
  std::size_t first = digits.find_first_not_of('0');
  std::string significant = first == std::string::npos ? "" : digits.substr(first);
  std::uint64_t value = 0;
  bool bad = digits.empty() || significant.size() > base.maxDigits;
  for (char c : significant) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99);
    if (d >= base.radix) bad = true;
    value = value * base.radix + d;
  }
  if (bad || value > 0xFFFF) {
    m_t.link.where.name = tok.text;
    link_command_error(m_t.link, Msg::BadConstant);
  }
  tok.value = static_cast<std::uint32_t>(value);
  return tok;
}

bool Operand::peekPunct(char punct) {
  std::size_t save = m_t.pos;
  skipSpace();
  bool match = m_t.peek() == punct;
  if (!match) m_t.pos = save;
  return match;
}

bool Operand::accept(char punct) {
  if (!peekPunct(punct)) return false;
  ++m_t.pos;
  return true;
}

std::string Operand::expectName() {
  Token tok = next();
  if (tok.kind != Tok::Name) syntax();
  return tok.text;
}

std::uint32_t Operand::expectNumber() {
  Token tok = next();
  if (tok.kind != Tok::Number) syntax();
  return tok.value;
}

struct Address {
  std::uint8_t segment = 0;
  std::uint16_t offset = 0;
  std::uint8_t bit = 0;
  std::uint32_t linear() const { return (std::uint32_t{segment} << 16) | offset; }
};

void badConstant(Operand& op, std::uint32_t value) {
  op.text().link.where.name = std::to_string(value);
  link_command_error(op.text().link, Msg::BadConstant);
}

// address: number [":" number] ["." bit], the bit only where the type allows it.
Address addressAfter(Operand& op, std::uint32_t first, bool allowBit) {
  Address a;
  a.offset = static_cast<std::uint16_t>(first);
  if (op.accept(':')) {
    if (first > 0xFF) badConstant(op, first);
    a.segment = static_cast<std::uint8_t>(first);
    a.offset = static_cast<std::uint16_t>(op.expectNumber());
  }
  if (allowBit && op.accept('.')) {
    std::uint32_t bit = op.expectNumber();
    if (bit > 7) badConstant(op, bit);
    a.bit = static_cast<std::uint8_t>(bit);
  }
  return a;
}

Address address(Operand& op, bool allowBit) { return addressAfter(op, op.expectNumber(), allowBit); }

// "( name ... )"
std::vector<std::string> nameList(Operand& op) {
  op.expect('(');
  std::vector<std::string> names;
  while (!op.accept(')')) names.push_back(op.expectName());
  return names;
}

LinkSettings& settings(Operand& op) { return op.text().link.settings; }

// "( segment [[-]adrs] ... )": a bare address sets the current address; a name with "-"
// or "=" and an address is placed At it; a name alone After the current address.
void segmentList(Operand& op, std::uint8_t type, bool communal) {
  bool bits = type == TYPE_BIT || type == TYPE_NVBIT;
  op.expect('(');
  Address current;
  for (;;) {
    Token tok = op.next();
    if (tok.kind == Tok::Punct && tok.punct == ')') return;
    if (tok.kind == Tok::Number) {
      current = addressAfter(op, tok.value, bits);
      continue;
    }
    if (tok.kind != Tok::Name) op.syntax();
    LocatedSegment entry;
    entry.controlType = static_cast<std::uint8_t>(type | (communal ? 8 : 0));
    entry.name = tok.text;
    if (op.accept('-') || op.accept('=')) {
      current = address(op, bits);
      entry.at = true;
    }
    entry.segment = current.segment;
    entry.address = bits ? current.offset * 8u + current.bit : current.offset;
    settings(op).located.push_back(entry);
  }
}

template <std::uint8_t Type, bool Communal>
void optSegments(Operand& op) {
  segmentList(op, Type, Communal);
}

void optOrder(Operand& op) {
  std::uint16_t key = 0xFFFF;
  for (std::string& name : nameList(op)) settings(op).order.push_back({key--, std::move(name)});
  settings(op).flags |= OPT_ORDER;
}

void addCombineGroup(LinkSettings& s, const std::vector<std::string>& names) {
  std::uint16_t position = 0;
  for (const std::string& name : names) s.combine.push_back({position++, name});
}

void optComb(Operand& op) {
  std::vector<std::string> names = nameList(op);
  LinkSettings& s = settings(op);
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool seen = std::any_of(s.combine.begin(), s.combine.end(), [&](const CombineEntry& e) { return e.name == names[i]; }) ||
                std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i;
    if (seen) {
      op.text().link.where.name = names[i];
      link_command_error(op.text().link, Msg::DuplicateSegmentName);
    }
  }
  addCombineGroup(s, names);
}

void optCc(Operand& op) {
  LinkSettings& s = settings(op);
  s.flags |= OPT_CC;
  for (auto group : {std::vector<std::string>{"$$content_of_init", "$$end_of_init"},
                     std::vector<std::string>{"$$init_info", "$$init_info_end"}}) {
    bool present = std::any_of(s.combine.begin(), s.combine.end(), [&](const CombineEntry& e) { return e.name == group[0]; });
    if (!present) addCombineGroup(s, group);
  }
}

void optStack(Operand& op) {
  op.expect('(');
  std::uint32_t size = op.expectNumber();
  op.expect(')');
  if (size == 0) link_command_error(op.text().link, Msg::InvalidNumber);
  settings(op).stackSize = static_cast<std::uint16_t>(size);
  settings(op).flags |= OPT_STACK;
}

void optAbl(Operand& op) {
  CommandText& t = op.text();
  settings(op).flags |= OPT_A;
  std::size_t save = t.pos;
  t.skipBlanks();
  if (t.peek() != '(') {
    t.pos = save;
    return;
  }
  ++t.pos;
  t.skipBlanks();
  settings(op).ablName = t.takeFileName();
  op.expect(')');
}

void optRomwin(Operand& op) {
  op.expect('(');
  std::uint32_t start = op.expectNumber();
  op.expect(',');
  std::uint32_t end = op.expectNumber();
  op.expect(')');
  if ((start == 0 && end == 0) || end < start) link_command_error(op.text().link, Msg::InvalidRomWindow);
  LinkSettings& s = settings(op);
  s.romWinStart = static_cast<std::uint16_t>(start);
  s.romWinEnd = static_cast<std::uint16_t>(end);
  s.flags |= OPT_ROMWIN;
}

// "( start, end )": the part in segment 0 goes to the program or data list, the rest to
// the list above segment #0 (which /NVRAMP may not reach).
void area(Operand& op, std::uint8_t kind, bool program, bool onlySegmentZero) {
  op.expect('(');
  std::uint32_t start = address(op, false).linear();
  op.expect(',');
  std::uint32_t end = address(op, false).linear();
  op.expect(')');
  Link& link = op.text().link;
  if (start >= end) link_command_error(link, Msg::InvalidArea);
  RangeList& low = program ? link.settings.program : link.settings.data;
  if (start <= 0xFFFF) insertRange(low, {start, std::min<std::uint32_t>(end, 0xFFFF), kind});
  if (end <= 0xFFFF) return;
  if (onlySegmentZero) {
    link_warning(link, Msg::NvrampOnlyZero);
    return;
  }
  insertRange(link.settings.above, {std::max<std::uint32_t>(start, 0x10000), end, kind});
}

void optRom(Operand& op) { area(op, MEM_ROM, true, false); }
void optRam(Operand& op) { area(op, MEM_RAM, false, false); }
void optNvram(Operand& op) { area(op, MEM_NVRAM, false, false); }
void optNvramp(Operand& op) { area(op, MEM_NVRAM, true, true); }

bool segmentInAnyUnit(const LinkSettings& s, const std::string& name) {
  return std::any_of(s.overlays.begin(), s.overlays.end(), [&](const OverlayArea& a) {
    return std::any_of(a.segments.begin(), a.segments.end(), [&](const OverlaySegment& o) { return o.name == name; });
  });
}

// "{ UNIT( segment ... ) ... }"
void overlayUnits(Operand& op, OverlayArea& area, std::uint16_t areaNumber) {
  Link& link = op.text().link;
  op.expect('{');
  std::uint16_t unit = 0;
  do {
    if (!platform::equalsNoCase(op.expectName(), "UNIT")) op.syntax();
    ++unit;
    std::uint16_t position = 0;
    for (std::string& name : nameList(op)) {
      bool inArea = std::any_of(area.segments.begin(), area.segments.end(), [&](const OverlaySegment& o) { return o.name == name; });
      if (inArea || segmentInAnyUnit(link.settings, name)) {
        link.where.name = name;
        link_command_error(link, Msg::DuplicateSegmentName);
      }
      area.segments.push_back({position++, areaNumber, unit, std::move(name)});
    }
  } while (!op.accept('}'));
}

void optOverlay(Operand& op) {
  Link& link = op.text().link;
  OverlayArea area;
  op.expect('(');
  area.name = op.expectName();
  op.expect(',');
  Address start = address(op, false);
  op.expect(',');
  Address end = address(op, false);
  op.expect(')');
  if (end.linear() < start.linear() || end.segment != start.segment) link_command_error(link, Msg::InvalidOverlayArea);
  for (const OverlayArea& a : link.settings.overlays)
    if (a.name == area.name) {
      link.where.name = area.name;
      link_command_error(link, Msg::DuplicateOverlayArea);
    }
  area.startSegment = start.segment;
  area.start = start.offset;
  area.endSegment = end.segment;
  area.end = end.offset;
  overlayUnits(op, area, static_cast<std::uint16_t>(link.settings.overlays.size() + 1));
  link.settings.overlays.push_back(std::move(area));
}

void optVersion(Operand& op) {
  linkPrint(op.text().link, "    TREL.EXE     Ver.%d.%02d.%d\n", 1, 51, 2);
  throw RunStop{kExitSuccess};
}

template <std::uint32_t Flag>
void optSet(Operand& op) {
  settings(op).flags |= Flag;
}

template <std::uint32_t Flag>
void optClear(Operand& op) {
  settings(op).flags &= ~Flag;
}

struct OptionRow {
  const char* name;
  void (*parse)(Operand&);
};

constexpr OptionRow kOptions[] = {
    {"D", optSet<OPT_D>},
    {"ND", optClear<OPT_D>},
    {"SD", optSet<OPT_SD>},
    {"NSD", optClear<OPT_SD>},
    {"S", optSet<OPT_S>},
    {"NS", optClear<OPT_S>},
    {"CODE", optSegments<TYPE_CODE, false>},
    {"DATA", optSegments<TYPE_DATA, false>},
    {"NVDATA", optSegments<TYPE_NVDATA, false>},
    {"BIT", optSegments<TYPE_BIT, false>},
    {"NVBIT", optSegments<TYPE_NVBIT, false>},
    {"TABLE", optSegments<TYPE_TABLE, false>},
    {"CCOM", optSegments<TYPE_CODE, true>},
    {"DCOM", optSegments<TYPE_DATA, true>},
    {"EDCOM", optSegments<TYPE_NVDATA, true>},
    {"BCOM", optSegments<TYPE_BIT, true>},
    {"EBCOM", optSegments<TYPE_NVBIT, true>},
    {"TCOM", optSegments<TYPE_TABLE, true>},
    {"ORDER", optOrder},
    {"ROM", optRom},
    {"RAM", optRam},
    {"NVRAM", optNvram},
    {"NVRAMP", optNvramp},
    {"STACK", optStack},
    {"A", optAbl},
    {"NA", optClear<OPT_A>},
    {"CC", optCc},
    {"COMB", optComb},
    {"OVERLAY", optOverlay},
    {"NXI", optSet<OPT_NXI>},
    {"EXC", optSet<OPT_EXC>},
    {"NFP", optSet<OPT_NFP>},
    {"ROMWIN", optRomwin},
    {"PDIF", optSet<OPT_PDIF>},
    {"Z", optSet<OPT_Z>},
    {"TFAR", optSet<OPT_TFAR>},
    {"V", optVersion},
    {"NODEFREC", optSet<OPT_NODEFREC>},
    {"LA", optSet<OPT_LA>},
    {"CP", optSet<OPT_CP>},
};

}  // namespace

void parse_option(CommandText& text) {
  ++text.pos;  // "/" or "-"
  text.skipBlanks();
  std::string name;
  while (!text.atEnd() && isOptionNameChar(text.peek())) name += text.text[text.pos++];
  name = platform::toUpper(name);
  auto row = std::find_if(std::begin(kOptions), std::end(kOptions),
                          [&](const OptionRow& r) { return name == r.name; });
  if (row == std::end(kOptions)) {
    text.link.where.name = name;
    link_command_error(text.link, Msg::UnrecognizedOption);
  }
  Operand op(text);
  row->parse(op);
}

}  // namespace trel
