#include "platform/ui/ModalState.h"

namespace {

std::function<bool()>& modalLoopQuery() {
  static std::function<bool()> query;
  return query;
}

}  // namespace

void AfxSetModalLoopQuery(std::function<bool()> query) { modalLoopQuery() = std::move(query); }

bool AfxInModalLoop() { return modalLoopQuery() && modalLoopQuery()(); }
