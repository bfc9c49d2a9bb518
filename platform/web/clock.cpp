// The clock in a web page: the page's own monotonic time; the browser paces the frames.
#include "platform/target.h"

#include <emscripten.h>

namespace platform {

std::int64_t monotonicNs() {
    // performance.now(): milliseconds with a fraction, from the page's start.
    return static_cast<std::int64_t>(emscripten_get_now() * 1000000.0);
}

// A page cannot sleep, and need not: the next frame starts on the browser's next animation
// frame, which is its vertical retrace.
void sleepUntilNs(std::int64_t /*deadlineNs*/) {}

}  // namespace platform
