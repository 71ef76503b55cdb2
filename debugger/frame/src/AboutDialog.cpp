#include "frame/AboutDialog.h"

#include "AshlingBridge.h"
#include "platform/DynamicLibrary.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

struct AboutLibrary {
  const char* file;
  const char* display;
  const char* exportName;  // the library's "<name>FileVersion"
  int onlyKind;            // 0: every target kind
};

// The bridge library's row reads the library the emulator link layer loads.
constexpr const char* kBridgeRow = "ASHZQJ5.DLL";

const AboutLibrary kLibraries[] = {
    {"ambrel.dll", "AMBREL.DLL", "Ambrel", 0},
    {"quarn.dll", "QUARN.DLL", "Quarn", 0},
    {"lumevo.dll", "LUMEVO.DLL", "Lumevo", 0},
    {"tavika.dll", "TAVIKA.DLL", "Tavika", 0},
    {"gamtel.dll", "GAMTEL.DLL", "Gamtel", 0},
    {"holvet.dll", "HOLVET.DLL", "Holvet", 0},
    {nullptr, kBridgeRow, "ASHZQJ5", 3},
    {"sivro.dll", "SIVRO.DLL", "Sivro", 4},
    {"sivroengine.dll", "SIVROENGINE.DLL", "Sivroengine", 4},
    {"macroj5base.dll", "MACROJ5BASE.DLL", "MacroJ5Base", 0},
    {"macrovexobase.dll", "MACROVEXOBASE.DLL", "MacroVexoBase", 0},
};

}  // namespace

std::vector<std::pair<std::string, std::string>> AboutLibraryRows(int iceType, const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const AboutLibrary& library : kLibraries) {
    if (library.onlyKind != 0 && library.onlyKind != iceType) continue;
    std::string path = library.file ? platform::joinPath(folder, library.file) : CAshlingBridge::FileName();
    if (std::optional<std::string> version = platform::readLibraryFileVersion(path, library.exportName))
      rows.emplace_back(library.display, *version);
  }
  return rows;
}

CVexoAboutDialog::CVexoAboutDialog(CWnd* parent) : CDialog(IDD, parent) {
  // The program's own version is compiled in; "x.xx" stands only for a build without one.
  CString version = J5_FILE_VERSION;
  m_strVersion = version.IsEmpty() ? GetNqBaseApp()->LoadResourceString(IDS_VERSION_UNKNOWN) : version;
}

void CVexoAboutDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 1047, m_list);
  DDX_Text(pDX, 1470, m_strVersion);
}

BOOL CVexoAboutDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.InsertColumn(0, "DLL", LVCFMT_LEFT, m_list.GetStringWidth("DLL") + 140);
  m_list.InsertColumn(1, "Version", LVCFMT_LEFT, m_list.GetStringWidth("Version") + 50);
  CNqBaseApp* app = GetNqBaseApp();
  for (const auto& [name, version] : AboutLibraryRows(app->m_nIceType, app->m_strProgramFolder.str())) {
    int row = m_list.InsertItem(m_list.GetItemCount(), name.c_str());
    m_list.SetItemText(row, 1, version.c_str());
  }
  return TRUE;
}
