#pragma once

#include "widgets/text/plain_label.h"

#include <QFont>
#include <QHash>

#include <optional>

namespace zentavo {

// A column's title in the wide table's header: bold, wrapping at its spaces, and in a column
// too narrow for its longest word set smaller, down to a floor, so that the word shows whole
// rather than cut in the middle.
class TableHeaderTitle : public PlainLabel {
    Q_OBJECT

public:
    static constexpr int fullSize = 14;
    static constexpr int smallestSize = 11;

    explicit TableHeaderTitle(const QString& text, QWidget* parent = nullptr);

    // The widest word of the title, at the given pixel size.
    int longestWordWidth(int pixelSize = fullSize) const;
    // The largest pixel size (from full to the floor) at which every word fits `width`.
    int pixelSizeFor(int width) const;
    // The font the title is drawn with at `pixelSize`.
    QFont fontAt(int pixelSize) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textRect(int width, int pixelSize) const;
    // Forgets the measures when the title or its font changed since they were taken.
    void checkMeasures() const;
    void forgetMeasures() const;

    // The header's layouts measure every title several times per arrangement: the measures
    // are kept, per pixel size and per width.
    mutable QString measuredText_;
    mutable QHash<int, int> wordWidths_;
    mutable QHash<int, int> heights_;
    mutable std::optional<QSize> sizeHint_;
};

} // namespace zentavo
