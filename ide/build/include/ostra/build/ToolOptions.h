// The option texts that the build passes to the four console tools: the compiler driver
// Tarn, the assembler Kasmo, the linker Trel and the object converter Wyst, derived from an
// option set switch by switch in the tools' fixed order. Every text begins with a blank
// (each switch carries its own), as the response files and the output window show it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ostra/OptionSets.h"

namespace ostra::build {

// What a compile or assemble step knows besides its option set.
struct SourceStep {
  std::string inputTitle;                 // the input file's name without folder and extension
  std::vector<std::string> userIncludes;  // the folder list of the set's include path
  bool userAssembly = false;              // an assembly source of the project, not a compile's output
};

// What a link step knows besides its target set: project-relative names, each entry of
// objects and libraries followed by one blank.
struct LinkStep {
  std::string objects;
  std::string absFile;
  std::string libraries;
};

// The folder form of a folder written into a switch: blanks trimmed, trailing separators
// taken off, then one "\" at the end; an empty text gives emptyForm.
std::string FolderArgument(std::string_view text, std::string_view emptyForm = {});

// The switches of a segment priority or combination text: the words before the first
// group, then each parenthesised group, then what follows the last, each as one switch.
std::string SegmentGroupSwitches(std::string_view text, std::string_view opening);

std::string CompilerOptionText(const projectCcQezOption& options, const SourceStep& step);
std::string AssemblerOptionText(const projectCcQezOption& options, const SourceStep& step);
std::string LinkerOptionText(const projectTargetOption& options, const LinkStep& step);
// The converter takes its options on the command line: switches, absolute file, HEX file.
std::string HexConverterOptions(const projectTargetOption& options, std::string_view absFile,
                                std::string_view hexFile);

}  // namespace ostra::build
