// D and DPC: one register, SFR or SFR bit, and the program counter with the code symbol
// that stands at it, each as one log line.
#include <cctype>
#include <string>

#include "log/LogView.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroRegisters.h"
#include "macrorun/MacroVexo.h"
#include "platform/Text.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr int kCodeD = 200, kCodeDpc = 202;
constexpr int kKindName = 316;
// User and public symbols of usage CODE.
constexpr DWORD kCodeSymbols = 0x240001;

std::string registerValueText(int kind) {
  CNqBaseApp& a = *GetNqBaseApp();
  const int bits = MacroRegisterBits(kind);
  if (IsMacroCoprocessorRegister(kind) && !a.m_bHasCoprocessor) return std::string(bits / 4, '-');
  ULONGLONG value = 0;
  // A failed read shows what the getter left: nothing is reported.
  ReadMacroRegister(kind, value);
  if (value > 0xFFFFFFFFull) return a.FormatHexQword(value).str();
  return platform::format("%XH", static_cast<unsigned>(value));
}

void displayRegister(CMainFrame& frame, MacroInfo& info) {
  if (info.params.GetSize() == 0) return;
  const MacroParam operand = info.params[0];
  std::string line;
  if (operand.kind >= 1 && operand.kind <= 79) {
    line = "\r\n" + MacroRegisterName(operand.kind) + " : " + registerValueText(operand.kind);
  } else if (operand.kind == kKindName) {
    std::string name = operand.text ? operand.text : "", value;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    line = DescribeMacroSfr(name.c_str(), value) ? "\r\n" + name + " : " + value : "\r\nNot SFR";
  } else {
    return;
  }
  frame.m_pLogView->AppendLogAtCaret(line.c_str());
}

void displayPc(CMainFrame& frame, MacroInfo&) {
  CNqBaseApp& a = *GetNqBaseApp();
  const DWORD pc = MacroProgramCounter();
  const unsigned segment = pc >> 16, offset = pc & 0xFFFF;
  std::string line;
  if (a.m_DbgInfo.findFirstSymValue(pc, kCodeSymbols))
    line = platform::format("\r\nPC : %s (%02XH:%04XH)", a.m_DbgInfo.getSymValueInfo().name.GetString(), segment, offset);
  else
    line = platform::format("\r\nPC : %02XH:%04XH", segment, offset);
  frame.m_pLogView->AppendLogAtCaret(line.c_str());
}

}  // namespace

void AddRegisterBodies(std::map<int, MacroBody>& bodies) {
  bodies[kCodeD] = displayRegister;
  bodies[kCodeDpc] = displayPc;
}
