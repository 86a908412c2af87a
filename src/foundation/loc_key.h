#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// The address of one display text: a page (a screen, a dialog, a source file, or "global"
// for shared words) and a key within it. Created where a text is needed, never stored; the
// text is looked up anew at every read, so a language switch shows at the next read.
class LocKey {
public:
    LocKey(QString pageKey, QString key);

    const QString& pageKey() const { return pageKey_; }
    const QString& key() const { return key_; }

    // pageKey + "::" + key, the form the text tables and documents use.
    QString joinedKey() const;

    // The selected language's text when it is not empty, else the default language's text
    // (even an empty one), else the joined key. Never fails, does no input or output.
    QString text() const;

    // The text with its "{}" filled with `count`. For a count of 1 the text under the key
    // with "_one" appended is taken when the table the text comes from holds it ("{} member"
    // beside "{} members"), so that a single thing is not named in the plural.
    QString countText(qint64 count) const;
    // The same for an amount that may have a fraction, its "{}" filled with `shown` (the
    // amount as the caller writes it: "+1", "2.5"): the "_one" text for exactly one, plus or
    // minus ("1 gem", "-1 gem", "1.5 gems").
    QString amountText(double amount, const QString& shown) const;

    // The text split at ",", each part trimmed, empty parts dropped, order kept.
    QStringList array() const;

    // Splits a joined key at "::": the first part is the page, the second the key; a missing
    // part is empty and parts after the second are ignored.
    static LocKey fromMapKey(const QString& joinedKey);

private:
    QString pageKey_;
    QString key_;
};

} // namespace zentavo
