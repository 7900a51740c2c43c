#pragma once

#include <QByteArray>
#include <QString>

// Runs a save of File with the content Bytes (more than a MiB, and another
// first MiB than the file's) in a child process that ends, as a killed one
// would, right after the first MiB of it has reached the disk: the
// temporary file's start where the folder takes new files, the file's own
// start where it refuses them. With
// Unprivileged the child runs as the unprivileged user, for whom folder
// permissions apply. False when the child did not get that far: the save
// ended or failed before, or the user could not be switched.
bool SaveKilledMidWrite(const QString &File, const QByteArray &Bytes, bool Unprivileged);

// Runs a save of File with the content Bytes in a child process that ends,
// as a killed one would, once File holds all of Bytes but before the save
// has returned: in a folder that refuses new files, after the write in
// place and before the file is unmarked. False when the child did not get
// that far (the save replaced the file in one step, or failed), or the
// user could not be switched.
bool SaveKilledOnceWritten(const QString &File, const QByteArray &Bytes, bool Unprivileged);
