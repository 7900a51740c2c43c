// The regression run of a fuzz target without libFuzzer: feeds every file
// of the folders and files named on the command line to the target, in
// name order, and fails (through the target's own check) on the first
// input that breaks an invariant.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size);

int main(int argc, char **argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        QStringList files;
        if (QFileInfo(argument).isDir()) {
            for (const QString &name : QDir(argument).entryList(QDir::Files, QDir::Name))
                files << argument + QLatin1Char('/') + name;
        } else {
            files << argument;
        }
        for (const QString &name : files) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   size_t(bytes.size()));
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "no input\n");
        return 1;
    }
    std::printf("%d inputs passed\n", inputs);
    return 0;
}
