#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// For its lifetime the process runs as the unprivileged account "nobody"
// when the tests run as root, for whom file permissions would not apply.
// Real and effective IDs both change (access() checks the real ones), and
// root's supplementary groups are dropped, so that a file is reached only
// through the rights for others. The saved user ID stays root, so the
// switch back is allowed; the destructor restores every ID and group as it
// was, and ends the process when it cannot. Files the step reaches must be
// open to others.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser();
    ~AsUnprivilegedUser();
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

    // False when running as root and the switch failed (the test has
    // failed then): skip the test.
    bool PermissionsApply() const;

private:
    struct Ids
    {
        uid_t ruid = 0, euid = 0, suid = 0;
        gid_t rgid = 0, egid = 0, sgid = 0;
        QList<gid_t> groups;
        bool operator==(const Ids &) const = default;
    };
    static Ids Current();
    void Restore();

    Ids m_before;
    bool m_switched = false;
};

// Sets the permission bits of a file or folder; false when that fails.
inline bool SetMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
