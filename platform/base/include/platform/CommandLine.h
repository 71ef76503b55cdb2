// Command-line words as the tools read them: "/" and "-" start an option, but a word that
// names a path is a path, so that a user's absolute paths work. A word names a path when
//  - it names an existing file or folder: "/home/me/prog.asm", "/tmp";
//  - it has no extension and names an existing file once the tool's default extension is
//    added: "/home/me/prog" when /home/me/prog.asm exists;
//  - it holds a "/" or "\" after its first character and the folder in front of the first
//    of them exists: "/home/me/new.abs", a file that the run is about to make.
// So "/T", "/PW80", "/R(1:0,0FFFFH)" and "/PR/tmp/x.prn" (no folder "/PR") stay options.
// Every tool decides with these two functions, so that one word means one thing in all.
#pragma once

#include <string_view>

namespace platform {

// `defaultExtension` is the one the tool adds to this word's file (".asm", ".obj"), with
// its dot; empty when it adds none.
bool namesPath(std::string_view word, std::string_view defaultExtension = {});

// True when the word starts with "/" or "-" and names no path.
bool isOptionWord(std::string_view word, std::string_view defaultExtension = {});

}  // namespace platform
