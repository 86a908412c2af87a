#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QPushButton;

namespace zentavo {

// The day buttons of the recurrence editors: rows of seven square buttons filling equal shares
// of their row, 10 apart, each with a label and the recurrence entry it stands for; filled blue
// with white text while its entry is chosen, light grey otherwise. A hidden cell keeps its
// place and takes no taps. A tap reports the cell's entry.
//
// Each button's test id is "tid_checkbox" followed by the cell written the way its editor names
// it: the mode rules' calendar dialog as "Pair{first: <label>, last: <entry>}", the schedule
// dialogs as "Tuple{first: <label>, second: <entry>}".
class DayButtonGrid : public QWidget {
    Q_OBJECT

public:
    enum class IdForm { pair, tuple };

    struct Cell {
        QString label {};
        QString entry {};
        bool visible = true;
    };

    struct Params {
        QList<Cell> cells {};
        // The entries shown as chosen.
        QStringList chosen {};
        IdForm idForm = IdForm::pair;
        int columns = 7;
        std::function<void(const QString& entry)> onTap {};
    };

    explicit DayButtonGrid(Params params, QWidget* parent = nullptr);

    // "tid_checkbox" and the cell in the given form.
    static QString testId(const Cell& cell, IdForm form);
    // The week from Sunday: S "Sun", M "Mon", … S "Sat".
    static QList<Cell> weekCells();
    // Days 1 to 35 in five rows; label the day, entry the day (or "<day>-<month>" when a month is
    // given); days 32 to 35 hidden.
    static QList<Cell> monthCells(std::optional<int> month = std::nullopt);

    // Shows these entries as chosen.
    void setChosen(const QStringList& chosen);
    QList<QPushButton*> buttons() const { return buttons_; }

private:
    void paintButton(QPushButton* button, bool chosen) const;

    Params params_;
    QList<QPushButton*> buttons_;
};

} // namespace zentavo
