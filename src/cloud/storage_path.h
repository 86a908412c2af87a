#pragma once

#include <QString>

#include <optional>

// Object paths of the file storage: "/"-separated segments from a bucket's root.
namespace zentavo::storage_path {

inline constexpr int maxPathBytes = 1024;

// The path when it may name a place in a bucket: not longer than maxPathBytes in
// UTF-8, no leading "/", no empty, "." or ".." segment, no backslash and no NUL —
// neither as given nor after one percent-decoding, so an address cannot smuggle
// "%2e%2e" or "%2F.." past the check. "" is the root.
std::optional<QString> checked(const QString& path);
// A bucket name: lower-case letters, digits, ".", "-" and "_", 3 to 222 characters,
// beginning and ending with a letter or digit.
bool isBucketName(const QString& bucket);

// The last segment; "" for the root.
QString name(const QString& path);
// The path of the folder holding path; none for the root.
std::optional<QString> parent(const QString& path);
// relative appended to base; empty segments of relative (repeated, leading or
// trailing "/") are dropped.
QString join(const QString& base, const QString& relative);
// The path as one percent-encoded address component ("/" becomes "%2F").
QString encodeComponent(const QString& path);
// True when path equals folder or lies below it ("" holds everything).
bool isWithin(const QString& path, const QString& folder);

} // namespace zentavo::storage_path
