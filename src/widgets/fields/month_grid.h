#pragma once

#include <QDate>
#include <QLocale>
#include <QWidget>
#include <optional>

namespace zentavo {

// One month of days, weeks starting on Monday, with previous and next chevrons. Days outside
// [first, last] cannot be chosen. In range mode the first tap gives a start and the next tap on
// a later or equal day the end.
class MonthGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 37;
    static constexpr int weekdayRowHeight = 29;
    static constexpr int headerHeight = 40;
    static constexpr int maxSquare = 30;
    static const QColor accent;

    explicit MonthGrid(QWidget* parent = nullptr);

    void setBounds(QDate first, QDate last);
    void setShownMonth(QDate anyDayOfMonth);
    void setCurrentDay(QDate day);
    void setSelectedDay(std::optional<QDate> day);
    void setRange(bool rangeMode, std::optional<QDate> start, std::optional<QDate> end);
    // The language of the month title and the weekday initials; English unless set.
    void setNamesLocale(const QLocale& locale);

    QDate shownMonth() const { return month_; }
    // The side of a weekday square: the width divided by 7, at most 30.
    int squareSide() const;
    // Where a day of the shown month is drawn; empty for other days.
    QRect dayRect(QDate day) const;
    QRect previousRect() const;
    QRect nextRect() const;
    bool isSelectable(QDate day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dayTapped(QDate day);
    void rangeChosen(std::optional<QDate> start, std::optional<QDate> end);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int weeksShown() const;
    bool isMarked(QDate day) const;

    QDate first_ { 1970, 1, 1 };
    QDate last_ { 9999, 12, 31 };
    QDate month_;
    QDate current_;
    std::optional<QDate> selected_;
    bool rangeMode_ = false;
    QLocale names_ { QLocale::English };
    std::optional<QDate> rangeStart_;
    std::optional<QDate> rangeEnd_;
};

} // namespace zentavo
