#include "ostra/OstraProject.h"

#include "ostra/ProjectPaths.h"

namespace ostra {

OstraProject::OstraProject(OstraSettings settings, ProjectHost& host)
    : m_files(*this), m_settings(std::move(settings)), m_host(host) {
  m_strIdeFolder = m_settings.ideFolder();
  m_files.RefreshSystemIncludes();
  ResetProject();
}

void OstraProject::ResetProject() {
  m_nNewDocCount.fill(0);
  m_ccQezSets.RemoveAll();
  m_ccQezSets.Add(kDefaultSetName, projectCcQezOption{});
  m_targetSets.RemoveAll();
  m_targetSets.Add(kDefaultSetName, projectTargetOption{});
  m_files.ClearProject();
  m_openWindows.clear();
  m_bProjectModified = false;
  m_bRelinkNeeded = false;
  m_bOptionsChanged = false;
  m_strProjectPath.Empty();
  m_strTargetSetName = kDefaultSetName;
  m_strProjectSetName = kDefaultSetName;
}

std::string OstraProject::GetProjectFolder() const { return ostra::GetProjectFolder(m_strProjectPath.str()); }

bool OstraProject::SaveProject(const std::string& path) {
  if (!WriteProjectFile(path)) {
    m_host.ShowMessage(IDS_SAVE_PROJECT_FAILED, MessageText(IDS_SAVE_PROJECT_FAILED), MessageIcon::Exclamation);
    return false;
  }
  m_bProjectModified = false;
  return true;
}

namespace {

template <class RECORD>
bool addSetCopy(OptionSetStore<RECORD>& store, const CString& name, const CString& copyOf) {
  const RECORD* source = store.Find(copyOf);
  if (!source || store.Find(name) || !IsUsableSetName(name.str())) return false;
  RECORD copy = *source;
  store.Add(name, copy);
  return true;
}

}  // namespace

bool OstraProject::AddCcQezSet(const CString& name, const CString& copyOf) {
  return addSetCopy(m_ccQezSets, name, copyOf);
}

bool OstraProject::AddTargetSet(const CString& name, const CString& copyOf) {
  return addSetCopy(m_targetSets, name, copyOf);
}

bool OstraProject::DeleteCcQezSet(const CString& name) {
  if (!m_ccQezSets.Delete(name)) return false;
  moveCcQezUsers(name);
  m_bProjectModified = true;
  return true;
}

bool OstraProject::DeleteTargetSet(const CString& name) {
  if (!m_targetSets.Delete(name)) return false;
  moveTargetUsers(name);
  m_bProjectModified = true;
  return true;
}

void OstraProject::moveCcQezUsers(const CString& name) {
  if (m_strProjectSetName == name) m_strProjectSetName = kDefaultSetName;
  for (POSITION pos = m_files.m_mapSrcFiles.GetStartPosition(); pos;) {
    CString key;
    srcFileStatusInfo* source = nullptr;
    m_files.m_mapSrcFiles.GetNextAssoc(pos, key, source);
    if (source->m_strSetName == name) source->m_strSetName = m_strProjectSetName;
  }
}

void OstraProject::moveTargetUsers(const CString& name) {
  if (m_strTargetSetName == name) m_strTargetSetName = kDefaultSetName;
}

void OstraProject::CommitCcQezSets(const CcQezSetStore& sets, const std::vector<CString>& deleted) {
  m_ccQezSets = sets;
  for (const CString& name : deleted)
    if (!m_ccQezSets.Find(name)) moveCcQezUsers(name);
}

void OstraProject::CommitTargetSets(const TargetSetStore& sets, const std::vector<CString>& deleted) {
  m_targetSets = sets;
  for (const CString& name : deleted)
    if (!m_targetSets.Find(name)) moveTargetUsers(name);
}

bool OstraProject::ApplySetChoice(int mode, const CString& name) {
  srcFileStatusInfo* selected = nullptr;
  switch (mode) {
    case 1:
      // A file the tables no longer hold keeps everything as it is.
      if (!m_files.m_mapSrcFiles.Lookup(CString(PathKey(m_strSelectedFile.str())), selected)) return false;
      selected->m_strSetName = name;
      m_strFileSetName = name;
      break;
    case 2:
      m_strTargetSetName = name;
      break;
    case 3:
      m_strProjectSetName = name;
      for (POSITION pos = m_files.m_mapSrcFiles.GetStartPosition(); pos;) {
        CString key;
        m_files.m_mapSrcFiles.GetNextAssoc(pos, key, selected);
        selected->m_strSetName = name;
      }
      break;
    default:
      return false;
  }
  m_bProjectModified = true;
  m_bOptionsChanged = true;
  return true;
}

}  // namespace ostra
