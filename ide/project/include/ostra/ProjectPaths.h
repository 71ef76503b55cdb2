// The path rules that the whole environment shares: the project folder, project-relative
// paths and the build log path. Paths are handled in the native form ("\" is read as "/")
// and keep the user's spelling; the file tables compare them lower-cased.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostra {

// The folder of the project file, ending in "/"; for a project without a file the current
// folder ("/" when it cannot be read).
std::string GetProjectFolder(std::string_view projectPath);

// target relative to the folder base, with one "../" per level climbed: the walk over the
// common start stops at the last "/" they share. A target that is not absolute stays.
std::string MakeRelativePath(std::string_view base, std::string_view target);

// The build log file for a project or source file path under the log setting: empty, a
// folder, a file, or a file in an existing folder; a relative setting is taken from the
// project folder. Nothing when the setting names no file or its folder is missing.
std::optional<std::string> GetBuildLogPath(std::string_view setting, std::string_view path,
                                           std::string_view projectFolder);

// Whether a build log setting names a log: an existing file or folder, or a file name
// whose folder part is empty or an existing folder (relative to the project folder).
bool IsValidBuildLogSetting(std::string_view setting, std::string_view projectFolder);

// A file name that a new project may have: printable ASCII without blanks and without any
// of " ( ) * + , ; < = > ? | # \ @.
bool IsAllowedProjectFileName(std::string_view name);

// The file a path names, made absolute against the project folder: the exact spelling when
// it exists, else the one file of that folder that matches without regard to case;
// nothing when there is none. With absolute false the result is project-relative.
std::optional<std::string> ResolveProjectPath(std::string_view path, std::string_view projectFolder,
                                              bool absolute);

// The path made absolute against the current folder, "." and ".." parts taken out.
std::string AbsolutePath(std::string_view path);

// The file name of a path without its folder and extension.
std::string FileTitle(std::string_view path);

// The extension of a path with its dot, lower-cased ("" when there is none).
std::string LowerExtension(std::string_view path);

// The lower-cased form of a path under which the file tables key it.
std::string PathKey(std::string_view path);

}  // namespace ostra
