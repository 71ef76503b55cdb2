// What the link layer needs of the debugger's application object: the target kind, the
// USB state flags it keeps up to date, the communication log and message boxes. The
// application object implements this face; the link layer finds it through the one
// current application (AfxGetApp of the shared platform library), so it never keeps a
// copy of its own. Without an application that offers it, a plain host keeps the values
// itself and writes messages to standard error.
#pragma once

#include <cstdint>
#include <string>

class CUsbComm;

// Message-box styles the link layer uses.
constexpr uint32_t kMbIconExclamation = 0x30;

class CLinkHost {
 public:
  virtual ~CLinkHost() = default;

  virtual int32_t GetIceType() const = 0;
  virtual int32_t GetUsbConnected() const = 0;
  virtual void SetUsbConnected(int32_t connected) = 0;
  virtual CUsbComm* GetUsbComm() const = 0;
  virtual void SetUsbComm(CUsbComm* comm) = 0;

  // True while the communication log is on; lines then go to WriteComLog.
  virtual bool IsComLogOn() const = 0;
  virtual void WriteComLog(const std::string& text) = 0;

  // Shows a message (id from the debugger's string table, its English text already
  // formatted) and returns the box's answer.
  virtual int ShowMessage(uint32_t id, const std::string& text, uint32_t style) = 0;
};

// The host of a process without a debugger: it keeps the values itself, has no log and
// writes messages to standard error.
class CPlainLinkHost : public CLinkHost {
 public:
  int32_t GetIceType() const override { return m_nIceType; }
  void SetIceType(int32_t kind) { m_nIceType = kind; }
  int32_t GetUsbConnected() const override { return m_bUsbConnected; }
  void SetUsbConnected(int32_t connected) override { m_bUsbConnected = connected; }
  CUsbComm* GetUsbComm() const override { return m_pUsbComm; }
  void SetUsbComm(CUsbComm* comm) override { m_pUsbComm = comm; }
  bool IsComLogOn() const override { return false; }
  void WriteComLog(const std::string&) override {}
  int ShowMessage(uint32_t id, const std::string& text, uint32_t style) override;

 private:
  int32_t m_nIceType = 0;
  int32_t m_bUsbConnected = 0;
  CUsbComm* m_pUsbComm = nullptr;
};

// The current application object when it offers the face, else the library's plain host.
CLinkHost& GetLinkHost();
