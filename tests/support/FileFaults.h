#pragma once

// Faults of a file write that a test brings about: permissions that apply
// although the tests run as root, and a disk that fills up part way.

#include <sys/resource.h>

// For its lifetime the process runs as the unprivileged user nobody when
// the tests run as root, for whom file permissions would not apply. The
// saved user ID stays root, so the switch back is allowed. Real and
// effective IDs both change: access() checks the real one. Files the step
// reaches must be open to others.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

    // False when running as root and the switch failed: skip the test.
    bool PermissionsApply() const;

private:
    bool m_group = false;
    bool m_user = false;
};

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
