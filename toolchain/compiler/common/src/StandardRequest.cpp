/*
 * Answers a standard request with the banner, plus the usage text for help, and returns true if
 * there was one.
 */
#include "compiler/StandardRequest.h"

#include <span>

#include "platform/CommandLine.h"

namespace compiler {

bool answer_standard_request(const std::vector<std::string>& process_args, const std::function<void()>& banner,
                             const std::function<void()>& unpaged_usage) {
  std::span<const std::string> args(process_args);
  // Skips the program name; an empty list has none to skip.
  auto request = platform::standardRequest(args.subspan(args.empty() ? 0 : 1));
  if (request == platform::StandardRequest::None) return false;
  banner();
  if (request == platform::StandardRequest::Help) unpaged_usage();
  return true;
}

}  // namespace compiler
