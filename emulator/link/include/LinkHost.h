// What the link layer needs of the debugger's application object: the target kind, the
// USB state flags it keeps up to date, the communication log and message boxes. The
// debugger installs its own host; without one a plain host keeps the values itself and
// writes messages to standard error. Process-wide, like the application object it
// stands for.
#pragma once

#include <cstdint>
#include <string>

class CUsbComm;

// Message-box styles the link layer uses.
constexpr uint32_t kMbIconExclamation = 0x30;

class CLinkHost {
 public:
  virtual ~CLinkHost() = default;

  virtual int32_t GetIceType() const { return m_nIceType; }
  void SetIceType(int32_t kind) { m_nIceType = kind; }

  virtual int32_t GetUsbConnected() const { return m_bUsbConnected; }
  virtual void SetUsbConnected(int32_t connected) { m_bUsbConnected = connected; }
  virtual CUsbComm* GetUsbComm() const { return m_pUsbComm; }
  virtual void SetUsbComm(CUsbComm* comm) { m_pUsbComm = comm; }

  // True while the communication log is on; lines then go to WriteComLog.
  virtual bool IsComLogOn() const { return false; }
  virtual void WriteComLog(const std::string& text) { (void)text; }

  // Shows a message (id from the debugger's string table, its English text already
  // formatted) and returns the box's answer.
  virtual int ShowMessage(uint32_t id, const std::string& text, uint32_t style);

 private:
  int32_t m_nIceType = 0;
  int32_t m_bUsbConnected = 0;
  CUsbComm* m_pUsbComm = nullptr;
};

// The installed host, or the library's plain one.
CLinkHost& GetLinkHost();
// Installs a host (nullptr returns to the plain one); the host outlives its use.
void SetLinkHost(CLinkHost* host);
