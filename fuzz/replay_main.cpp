// Replays fuzz inputs through one target, once each: `fuzz_replay <target> <folder|file>...`.
// ctest runs it over each target's checked-in corpus and saved crashes, so every finding
// stays mended; a folder that does not exist is skipped (a target may have no saved crash).

#include "fuzz/fuzz_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <target> [folder|file]...\n", argv[0]);
        return 2;
    }
    const zentavo::fuzz::Target target = zentavo::fuzz::findTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "%s: no fuzz target named %s\n", argv[0], argv[1]);
        return 2;
    }
    // The empty input first, as libFuzzer does.
    static const std::uint8_t none[1] = { 0 };
    target(none, 0);
    int replayed = 1;
    const auto replay = [&](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            std::exit(1);
        }
        const QByteArray input = file.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(path));
        target(
            reinterpret_cast<const std::uint8_t*>(input.constData()), static_cast<std::size_t>(input.size()));
        ++replayed;
    };
    for (int i = 2; i < argc; ++i) {
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (info.isDir()) {
            const QDir dir(info.filePath());
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                replay(dir.filePath(name));
        } else if (info.isFile()) {
            replay(info.filePath());
        }
    }
    std::fprintf(stderr, "%d inputs replayed through %s\n", replayed, argv[1]);
    return 0;
}
