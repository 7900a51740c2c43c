#include "app/HeapTuning.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

void StartWithHugePageHeap(char **argv)
{
    static const char Name[] = "GLIBC_TUNABLES";
    static const char Tunable[] = "glibc.malloc.hugetlb";
    const char *current = std::getenv(Name);
    if (current && std::strstr(current, Tunable))
        return;
    const bool hadValue = current != nullptr;
    const std::string previous = hadValue ? current : "";
    const std::string value = (previous.empty() ? std::string() : previous + ':') + Tunable + "=1";
    if (::setenv(Name, value.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not started again: go on as this process, with the environment its
    // own child processes would have had.
    if (hadValue)
        ::setenv(Name, previous.c_str(), 1);
    else
        ::unsetenv(Name);
}
