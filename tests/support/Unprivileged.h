#pragma once

#include "tests/support/FileFaults.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>

// Sets the permission bits of a file or folder; false when that fails.
inline bool SetMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
