#pragma once

#include <QLabel>

namespace zentavo {

// One line of plain text that fits the width it is given: past it the text ends in "…" and
// the whole text is the tooltip. It asks for the width of the whole text but makes do with
// none, so a long name never widens a row or a dialog.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }
    // Whether the shown text is cut.
    bool isElided() const { return text() != fullText_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString fullText_;
};

} // namespace zentavo
