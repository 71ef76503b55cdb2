/*
 * Opens, configures and drives one serial port, named by its COM number. Settings are kept in the
 * object and reach the device through SetSettings, which Open calls once the port is open.
 */
#include "RsPort.h"

#include "platform/RegistryStore.h"

namespace {

const char kPortsKey[] = "Software\\Vorne\\Holvet\\Ports";

// A write of a frame ends within this time at any rate the emulator uses; a port that
// takes longer has stopped sending.
uint32_t writeTimeLimitMs(uint32_t count, uint32_t baud) {
  uint64_t bitsPerSecond = baud ? baud : 9600;
  // Allows 12 bit times per byte plus one second: 960 bytes at 9600 baud give 1200 + 1000 = 2200
  // ms. The product is taken in 64 bits so that a large count cannot overflow it.
  return static_cast<uint32_t>(uint64_t{count} * 12 * 1000 / bitsPerSecond + 1000);
}

}  // namespace

CRsPort::CRsPort(int32_t portNumber) : m_nPort(portNumber) { SetDefaults(); }

CRsPort::~CRsPort() {
  if (IsOpen()) Close();
}

std::string CRsPort::DevicePath(int32_t portNumber) {
  std::string name = "COM" + std::to_string(portNumber);
  // A path stored under the COM name wins; otherwise COM3 becomes /dev/ttyS2, since the ttyS names
  // count from 0.
  if (auto path = platform::RegistryStore::currentUser().readValue(kPortsKey, name)) return *path;
  return "/dev/ttyS" + std::to_string(portNumber - 1);
}

void CRsPort::FillDcb(platform::SerialSettings& dcb, const RsPortSetting& s) {
  using P = platform::SerialSettings::Parity;
  using F = platform::SerialSettings::FlowControl;
  dcb.baudRate = s.m_dwBaudRate;
  dcb.dataBits = s.m_byDataBits;
  dcb.parity = s.m_byParity == 1 ? P::odd : s.m_byParity == 2 ? P::even : P::none;
  dcb.stopBits = s.m_byStopBits == 2 ? 2 : 1;
  dcb.flowControl = s.m_byFlowControl == 1   ? F::dsrDtr
                    : s.m_byFlowControl == 2 ? F::ctsRts
                    : s.m_byFlowControl == 4 ? F::xonXoff
                                             : F::none;
  dcb.xonChar = s.m_chXon;
  dcb.xoffChar = s.m_chXoff;
}

int CRsPort::SetSettings(const RsPortSetting& settings) {
  m_Settings = settings;
  // On a closed port the settings are only stored and count as accepted; Open applies them later.
  if (!IsOpen()) return 1;
  platform::SerialSettings dcb;
  FillDcb(dcb, m_Settings);
  return m_Port.apply(dcb) ? 1 : 0;
}

bool CRsPort::Open() {
  if (!m_Port.open(DevicePath(m_nPort))) return false;
  // A port that refuses its settings is closed again, so a failed Open does not leave it open at
  // the wrong rate.
  if (SetSettings(m_Settings) != 1) {
    m_Port.close();
    return false;
  }
  return true;
}

int CRsPort::Close() { return m_Port.close() ? 1 : 0; }

uint32_t CRsPort::Read(uint8_t* buffer, uint32_t max) {
  return static_cast<uint32_t>(m_Port.read(buffer, max));
}

uint32_t CRsPort::Write(const uint8_t* buffer, uint32_t count) {
  if (count == 0) return 0;
  return static_cast<uint32_t>(
      m_Port.write(buffer, count, static_cast<int>(writeTimeLimitMs(count, m_Settings.m_dwBaudRate))));
}
