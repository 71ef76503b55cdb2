// Kasmo's command line: the three scans over the arguments and response files, the
// option table, and the settings they fill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kasmo {

struct Asm;

// OutputFlags bits.
constexpr std::uint32_t OF_Prn = 0x001;
constexpr std::uint32_t OF_Obj = 0x002;
constexpr std::uint32_t OF_Err = 0x004;
constexpr std::uint32_t OF_Ext = 0x008;
constexpr std::uint32_t OF_List = 0x010;
constexpr std::uint32_t OF_Sym = 0x020;
constexpr std::uint32_t OF_Ref = 0x040;
constexpr std::uint32_t OF_Debug = 0x080;
constexpr std::uint32_t OF_ChkDbDw = 0x200;
constexpr std::uint32_t OF_DuplicateMask = 0xAF;

// AssemblyFlags bits.
constexpr std::uint32_t AF_Model = 0x0001;
constexpr std::uint32_t AF_Tab = 0x0008;
constexpr std::uint32_t AF_PageWidth = 0x0010;
constexpr std::uint32_t AF_PageLength = 0x0020;
constexpr std::uint32_t AF_Warnings = 0x0040;
constexpr std::uint32_t AF_CDebug = 0x0080;
constexpr std::uint32_t AF_Absolute = 0x0100;
constexpr std::uint32_t AF_GeneralBranch = 0x0200;
constexpr std::uint32_t AF_FlagsColumn = 0x0400;
constexpr std::uint32_t AF_Emulator = 0x0800;
constexpr std::uint32_t AF_NoPageWidth = 0x2000;
constexpr std::uint32_t AF_AsmDebug = 0x4000;
constexpr std::uint32_t AF_DataModel = 0x8000;

constexpr int kModelSmall = 0;
constexpr int kModelLarge = 3;
constexpr int kDataFar = 0;
constexpr int kDataNear = 2;
constexpr std::uint32_t kNoPaging = 0xFFFFFFFE;

struct CmdDefine {
  std::string name;
  std::string text;
};

// An extended-memory area given with /B.
struct ExtMemoryArea {
  int kind;  // 0 RAM, 1 ROM, 2 NVRAM, 3 NVRAMP
  std::uint32_t start;
  std::uint32_t end;
};

struct Settings {
  std::uint32_t outputFlags = OF_Prn | OF_Obj | OF_List;
  std::uint32_t outputFlagsGiven = 0;
  bool xrefRequested = false;
  std::uint32_t assemblyFlags = 0;
  int memoryModel = kModelSmall;
  int dataModel = kDataNear;
  std::uint32_t pageLength = 60;
  std::uint32_t pageWidth = 79;
  std::uint32_t zeMode = 9;
  bool caseGiven = false;
  bool warningsGiven = false;
  bool zeGiven = false;
  bool joinedObjectBytes = false;  // /D-
  bool traceBranches = false;      // /!0
  bool dumpHash = false;           // /!1
  std::vector<std::string> includeFolders;
  std::vector<CmdDefine> cmdDefines;
  std::vector<ExtMemoryArea> extMemory;
  std::string version = "1.61";
  std::string subVersion = ".2";
};

// Files of the run, by their role.
enum FileRole { FR_Source, FR_Print, FR_Object, FR_Error, FR_Extern, FR_Abl, FR_Count };

struct FileTable {
  std::string names[FR_Count];
  const char* defaultExt[FR_Count] = {".asm", ".prn", ".obj", ".err", ".ext", ".abl"};
  std::string basePath;    // the source path without its extension
  std::string moduleName;  // the base path without its folder
  std::string programFolder;
  bool sourceGiven = false;
  std::vector<std::string> inputs;  // every file read so far (InputFiles.h)
};

// Outcome of the command line: carry on with the assembly, or stop with a status.
struct CommandLineResult {
  bool proceed;
  int status;
};

CommandLineResult processCommandLine(Asm& a, const std::vector<std::string>& args);

// Switches an OutputFlags bit as an option or directive does (with the duplicate rule);
// fileName, when given, names the file that a switched-on PRN, OBJ or ERR writes.
void switchOutput(Asm& a, std::uint32_t bit, bool on, const std::string* fileName = nullptr);
void setTabWidth(Asm& a, bool hasValue, std::uint32_t value);

void printUsage(std::FILE* out);

}  // namespace kasmo
