/*
 * Renders inline markdown through cmark and strips HTML down to its bare text. Before the
 * conversion each line passes through keepInline, which escapes a marker that would open a block,
 * so cmark sees only paragraph text.
 */
#include "foundation/markdown_html.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmark.h>

#include <cstdlib>

namespace zentavo::MarkdownHtml {

namespace {

// A line that would open a block: escaping its first marker keeps it inline text.
QString keepInline(const QString& line)
{
    static const QRegularExpression blockStart(
        QStringLiteral("^( "
                       "{0,3})(#{1,6}(?=\\s|$)|>|[-+*](?=\\s|$)|\\d{1,9}[.)](?=\\s|$)|`{3,}|~{3,}|(?:[-*_=]"
                       "\\s*){3,}$|=+\\s*$|-+\\s*$)"));
    // Four leading spaces or a tab could start an indented code block, so that indentation goes
    // before the marker is looked for.
    const QString trimmed = line.startsWith(QStringLiteral("    ")) || line.startsWith(QLatin1Char('\t'))
        ? line.trimmed()
        : line;
    const QRegularExpressionMatch match = blockStart.match(trimmed);
    if (!match.hasMatch())
        return trimmed;
    const qsizetype at = match.capturedStart(2);
    const QString marker = match.captured(2);
    // The marker's last punctuation is escaped: "1." becomes "1\.", "#" becomes "\#".
    qsizetype punctuation = at;
    // In "12)" the digits are passed over and the backslash lands before the bracket, giving
    // "12\)"; a backslash before a digit would not escape it.
    for (qsizetype i = 0; i < marker.size(); ++i) {
        if (marker.at(i).isPunct() || marker.at(i).isSymbol()) {
            punctuation = at + i;
            break;
        }
    }
    return trimmed.left(punctuation) + QLatin1Char('\\') + trimmed.mid(punctuation);
}

} // namespace

QString inlineToHtml(const QString& markdown)
{
    QStringList lines = markdown.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = keepInline(line);
    const QByteArray source = lines.join(QLatin1Char('\n')).toUtf8();
    char* html
        = cmark_markdown_to_html(source.constData(), static_cast<size_t>(source.size()), CMARK_OPT_DEFAULT);
    const QString result = QString::fromUtf8(html).trimmed();
    // cmark allocates the result with malloc and the caller owns it; the QString above is already
    // a copy.
    std::free(html);
    return result;
}

QString stripTagsAndEntities(const QString& html)
{
    static const QRegularExpression tagsAndEntities(QStringLiteral("<[^>]*>|&[^;]+;"));
    QString text = html;
    text.remove(tagsAndEntities);
    return text;
}

} // namespace zentavo::MarkdownHtml
