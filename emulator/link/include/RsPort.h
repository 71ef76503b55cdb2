// The emulator's COM port: port number n names "COM"n, which maps to a device path
// through the user's setting (registry key "Software\Vorne\Holvet\Ports", value "COMn",
// for instance "/dev/ttyUSB0"), by default /dev/ttyS{n-1}. The settings record keeps the
// fields of the emulator's port set-up; termios takes rate, format and flow control.
#pragma once

#include <cstdint>
#include <string>

#include "platform/SerialPort.h"

struct RsPortSetting {
  uint32_t m_dwInQueue = 4096;
  uint32_t m_dwOutQueue = 4096;
  uint32_t m_dwBaudRate = 9600;
  uint8_t m_byDataBits = 8;
  uint8_t m_byParity = 0;    // 0 none, 1 odd, 2 even
  uint8_t m_byStopBits = 0;  // 0 one, 2 two
  uint8_t m_byFlowControl = 0;  // 0 none, 1 DSR/DTR, 2 CTS/RTS, 4 XON/XOFF
  char m_chXon = 0x11;
  char m_chXoff = 0x13;
  uint16_t m_wXonLimit = 2048;
  uint16_t m_wXoffLimit = 512;
  uint32_t m_dwReadInterval = 0;
  uint32_t m_dwReadMultiplier = 0;
  uint32_t m_dwReadConstant = 0;
  uint32_t m_dwWriteMultiplier = 0;
  uint32_t m_dwWriteConstant = 0;
};

class CRsPort {
 public:
  explicit CRsPort(int32_t portNumber);
  virtual ~CRsPort();

  int32_t GetPortNumber() const { return m_nPort; }
  void SetPortNumber(int32_t portNumber) { m_nPort = portNumber; }
  RsPortSetting GetSettings() const { return m_Settings; }
  // Stores the record and applies it when the port is open; 0 when applying fails.
  int SetSettings(const RsPortSetting& settings);
  void SetDefaults() { m_Settings = RsPortSetting(); }

  // Opens the port for exclusive use with the stored settings; false (port closed) when
  // it is missing, busy or refuses the settings.
  bool Open();
  int Close();
  bool IsOpen() const { return m_Port.isOpen(); }
  // What has arrived, at most max bytes; never blocks.
  uint32_t Read(uint8_t* buffer, uint32_t max);
  // Returns when the bytes have left; the count is short on failure.
  uint32_t Write(const uint8_t* buffer, uint32_t count);
  platform::SerialPort& Port() { return m_Port; }

  // The port's control settings from the record.
  static void FillDcb(platform::SerialSettings& dcb, const RsPortSetting& settings);
  // The device path of "COM"n.
  static std::string DevicePath(int32_t portNumber);

 private:
  int32_t m_nPort;
  RsPortSetting m_Settings;
  platform::SerialPort m_Port;
};
