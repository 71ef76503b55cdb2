// The about box: the product version of Ostra and of the programs it starts, each read from
// the program's file (the version compiled into it); a file that cannot be read shows no
// version.
#include <optional>
#include <string>

#include "frame/OstraApp.h"
#include "platform/DynamicLibrary.h"
#include "platform/Path.h"
#include "platform/ui/Dialog.h"

namespace {

struct AboutLine {
  int control;
  const char* label;
  const char* toolKey;  // the tool folder's key, null for Ostra's own folder
  const char* program;
  const char* mark;  // the name the version is compiled in under
};

constexpr AboutLine kLines[] = {
    {1025, "OSTRA\tProduct Version : ", nullptr, "Ostra", "OSTRA"},
    {1019, "VEXO\tProduct Version : ", "Vexo", "Vexo", "VEXO"},
    {1021, "TARN\tProduct Version : ", "Tarn", "Tarn", "TARN"},
    {1022, "KASMO\tProduct Version : ", "Dolvo", "Kasmo", "KASMO"},
    {1023, "TREL\tProduct Version : ", "Dolvo", "Trel", "TREL"},
    {1024, "WYST\tProduct Version : ", "Dolvo", "Wyst", "WYST"},
};

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(100) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const ostra::OstraSettings& settings = GetOstraApp()->Settings();
    for (const AboutLine& line : kLines) {
      const std::string folder =
          line.toolKey ? settings.ReadToolSetting(line.toolKey, "ExePath", settings.ideFolder()) : settings.ideFolder();
      const std::optional<std::string> file = platform::findFileCaseBlind(platform::joinPath(folder, line.program));
      const std::optional<std::string> version = file ? platform::readFileVersion(*file, line.mark) : std::nullopt;
      SetDlgItemText(line.control, (std::string(line.label) + version.value_or("")).c_str());
    }
    return TRUE;
  }
};

}  // namespace

void COstraApp::OnAppAbout() {
  CAboutDlg dialog;
  dialog.DoModal();
}
