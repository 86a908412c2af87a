/*
 * Reads the build id from an ELF file's notes, or hashes a whole file. buildId() checks the
 * header, loads the program header table and passes each note segment to buildIdOfNotes() until
 * one yields an id. Numbers from the file are read through ElfReader, which checks each access
 * against the bytes at hand. A failure gives an empty result, so a caller cannot tell an
 * unreadable file from one without an id.
 */
#include "guard/executable_identity.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstring>

namespace zentavo {

namespace {

constexpr quint32 programHeaderNote = 4;
constexpr quint32 gnuBuildIdNote = 3;
constexpr quint32 goBuildIdNote = 4;
// A note segment larger than this is no executable's.
constexpr quint64 maxNoteBytes = 64 * 1024;
constexpr quint16 maxProgramHeaders = 256;

// Reads numbers of the file's own width and byte order.
class ElfReader {
public:
    // Only a reference to the bytes is kept, so the array must outlive the reader.
    ElfReader(const QByteArray& bytes, bool bigEndian)
        : bytes_(bytes)
        , bigEndian_(bigEndian)
    {
    }

    bool has(quint64 offset, quint64 length) const
    {
        // Subtracting from the size, instead of adding offset and length, keeps huge values from
        // wrapping round and passing.
        return offset <= quint64(bytes_.size()) && length <= quint64(bytes_.size()) - offset;
    }

    quint64 number(quint64 offset, int width) const
    {
        if (!has(offset, width))
            return 0;
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            // The most significant byte is taken first: the little-endian bytes 34 12 are read at
            // index 1, then 0, and give 0x1234.
            const auto byte
                = static_cast<quint8>(bytes_[qsizetype(offset + (bigEndian_ ? i : width - 1 - i))]);
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    const QByteArray& bytes_;
    bool bigEndian_;
};

QByteArray readAt(QFile& file, quint64 offset, quint64 length)
{
    if (!file.seek(qint64(offset)))
        return {};
    return file.read(qint64(length));
}

// The build id among the notes of one note segment.
QByteArray buildIdOfNotes(const QByteArray& notes, bool bigEndian)
{
    const ElfReader read(notes, bigEndian);
    quint64 at = 0;
    while (read.has(at, 12)) {
        const quint64 nameSize = read.number(at, 4);
        const quint64 descriptionSize = read.number(at + 4, 4);
        const quint64 type = read.number(at + 8, 4);
        const quint64 name = at + 12;
        // Names and descriptions are padded to a multiple of four, which their sizes leave out: a
        // size of 5 takes up 8 bytes.
        const quint64 description = name + ((nameSize + 3) & ~quint64(3));
        if (!read.has(name, nameSize) || !read.has(description, descriptionSize) || descriptionSize == 0)
            return {};
        const QByteArray owner = notes.mid(qsizetype(name), qsizetype(nameSize));
        const QByteArray id = notes.mid(qsizetype(description), qsizetype(descriptionSize));
        // The name's size counts its closing zero byte, so four bytes are compared, not three.
        if (type == gnuBuildIdNote && owner == QByteArray("GNU", 4))
            return "gnu:" + id.toHex();
        if (type == goBuildIdNote && owner == QByteArray("Go\0", 4))
            return "go:" + id;
        at = description + ((descriptionSize + 3) & ~quint64(3));
    }
    return {};
}

} // namespace

QByteArray ExecutableIdentity::buildId(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(64);
    // A 32-bit header has 52 bytes, a 64-bit one 64. Fields beyond the end of a shorter one read
    // as 0, which leads to an empty result below.
    if (header.size() < 52
        || std::memcmp(header.constData(),
               "\x7f"
               "ELF",
               4)
            != 0)
        return {};
    const bool wide = header[4] == 2;
    const bool bigEndian = header[5] == 2;
    const ElfReader read(header, bigEndian);
    const quint64 tableOffset = wide ? read.number(0x20, 8) : read.number(0x1c, 4);
    const quint64 entrySize = read.number(wide ? 0x36 : 0x2a, 2);
    const quint64 entries = read.number(wide ? 0x38 : 0x2c, 2);
    // An entry must hold at least the standard fields for its width; a larger one is fine, as the
    // loop steps by the file's own entry size.
    if (entrySize < (wide ? 56u : 32u) || entries > maxProgramHeaders)
        return {};
    const QByteArray table = readAt(file, tableOffset, entrySize * entries);
    if (quint64(table.size()) != entrySize * entries)
        return {};
    const ElfReader entry(table, bigEndian);
    for (quint64 i = 0; i < entries; ++i) {
        const quint64 at = i * entrySize;
        if (entry.number(at, 4) != programHeaderNote)
            continue;
        const quint64 offset = wide ? entry.number(at + 8, 8) : entry.number(at + 4, 4);
        const quint64 size = wide ? entry.number(at + 32, 8) : entry.number(at + 16, 4);
        if (size == 0 || size > maxNoteBytes)
            continue;
        const QByteArray id = buildIdOfNotes(readAt(file, offset, size), bigEndian);
        if (!id.isEmpty())
            return id;
    }
    return {};
}

QByteArray ExecutableIdentity::digest(const QString& path)
{
    QFile file(path);
    // The size is checked before hashing, so a huge file costs no reading.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxDigestBytes)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace zentavo
