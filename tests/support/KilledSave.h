#pragma once

#include <QByteArray>
#include <QString>

// Runs a save of File with the content Bytes (more than a MiB) in a child
// process that ends, as a killed one would, right after the first MiB of
// it has reached the disk: the temporary file's start where the folder
// takes new files, the file's own start where it refuses them. With
// Unprivileged the child runs as the unprivileged user, for whom folder
// permissions apply. False when the child did not get that far: the save
// ended or failed before, or the user could not be switched.
bool SaveKilledMidWrite(const QString &File, const QByteArray &Bytes, bool Unprivileged);
