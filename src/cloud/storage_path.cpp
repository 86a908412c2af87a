#include "cloud/storage_path.h"

#include <QStringList>
#include <QUrl>

namespace zentavo::storage_path {

namespace {

bool isSoundPath(const QString& path)
{
    if (path.isEmpty()) {
        return true;
    }
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0))) {
        return false;
    }
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<QString> checked(const QString& path)
{
    if (path.toUtf8().size() > maxPathBytes) {
        return std::nullopt;
    }
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    if (!isSoundPath(path) || !isSoundPath(decoded)) {
        return std::nullopt;
    }
    return path;
}

bool isBucketName(const QString& bucket)
{
    if (bucket.size() < 3 || bucket.size() > 222) {
        return false;
    }
    for (const QChar c : bucket) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!ok) {
            return false;
        }
    }
    const auto alnum = [](QChar c) { return c.isLetterOrNumber(); };
    return alnum(bucket.front()) && alnum(bucket.back()) && !bucket.contains(QLatin1String(".."));
}

QString name(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

std::optional<QString> parent(const QString& path)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString join(const QString& base, const QString& relative)
{
    QStringList kept;
    for (const QString& segment : relative.split(QLatin1Char('/'))) {
        if (!segment.isEmpty()) {
            kept << segment;
        }
    }
    const QString tail = kept.join(QLatin1Char('/'));
    if (tail.isEmpty()) {
        return base;
    }
    return base.isEmpty() ? tail : base + QLatin1Char('/') + tail;
}

QString encodeComponent(const QString& path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path));
}

bool isWithin(const QString& path, const QString& folder)
{
    return folder.isEmpty() || path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace zentavo::storage_path
