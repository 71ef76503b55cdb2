// Whether two names reach one file: the same device and inode when both exist, else the
// same canonical path, so "a.obj", "./a.obj" and a link to it are one file.
#pragma once

#include <string_view>

namespace platform {

bool sameFile(std::string_view a, std::string_view b);

}  // namespace platform
