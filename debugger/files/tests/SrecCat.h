// srec_cat as a second reader of the files the savers write.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The bytes srec_cat reads from a saved file ("-Intel" or "-Motorola"), by address; a
// test failure when srec_cat refuses the file.
std::map<uint32_t, uint8_t> ReadBackBySrecCat(const std::string& path, const char* form);
