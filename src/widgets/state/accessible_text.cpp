/*
 * Builds the name of a control from what its widget tree shows. The name lookup tries the
 * control's accessible name, its shown texts, its tooltip and then its parts' tooltips, stopping
 * at the first that is not empty. The texts come from a depth-first walk that puts a widget's own
 * text before its children's.
 */
#include "widgets/state/accessible_text.h"

#include "widgets/text/elided_label.h"
#include "widgets/text/markdown_one_line.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QWidget>

namespace zentavo::AccessibleText {

namespace {

// The icon font's glyphs lie in the private use area; a text of nothing else is an icon.
bool accessibleIsGlyphOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        // A glyph above U+FFFF arrives as two surrogates, which have their own category, so
        // surrogates pass as icon parts.
        if (c.category() != QChar::Other_PrivateUse && !c.isSurrogate())
            return false;
    }
    return true;
}

QString accessibleLabelText(const QLabel* label)
{
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label))
        return elided->fullText();
    const QString text = label->text();
    // Follows the label's own choice of format, so a plain-text label that shows a tag literally
    // keeps it.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

void collectAccessibleTexts(const QWidget* widget, const QWidget* root, QStringList& texts)
{
    // Visibility is asked relative to the root, so a root not yet on screen still gives its texts.
    if (widget != root && !widget->isVisibleTo(root))
        return;
    if (widget != root && !widget->accessibleName().isEmpty()) {
        texts.append(widget->accessibleName());
        // The name replaces the whole subtree; going on would read its texts a second time.
        return;
    }
    QString own;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        own = accessibleLabelText(label);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        own = button->text();
    else if (const auto* markdown = qobject_cast<const MarkdownOneLine*>(widget))
        own = markdown->shownText();
    // Line breaks and runs of spaces become single spaces, so a wrapped text reads as one phrase.
    own = own.simplified();
    if (!own.isEmpty() && !accessibleIsGlyphOnly(own))
        texts.append(own);
    for (const QObject* child : widget->children()) {
        // A child that is a window, such as a dialog, is not part of what the root shows.
        if (const auto* childWidget = qobject_cast<const QWidget*>(child);
            childWidget && !childWidget->isWindow())
            collectAccessibleTexts(childWidget, root, texts);
    }
}

} // namespace

QString shownText(const QWidget* root)
{
    if (!root)
        return {};
    QStringList texts;
    collectAccessibleTexts(root, root, texts);
    return texts.join(QStringLiteral(", "));
}

QString nameOf(const QWidget* control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const QString shown = shownText(control); !shown.isEmpty())
        return shown;
    if (!control->toolTip().isEmpty())
        return control->toolTip();
    // An icon inside the control that says what it does (a table column's filter funnel, whose
    // tooltip reads "Filter: Name").
    for (const QWidget* part : control->findChildren<QWidget*>()) {
        if (part->isVisibleTo(control) && !part->toolTip().isEmpty())
            return part->toolTip();
    }
    return {};
}

} // namespace zentavo::AccessibleText
