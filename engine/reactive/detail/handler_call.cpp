#include "engine/reactive/detail/handler_call.h"

#include <exception>

#include "engine/core/log.h"

namespace engine::detail {

void ReportHandlerException() noexcept {
  try {
    LogCaughtException("stream handler", std::current_exception());
  } catch (...) {
    // Logging itself failed (out of memory): the emission must still go on.
  }
}

}  // namespace engine::detail
