#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// One ordered list of the calls several fakes received, so a test can assert the order of a
// sequence that crosses them ("session.stop:reason", "shell.splash", ...).
class CallJournal {
public:
    void record(const QString& entry) { entries_.append(entry); }
    const QStringList& entries() const { return entries_; }
    // The entries that start with the prefix, in order.
    QStringList withPrefix(const QString& prefix) const
    {
        QStringList found;
        for (const QString& entry : entries_) {
            if (entry.startsWith(prefix))
                found.append(entry);
        }
        return found;
    }
    void clear() { entries_.clear(); }

private:
    QStringList entries_;
};

} // namespace zentavo
