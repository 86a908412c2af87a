/*
 * Keeps a fixed policy file in each supported browser's folder, or takes it away again. The file's
 * content is the only mark of ownership: apply compares what is on disk with the text it would
 * write, and touches a file only when they match or none exists. No state is kept between calls,
 * so apply can be repeated.
 */
#include "guard/browser_policies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zentavo {

namespace {

// These texts are compared byte for byte, so after a change here, files written with the former
// text no longer count as the guard's.
const QByteArray chromiumPolicy = QByteArrayLiteral("{\"DnsOverHttpsMode\": \"off\"}\n");
const QByteArray firefoxPolicy
    = QByteArrayLiteral("{\"policies\": {\"DNSOverHTTPS\": {\"Enabled\": false, \"Locked\": true}}}\n");

} // namespace

BrowserPolicies::BrowserPolicies(QString root)
    : root_(std::move(root))
{
}

const QStringList& BrowserPolicies::folders()
{
    // Each Chromium-based browser merges every file of its managed folder; a managed policy is
    // one its user cannot change (Chromium reads the first folder, or the second as Ubuntu
    // packages it). Firefox reads one file, and "Locked" keeps the setting shut.
    static const QStringList names { QStringLiteral("etc/chromium/policies/managed"),
        QStringLiteral("etc/chromium-browser/policies/managed"),
        QStringLiteral("etc/opt/chrome/policies/managed"), QStringLiteral("etc/brave/policies/managed"),
        QStringLiteral("etc/opt/edge/policies/managed"), QStringLiteral("etc/opt/vivaldi/policies/managed"),
        QStringLiteral("etc/firefox/policies") };
    return names;
}

QStringList BrowserPolicies::paths() const
{
    const QDir root(root_);
    QStringList files;
    for (const QString& folder : folders()) {
        const bool firefox = folder.startsWith(QStringLiteral("etc/firefox/"));
        // With root "/", the first result is "/etc/chromium/policies/managed/zentavo-guard.json".
        files.append(root.filePath(
            folder + (firefox ? QStringLiteral("/policies.json") : QStringLiteral("/zentavo-guard.json"))));
    }
    return files;
}

QStringList BrowserPolicies::apply(bool wanted) const
{
    QStringList problems;
    const QStringList files = paths();
    for (const QString& path : files) {
        const bool firefox = path.endsWith(QStringLiteral("/policies.json"));
        const QByteArray text = firefox ? firefoxPolicy : chromiumPolicy;
        QFile existing(path);
        const bool exists = existing.exists();
        // A file that exists but cannot be read counts as not ours, so it is neither removed nor
        // overwritten.
        const bool ours = exists && existing.open(QIODevice::ReadOnly) && existing.readAll() == text;
        existing.close();
        if (!wanted) {
            if (ours && !QFile::remove(path))
                problems.append(QStringLiteral("cannot remove ") + path);
            // A foreign file is passed over silently here; it is reported only when a policy is
            // wanted.
            continue;
        }
        if (ours)
            continue;
        if (exists) {
            problems.append(QStringLiteral("left alone, not written by the guard: ") + path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        // The mode is set to 0644 after the commit, whatever the umask, since browsers run as
        // ordinary users and must be able to read the policy.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit())
            problems.append(QStringLiteral("cannot write ") + path);
        else
            QFile::setPermissions(
                path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return problems;
}

} // namespace zentavo
