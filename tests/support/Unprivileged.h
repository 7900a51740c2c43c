#pragma once

#include <QFile>
#include <QString>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Runs a step as the unprivileged user nobody when the tests run as root,
// for whom file permissions would not apply. The saved user ID stays root,
// so the switch back is allowed. Real and effective IDs both change:
// access() checks the real one.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser()
    {
        if (::geteuid() != 0)
            return;
        m_group = ::setresgid(65534, 65534, 0) == 0;
        m_user = m_group && ::setresuid(65534, 65534, 0) == 0;
    }
    ~AsUnprivilegedUser()
    {
        // A test process left as nobody would fail in ways unrelated to it.
        if (m_user && ::setresuid(0, 0, 0) != 0)
            std::abort();
        if (m_group && ::setresgid(0, 0, 0) != 0)
            std::abort();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;
    bool permissionsApply() const { return ::geteuid() != 0; }

private:
    bool m_group = false;
    bool m_user = false;
};

// Sets the permission bits of a file or folder; false when that fails.
inline bool SetMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
