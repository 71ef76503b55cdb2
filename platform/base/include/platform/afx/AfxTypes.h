// The fixed-width names the libraries' interfaces are written in. Windows long and DWORD
// are 32 bits wide, so these never follow the Linux widths.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using LPCTSTR = const char*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// An opaque place in a list or map; null means "none" or "past the end".
struct __POSITION {};
using POSITION = __POSITION*;
