// Every golden option line goes to the real tool once, in a response file as the build
// writes it: a switch the tool does not take, or takes in another form, gives its
// command-line error and fails the case. Missing inputs of a case (a library, an include
// folder) are no concern here; only the tool's reading of its options is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "ToolOptionCases.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;
using namespace ostra;
using namespace ostra::build;

constexpr const char* kCommandErrors[] = {"Invalid command line option", "Command Error", "Command line error",
                                          "illegal option", "Duplicated"};

struct ToolFolder {
  TempFolder temp;
  ToolFolder() {
    for (const char* folder : {"obj", "lst", "inc", "out", "lib"}) fs::create_directories(temp.path / folder);
    temp.write("main.c", "int main(void) { return 0; }\n");
    fs::copy_file(J5_SOURCE_DIR "/examples/blink/blink.asm", temp.path / "blink.asm");
    fs::copy_file(J5_SOURCE_DIR "/examples/blink/delay.asm", temp.path / "delay.asm");
    fs::copy_file(J5_SOURCE_DIR "/examples/blink/blink.asm", temp.path / "main.asm");
  }
  // The tool's output for the option line; words are its other arguments.
  std::string run(const char* tool, const std::string& line, std::vector<std::string> words) {
    temp.write("options.rsp", line + "\r\n");
    std::vector<std::string> args = {std::string(J5_BIN_DIR "/") + tool};
    args.insert(args.end(), words.begin(), words.end());
    platform::ProcessOptions options;
    options.folder = temp.path.string();
    options.outputFile = temp.file("out.txt");
    options.environment = {"DCL=" J5_SOURCE_DIR "/tests/chips", "INCLJ5=", "SORVI="};
    platform::runProgram(args, options);
    return temp.read("out.txt");
  }
};

void expectTaken(const std::string& output) {
  for (const char* error : kCommandErrors) EXPECT_EQ(output.find(error), std::string::npos) << output;
}

TEST(ToolLinesRunTest, TheCompilerDriverTakesEveryLine) {
  ToolFolder f;
  for (const SourceCase& c : CompilerCases()) {
    SCOPED_TRACE(c.name);
    expectTaken(f.run("Tarn", c.text, {"@options.rsp", "main.c"}));
  }
}

TEST(ToolLinesRunTest, TheAssemblerTakesEveryLine) {
  ToolFolder f;
  for (const SourceCase& c : AssemblerCases()) {
    SCOPED_TRACE(c.name);
    expectTaken(f.run("Kasmo", c.text, {c.step.inputTitle + ".asm", "@options.rsp"}));
  }
}

TEST(ToolLinesRunTest, TheLinkerTakesEveryLine) {
  ToolFolder f;
  for (const char* source : {"blink.asm", "delay.asm"}) f.run("Kasmo", " /D", {source, "@options.rsp"});
  for (const LinkerCase& c : LinkerCases()) {
    SCOPED_TRACE(c.name);
    expectTaken(f.run("Trel", c.text, {"@options.rsp"}));
  }
}

}  // namespace
