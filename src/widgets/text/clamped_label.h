#pragma once

#include <QLabel>

namespace zentavo {

// Plain text wrapped to at most a number of lines: past them the last line ends in "…" and the
// whole text is the tooltip. A table cell's name that needs more room than its row gives is cut
// where a reader sees that it is, rather than clipped at the top and bottom of the row.
class ClampedLabel : public QLabel {
    Q_OBJECT

public:
    ClampedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }
    int maxLines() const { return maxLines_; }
    // Whether the shown text is cut.
    bool isClamped() const { return text() != fullText_; }

    // The text as shown within `width`: at most maxLines lines, the last one elided.
    static QString clamped(const QString& text, const QFont& font, int width, int maxLines);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    int linesFor(int width) const;

    QString fullText_;
    int maxLines_;
};

} // namespace zentavo
