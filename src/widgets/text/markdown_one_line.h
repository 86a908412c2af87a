#pragma once

#include "widgets/state/testable.h"
#include "widgets/theme/kit_text_style.h"

#include <QWidget>
#include <optional>

namespace zentavo {

// A stored text that may hold markdown, shown as plain text for lists and cards: its inline
// markdown converted to HTML, then every tag and every entity removed (so "&" goes too), in at
// most `maxLines` lines with an ellipsis where it overflows. A text a person typed (a name)
// is given with `markdown` false and shown as it stands, markup and all, as everywhere else.
class MarkdownOneLine : public QWidget, public Testable {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> id {};
        QString text {};
        KitTextStyle style = KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText));
        int maxLines = 1;
        bool markdown = true;
    };

    explicit MarkdownOneLine(Params params, QWidget* parent = nullptr);

    // The text as shown, before eliding.
    static QString plainText(const QString& markdown);

    const QString& shownText() const { return plain_; }
    // The lines drawn at the present width, the last one elided when the text overflows.
    QStringList visibleLines() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

    std::optional<QString> testValue() const override { return plain_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesAt(int width) const;

    Params params_;
    QString plain_;
};

} // namespace zentavo
