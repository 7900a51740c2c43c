#pragma once

// Faults of a file write that a test brings about: a disk that fills up
// part way here, permissions that apply although the tests run as root in
// Unprivileged.h.

// Included for the tests that look for the unprivileged user here.
#include "tests/support/Unprivileged.h"

#include <sys/resource.h>

// For its lifetime no file of the process may grow beyond Bytes: a write
// past it fails (EFBIG), as on a full disk, instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t Bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};
