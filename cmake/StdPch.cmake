# The standard headers most sources include, parsed once per build instead of once per
# source: clang loads a precompiled header lazily, and a third of a library source's compile
# goes. Only the sanitizer build uses them, so the release-flags build still finds a source
# that forgets one of its includes.
set(J5_STD_PCH_HEADERS
  <string> <string_view> <vector> <array> <map> <set> <unordered_map> <deque> <optional>
  <memory> <functional> <algorithm> <span> <sstream> <fstream> <filesystem>
  <cstdint> <cstring> <cstdio> <cstdlib>)

# A precompiled header holds only for sources compiled with the flags it was made with:
# one host for position-independent library code, one for programs.
function(j5_add_std_pch_hosts)
  add_library(j5_std_pch_pic STATIC ${CMAKE_SOURCE_DIR}/cmake/StdPch.cpp)
  add_executable(j5_std_pch_pie ${CMAKE_SOURCE_DIR}/cmake/StdPch.cpp)
  foreach(host j5_std_pch_pic j5_std_pch_pie)
    target_precompile_headers(${host} PRIVATE ${J5_STD_PCH_HEADERS})
    set_target_properties(${host} PROPERTIES EXCLUDE_FROM_ALL ON)
  endforeach()
  set_target_properties(j5_std_pch_pie PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# j5_use_std_pch(dir): every C++-only target of dir and its subfolders that has no
# precompiled header of its own starts from the standard headers, but those whose flags
# change the standard headers (J5_OWN_STD_HEADERS), that leave the sanitizers out or that
# hide their symbols (clang takes a header only if it was made with the same visibility).
function(j5_use_std_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR t MATCHES "^j5_(std|test)_pch")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reused ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own_std ${t} J5_OWN_STD_HEADERS)
    get_target_property(options ${t} COMPILE_OPTIONS)
    get_target_property(visibility ${t} CXX_VISIBILITY_PRESET)
    if(options MATCHES "-fno-sanitize=" OR visibility)
      set(own_std ON)
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.c$")
    if(own OR reused OR own_std OR sources)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      target_precompile_headers(${t} REUSE_FROM j5_std_pch_pie)
    else()
      target_precompile_headers(${t} REUSE_FROM j5_std_pch_pic)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    j5_use_std_pch(${sub})
  endforeach()
endfunction()
