// SRD1 and SRD2: show or set one of the two RAM data-match break channels. A channel
// holds at most one record after a set; the set replaces it only when every parameter
// was accepted, and nothing reaches the target before the next run or step.
#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

namespace {

enum SrdKind : int {
  kKindRdat = 232,
  kKindValue = 317,
  kKindAddress = 340,
  kKindEqual = 341,
  kKindNotEqual = 342,
  kKindMask = 350,
  kKindByte = 410,
  kKindWord = 411,
  kKindRead = 430,
  kKindWrite = 431,
  kKindReadWrite = 432,
};

CNqBaseApp& app() { return *GetNqBaseApp(); }

CRamDataMatchBrkCollection& channelList(int channel) {
  return *(channel == 1 ? CExecutionCommand::GetRamDataMatchBrk1() : CExecutionCommand::GetRamDataMatchBrk2());
}

void showChannel(CMainFrame& frame, int channel) {
  auto text = [&](const std::string& piece) { MacroLogText(frame, piece); };
  text("\r\nRAM Data Match Break ");
  text(platform::format("%d :", channel));
  CRamDataMatchBrkCollection& list = channelList(channel);
  if (list.IsEmpty()) return;
  const CRamDataMatchBrkNode& r = list.GetHead();
  text("\r\n  RAM Address : " + platform::format("%XH", r.m_Address.GetLinear()));
  text("\r\n  RAM Address Mask : " + platform::format("%XH", r.m_dwAddressMask));
  text(std::string("\r\n  RAM Access : ") +
       (r.m_nAccessMethod == 0 ? "Read" : r.m_nAccessMethod == 1 ? "Write" : "Read/Write"));
  if (r.m_bSpecifyData == 0) {
    text("\r\n  RAM Data : Disable");
    return;
  }
  text("\r\n  RAM Data : Enable");
  text("\r\n  RAM Data : " + platform::format("%XH", r.m_dwData));
  text("\r\n  RAM Data Mask : " + platform::format("%XH", r.m_dwDataMask));
  text(std::string("\r\n  RAM Data Width : ") + (r.m_nDataWidth == 0 ? "Byte" : "Word"));
  text(std::string("\r\n  Data Match Condition : ") + (r.m_bEqual == 1 ? "Equal" : "Not Equal"));
}

// The watched address: in the data map below 10000H, in the physical-segment map above.
bool readAddress(CMainFrame& frame, ULONGLONG value, CDataAddress& address) {
  const DWORD low = static_cast<DWORD>(value);
  address = CDataAddress(low & 0xFFFFFF);
  if (address.GetLinear() < 0x10000) {
    if (app().CheckDataArea(&address)) return true;
    MacroLogError(frame, platform::format("\r\n%04XH : ", low), IDS_ADDRESS_OUT_OF_RANGE);
    return false;
  }
  CGeneralAddress general(address.GetLinear());
  if (app().CheckGeneralArea(&general)) return true;
  MacroLogError(frame, platform::format("\r\n%05XH : ", low), IDS_REGION_REFUSED);
  return false;
}

// A data value and mask of the width: false when the value does not fit (logged).
bool fitWidth(CMainFrame& frame, CRamDataMatchBrkNode& r, ULONGLONG data, DWORD widest) {
  if (data > widest) {
    MacroLogError(frame, platform::format("\r\n%llXH : ", static_cast<unsigned long long>(data)), IDS_VALUE_OUT_OF_RANGE);
    return false;
  }
  r.m_dwData = static_cast<DWORD>(data);
  r.m_dwDataMask &= widest;
  return true;
}

// The record the parameters describe; false when one was refused (logged).
bool readRecord(CMainFrame& frame, MacroParams& params, CRamDataMatchBrkNode& r) {
  const bool withData = params[0].kind == kKindRdat;
  r = CRamDataMatchBrkNode(CDataAddress(0), 0xFFFFFF, 0, withData, 0, withData ? 0xFFFF : 0, 0, 1);
  bool valueSeen = false;
  ULONGLONG data = 0;
  for (int i = 0; i < params.GetSize(); ++i) {
    const MacroParam& p = params[i];
    switch (p.kind) {
      case kKindAddress:
        if (!readAddress(frame, p.value, r.m_Address)) return false;
        break;
      case kKindMask:
        (withData && valueSeen ? r.m_dwDataMask : r.m_dwAddressMask) = static_cast<DWORD>(p.value);
        break;
      case kKindEqual: r.m_bEqual = 1; break;
      case kKindNotEqual: r.m_bEqual = 0; break;
      case kKindValue:
        data = p.value;
        valueSeen = true;
        break;
      case kKindByte:
        r.m_nDataWidth = 0;
        if (!fitWidth(frame, r, data, 0xFF)) return false;
        break;
      case kKindWord:
        if (r.m_bEqual == 0) {
          MacroLogError(frame, IDS_MACRO_NOT_EQUAL_BYTE_ONLY);
          return false;
        }
        r.m_nDataWidth = 1;
        if (!fitWidth(frame, r, data, 0xFFFF)) return false;
        break;
      case kKindRead: case kKindWrite: case kKindReadWrite: r.m_nAccessMethod = p.kind - kKindRead; break;
      default: break;
    }
  }
  return true;
}

}  // namespace

void CMainFrame::MacroRamDataMatchBreak(MacroParams& params, int channel) {
  if (params.GetSize() == 0) {
    showChannel(*this, channel);
    return;
  }
  CRamDataMatchBrkNode record;
  if (!readRecord(*this, params, record)) return;
  CRamDataMatchBrkCollection& list = channelList(channel);
  list.RemoveAll();
  list.AddTail(record);
}
