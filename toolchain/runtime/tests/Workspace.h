// A fresh temporary folder per test in which J5 programs are built with the tools of
// the build (Kasmo, Trel against a run-time library folder, Wyst) and run by j5run.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace runtime_test {

// A library folder of the build: build/<preset>/lib/<core>/<variant>.
struct Variant {
  std::string core = "Zq-J5-100";
  std::string folder = "sw";
  bool large() const { return folder[0] == 'l'; }
  bool noRomWindow() const { return folder[1] == 'n'; }
  // The letters of the routine names: "__lmulj5" + model + window.
  std::string routineName(const std::string& routine) const { return "__" + routine + "j5" + folder; }
  std::string libraryPath() const;
};

struct RunOutput {
  std::map<std::string, std::string> values;  // "stop", "pc", "cycles" and the printed names
  std::string text;                           // everything j5run printed
};

class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::string& path() const { return m_path; }
  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;

  // Each returns "" on success, else the command and what the tool printed.
  // Kasmo name.asm with the chips of tests/chips; warnings fail the build.
  std::string assemble(const std::string& name, const std::vector<std::string>& options = {}) const;
  // Trel with the command text as one argument per blank-separated word and SORVI set
  // to the variant's library folder; status up to `worst` counts as success.
  std::string link(const std::string& command, const Variant& variant, int worst = 0) const;
  // Wyst name.abs into name.hex.
  std::string convert(const std::string& name) const;
  // j5run name.hex name.map --chip chips/<chip>.cs8 and the arguments.
  RunOutput run(const std::string& name, const std::string& chip, const std::vector<std::string>& args) const;

 private:
  std::string tool(const std::vector<std::string>& args, const std::vector<std::string>& environment, int worst) const;
  std::string m_path;
};

std::string binFolder();
std::string sourceFolder();

}  // namespace runtime_test
