// Paths as the tools' users write them: "\" and "/" both separate folders, and the
// user's spelling of a name is kept. Only file-system calls see the native form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True for the characters that end a folder part: "/", "\" and the drive colon ":".
bool isFolderSeparator(char c);

// Index of the last folder separator in the name, or npos.
std::size_t lastFolderSeparator(std::string_view name);

// The name with every "\" turned into "/", ready for the file system.
std::string nativePath(std::string_view name);

// The folder part of a name, up to and including its last separator ("" when none).
std::string folderOf(std::string_view name);

// The name without its folder part.
std::string fileNameOf(std::string_view name);

// Index of the "." that starts the extension (after the last separator), or npos.
std::size_t extensionDot(std::string_view name);

// Joins a folder and a name, adding "/" when the folder does not end in a separator.
std::string joinPath(std::string_view folder, std::string_view name);

// True for a file name that names no folder: not empty, no separator, no "..", no
// control character. Outside input that names a file to load must pass it.
bool isPlainFileName(std::string_view name);

// Case-blind comparison of two names (ASCII letters only).
bool equalsNoCase(std::string_view a, std::string_view b);

bool pathExists(std::string_view name);
bool isRegularFile(std::string_view name);
bool isFolder(std::string_view name);

// Finds a file under the given spelling: the exact name when it exists, else the one
// entry of its folder whose name matches without regard to case.
std::optional<std::string> findFileCaseBlind(std::string_view name);

// Finds a loadable library in one folder under a plain file name, without regard to
// case: "X.dll" (or "X") stands for "libX.so" and "X.so", "X.so" for itself. Nothing
// for a name that is not plain or for which no file is there.
std::optional<std::string> findLibraryFile(std::string_view folder, std::string_view name);

// The folder of the running program, ending in "/".
std::string programFolder();

// The full path of the running program.
std::string programPath();

}  // namespace platform
