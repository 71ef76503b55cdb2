#include "frame/FilePropertyDlg.h"

#include <sys/stat.h>

#include <ctime>

#include "frame/OstraApp.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "platform/Path.h"

using namespace ostra;

namespace {

// The folder of the objects of an option set, absolute, ending in "/" (nothing is made).
std::string objectFolder(const std::string& option, const std::string& projectFolder) {
  std::string folder = platform::nativePath(option);
  while (!folder.empty() && folder.front() == ' ') folder.erase(0, 1);
  while (!folder.empty() && folder.back() == ' ') folder.pop_back();
  if (folder.empty()) folder = ".";
  if (folder[0] != '/') folder = platform::joinPath(projectFolder, folder);
  folder = AbsolutePath(folder);
  return folder.ends_with('/') ? folder : folder + "/";
}

}  // namespace

CString LastModifiedText(const std::string& path) {
  struct stat st {};
  if (::stat(platform::nativePath(path).c_str(), &st) != 0) return CString();
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  char text[64];
  std::strftime(text, sizeof text, "%H:%M:%S %Y/%m/%d", &local);
  return text;
}

bool CFilePropertyDlg::Gather() {
  OstraProject& project = GetOstraApp()->Project();
  const ProjectFiles& files = project.m_files;
  const CString key(PathKey(m_strTarget.str()).c_str());
  m_dependents.clear();
  switch (m_nMode) {
    case 0: {
      m_strFileName = m_strTarget;
      m_strSetName = project.m_strTargetSetName;
      const std::string folder = project.GetProjectFolder();
      for (POSITION pos = files.m_mapSrcFiles.GetStartPosition(); pos;) {
        CString sourceKey;
        srcFileStatusInfo* source = nullptr;
        files.m_mapSrcFiles.GetNextAssoc(pos, sourceKey, source);
        const projectCcQezOption* options = project.m_ccQezSets.Find(source->m_strSetName);
        if (!options) {
          project.host().ShowMessage(build::IDS_CCQEZ_OPTIONS_MISSING,
                                     build::BuildMessageText(build::IDS_CCQEZ_OPTIONS_MISSING, source->m_strSetName.str()),
                                     MessageIcon::Exclamation);
          m_strFileName.Empty();
          m_strSetName.Empty();
          m_dependents.clear();
          return false;
        }
        const std::string objects = objectFolder(options->intermediatePath.str(), folder);
        m_dependents.emplace_back((objects + FileTitle(source->m_strPath.str()) + ".obj").c_str());
      }
      for (POSITION pos = files.m_mapLibFiles.GetStartPosition(); pos;) {
        CString libraryKey;
        libFileStatusInfo* library = nullptr;
        files.m_mapLibFiles.GetNextAssoc(pos, libraryKey, library);
        m_dependents.push_back(library->m_strPath);
      }
      break;
    }
    case 1: {
      srcFileStatusInfo* source = nullptr;
      if (!files.m_mapSrcFiles.Lookup(key, source)) return true;
      m_strFileName = source->m_strPath;
      m_strSetName = source->m_strSetName;
      for (POSITION pos = source->m_mapIncFiles.GetStartPosition(); pos;) {
        CString includeKey;
        incFileStatusInfo* include = nullptr;
        source->m_mapIncFiles.GetNextAssoc(pos, includeKey, include);
        m_dependents.push_back(includeKey);
      }
      break;
    }
    case 2: {
      incFileStatusInfo* include = nullptr;
      if (files.m_mapIncFiles.Lookup(key, include)) m_strFileName = include->m_strPath;
      break;
    }
    default: {
      libFileStatusInfo* library = nullptr;
      otherFileStatusInfo* other = nullptr;
      const std::string k = key.str();
      if ((k.ends_with(".lib") || k.ends_with(".obj")) && files.m_mapLibFiles.Lookup(key, library))
        m_strFileName = library->m_strPath;
      else if (files.m_mapOtherFiles.Lookup(key, other))
        m_strFileName = other->m_strPath;
      m_bSetFieldsEnabled = FALSE;
      break;
    }
  }
  m_strModified = LastModifiedText(m_strFileName.str());
  return true;
}

BOOL CFilePropertyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Gather();
  SetDlgItemText(1040, m_strFileName);
  SetDlgItemText(1041, m_strModified);
  SetDlgItemText(1042, m_strSetName);
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(1043)))
    for (const CString& file : m_dependents) list->AddString(file);
  for (int id : {1042, 1043, 1044, 1045})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_bSetFieldsEnabled);
  return TRUE;
}
