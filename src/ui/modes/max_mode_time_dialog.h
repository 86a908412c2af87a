#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

namespace zentavo {

class BasicDialogHeadless;
class DayButtonGrid;

// Sets one day's limit of a mode and copies it to further days: a duration and the days in
// the order they were tapped (the opened day first). Save, offered while a day is chosen,
// reports (day key, seconds) for each chosen day through saved() and closes.
class MaxModeTimeDialog : public QWidget {
    Q_OBJECT

public:
    MaxModeTimeDialog(qint64 limitSeconds, const QString& day, QWidget* parent = nullptr);

    qint64 limit() const { return limit_; }
    const QStringList& days() const { return days_; }
    BasicDialogHeadless* frame() const { return frame_; }

Q_SIGNALS:
    void saved(const QList<QPair<QString, qint64>>& limits);

private:
    void toggleDay(const QString& day);

    qint64 limit_;
    QStringList days_;
    BasicDialogHeadless* frame_ = nullptr;
    DayButtonGrid* dayButtons_ = nullptr;
};

} // namespace zentavo
