#pragma once

#include <QString>

namespace zentavo {

// Makes the identifiers the program gives new records on this side, and the throwaway first
// password of an onboarding account.
class UUIDService {
public:
    static constexpr int passwordLength = 10;

    UUIDService() = default;
    UUIDService(const UUIDService&) = delete;
    UUIDService& operator=(const UUIDService&) = delete;

    // The process-wide service.
    static UUIDService& instance();

    // A random version-4 UUID in its 36-character text form.
    QString v4() const;
    // A time-based version-1 UUID with a random node id: new users and avatars.
    QString v1() const;
    // The first ten hex digits of a fresh version-4 UUID, padded with "0" should it be short.
    QString generatePassword() const;
};

} // namespace zentavo
