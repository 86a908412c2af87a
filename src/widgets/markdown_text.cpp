/*
 * Decides once, in the constructor, whether a stored text is shown plain or as markdown, and
 * builds a label for it, inside a scroll area only for scrolling markdown. isMarkdown makes the
 * choice, cut shortens and renderMarkdown supplies the HTML. The label's text format then records
 * the choice, and showsMarkdown reads it back.
 */
#include "widgets/markdown_text.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zentavo {

bool MarkdownText::isMarkdown(const QString& text)
{
    // One such character anywhere is enough, so "Total (net)" counts as markdown.
    static const QRegularExpression pattern(QStringLiteral("[*#!\\[\\])_(=>]"));
    return text.contains(pattern);
}

QString MarkdownText::cut(const QString& text, std::optional<int> maxLength)
{
    // The dots come on top of the limit: "abcdef" cut to 4 gives "abcd...", while a limit of 6
    // leaves it whole.
    if (maxLength && *maxLength < text.size())
        return text.left(*maxLength) + QStringLiteral("...");
    return text;
}

QString MarkdownText::renderMarkdown(const QString& text)
{
    QTextDocument document;
    document.setMarkdown(text,
        QTextDocument::MarkdownFeatures(
            QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    return document.toHtml();
}

MarkdownText::MarkdownText(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , label_(new QLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_->setObjectName(QStringLiteral("markdown_label"));
    label_->setWordWrap(true);
    // With this on, QLabel would open links itself instead of emitting linkActivated.
    label_->setOpenExternalLinks(false);
    label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    if (params_.styleSheet)
        label_->setStyleSheet(*params_.styleSheet);
    if (!isMarkdown(params_.text)) {
        label_->setTextFormat(Qt::PlainText);
        label_->setText(cut(params_.text, params_.maxLength));
    } else {
        label_->setTextFormat(Qt::RichText);
        // The cut is made in the markdown source, before rendering, so it cannot split an HTML
        // tag.
        label_->setText(
            renderMarkdown(params_.scrollable ? params_.text : cut(params_.text, params_.maxLength)));
    }
    connect(label_, &QLabel::linkActivated, this, [this](const QString& target) {
        if (params_.onTapLink && !target.isEmpty())
            params_.onTapLink(target);
    });
    // Must follow the choice of text format, which showsMarkdown reads. Plain text never scrolls
    // and has already been cut.
    if (params_.scrollable && showsMarkdown()) {
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        label_->setContentsMargins(0, 0, 0, 8);
        scroll->setWidget(label_);
        layout->addWidget(scroll);
    } else {
        layout->addWidget(label_);
    }
}

bool MarkdownText::showsMarkdown() const
{
    return label_->textFormat() == Qt::RichText;
}

} // namespace zentavo
