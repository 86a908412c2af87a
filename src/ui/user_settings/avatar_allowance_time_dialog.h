#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

namespace zentavo {

class BasicDialogHeadlessNew;
class DayButtonGrid;
class PlainLabel;

// One day's free and token time, applied to the days ticked (the given day first). The total
// may not exceed 24 hours. It closes with one (day, free seconds, token seconds) per ticked day,
// in the order they were ticked, also as a list of maps {"day", "free", "token"} for callers
// that open it by name.
class AvatarAllowanceTimeDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 daySeconds = 86400;

    struct Choice {
        QString day;
        qint64 freeSeconds = 0;
        qint64 tokenSeconds = 0;
        bool operator==(const Choice&) const = default;
    };

    AvatarAllowanceTimeDialog(
        qint64 freeSeconds, qint64 tokenSeconds, const QString& day, QWidget* parent = nullptr);

    // The arguments by name: "free" and "token" seconds and the "day" key.
    static std::unique_ptr<QWidget> makeNamed(const QVariantMap& arguments);
    // The result as the popup carries it, and back.
    static QVariant toVariant(const QList<Choice>& choices);
    static QList<Choice> fromVariant(const std::optional<QVariant>& result);

    const QStringList& days() const { return days_; }
    std::optional<QString> error() const { return error_; }

    void setFreeSeconds(qint64 seconds) { free_ = seconds; }
    void setTokenSeconds(qint64 seconds) { token_ = seconds; }
    void toggleDay(const QString& day);
    // Closes with the choices when the total fits in a day, else shows the error and stays.
    bool submit();

Q_SIGNALS:
    void saved(const QList<AvatarAllowanceTimeDialog::Choice>& choices);

private:
    qint64 free_;
    qint64 token_;
    QStringList days_;
    std::optional<QString> error_;
    BasicDialogHeadlessNew* frame_ = nullptr;
    DayButtonGrid* dayButtons_ = nullptr;
    PlainLabel* errorBadge_ = nullptr;
};

} // namespace zentavo
