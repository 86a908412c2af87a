/*
 * Builds one button for each cell and afterwards only repaints them. buttons_ and params_.cells
 * share their order, which is how setChosen() finds the entry of a button, so neither may be
 * reordered alone. A tap leaves the look as it is and only reports the entry; the colours change
 * when setChosen() is called.
 */
#include "widgets/recurrence/day_button_grid.h"

#include "widgets/theme/kit_palette.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSizePolicy>

namespace zentavo {

namespace {
constexpr int buttonHeight = 36;
constexpr int gap = 10;
} // namespace

DayButtonGrid::DayButtonGrid(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    // The placing below divides by the column count, so zero or less becomes one.
    const int columns = std::max(1, params_.columns);
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    for (int i = 0; i < params_.cells.size(); ++i) {
        const Cell& cell = params_.cells.at(i);
        auto* button = new QPushButton(cell.label, this);
        button->setObjectName(testId(cell, params_.idForm));
        button->setFixedHeight(buttonHeight);
        // A button can grow wider with its column but gets no narrower than it is high.
        button->setMinimumWidth(buttonHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        // A hidden cell keeps its share of the row: it is there, but neither drawn nor tappable.
        QSizePolicy keep = button->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        button->setSizePolicy(keep);
        button->setVisible(cell.visible);
        button->setEnabled(cell.visible);
        // Copied for the lambda, which is called long after the loop's `cell` reference is gone.
        const QString entry = cell.entry;
        connect(button, &QPushButton::clicked, this, [this, entry, visible = cell.visible] {
            if (visible && params_.onTap)
                params_.onTap(entry);
        });
        paintButton(button, params_.chosen.contains(cell.entry));
        // Cells fill row by row: with seven columns, index 9 lands in row 1, column 2.
        grid->addWidget(button, i / columns, i % columns);
        buttons_.append(button);
    }
}

// Sunday in the pair form gives "tid_checkboxPair{first: S, last: Sun}". The entry is what tells
// it from Saturday, whose label is S as well.
QString DayButtonGrid::testId(const Cell& cell, IdForm form)
{
    return form == IdForm::pair ? QStringLiteral("tid_checkboxPair{first: ") + cell.label
            + QStringLiteral(", last: ") + cell.entry + QLatin1Char('}')
                                : QStringLiteral("tid_checkboxTuple{first: ") + cell.label
            + QStringLiteral(", second: ") + cell.entry + QLatin1Char('}');
}

// Labels repeat here (S and T twice), so choosing and tapping go by the entry, which is unique.
QList<DayButtonGrid::Cell> DayButtonGrid::weekCells()
{
    return {
        { QStringLiteral("S"), QStringLiteral("Sun") },
        { QStringLiteral("M"), QStringLiteral("Mon") },
        { QStringLiteral("T"), QStringLiteral("Tue") },
        { QStringLiteral("W"), QStringLiteral("Wed") },
        { QStringLiteral("T"), QStringLiteral("Thu") },
        { QStringLiteral("F"), QStringLiteral("Fri") },
        { QStringLiteral("S"), QStringLiteral("Sat") },
    };
}

QList<DayButtonGrid::Cell> DayButtonGrid::monthCells(std::optional<int> month)
{
    QList<Cell> cells;
    // Thirty-five cells fill five whole rows of seven. The days do not depend on the month's
    // length: month 2 also shows day 30, with the entry "30-2".
    for (int day = 1; day <= 35; ++day) {
        const QString label = QString::number(day);
        cells.append(Cell {
            .label = label,
            .entry = month ? label + QLatin1Char('-') + QString::number(*month) : label,
            .visible = day <= 31,
        });
    }
    return cells;
}

// An entry that matches no cell is stored but marks no button. The list replaces the earlier one,
// so buttons missing from it go back to grey.
void DayButtonGrid::setChosen(const QStringList& chosen)
{
    params_.chosen = chosen;
    for (int i = 0; i < buttons_.size(); ++i)
        paintButton(buttons_.at(i), chosen.contains(params_.cells.at(i).entry));
}

void DayButtonGrid::paintButton(QPushButton* button, bool chosen) const
{
    button->setProperty("chosen", chosen);
    const QColor ground
        = chosen ? KitPalette::color(KitPalette::brandBlue) : KitPalette::color(KitPalette::lightBorder);
    const QColor text
        = chosen ? KitPalette::color(KitPalette::white) : KitPalette::color(KitPalette::darkText);
    // HexArgb writes the alpha as well, so a translucent palette colour keeps its transparency in
    // the style sheet.
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:8px;"
                                         "font-weight:bold;}")
                              .arg(ground.name(QColor::HexArgb), text.name(QColor::HexArgb)));
}

} // namespace zentavo

#include "moc_day_button_grid.cpp"
