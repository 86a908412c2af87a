#include "ui/web_history/web_history_pages_list.h"

#include "foundation/int_extensions.h"
#include "foundation/timestamp.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "ui/web_history/web_history_page_path_label.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/safe_link.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace zentavo {

QString WebHistoryPagesList::pagePath(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.authority().isEmpty())
        return url;
    QString path = parsed.path(QUrl::FullyEncoded);
    if (parsed.hasQuery())
        path += QLatin1Char('?') + parsed.query(QUrl::FullyEncoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool WebHistoryPagesList::opensInBrowser(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

WebHistoryPagesList::WebHistoryPagesList(const QList<WebHistoryPage>& pages, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("web_history_pages"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    int index = 0;
    for (const WebHistoryPage& page : pages) {
        const QString id = QStringLiteral("web_page_") + QString::number(index++);
        auto* block = new QWidget(this);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(2);
        auto* head = new QHBoxLayout;
        auto* title = new ElidedLabel(page.title().isEmpty() ? QStringLiteral("—") : page.title(), block);
        title->setObjectName(id + QStringLiteral("_title"));
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
        head->addWidget(title, 1);
        const QString started = TZDateTimeExtensions::toFriendlyTime(
            TimestampExtensions::toDateTime(Timestamp::fromMillisecondsSinceEpoch(page.start())));
        auto* when = new PlainLabel(IntExtensions::formatSecondsToHm((page.end() - page.start()) / 1000)
                + QStringLiteral(" • ") + started,
            block);
        when->setObjectName(id + QStringLiteral("_time"));
        KitTextStyle::regular(12, KitPalette::label()).applyTo(when);
        head->addWidget(when);
        blockColumn->addLayout(head);
        auto* line = new QHBoxLayout;
        auto* path = new WebHistoryPagePathLabel(pagePath(page.url()), page.url(), block);
        path->setObjectName(id + QStringLiteral("_path"));
        KitTextStyle::regular(12, KitPalette::color(KitPalette::linkBlue)).applyTo(path);
        line->addWidget(path, 1);
        const QString url = page.url();
        auto* open = new InkWellT(
            MaterialIconFont::label(0xe89e, KitPalette::label(), 16),
            [url] {
                if (opensInBrowser(url))
                    SafeLink::open(url);
            },
            id + QStringLiteral("_open"), block);
        open->setCursor(Qt::PointingHandCursor);
        line->addWidget(open);
        blockColumn->addLayout(line);
        column->addWidget(block);
    }
}

} // namespace zentavo

#include "moc_web_history_pages_list.cpp"
