#include "StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace StartupTrace {

namespace {
// The clock at static initialisation, which runs before main and after the
// dynamic loader: close enough to the process's start for a trace.
double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
const double startMs = nowMs();
const bool enabled = std::getenv("NORVI_TRACE_STARTUP") != nullptr;
}

void mark(const char *point)
{
    if (enabled)
        std::fprintf(stderr, "startup %7.2f ms  %s\n", nowMs() - startMs, point);
}

}
