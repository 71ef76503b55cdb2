// The connection to the target, made when the debugger opens it: the one emulator
// command object g_pGamtel for the target kind, the link (a serial link started at the
// chosen rate, or the USB device the link layer opens), the start-up handshake of the
// on-chip kinds 5, 7 and 8, the transfer block sizes, the emulator's information texts
// and the target identification; then every cache mark is set. For the simulator
// (kind 4) it only names the target. The outcome is the status word (IsOk on success);
// every step shows its progress in the "Initializing" box.
//
// A failed connection leaves g_pGamtel in place, so the other target objects still reach
// it and get link failures; the destructor stops a serial link and deletes it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/afx/CString.h"
#include "target/TargetCommand.h"

class CInitialDialog;

// What the connection leaves behind, process-wide.
extern DWORD g_dwReadBlockSize;   // the most units one memory read carries (895 before a connection)
extern DWORD g_dwWriteBlockSize;  // the same for a memory write
extern CString g_astrIceInfo[8];  // information items 0x3F00 (the emulator's name) to 0x3F07
extern CString g_strTcdFileName;  // "M%s.tcd" of item 0x3F01 in debug mode 0, else "J5"
extern WORD g_wIceInfoFirst;      // the two values of the emulator information block
extern WORD g_wIceInfoSecond;
extern ULONGLONG g_qwTargetId;    // (first << 32) + second of the target identification

enum TargetTransport : int32_t { TRANSPORT_SERIAL = 1, TRANSPORT_USB = 2 };

class CTargetConnection : public CTargetCommand {
 public:
  CTargetConnection(int32_t kind, int32_t transport, int32_t baudIndex, int32_t portIndex, int32_t debugMode);
  virtual ~CTargetConnection();
  CTargetConnection(const CTargetConnection&) = delete;
  CTargetConnection& operator=(const CTargetConnection&) = delete;

  // The communications settings page: unchanged values give 1 while the link stands; a
  // USB transport is only stored; a serial one relinks at the new rate and port (1
  // linked, 0 not), also at unchanged values when the last link failed.
  int SetConnection(int32_t transport, int32_t baudIndex, int32_t portIndex);
  // A new emulator object on the serial link at the rate and port; 1 when the link check
  // passes afterwards.
  int Reconnect(int32_t baudIndex, int32_t portIndex);
  int CheckLink();
  void StopLink();
  CString GetIceItem1Text() const { return g_astrIceInfo[1]; }

  // The baud rate of an index (-1: the link finds it), and the COM port of an index.
  static int32_t BaudRateOf(int32_t baudIndex);
  static int32_t PortOf(int32_t portIndex);

 private:
  void ConnectSimulator();
  void ConnectInCircuit();
  void ConnectUsb();
  bool StartSerialLink();
  bool ReadInCircuitInformation();
  bool StartOnChip();
  bool ReadOnChipInformation();
  bool ReadTargetId();
  // One information item into g_astrIceInfo; FALSE (with the check's status) on failure.
  bool ReadItem(WORD item);
  bool IsWrongEmulator() const;
  void NewEmulatorObject();
  void ShowStep(UINT textId);
  void CloseDialog();
  void Refuse(UINT messageId, UINT style, WORD status);

  int32_t m_nKind;
  int32_t m_nTransport;
  int32_t m_nBaudIndex;
  int32_t m_nPortIndex;
  int32_t m_nDebugMode;
  bool m_bLinkUp = false;  // the connection, or the last relink, succeeded
  std::unique_ptr<CInitialDialog> m_pDialog;
};

// The text of item 0x3F01 into the caller's string, in stream fashion.
CTargetConnection& IceItem1TextRead(CTargetConnection& connection, CString& text);
CTargetManipulator<CTargetConnection, CString&> IceItem1TextManipulator(CString& text);
