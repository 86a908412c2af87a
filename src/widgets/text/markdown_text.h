#pragma once

#include "widgets/state/testable.h"
#include "widgets/theme/kit_text_style.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMovie;
class QTextBrowser;
class QTextDocument;

namespace zentavo {

// A stored text shown as markdown when it holds one of * # ! [ ] ) _ ( = > \, else as plain
// text (a plain label: most stored texts never reach the markdown view). Markdown is rendered
// without raw HTML and never selectable. A tapped link goes to the caller, else to the kit's
// safe link opening. Pictures come only through the shared network image source (http and
// https; no other address is read): a GIF at the given height or half the window's, animated,
// others at the given height or their own; a spinner while loading, empty room on failure.
class MarkdownText : public QWidget, public Testable {
    Q_OBJECT

public:
    struct Link {
        QString text;
        QString target;
        QString title;
    };

    struct Params {
        QString text {};
        // A ready style sheet of the view; replaces the look built from `style`.
        std::optional<QString> styleSheet {};
        std::optional<int> maxLength {}; // cut length of the non-scrolling forms
        bool scrollable = false;
        std::function<void(const Link& link)> onTapLink {};
        std::optional<KitTextStyle> style {};
        // Of every block: paragraphs, headings, lists, quotes and code.
        std::optional<Qt::Alignment> alignment {};
        std::optional<double> imageHeight {};
        // False for a text a person typed (a name): shown as it stands, never as markdown.
        bool markdown = true;
    };

    static constexpr int spinnerSize = 80;

    explicit MarkdownText(Params params, QWidget* parent = nullptr);
    ~MarkdownText() override;

    static bool isMarkdown(const QString& text);
    // The text with every markdown and HTML mark character escaped, for a text a person typed
    // (a name) filled into a markdown text, so it shows as typed.
    static QString escaped(const QString& text);
    // The first maxLength characters and "..." when the text is longer, else the whole text.
    static QString cut(const QString& text, std::optional<int> maxLength);
    // The HTML that markdown `text` renders to, raw HTML in it left as text.
    static QString renderMarkdown(const QString& text);
    // The look built from a text style: body text in it, links underlined in the link blue,
    // strong text in the bold face (weight 700), emphasis in italics.
    static void applyStyle(QTextDocument* document, const KitTextStyle& style);
    // Every block aligned as asked; a block holding only a picture centred.
    static void applyAlignment(QTextDocument* document, std::optional<Qt::Alignment> alignment);

    const QString& text() const { return params_.text; }
    bool showsMarkdown() const { return browser_ != nullptr; }
    // The plain label, or nullptr for markdown.
    QLabel* label() const { return label_; }
    // The markdown view, or nullptr for plain text.
    QTextBrowser* browser() const { return browser_; }
    // Reports a tap on a link as the view does.
    void tapLink(const Link& link);
    // The height a picture of that address is shown at, when fixed.
    std::optional<int> imageHeightFor(const QUrl& address) const;
    // What the view shows for a picture address now (for tests: the spinner, the picture, or
    // the empty room).
    QImage imageShown(const QUrl& address) const;
    // Whether the picture of that address runs as an animation.
    bool isAnimated(const QUrl& address) const;

    std::optional<QString> testValue() const override { return params_.text; }

private:
    class View;
    struct Picture;

    QVariant loadPicture(const QUrl& address);
    void startLoading(const QUrl& address);
    void showPicture(const QUrl& address, const QImage& image);
    void pictureFailed(const QUrl& address);
    QImage scaled(const QUrl& address, const QImage& image) const;

    Params params_;
    QLabel* label_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    View* view_ = nullptr;
    QHash<QUrl, std::shared_ptr<Picture>> pictures_;
};

} // namespace zentavo
