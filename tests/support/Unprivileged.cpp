#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

AsUnprivilegedUser::AsUnprivilegedUser()
{
    if (::geteuid() != 0)
        return;
    const passwd *account = ::getpwnam("nobody");
    if (!account) {
        ADD_FAILURE() << "no unprivileged account \"nobody\" on this machine to run as";
        return;
    }
    m_before = Current();
    // Groups first: once the user ID changes, nothing may be dropped.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(account->pw_gid, account->pw_gid, 0) != 0
        || ::setresuid(account->pw_uid, account->pw_uid, 0) != 0) {
        ADD_FAILURE() << "cannot run as \"nobody\": " << std::strerror(errno);
        Restore();
        return;
    }
    m_switched = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    if (m_switched)
        Restore();
}

bool AsUnprivilegedUser::PermissionsApply() const
{
    return ::geteuid() != 0;
}

AsUnprivilegedUser::Ids AsUnprivilegedUser::Current()
{
    Ids ids;
    ::getresuid(&ids.ruid, &ids.euid, &ids.suid);
    ::getresgid(&ids.rgid, &ids.egid, &ids.sgid);
    ids.groups.resize(std::max(::getgroups(0, nullptr), 0));
    ids.groups.resize(std::max(::getgroups(int(ids.groups.size()), ids.groups.data()), 0));
    return ids;
}

void AsUnprivilegedUser::Restore()
{
    // Root again first (the saved user ID allows it), which groups and
    // group IDs need; the user IDs as they were last.
    const bool restored = ::setresuid(uid_t(-1), 0, uid_t(-1)) == 0
                          && ::setgroups(size_t(m_before.groups.size()), m_before.groups.data()) == 0
                          && ::setresgid(m_before.rgid, m_before.egid, m_before.sgid) == 0
                          && ::setresuid(m_before.ruid, m_before.euid, m_before.suid) == 0;
    // A test process left as another user would fail in ways unrelated to
    // the test.
    if (!restored || !(Current() == m_before)) {
        std::fprintf(stderr, "AsUnprivilegedUser: cannot become root again: %s\n",
                     restored ? "the IDs differ" : std::strerror(errno));
        std::abort();
    }
}
