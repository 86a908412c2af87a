#pragma once

#include <QWidget>

class QLabel;

namespace zentavo {

// The header of one day of a sessions list: the day's label and, at the right, its sums of
// time on tokens and free time ("—" for none).
class SessionDayHeader : public QWidget {
    Q_OBJECT

public:
    explicit SessionDayHeader(QWidget* parent = nullptr);

    void show(const QString& label, qint64 tokenSeconds, qint64 freeSeconds);
    QString label() const;
    QString tokens() const;
    QString free() const;

private:
    QLabel* label_ = nullptr;
    QLabel* tokens_ = nullptr;
    QLabel* free_ = nullptr;
};

} // namespace zentavo
