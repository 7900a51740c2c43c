#include "tests/support/FileFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

AsUnprivilegedUser::AsUnprivilegedUser()
{
    if (::geteuid() != 0)
        return;
    m_group = ::setresgid(65534, 65534, 0) == 0;
    m_user = m_group && ::setresuid(65534, 65534, 0) == 0;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    // A test process left as nobody would fail in ways unrelated to it.
    if (m_user && ::setresuid(0, 0, 0) != 0)
        std::abort();
    if (m_group && ::setresgid(0, 0, 0) != 0)
        std::abort();
}

bool AsUnprivilegedUser::PermissionsApply() const
{
    return ::geteuid() != 0;
}

FileSizeLimit::FileSizeLimit(rlim_t Bytes)
{
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_old), 0);
    struct rlimit low = m_old;
    low.rlim_cur = Bytes;
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
