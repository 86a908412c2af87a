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

    // The form of a counting text for `count`, by the plural rules of the language the text
    // is shown in: the text under the key with "_" and the count's plural category appended
    // ("_one", "_two", "_few", "_many"; PluralCategory) when the table the text comes from holds
    // it, else the text under the key itself (the form for "other"). A language whose table
    // has the text but not a form keeps its own text, never another language's form.
    QString pluralText(double count) const;

    // The form for `count` with its "{}" filled with `count` ("1 member", "5 членів").
    QString countText(qint64 count) const;
    // The same for an amount that may have a fraction, its "{}" filled with `shown` (the
    // amount as the caller writes it: "+1", "2.5"): "1 gem", "-1 gem", "1.5 gems".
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
