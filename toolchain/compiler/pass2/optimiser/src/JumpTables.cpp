/*
 * Finds a table by searching the text already written for switches, using the name in the load's
 * second operand, and cuts its rows out of that text.
 */
#include "JumpTables.h"

#include <sstream>

#include "InsnOpcodes.h"
#include "Pass2.h"
#include "TargetInsns.h"

namespace yorva {

std::optional<std::vector<std::string>> jump_table_rows(Pass2& p, const TargetInsn* load, const TargetInsn* jump) {
  // `load` may be null, `jump` may not.
  if (!load || jump->opcode != IO_B || kind_of(jump->op1) != OK_Register || load->opcode != IO_L) return std::nullopt;
  if (kind_of(load->op1) != OK_Register || phys_of(load->op1) != phys_of(jump->op1) || !load->op2.name || !*load->op2.name)
    return std::nullopt;
  const std::string head = std::string(*load->op2.name) + " :\n";
  for (const std::string& text : p.writer.switch_texts) {
    const std::size_t at = text.find(head);
    // The heading must start a line, or a longer name ending in this one would match.
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) continue;
    std::vector<std::string> rows;
    std::istringstream lines(text.substr(at + head.size()));
    // Rows end at the first other line; "\tdw\t_$M5" yields "_$M5".
    for (std::string line; std::getline(lines, line) && line.rfind("\tdw\t", 0) == 0;) rows.push_back(line.substr(4));
    if (rows.empty()) return std::nullopt;
    return rows;
  }
  return std::nullopt;
}

}  // namespace yorva
