// INB and INW read a port of the emulator's pod, OUTB and OUTW write values to one once,
// OUTLB and OUTLW repeat them under the "Data writing..." box; RTOS sends the real-time
// operating system setting.
#include <optional>
#include <vector>

#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroOutputDialogs.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "target/SystemCommand.h"

namespace {

constexpr int kCodeInByte = 1030, kCodeInWord = 1031, kCodeOutByte = 1032, kCodeOutWord = 1033,
              kCodeLoopByte = 1034, kCodeLoopWord = 1035, kCodeRtos = 1040;
constexpr int kKindValue = 317, kKindAddress = 318;
constexpr BYTE kWidthByte = 1, kWidthWord = 0;
// The emulator's output buffer holds this many values.
constexpr std::size_t kMaxPortValues = 256;

// "--" where no reply carried the value (the simulator sends nothing).
void portIn(CMainFrame& frame, MacroInfo& info, BYTE width) {
  if (info.params.IsEmpty()) return;
  const auto address = static_cast<DWORD>(info.params[0].value);
  WORD value = 0;
  CSystemCommand command;
  command.PortIn(address, width, &value);
  std::string text = platform::format("\r\n%05XH : ", static_cast<unsigned>(address));
  if (command.IsSimulator() || !command.IsOk())
    text += "--";
  else
    text += platform::format(width == kWidthByte ? "%02XH" : "%04XH", static_cast<unsigned>(value));
  MacroLogText(frame, text);
}

struct PortOutput {
  DWORD address = 0;
  std::vector<WORD> values;
};

// The values in order, the address from the last address parameter; a value at or above
// the limit, or more values than the buffer holds, is refused with nothing sent.
std::optional<PortOutput> collectOutput(CMainFrame& frame, const MacroInfo& info, ULONGLONG limit) {
  PortOutput output;
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const MacroParam& param = info.params[i];
    if (param.kind == kKindAddress) output.address = static_cast<DWORD>(param.value);
    if (param.kind != kKindValue) continue;
    if (param.value >= limit || output.values.size() == kMaxPortValues) {
      MacroLogError(frame, param.value >= limit ? IDS_VALUES_OUT_OF_RANGE : IDS_VALUE_OUT_OF_RANGE);
      return std::nullopt;
    }
    output.values.push_back(static_cast<WORD>(param.value));
  }
  return output;
}

void portOut(CMainFrame& frame, MacroInfo& info, BYTE width) {
  const std::optional<PortOutput> output = collectOutput(frame, info, width == kWidthByte ? 0x100 : 0x10000);
  if (!output) return;
  CSystemCommand().PortOut1(output->address, width, static_cast<WORD>(output->values.size()), output->values.data());
}

void portLoop(CMainFrame& frame, MacroInfo& info, BYTE width) {
  const std::optional<PortOutput> output = collectOutput(frame, info, width == kWidthByte ? 0x100 : 0x10000);
  if (!output) return;
  CSystemCommand start;
  // A start the emulator refused has been reported; nothing repeats, so no box stands.
  if (!start.PortOut2(output->address, width, static_cast<WORD>(output->values.size()), output->values.data()).IsOk())
    return;
  ShowOutputUntilStopped(frame, [] {
    BYTE result = 0;
    CSystemCommand().PortOut2End(&result);
  });
}

void rtos(CMainFrame&, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  CSystemCommand().SetRtos(static_cast<WORD>(info.params[0].value));
}

}  // namespace

void AddPortBodies(MacroBodyTable& bodies) {
  bodies[kCodeInByte] = [](CMainFrame& f, MacroInfo& i) { portIn(f, i, kWidthByte); };
  bodies[kCodeInWord] = [](CMainFrame& f, MacroInfo& i) { portIn(f, i, kWidthWord); };
  bodies[kCodeOutByte] = [](CMainFrame& f, MacroInfo& i) { portOut(f, i, kWidthByte); };
  bodies[kCodeOutWord] = [](CMainFrame& f, MacroInfo& i) { portOut(f, i, kWidthWord); };
  bodies[kCodeLoopByte] = [](CMainFrame& f, MacroInfo& i) { portLoop(f, i, kWidthByte); };
  bodies[kCodeLoopWord] = [](CMainFrame& f, MacroInfo& i) { portLoop(f, i, kWidthWord); };
  bodies[kCodeRtos] = rtos;
}
