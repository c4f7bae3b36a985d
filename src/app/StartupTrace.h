#pragma once

// Where start-up time goes. With NORVI_TRACE_STARTUP set, each mark prints its
// name and the milliseconds since the process started to stderr; otherwise a
// mark costs one test of a flag.
namespace StartupTrace {
void mark(const char *point);
}
