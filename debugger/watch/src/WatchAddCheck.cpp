// The checks of the "Watch item" dialog's OK: the expression, the number of bytes, the
// evaluation, and what the result may be watched as.
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/TargetAddress.h"
#include "watch/WatchAddCDialog.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kCodeSpace = 1, kDataSpace = 2, kBitSpace = 3, kNumber = 6, kTable = 9, kTbit = 10, kNvdata = 11,
              kNvbit = 12, kNone = 13;

CNqBaseApp& app() { return *GetNqBaseApp(); }

CString withoutLeadingBlanks(const CString& text) {
  const std::string& s = text.str();
  // A text of nothing but blanks becomes empty, so CheckItem refuses it like an empty field.
  // Trailing blanks are kept.
  const std::size_t first = s.find_first_not_of(" \t\r\n\f\v");
  return first == std::string::npos ? CString() : CString(s.substr(first));
}

}  // namespace

// Returns 0 to accept the item, or the ID of the control that should get the focus. On the way it
// stores the trimmed expression, the count and the result in the members, where MakeItem picks
// them up.
UINT CWatchAddCDialog::CheckItem() {
  m_strExpression = withoutLeadingBlanks(m_strExpression);
  if (m_strExpression.IsEmpty()) return refuse(IDS_ITEM_NOT_OPTIONAL, IDC_EXPRESSION);
  m_nExpMode = m_nType == 0 ? EXP_MODE_C : EXP_MODE_ASM;
  const DWORD scope = m_pSources->ProgramCounter();
  if (m_strDisplayBytes.IsEmpty()) {
    // A blank count means one unit, set both as number and as text so that the two agree.
    m_nDisplayBytes = 1;
    m_strDisplayBytes = "1";
  } else {
    std::uint64_t bytes = 0;
    if (!m_pSources->EvaluateNumber(m_strDisplayBytes, scope, &bytes))
      return refuse(m_pSources->EvaluationError(), IDC_COUNT);
    // The range is tested in 64 bits, before the count is narrowed to a DWORD. Narrowed first,
    // 0x100000001 would pass as 1.
    if (bytes < 1 || bytes > kMostDisplayBytes) return refuse(IDS_REPETITION_COUNT_RANGE, IDC_COUNT);
    m_nDisplayBytes = static_cast<DWORD>(bytes);
  }
  // Evaluated afresh, since the leading blanks are now gone and m_result must belong to exactly
  // the expression being added.
  if (!m_pSources->Evaluate(m_strExpression, scope, static_cast<EXP_MODE>(m_nExpMode), &m_result))
    return refuse(IDS_CANNOT_ADD_TO_WATCH, IDC_EXPRESSION);
  m_pResult = &m_result;
  switch (m_result.resultClass) {
    case 1:
    case 2: {
      UINT message = 0;
      const UINT focus = checkAddress(message);
      // A focus without a message means that checkAddress has already had its message shown, so a
      // second one must not follow.
      return focus ? (message ? refuse(message, focus) : focus) : 0;
    }
    case 3: {
      if (m_result.type != kDataSpace && m_result.type != kBitSpace) return 0;
      // A bit symbol's address counts bits, while SfrAccess is asked about bytes: bit 83 lies in
      // byte 10.
      const DWORD address = static_cast<DWORD>(m_result.type == kBitSpace ? m_result.address / 8 : m_result.address);
      WORD access = 0;
      // 0x40 is word read and 0x04 byte read, so a register with neither can't be watched. A
      // register for which SfrAccess finds nothing is let through.
      if (m_pSources->SfrAccess(address, &access) && !(access & 0x44)) return refuse(IDS_WRITE_ONLY_SFR, IDC_EXPRESSION);
      return 0;
    }
    case 4: return m_bRealTime ? refuse(IDS_UNREADABLE_DURING_EMULATION, IDC_EXPRESSION) : 0;
    case 11:
      if (m_bRealTime) return refuse(IDS_CANNOT_REGIST_C_VARIABLE, IDC_EXPRESSION);
      if (m_result.dimension == 0) return refuse(IDS_ILLEGAL_ARRAY_ELEMENT_NUMBER, IDC_EXPRESSION);
      return 0;
    default:
      if (m_bRealTime && m_result.resultClass != 6) return refuse(IDS_CANNOT_REGIST_C_VARIABLE, IDC_EXPRESSION);
      // The register warning is a question, asked if the setting is on. Answering No goes back to
      // the expression with no further message.
      if (m_result.memoryKind == 3 && app().GetWatchRegisterWarning() &&
          app().ShowMessageId(IDS_REGISTER_VARIABLE_WARNING, MB_YESNO | MB_ICONQUESTION, kNoHelp) == IDNO)
        return IDC_EXPRESSION;
      return 0;
  }
}

// Numbers and program symbols: the address they name, checked against the memory maps
// of the attribute. The focus on a refusal; message is the message still to show (0 when
// the check showed its own).
UINT CWatchAddCDialog::checkAddress(UINT& message) {
  // A reference on purpose: changes to the type and address below land in m_result and so in the
  // item built from it.
  watchResult& r = m_result;
  const bool rt = m_bRealTime != 0, bit = m_bBit != 0;
  std::uint64_t address = 0;
  switch (r.type) {
    case kCodeSpace:
    case kTable:
    case kDataSpace:
    case kNvdata:
      // The comma expression sets the message first and then returns the focus.
      if (rt && (r.type == kCodeSpace || r.type == kTable)) return message = IDS_UNREADABLE_DURING_EMULATION, IDC_EXPRESSION;
      address = bit ? r.address / 8 : r.address;
      break;
    case kTbit:
    case kBitSpace:
    case kNvbit:
      if (rt && r.type == kTbit) return message = IDS_UNREADABLE_DURING_EMULATION, IDC_EXPRESSION;
      address = r.address / 8;
      // In real time the bit address is replaced by its byte address, so 0x4003 is stored as
      // 0x800.
      if (rt) r.address = address;
      break;
    case kNumber:
    case 20:
    case 22:
    case kNone:
      // A plain number needs a radix unless it is watched as a bit; -1 means that none is ticked.
      if (!bit && m_nRadix == -1) return message = IDS_ITEM_NOT_OPTIONAL, IDC_HEX;
      address = r.type == kNone ? r.address : r.value;
      if (bit) address /= 8;
      break;
    default: return message = IDS_CANNOT_ADD_TO_WATCH, IDC_EXPRESSION;
  }
  // The attribute chooses the map below 0x10000, 0 for code and 1 for data. From 0x10000 up the
  // general checks apply whatever the attribute.
  if (address < 0x10000 && m_nAddressAttr == 0) {
    if (!app().CheckCodeAddress(CCodeAddress(static_cast<DWORD>(address))))
      return message = IDS_RANGE_OVERLAPS_UNUSED, IDC_EXPRESSION;
    // A number turns into a symbol of the chosen space. It keeps its undivided value: with the bit
    // box ticked, 83 is checked as byte 10 but stored as 83.
    if (r.type == kNumber) r.type = kCodeSpace, r.address = r.value;
  } else if (address < 0x10000 && m_nAddressAttr == 1) {
    if (r.type == kNumber) r.type = kDataSpace, r.address = r.value;
    CDataAddress data(static_cast<DWORD>(address));
    // No message is set here, as CheckDataArea has shown its own.
    if (!app().CheckDataArea(&data)) return IDC_EXPRESSION;
    if (rt && !app().IsDataRamArea(&data)) return message = IDS_RANGE_OVERLAPS_UNUSED, IDC_EXPRESSION;
  } else if (address >= 0x10000) {
    CGeneralAddress general(static_cast<DWORD>(address));
    if (rt || !app().CheckGeneralAddress(general) || !app().CheckGeneralArea(&general))
      return message = IDS_RANGE_OVERLAPS_UNUSED, IDC_EXPRESSION;
  }
  // An attribute of -1 with a low address has skipped the map checks above and is stopped here.
  if (m_nAddressAttr == -1) return message = IDS_ITEM_NOT_OPTIONAL, IDC_DATA;
  if (m_nDataSize == -1) return message = IDS_ITEM_NOT_OPTIONAL, IDC_BYTE;
  return 0;
}
