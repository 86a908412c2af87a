/*
 * Builds the labels and ids the schedule dialogs are put together from, and empties a layout so
 * that it can be filled again; nothing here keeps state between calls.
 */
#include "ui/schedules/schedule_parts.h"

#include "widgets/fields/error_line_reveal.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QLayout>

namespace zentavo::ScheduleParts {

QString keyId(const char* key, const char* page)
{
    // With the default page, the key "save" gives "manage_schedule_view::save".
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

QLabel* heading(const QString& text)
{
    auto* label = new PlainLabel(text);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

QWidget* errorLine(const QString& text, const QString& id)
{
    auto* error
        = new WarningLabel(text, KitPalette::color(KitPalette::errorRed), std::nullopt, Qt::AlignLeft, id);
    error->setWordWrap(true);
    ErrorLineReveal::mark(error);
    return error;
}

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        // A taken item belongs to the caller. Deleting it frees an inner layout too, which is why
        // that one is emptied first, but leaves a widget alone.
        delete item;
    }
}

} // namespace zentavo::ScheduleParts
