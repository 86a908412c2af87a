/*
 * Builds UUIDs and document ids as text. uuidV4 and documentId draw fresh random numbers and keep
 * nothing between calls, while uuidV1 combines the clock with a state that lives as long as the
 * process. That state is filled on first use and updated by each uuidV1 call before the id is put
 * together, so ids from the same millisecond differ. Both UUID kinds fill 16 bytes and share one
 * text formatter.
 */
#include "foundation/id_maker.h"

#include "foundation/clock_source.h"

#include <QRandomGenerator>

#include <array>
#include <cstdint>

namespace zentavo {

namespace {

// 100-nanosecond intervals between 1582-10-15 (the UUID epoch) and 1970-01-01.
constexpr std::uint64_t kGregorianOffset = 0x01B21DD213814000ULL;
constexpr std::uint64_t kTicksPerMs = 10'000;

// Two hex digits a byte, high half first, with dashes before bytes 4, 6, 8 and 10. This gives
// groups of 8, 4, 4, 4 and 12 digits, 36 characters in all.
QString formatUuid(const std::array<quint8, 16>& bytes)
{
    static const char hex[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += QLatin1Char('-');
        }
        text += QLatin1Char(hex[bytes[i] >> 4]);
        text += QLatin1Char(hex[bytes[i] & 0xf]);
    }
    return text;
}

void fillRandom(quint8* data, size_t size)
{
    // Four bytes from each draw of the system's generator, not one.
    QRandomGenerator* random = QRandomGenerator::system();
    // A size that is no multiple of four drops the rest of the last word: the 6-byte node takes
    // two draws and uses two bytes of the second.
    for (size_t i = 0; i < size; i += 4) {
        const quint32 word = random->generate();
        for (size_t j = 0; j < 4 && i + j < size; ++j)
            data[i + j] = static_cast<quint8>(word >> (8 * j));
    }
}

// What a v1 UUID keeps between calls in this process.
struct TimeBasedState {
    std::array<quint8, 6> node {};
    quint16 clockSequence = 0;
    qint64 lastMs = 0;
    std::uint64_t ticksInMs = 0;
    bool started = false;
};

TimeBasedState& timeBasedState()
{
    static TimeBasedState state;
    if (!state.started) {
        fillRandom(state.node.data(), state.node.size());
        state.node[0] |= 0x01; // multicast bit: this is not a network card's address
        quint8 sequence[2];
        fillRandom(sequence, 2);
        state.clockSequence = static_cast<quint16>(((sequence[0] << 8) | sequence[1]) & 0x3fff);
        state.started = true;
    }
    return state;
}

} // namespace

QString IdMaker::uuidV4()
{
    std::array<quint8, 16> bytes {};
    fillRandom(bytes.data(), bytes.size());
    // The version goes in the high half of byte 6 and the variant bits 10 at the top of byte 8, so
    // 0xab becomes 0x4b and 0xff becomes 0xbf.
    bytes[6] = static_cast<quint8>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<quint8>((bytes[8] & 0x3f) | 0x80);
    return formatUuid(bytes);
}

QString IdMaker::uuidV1()
{
    TimeBasedState& state = timeBasedState();
    const qint64 nowMs = ClockSource::instance().nowMs();
    if (nowMs < state.lastMs) {
        // The clock went back: a new sequence keeps the ids apart from earlier ones.
        state.clockSequence = static_cast<quint16>((state.clockSequence + 1) & 0x3fff);
        state.ticksInMs = 0;
    } else if (nowMs == state.lastMs) {
        // Several ids within one millisecond use its sub-millisecond ticks.
        if (++state.ticksInMs >= kTicksPerMs) {
            // All 10,000 ticks of this millisecond are used and one more would run into the next,
            // so the count restarts under a new sequence.
            state.clockSequence = static_cast<quint16>((state.clockSequence + 1) & 0x3fff);
            state.ticksInMs = 0;
        }
    } else {
        state.ticksInMs = 0;
    }
    state.lastMs = nowMs;

    const std::uint64_t time
        = static_cast<std::uint64_t>(nowMs) * kTicksPerMs + kGregorianOffset + state.ticksInMs;
    // The lowest bits come first in the text. A time of 0x01B21DD213814000 starts the id with
    // 13814000-1dd2-11b2, where the leading 1 of the third group is the version.
    const auto timeLow = static_cast<std::uint32_t>(time & 0xffffffffULL);
    const auto timeMid = static_cast<std::uint16_t>((time >> 32) & 0xffff);
    const auto timeHigh = static_cast<std::uint16_t>(((time >> 48) & 0x0fff) | 0x1000);

    std::array<quint8, 16> bytes {};
    bytes[0] = static_cast<quint8>(timeLow >> 24);
    bytes[1] = static_cast<quint8>(timeLow >> 16);
    bytes[2] = static_cast<quint8>(timeLow >> 8);
    bytes[3] = static_cast<quint8>(timeLow);
    bytes[4] = static_cast<quint8>(timeMid >> 8);
    bytes[5] = static_cast<quint8>(timeMid);
    bytes[6] = static_cast<quint8>(timeHigh >> 8);
    bytes[7] = static_cast<quint8>(timeHigh);
    bytes[8] = static_cast<quint8>(((state.clockSequence >> 8) & 0x3f) | 0x80);
    bytes[9] = static_cast<quint8>(state.clockSequence & 0xff);
    for (size_t i = 0; i < state.node.size(); ++i) {
        bytes[10 + i] = state.node[i];
    }
    return formatUuid(bytes);
}

QString IdMaker::documentId()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned alphabetSize = sizeof alphabet - 1; // 62
    // Bytes at or above the largest multiple of 62 are dropped, so every character is
    // equally likely.
    constexpr unsigned acceptBelow = 256 - (256 % alphabetSize); // 248
    QRandomGenerator* random = QRandomGenerator::system();
    QString id;
    id.reserve(documentIdLength);
    while (id.size() < documentIdLength) {
        const quint32 word = random->generate();
        for (int shift = 0; shift < 32 && id.size() < documentIdLength; shift += 8) {
            const unsigned byte = (word >> shift) & 0xff;
            // 248 is 4 times 62: byte 247 gives '9', while 248 would wrap to 'A' and favour the
            // first eight letters. A dropped byte only lengthens the loop.
            if (byte < acceptBelow) {
                id += QLatin1Char(alphabet[byte % alphabetSize]);
            }
        }
    }
    return id;
}

} // namespace zentavo
