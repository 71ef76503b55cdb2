// What the start-up dialogs' tests stand on: a fresh application whose program folder is
// a private one, the English resources, the per-user registry store and the "DCL"
// variable of the test's own, and helpers that lay chip files out.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppFixture.h"
#include "platform/RegistryStore.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "target/TargetConnection.h"

struct StatusFixture {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  ScopedEnv dclVariable{"DCL", nullptr};

  StatusFixture() {
    AfxSetResourceSet(&resources);
    g_astrIceInfo[1].Empty();
  }
  ~StatusFixture() {
    AfxSetResourceSet(nullptr);
    g_astrIceInfo[1].Empty();
  }
  CNqBaseApp& app() { return *f.app; }
  std::string text(UINT id) { return app().LoadResourceString(id).str(); }

  // A file with the text below the fixture's folder (folders made as needed); its path.
  std::string lay(const std::string& name, const std::string& text) const {
    std::filesystem::path path = f.dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // A device definition naming the chip, in the folder below the fixture's.
  std::string layDcl(const std::string& folder, const std::string& file, const std::string& chip) const {
    return lay(folder + file, "; test chip\n#TARGET \"" + chip + "\"\n");
  }
  std::string layTrg(const std::string& folder, const std::string& file, const std::string& text = "") const {
    return lay(folder + file, text);
  }
  // The program folder below the fixture's, ending in "/".
  void programIn(const std::string& folder) {
    std::filesystem::create_directories(f.dir / folder);
    app().m_strProgramFolder = (f.dir / folder).string() + "/";
    app().SetProfileName((f.dir / folder / "vexo.ini").c_str());
  }
  static void setRegistry(const char* key, const char* value, const std::string& text) {
    platform::RegistryStore::currentUser().writeValue(key, value, text);
  }
  std::string profile() const {
    std::ifstream in(f.app->m_strProgramFolder.str() + "vexo.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
