// A debugger application for a fuzz target: a private folder (program folder, settings
// profile and per-user folder), a user-interface service that takes every box's default
// button silently, and a fresh application object per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/NqBaseApp.h"

// The private folder, ending in "/"; made on the first call.
const std::string& FuzzFolder();
// Writes the input as a file of the private folder and returns its path.
std::string WriteFuzzInput(const std::string& name, const std::uint8_t* bytes, std::size_t size);
std::unique_ptr<CNqBaseApp> MakeFuzzApp();
