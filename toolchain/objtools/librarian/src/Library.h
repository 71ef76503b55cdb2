// The library being edited, held in memory: its modules in name order with their images
// and index fields, and the table of public names that finds a name defined twice. The
// operations report their own errors and warnings; fatal ones throw FatalError.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Messages.h"
#include "objtools/LibraryFile.h"

namespace sorvi {

struct Library {
  explicit Library(Reporter& reporter) : report(reporter) {}

  Reporter& report;
  std::string path;
  bool existed = false;
  std::vector<std::uint8_t> original;            // the file as it was read
  std::map<std::string, objtools::LibraryModule> modules;  // byte order of names
  std::map<std::string, std::string> publics;    // public name -> module name
  std::size_t longestPublic = 0;
  std::tm now{};                                  // the date given to added modules

  // Reads and checks an existing library image (fatal errors on a broken file).
  void load(std::vector<std::uint8_t> bytes);
  // The operations; each skips itself after its error or warning.
  void add(const std::string& operand);
  void replace(const std::string& operand, const std::string& moduleName);
  void remove(const std::string& moduleName);
  // False when the module was not copied.
  bool copy(const std::string& operand, const std::string& moduleName);

  std::uint64_t indexOffset() const;
  std::vector<std::uint8_t> image() const;
};

}  // namespace sorvi
