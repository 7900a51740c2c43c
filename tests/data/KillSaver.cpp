// The saving process of the kill test: loads the test file, then saves it
// again and again through the program's own save, one generation after the
// other, and reports each generation on standard output once its save has
// returned. Runs until it is killed.
//
//   quittoria_kill_saver FILE anonymous|named FIRST-GENERATION
#include "data/FileReplace.h"
#include "tests/data/KillSaveTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    UseAnonymousTemporaryFiles = std::strcmp(argv[2], "anonymous") == 0;
    const int first = std::atoi(argv[3]);

    TcsvList table(QChar(1), QChar(8));
    if (!table.LoadFromFile(file, QString()))
        return 3;
    for (int generation = first;; ++generation) {
        SetKillTestGeneration(table, generation);
        table.SaveToFile(file);
        const int report = generation;
        if (::write(STDOUT_FILENO, &report, sizeof report) != sizeof report)
            return 1;
    }
}
