// The SIMULATOR section of the target information file: the coprocessor, the
// peripherals with their interrupt sources and the memory and debug plug-ins that the
// simulator description will name. Every plug-in must lie beside the program.
#include "TrgSections.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"

namespace {

constexpr const char* kSection = "SIMULATOR";

class CSimulatorSection {
 public:
  explicit CSimulatorSection(const CTrgValues& trg) : m_trg(trg), m_app(trg.app()), m_desc(m_app.m_SimDesc) {}

  BOOL Read();

 private:
  BOOL WrongKey(const std::string& key) const {
    m_app.ShowMessage(InsertMessageValue(m_app.LoadResourceString(IDS_SIM_KEY_WRONG), CString(key)), kStopStyle, 0);
    return FALSE;
  }
  CString Text(const std::string& key, const char* fallback = "") const {
    return CString(platform::toUpper(m_trg.Text(kSection, key, fallback).str()));
  }
  // A plug-in named by the key: required ones may not be empty; a name must be found.
  BOOL Plugin(const std::string& key, bool required, const char* fallback, CString& name) const;
  BOOL Address(const std::string& key, DWORD& value) const {
    if (!m_trg.Address(kSection, key, value)) return FALSE;
    return value > 0xFFFF ? WrongKey(key) : TRUE;
  }
  // The low 16 bits count, as the fields hold them.
  BOOL Small(const std::string& key, DWORD highest, WORD& value) const {
    value = static_cast<WORD>(m_trg.Integer(kSection, key, 0));
    return value > highest ? WrongKey(key) : TRUE;
  }
  BOOL ReadPeripheral(unsigned p, CNqBaseApp::SimPeripheral& peripheral) const;
  BOOL ReadInterrupt(unsigned p, unsigned i, CNqBaseApp::SimInterrupt& source) const;

  const CTrgValues& m_trg;
  CNqBaseApp& m_app;
  CNqBaseApp::SimDescription& m_desc;
};

BOOL CSimulatorSection::Plugin(const std::string& key, bool required, const char* fallback, CString& name) const {
  CString text = Text(key, fallback);
  if (text.IsEmpty()) {
    if (required) return WrongKey(key);
    name = text;
    return TRUE;
  }
  if (!platform::findLibraryFile(m_app.m_strProgramFolder.str(), text.str())) {
    m_app.ShowMessage(InsertMessageValue(m_app.LoadResourceString(IDS_SIM_FILE_NOT_FOUND), text), kStopStyle, 0);
    return FALSE;
  }
  name = text;
  return TRUE;
}

BOOL CSimulatorSection::Read() {
  if (!Plugin("COPRO_NAME", false, "", m_desc.strCoproName)) return FALSE;
  DWORD id = 0;
  if (!m_trg.Number(kSection, "COPRO_ID", id)) return FALSE;
  // The engine takes a coprocessor only with an ID from 1 to 255.
  if (id > 255 || (id == 0 && !m_desc.strCoproName.IsEmpty())) return WrongKey("COPRO_ID");
  m_desc.wCoproId = static_cast<WORD>(id);
  if (!Small("PERIPHERAL_NUM", 32, m_desc.wPeripheralCount)) return FALSE;
  for (unsigned p = 1; p <= m_desc.wPeripheralCount; ++p)
    if (!ReadPeripheral(p, m_desc.peripherals[p - 1])) return FALSE;
  return Plugin("MEMORY_NAME", true, "FENNET.DLL", m_desc.strMemoryName) &&
         Plugin("DBG_NAME", true, "GRISK.DLL", m_desc.strDebugName);
}

BOOL CSimulatorSection::ReadPeripheral(unsigned p, CNqBaseApp::SimPeripheral& peripheral) const {
  if (!Plugin(NumberedKey("PERIPHERAL%u_NAME", p), true, "", peripheral.strName) ||
      !Address(NumberedKey("PERIPHERAL%u_START", p), peripheral.dwStart) ||
      !Small(NumberedKey("INT%u_NUM", p), 128, peripheral.wInterruptCount))
    return FALSE;
  for (unsigned i = 1; i <= peripheral.wInterruptCount; ++i)
    if (!ReadInterrupt(p, i, peripheral.interrupts[i - 1])) return FALSE;
  return TRUE;
}

BOOL CSimulatorSection::ReadInterrupt(unsigned p, unsigned i, CNqBaseApp::SimInterrupt& source) const {
  if (!Address(NumberedKey("INT%u_VECTOR%u", p, i), source.dwVector) ||
      !Address(NumberedKey("INT%u_IEADR%u", p, i), source.dwIeAddress) ||
      !Small(NumberedKey("INT%u_IEBIT%u", p, i), 7, source.wIeBit) ||
      !Address(NumberedKey("INT%u_IRQADR%u", p, i), source.dwIrqAddress) ||
      !Small(NumberedKey("INT%u_IRQBIT%u", p, i), 7, source.wIrqBit))
    return FALSE;
  source.strSymbol = Text(NumberedKey("INT%u_SYMBOL%u", p, i));
  return TRUE;
}

}  // namespace

BOOL ReadSimulatorSection(const CTrgValues& trg) { return CSimulatorSection(trg).Read(); }
