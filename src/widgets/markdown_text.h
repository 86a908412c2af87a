#pragma once

#include "widgets/testable.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zentavo {

// A stored text shown as markdown when it holds one of * # ! [ ] ) _ ( = >, else as plain
// text. Markdown is rendered without raw HTML; a tapped link goes to the caller, the view
// never opens it.
class MarkdownText : public QWidget, public Testable {
    Q_OBJECT

public:
    struct Params {
        QString text {};
        std::optional<QString> styleSheet {}; // of the text label
        std::optional<int> maxLength {}; // cut length of the non-scrolling forms
        bool scrollable = false;
        std::function<void(const QString& target)> onTapLink {};
    };

    explicit MarkdownText(Params params, QWidget* parent = nullptr);

    static bool isMarkdown(const QString& text);
    // The first maxLength characters and "..." when the text is longer, else the whole text.
    static QString cut(const QString& text, std::optional<int> maxLength);
    // The HTML that markdown `text` renders to, raw HTML in it left as text.
    static QString renderMarkdown(const QString& text);

    const QString& text() const { return params_.text; }
    bool showsMarkdown() const;
    QLabel* label() const { return label_; }

    std::optional<QString> testValue() const override { return params_.text; }

private:
    Params params_;
    QLabel* label_;
};

} // namespace zentavo
