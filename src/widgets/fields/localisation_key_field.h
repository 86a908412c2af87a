#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace zentavo {

class InputField;

// The super admin's block over a localised text: an amber-tinted box with a field for the text's
// key (page key, "::", text key) and, while the key is not blank, a line "Value: " followed by
// the text the key reads as. The editors of activities, templates, goals, bonuses, rewards,
// modes and app categories place it above the field it localises.
class LocalisationKeyField : public QWidget {
    Q_OBJECT

public:
    struct Params {
        // The label's page and key; the field's test id is their key id.
        QString labelPage {};
        QString labelKey {};
        QString value {};
        std::function<void(const QString&)> onChanged {};
    };

    explicit LocalisationKeyField(Params params, QWidget* parent = nullptr);

    InputField* field() const { return field_; }
    // The "Value: " line, hidden while the key is blank.
    QLabel* valueLine() const { return valueLine_; }
    // The amber marker placed before a name or description whose shown text comes from its key.
    static QWidget* marker(QWidget* parent = nullptr);
    // The text "Value: " and the key's localised text.
    static QString valueText(const QString& key);

private:
    void showValue(const QString& key);

    InputField* field_ = nullptr;
    QLabel* valueLine_ = nullptr;
};

} // namespace zentavo
