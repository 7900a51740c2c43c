// The unprivileged user that the permission tests run as, when the tests
// run as root: it must reach a file only as others do, or a test of a
// refused write could pass through a right that a user never has.
#include "tests/support/TestEnvironment.h"
#include "tests/support/Unprivileged.h"

#include <QList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

namespace {

QList<gid_t> Groups()
{
    QList<gid_t> groups(::getgroups(0, nullptr));
    groups.resize(::getgroups(int(groups.size()), groups.data()));
    return groups;
}

// For its lifetime the process is in these supplementary groups, as root
// is under sudo (in the group root) but not always under ctest.
class InGroups
{
public:
    explicit InGroups(const QList<gid_t> &Groups)
        : m_before(::Groups())
    {
        EXPECT_EQ(::setgroups(size_t(Groups.size()), Groups.data()), 0);
    }
    ~InGroups() { ::setgroups(size_t(m_before.size()), m_before.data()); }
    InGroups(const InGroups &) = delete;
    InGroups &operator=(const InGroups &) = delete;

private:
    QList<gid_t> m_before;
};

} // namespace

// Root's files: neither the owner's rights nor those of a group root is in
// let the user through, the others' rights do. Afterwards the process is
// root again, with its groups.
TEST(AsUnprivilegedUser, ReachesRootsFilesOnlyAsOthers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "permissions apply already";
    TestEnvironment env;
    ASSERT_TRUE(SetMode(env.root(), 0755));
    // The files' group, which the user's own group is not.
    const InGroups inRootsGroup({::getegid()});
    const QList<gid_t> groups = Groups();
    const struct
    {
        const char *name;
        mode_t mode;
        bool readable;
    } cases[] = {
        {"owner", 0600, false},
        {"group", 0060, false},
        {"others", 0004, true},
    };
    for (const auto &c : cases) {
        TestEnvironment::writeFile(env.root() + '/' + c.name, "x");
        ASSERT_TRUE(SetMode(env.root() + '/' + c.name, c.mode));
    }
    {
        AsUnprivilegedUser user;
        ASSERT_TRUE(user.PermissionsApply());
        EXPECT_TRUE(Groups().isEmpty()) << "supplementary groups kept";
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const int fd = ::open(QFile::encodeName(env.root() + '/' + c.name).constData(), O_RDONLY);
            EXPECT_EQ(fd >= 0, c.readable);
            if (fd >= 0)
                ::close(fd);
        }
    }
    EXPECT_EQ(::getuid(), 0u);
    EXPECT_EQ(::geteuid(), 0u);
    EXPECT_EQ(::getgid(), 0u);
    EXPECT_EQ(Groups(), groups);
}
