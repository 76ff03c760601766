#pragma once

#include <cstddef>
#include <functional>

namespace launcher::support {

// Runs Work on a thread of its own whose stack holds StackBytes, waits for it, and passes on
// what it throws. The launcher's deepest nesting (a thousand procedure runs, each perhaps a
// window's show inside another's) needs more stack than some builds give a thread, the
// sanitizers' above all.
void RunWithStack(std::size_t StackBytes, const std::function<void()>& Work);

}  // namespace launcher::support
