/*
 * Lowers the process's soft file-size limit with SIGXFSZ ignored, and restores both limit and
 * handler on destruction.
 */
#include "tests/support/FileFaults.h"

#include <gtest/gtest.h>

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t Bytes)
{
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_old), 0);
    struct rlimit low = m_old;
    low.rlim_cur = Bytes;
    // Ignored, the signal no longer ends the process, so the write itself fails.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
