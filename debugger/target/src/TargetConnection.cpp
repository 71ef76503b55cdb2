// The connection set-up by target kind. Each emulator exchange goes through the result
// check, which shows the messages; a step fails when the status is not OK afterwards,
// closes the box and ends the set-up with the status the check left.
#include "target/TargetConnection.h"

#include <iterator>

#include "Gamtel.h"
#include "resources/VexoStrings.h"
#include "status/InitialDialog.h"
#include "target/CacheMarks.h"

DWORD g_dwReadBlockSize = 895;
DWORD g_dwWriteBlockSize = 895;
CString g_astrIceInfo[8] = {"", "J5"};
CString g_strTcdFileName = "J5";
WORD g_wIceInfoFirst = 0;
WORD g_wIceInfoSecond = 0;
ULONGLONG g_qwTargetId = 0;

namespace {

constexpr int32_t kBaudRates[] = {-1, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 230400, 460800, 921600};
constexpr int32_t kOtherBaudRate = 38400;
// The rates the emulator may be listening at, for the link's search.
constexpr int32_t kBaudList[] = {4800, 9600, 19200, 38400, 57600, 115200, 0};
// A memory request carries at most the packet size less its fixed fields.
constexpr DWORD kRequestOverhead = 121;
constexpr WORD kItemName = 0x3F00;
constexpr WORD kItemTargetId = 0x3F09;
constexpr WORD kVtrefAbnormal = 0x6309;
constexpr BYTE kChipStarted = 3;
constexpr UINT kErrorBox = MB_SYSTEMMODAL | MB_ICONSTOP;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

const char* onChipName(int32_t kind) { return kind == 5 ? "Vamro" : kind == 7 ? "Pv.J5ICE" : "Pv.W27ICE"; }

}  // namespace

int32_t CTargetConnection::BaudRateOf(int32_t baudIndex) {
  return baudIndex >= 0 && baudIndex < static_cast<int32_t>(std::size(kBaudRates)) ? kBaudRates[baudIndex]
                                                                                   : kOtherBaudRate;
}

int32_t CTargetConnection::PortOf(int32_t portIndex) { return portIndex >= 2 && portIndex <= 9 ? portIndex : 1; }

CTargetConnection::CTargetConnection(int32_t kind, int32_t transport, int32_t baudIndex, int32_t portIndex,
                                     int32_t debugMode)
    : m_nKind(kind), m_nTransport(transport), m_nBaudIndex(baudIndex), m_nPortIndex(portIndex), m_nDebugMode(debugMode) {
  SetStatus(TARGET_OK);
  if (kind == 4) ConnectSimulator();
  else if (kind >= 5 && kind <= 8) ConnectUsb();
  else ConnectInCircuit();
  m_bLinkUp = IsOk();
}

CTargetConnection::~CTargetConnection() {
  if (!g_pGamtel) return;
  StopLink();
  delete g_pGamtel;
  g_pGamtel = nullptr;
}

void CTargetConnection::ShowStep(UINT textId) {
  CloseDialog();
  m_pDialog = std::make_unique<CInitialDialog>();
  m_pDialog->m_strText = GetNqBaseApp()->LoadResourceString(textId);
  m_pDialog->Create();
}

void CTargetConnection::CloseDialog() { m_pDialog.reset(); }

// Closes the box first, so the message stands alone.
void CTargetConnection::Refuse(UINT messageId, UINT style, WORD status) {
  CloseDialog();
  SetStatus(status);
  GetNqBaseApp()->ShowMessageId(messageId, style, kNoHelp);
}

void CTargetConnection::NewEmulatorObject() {
  delete g_pGamtel;
  g_pGamtel = nullptr;
  ShowStep(IDS_INITIALIZING);
  g_pGamtel = new CGamtel(m_nKind, m_nTransport);
}

void CTargetConnection::ConnectSimulator() { g_astrIceInfo[0] = GetNqBaseApp()->LoadResourceString(IDS_SIMULATOR_NAME); }

void CTargetConnection::ConnectInCircuit() {
  NewEmulatorObject();
  const bool serial = m_nTransport == TRANSPORT_SERIAL;
  if (serial && !StartSerialLink()) return CloseDialog();
  g_dwReadBlockSize = g_dwWriteBlockSize = g_pGamtel->GetBufferSize() - kRequestOverhead;
  ShowStep(IDS_READING_FROM_EMULATOR);
  if (!ReadInCircuitInformation()) {
    if (serial) g_pGamtel->StopLink();
    return CloseDialog();
  }
  SetAllCacheMarks();
  CloseDialog();
}

bool CTargetConnection::StartSerialLink() {
  ShowStep(IDS_SETTING_BAUD_RATE);
  g_pGamtel->SetBaudrate(BaudRateOf(m_nBaudIndex), kBaudList);
  ShowStep(IDS_LINKING_TO_EMULATOR);
  int linkResult = g_pGamtel->StartLink(PortOf(m_nPortIndex));
  if (linkResult != 1) {
    CheckResult(linkResult, 0);
    return false;
  }
  SetStatus(TARGET_OK);
  if (g_pGamtel->CheckLink() == 1) return true;
  g_pGamtel->StopLink();
  SetStatus(TARGET_COMM_FAILED);
  return false;
}

bool CTargetConnection::ReadInCircuitInformation() {
  if (!ReadItem(kItemName)) return false;
  if (IsWrongEmulator()) {
    if (m_nTransport == TRANSPORT_SERIAL) g_pGamtel->StopLink();
    Refuse(IDS_ILLEGAL_TARGET_ICE, kErrorBox, TARGET_ERROR);
    return false;
  }
  for (WORD item : {0x3F03, 0x3F02, 0x3F01})
    if (!ReadItem(item)) return false;
  if (m_nDebugMode != 0) {
    for (WORD item : {0x3F04, 0x3F05, 0x3F06, 0x3F07})
      if (!ReadItem(item)) return false;
    return true;
  }
  char text[256];
  BYTE length = 0;
  WORD first = 0, second = 0;
  if (!CallEmulator([&](CGamtel& g, WORD* s) { return g.iceinf_rd(s, &first, &second, &length, text, sizeof text); }))
    return false;
  g_wIceInfoFirst = first;
  g_wIceInfoSecond = second;
  g_strTcdFileName = "M" + g_astrIceInfo[1] + ".tcd";
  return true;
}

void CTargetConnection::ConnectUsb() {
  NewEmulatorObject();
  if (!GetNqBaseApp()->m_bUsbConnected) return Refuse(IDS_USB_OPEN_FAILED, MB_ICONEXCLAMATION, TARGET_COMM_FAILED);
  g_dwWriteBlockSize = g_pGamtel->GetBufferSize() - kRequestOverhead;
  g_dwReadBlockSize = g_dwWriteBlockSize / 2;
  ShowStep(IDS_READING_FROM_EMULATOR);
  if (m_nKind == 6) return CloseDialog();
  if (!StartOnChip() || !ReadOnChipInformation()) return CloseDialog();
  SetAllCacheMarks();
  CloseDialog();
}

// The start-up handshake: the break check tells whether the target is connected; a
// disconnected one gets the power-on cancel of the on-chip kinds. TRUE when the set-up
// goes on to read the emulator's information.
bool CTargetConnection::StartOnChip() {
  CNqBaseApp* app = GetNqBaseApp();
  BYTE reply = kChipStarted;
  WORD statusWord = 0, cancelStatus = 0;
  g_astrIceInfo[0] = onChipName(m_nKind);
  app->m_bTargetDisconnected = 0;
  BYTE state = 0;
  DWORD values[4] = {};
  WORD words[3] = {};
  int linkResult = g_pGamtel->go_brkchk(&statusWord, &state, &values[0], &values[1], &values[2], &values[3], &words[0],
                                        &words[1], &words[2]);
  if (linkResult == 1 && statusWord == 1) {
    app->m_bTargetDisconnected = 1;
    statusWord = 0;
    linkResult = g_pGamtel->pwon_cancel_vamro(&cancelStatus, &reply);
    // Update mode lets a VTref fault pass: the firmware can be updated all the same.
    if (!(m_nKind == 5 && linkResult == 1 && cancelStatus == kVtrefAbnormal && app->m_bUpdateMode))
      CheckResult(linkResult, cancelStatus, &reply);
  } else if (linkResult != 1 || statusWord != 0) {
    CheckResult(linkResult, statusWord, &reply);
  }
  if (linkResult == 1 && statusWord == 0 && cancelStatus == 0 && reply == kChipStarted) return true;
  m_pDialog->DestroyWindow();  // hidden: a retry shows it again
  if (m_nKind != 5) return linkResult == 1;
  if (linkResult != 1 || statusWord == kVtrefAbnormal || cancelStatus == kVtrefAbnormal) return false;
  if (RetryOnChipStart(m_pDialog.get())) return true;
  SetStatus(TARGET_COMM_FAILED);
  return false;
}

bool CTargetConnection::ReadOnChipInformation() {
  SetStatus(TARGET_OK);
  if (!ReadItem(kItemName)) return false;
  if (IsWrongEmulator()) {
    Refuse(IDS_ILLEGAL_TARGET_ICE, kErrorBox, TARGET_ERROR);
    return false;
  }
  if (!ReadItem(0x3F03) || !ReadItem(0x3F02)) return false;
  if (GetNqBaseApp()->m_nPidInTrg == 0 && !ReadTargetId()) return false;
  return ReadItem(0x3F01) && ReadItem(0x3F07);
}

// Kind 5 asks the short form first; an emulator that cannot read it that way (0x630C,
// status 1) and kinds 7 and 8 give the long form, whose last two values count.
bool CTargetConnection::ReadTargetId() {
  DWORD id[4] = {};
  bool longForm = m_nKind != 5;
  if (!longForm) {
    if (CallEmulator([&](CGamtel& g, WORD* s) { return g.vamro_targetid_get(kItemTargetId, s, &id[2], &id[3]); })) {
    } else if (m_wStatus == TARGET_END) {
      SetStatus(TARGET_OK);
      longForm = true;
    } else {
      return false;
    }
  }
  if (longForm && !CallEmulator([&](CGamtel& g, WORD* s) {
        return g.vamro_targetid128_get(kItemTargetId, s, &id[0], &id[1], &id[2], &id[3]);
      }))
    return false;
  g_qwTargetId = static_cast<ULONGLONG>(id[2]) << 32 | id[3];
  return true;
}

bool CTargetConnection::ReadItem(WORD item) {
  char text[256];
  WORD length = 0;
  if (!CallEmulator([&](CGamtel& g, WORD* s) { return g.siceinf_rd(item, s, &length, text, sizeof text); }))
    return false;
  g_astrIceInfo[item - kItemName] = CString(text, length);
  return true;
}

bool CTargetConnection::IsWrongEmulator() const {
  const CString& name = g_astrIceInfo[0];
  switch (m_nKind) {
    case 5: return name.str() != GetNqBaseApp()->m_strIceName.str();
    case 7: return name.str() != "Pv.J5ICE";
    case 8: return name.str() != "Pv.W27ICE";
    default: return name.str() == (m_nDebugMode == 0 ? "J5-Qov" : "Type-1");
  }
}

int CTargetConnection::SetConnection(int32_t transport, int32_t baudIndex, int32_t portIndex) {
  const bool unchanged = transport == m_nTransport && baudIndex == m_nBaudIndex && portIndex == m_nPortIndex;
  if (unchanged && (m_bLinkUp || transport != TRANSPORT_SERIAL)) return 1;
  m_nTransport = transport;
  if (transport != TRANSPORT_SERIAL) return 1;
  m_nBaudIndex = baudIndex;
  m_nPortIndex = portIndex;
  return Reconnect(baudIndex, portIndex);
}

int CTargetConnection::Reconnect(int32_t baudIndex, int32_t portIndex) {
  delete g_pGamtel;
  g_pGamtel = new CGamtel(m_nKind, TRANSPORT_SERIAL);
  g_pGamtel->SetBaudrate(BaudRateOf(baudIndex), kBaudList);
  g_pGamtel->StartLink(PortOf(portIndex));  // its result is not looked at: the check decides
  m_bLinkUp = CheckLink() == 1;
  return m_bLinkUp ? 1 : 0;
}

int CTargetConnection::CheckLink() { return g_pGamtel && g_pGamtel->CheckLink() == 1 ? 1 : 0; }

void CTargetConnection::StopLink() {
  SetStatus(TARGET_OK);
  if (g_pGamtel) g_pGamtel->StopLink();
}

CTargetConnection& IceItem1TextRead(CTargetConnection& connection, CString& text) {
  text = connection.GetIceItem1Text();
  return connection;
}

CTargetManipulator<CTargetConnection, CString&> IceItem1TextManipulator(CString& text) {
  return {IceItem1TextRead, text};
}
