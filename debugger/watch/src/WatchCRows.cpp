// The rows of C objects: values, scalars, pointers, structures and unions, enumerations,
// arrays, functions, labels and array parameters, with their child rows.
#include <cctype>
#include <cstring>
#include <string>

#include "platform/Text.h"
#include "platform/ui/UiService.h"
#include "watch/WatchRowBuilder.h"
#include "watch/WatchRowTexts.h"
#include "watch/WatchValueText.h"

namespace {

constexpr int kChar = 21, kFloat = 24, kDouble = 25, kStruct = 26, kUnion = 27, kLongDouble = 30,
              kUnsignedChar = 33, kFunctionPointer = 37;

bool isCharType(int type) { return type == kChar || type == kUnsignedChar; }
bool printable(unsigned c) { return c >= 0x20 && c < 0x7F; }

CString hexC(std::uint64_t value) { return platform::format("0x%X", static_cast<std::uint32_t>(value)); }

// Radix 0 writes C values as 0x1F; the other radices keep the radix text.
CString cValueText(const CWatchItemNode& item, const CString& radixText) {
  return item.m_nRadix == 0 ? hexC(item.m_result.value) : radixText;
}

CString scalarText(const CWatchItemNode& item, const CString& radixText) {
  const watchResult& r = item.m_result;
  if (r.type == kFloat) {
    float f;
    const auto bits = static_cast<std::uint32_t>(r.value);
    std::memcpy(&f, &bits, sizeof f);
    return platform::format("%e", static_cast<double>(f));
  }
  if (r.type == kDouble || r.type == kLongDouble) {
    double d;
    std::memcpy(&d, &r.value, sizeof d);
    return platform::format("%e", d);
  }
  CString text = cValueText(item, radixText);
  const unsigned c = static_cast<unsigned>(r.value & 0xFF);
  if (isCharType(r.type) && printable(c)) text += platform::format(" '%c'", static_cast<int>(c));
  return text;
}

CString structType(const watchResult& r) {
  CString text = r.type == kStruct ? "struct " : r.type == kUnion ? "union " : "";
  if (!(r.typeText == "_Notag")) text += r.typeText;
  return text;
}

CString enumText(const CWatchItemNode& item, const CString& radixText) {
  const watchResult& r = item.m_result;
  const CString value = cValueText(item, radixText);
  if (r.enumerator.IsEmpty()) return value;
  switch (item.m_nRadix) {
    case 0: return platform::format("%s (0x%X)", r.enumerator.GetString(), static_cast<std::uint32_t>(r.value));
    case 1: return platform::format("%s (%d)", r.enumerator.GetString(), static_cast<std::int16_t>(r.value));
    case 2: return platform::format("%s (%s)", r.enumerator.GetString(), radixText.GetString());
    default: return value;
  }
}

}  // namespace

void CWatchRowBuilder::buildCRow(CWatchItemNode& item, CWatchRow* row, BOOL keep, BOOL through, WORD level,
                                 const Frame& f) {
  auto& t = row->texts;
  const watchResult r = item.m_result;  // a copy: the children's builds may not touch it
  const CString& expr = item.m_strExpression;
  switch (r.resultClass) {
    case WATCH_C_VALUE:
      t[WATCH_COL_VALUE] = scalarText(item, f.radixText);
      t[WATCH_COL_TYPE] = r.typeText;
      t[WATCH_COL_MEMORY] = f.memoryText;
      break;
    case WATCH_C_SCALAR: {
      CString value = scalarText(item, f.radixText), address = f.addressText;
      WORD access = 0;
      if (m_sources.SfrAccess(static_cast<DWORD>(r.address), &access)) {
        if (access == 0) value = "-";
        else if (!(access & 0x44)) value = "Write Only";
      }
      if (r.typeText.Find(':') >= 0) {
        const DWORD b = static_cast<DWORD>(r.address) & 0x7FFFFFF;
        address = WatchBitAddressText(b / 8, b % 8);
      }
      t[WATCH_COL_VALUE] = value;
      t[WATCH_COL_TYPE] = r.typeText;
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = address;
      break;
    }
    case WATCH_C_POINTER: {
      t[WATCH_COL_VALUE] = cValueText(item, f.radixText);
      t[WATCH_COL_TYPE] = r.typeText;
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = f.addressText;
      if (r.type == kFunctionPointer || keep) break;
      const CString childExpr = CString("*") + expr;
      CWatchItemNode child = evaluateChild(item, childExpr);
      const int cls = child.m_result.resultClass;
      const bool pointer = child.m_bValid && (cls == WATCH_C_POINTER || cls == WATCH_C_STRUCT_POINTER);
      addChild(row, pointer ? childExpr : CString(" "), std::move(child), TRUE, level);
      break;
    }
    case WATCH_C_STRUCT:
    case WATCH_C_STRUCT_POINTER: {
      const bool pointer = r.resultClass == WATCH_C_STRUCT_POINTER;
      t[WATCH_COL_VALUE] = pointer ? cValueText(item, f.radixText) : CString();
      t[WATCH_COL_TYPE] = structType(r);
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = f.addressText;
      if (keep) break;
      CWaitCursor wait;
      const CString prefix = CString("(") + expr + (pointer ? ")->" : ").");
      for (POSITION pos = r.members.GetHeadPosition(); pos;) {
        const CString& member = r.members.GetNext(pos);
        addChild(row, member, evaluateChild(item, prefix + member), pointer ? TRUE : through,
                 static_cast<WORD>(pointer ? level + 1 : level));
      }
      break;
    }
    case WATCH_C_ENUM:
      t[WATCH_COL_TYPE] = r.typeText;
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = f.addressText;
      t[WATCH_COL_VALUE] = enumText(item, f.radixText);
      break;
    case WATCH_C_ARRAY:
      t[WATCH_COL_VALUE] = "";
      t[WATCH_COL_TYPE] = r.typeText;
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = f.addressText;
      buildArray(item, row, keep, through, level);
      break;
    case WATCH_C_FUNCTION:
    case WATCH_C_LABEL:
      t[WATCH_COL_VALUE] = "";
      t[WATCH_COL_TYPE] = r.resultClass == WATCH_C_FUNCTION ? "function" : "label";
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = WatchAddressText(static_cast<DWORD>(r.value));
      break;
    case WATCH_C_ARRAY_PARAMETER: {
      t[WATCH_COL_VALUE] = cValueText(item, f.radixText);
      t[WATCH_COL_TYPE] = r.typeText;
      t[WATCH_COL_MEMORY] = f.memoryText;
      t[WATCH_COL_ADDRESS] = f.addressText;
      if (keep) break;
      const CString childExpr = CString("*(") + expr + ")";
      CWatchItemNode child = evaluateChild(item, childExpr);
      const bool ok = child.m_bValid != 0;
      addChild(row, ok ? childExpr : CString(" "), std::move(child), FALSE, level);
      break;
    }
    default: break;
  }
}

// The element rows, and for character arrays the string of the elements up to the
// first 0; an element that cannot be read, a byte that is not printable or no 0 at all
// leave the Value empty.
void CWatchRowBuilder::buildArray(CWatchItemNode& item, CWatchRow* row, BOOL keep, BOOL through, WORD level) {
  const watchResult r = item.m_result;
  const bool chars = isCharType(r.type);
  if (keep && !chars) return;
  CWaitCursor wait;
  std::string text;
  bool scanning = chars, terminated = false;
  for (int i = 0; i < r.dimension; ++i) {
    const CString index = platform::format("%d", i);
    CWatchItemNode element = evaluateChild(item, CString("(") + item.m_strExpression + ")[" + index + "]");
    if (scanning) {
      const unsigned c = static_cast<unsigned>(element.m_result.value & 0xFF);
      if (!element.m_bValid || (c != 0 && !printable(c))) scanning = false;
      else if (c == 0) scanning = false, terminated = true;
      else text += static_cast<char>(c);
    }
    if (!keep) addChild(row, CString("[") + index + "]", std::move(element), through, level);
  }
  if (terminated) row->texts[WATCH_COL_VALUE] = platform::format("\"%s\"", text.c_str());
}
