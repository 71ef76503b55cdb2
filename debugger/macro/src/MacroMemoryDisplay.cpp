// DCM, DDM and DGM: bytes of code, data and physical-segment memory in the log, as one
// byte, as a zero-terminated string (/SZ) or as a range of lines of eight; DCMW and DGMW:
// words of code and physical-segment memory, one or a range of lines of eight. They share
// the layout and the stop check between items; they differ in the memory object, the
// chip's limit, the area test and a few reports.
#include <string>

#include "log/LogView.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroRun.h"
#include "macrorun/MacroStop.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr int kCodeDcm = 300, kCodeDdm = 401, kCodeDgm = 406, kCodeDcmw = 313, kCodeDgmw = 315;
constexpr int kKindAddress = 318, kKindString = 710;
constexpr DWORD kItemsPerLine = 8;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// A parameter's value as a linear address: bits 16-23 the segment, 0-15 the offset.
DWORD linearOf(const MacroParam& param) { return static_cast<DWORD>(param.value) & 0xFFFFFF; }

// One memory as the displays read it: a stream with a current address and one byte cell
// for the whole display, so that a refused read shows the byte before it.
class MemorySpace {
 public:
  virtual ~MemorySpace() = default;
  virtual DWORD Limit() const = 0;
  virtual bool Usable(DWORD linear) = 0;
  virtual void Seek(DWORD linear) = 0;
  // The byte at the current address, which advances; the object's status after it.
  virtual BYTE Next(WORD& status) = 0;
  // The word at the even address at or below the current one, which advances past it.
  virtual WORD NextWord() = 0;
  virtual DWORD Tell() = 0;
};

// The memory object of one space with its cell and address types, the chip's limit and
// the application's area test.
template <class Memory, class Address, class Cell, DWORD DclLimitValues::*LimitField, BOOL (CNqBaseApp::*Area)(Address*)>
class Space : public MemorySpace {
 public:
  explicit Space(Memory& memory) : m_memory(memory) {}
  DWORD Limit() const override { return DclLimits.*LimitField; }
  bool Usable(DWORD linear) override {
    Address address(linear);
    return (app().*Area)(&address);
  }
  void Seek(DWORD linear) override { m_memory.Seek(Address(linear)); }
  BYTE Next(WORD& status) override {
    status = m_memory.ReadByte(m_cell).m_wStatus;
    return m_cell.m_nValue;
  }
  WORD NextWord() override {
    if constexpr (requires(CMemWord& w) { m_memory.ReadWord(w); }) m_memory.ReadWord(m_word);
    return m_word.m_wValue;
  }
  DWORD Tell() override {
    Address address;
    m_memory.GetAddress(address);
    return address.GetLinear();
  }

 private:
  Memory& m_memory;
  Cell m_cell{0, 0x20};
  CMemWord m_word{0, 0x20};
};

using CodeSpace = Space<CCodeMemoryAccess, CCodeAddress, CCodeByteCell, &DclLimitValues::codeEnd, &CNqBaseApp::CheckCodeArea>;
using DataSpace = Space<CDataMemoryAccess, CDataAddress, CByteCell, &DclLimitValues::dataEnd, &CNqBaseApp::IsDataRamArea>;
using GeneralSpace =
    Space<CGeneralMemoryAccess, CGeneralAddress, CCodeByteCell, &DclLimitValues::generalEnd, &CNqBaseApp::CheckGeneralArea>;

// Where the three commands' reports differ.
struct DisplayRules {
  // The out-of-range report of one address names it (not so for DDM).
  bool singleOutOfRangeNamesAddress;
  // The physical-segment form: an unusable single address is an area report (with the
  // address for bytes), and a range needs a usable start and end.
  bool generalForm;
  // Words in place of bytes: no string form.
  bool words = false;
};

class MemoryDisplay {
 public:
  MemoryDisplay(CMainFrame& frame, MemorySpace& space, DisplayRules rules)
      : m_frame(frame), m_log(*frame.m_pLogView), m_space(space), m_rules(rules) {}

  void Run(const CArray<MacroParam>& params) {
    if (params.GetSize() == 0) return;
    if (params[0].kind == kKindAddress)
      single(params);
    else if (params.GetSize() >= 2)
      range(linearOf(params[0]), linearOf(params[1]));
  }

 private:
  void append(const std::string& text) { m_log.AppendLogAtCaret(text.c_str()); }
  void appendMessage(UINT id) {
    const CString text = app().LoadResourceString(id);
    m_log.AppendLogAtCaret(text);
    MacroCommandError(m_frame, text.str());
  }
  void outOfRange(DWORD linear) {
    append(platform::format("\r\n%04XH : ", linear));
    appendMessage(IDS_ADDRESS_OUT_OF_RANGE);
  }
  void areaReport() {
    append("\r\n");
    appendMessage(IDS_REGION_REFUSED);
  }
  // Between two items the interface is served; true when the run is to end.
  bool stopped() {
    PumpMacroMessages();
    return MacroStopConfirmed(m_frame);
  }

  void single(const CArray<MacroParam>& params) {
    const DWORD address = linearOf(params[0]);
    if (address > m_space.Limit()) {
      if (m_rules.singleOutOfRangeNamesAddress) {
        outOfRange(address);
      } else {
        append("\r\n");
        appendMessage(IDS_ADDRESS_OUT_OF_RANGE);
      }
      return;
    }
    if (!m_space.Usable(address)) {
      if (m_rules.generalForm && m_rules.words) {
        areaReport();
      } else if (m_rules.generalForm) {
        append(platform::format("\r\n%05XH : ", static_cast<unsigned>(params[0].value)));
        appendMessage(IDS_REGION_REFUSED);
      } else {
        append(platform::format("\r\n%04X : N/A", address));
      }
      return;
    }
    if (m_rules.words) {
      m_space.Seek(address);
      append(platform::format("\r\n%04X : %04XH", address, m_space.NextWord()));
      return;
    }
    if (params.GetSize() == 1) {
      m_space.Seek(address);
      WORD status = 0;
      const BYTE byte = m_space.Next(status);
      append(platform::format("\r\n%04X : %02XH", address, byte));
      return;
    }
    for (int i = 1; i < params.GetSize(); ++i)
      if (params[i].kind == kKindString && !string(address)) return;
  }

  // False when the run is to end.
  bool string(DWORD address) {
    append("\r\n");
    m_space.Seek(address);
    for (;;) {
      if (stopped()) return false;
      WORD status = 0;
      const BYTE byte = m_space.Next(status);
      if (byte == 0) return true;
      if (byte == '\n')
        append("\r\n");
      else if (byte >= 0x20 && byte <= 0x7E)
        append(std::string(1, static_cast<char>(byte)));
      else
        append(".");
      if (status & TARGET_END) return true;
      if (!m_space.Usable(m_space.Tell())) return true;
    }
  }

  // The start or the end of a range within the limit, and usable where the form asks it.
  bool rangeEndAccepted(DWORD linear) {
    if (linear > m_space.Limit()) {
      outOfRange(linear);
      return false;
    }
    if (m_rules.generalForm && !m_space.Usable(linear)) {
      areaReport();
      return false;
    }
    return true;
  }

  void range(DWORD start, DWORD end) {
    if (!rangeEndAccepted(start) || !rangeEndAccepted(end)) return;
    if (start > end) {
      append("\r\n");
      return appendMessage(IDS_START_ABOVE_END);
    }
    // A line holds eight items of one byte or one word.
    const DWORD unit = m_rules.words ? 2 : 1, lineSpan = kItemsPerLine * unit;
    const char* itemFormat = m_rules.words ? " %04X" : " %02X";
    const char* missingItem = m_rules.words ? " ----" : " --";
    const DWORD lineStart = start - start % lineSpan;
    const DWORD blankItems = (start - lineStart) / unit;
    std::string line = platform::format("\r\n%04X :", lineStart);
    line.append(blankItems * (m_rules.words ? 5 : 3), ' ');
    DWORD at = lineStart + blankItems * unit;
    m_space.Seek(at);
    bool pending = true;
    bool notAvailable = !m_space.Usable(start);
    for (; at <= end; at += unit) {
      if (stopped()) return;
      if (at % lineSpan == 0) {
        line = platform::format("\r\n%04X :", at);
        pending = true;
        notAvailable = !m_space.Usable(at);
        if (!notAvailable) m_space.Seek(at);
      }
      if (notAvailable) {
        line += missingItem;
      } else if (m_rules.words) {
        line += platform::format(itemFormat, m_space.NextWord());
      } else {
        WORD status = 0;
        line += platform::format(itemFormat, m_space.Next(status));
      }
      if (at % lineSpan == lineSpan - unit) {
        append(line);
        pending = false;
      }
    }
    if (pending) append(line);
  }

  CMainFrame& m_frame;
  CLogView& m_log;
  MemorySpace& m_space;
  DisplayRules m_rules;
};

template <class Space, class Memory>
MacroBody displayBody(Memory* CNqBaseApp::*memory, DisplayRules rules) {
  return [memory, rules](CMainFrame& frame, MacroInfo& info) {
    Memory* object = app().*memory;
    if (!object || !frame.m_pLogView) return;
    Space space(*object);
    MemoryDisplay(frame, space, rules).Run(info.params);
  };
}

}  // namespace

void AddMemoryDisplayBodies(std::map<int, MacroBody>& bodies) {
  bodies[kCodeDcm] = displayBody<CodeSpace>(&CNqBaseApp::m_pCodeMem, {true, false});
  bodies[kCodeDdm] = displayBody<DataSpace>(&CNqBaseApp::m_pDataMem, {false, false});
  bodies[kCodeDgm] = displayBody<GeneralSpace>(&CNqBaseApp::m_pGeneralMem, {true, true});
  bodies[kCodeDcmw] = displayBody<CodeSpace>(&CNqBaseApp::m_pCodeMem, {true, false, true});
  bodies[kCodeDgmw] = displayBody<GeneralSpace>(&CNqBaseApp::m_pGeneralMem, {true, true, true});
}
