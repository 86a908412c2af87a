/*
 * Shows a column's distinct values as a tick list and applies one filter pair per ticked value.
 * Three lists carry the state: items_ is fixed at opening, filtered_ is the part matching the
 * search, and selected_ holds the ticks. A search goes through onFilter() and a tick through
 * toggle(), and both end in rebuildList(), which draws the rows anew from these lists. Nothing
 * reaches the caller before apply.
 */
#include "widgets/table/enum_popup.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/table/table_filter_parts.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

EnumPopup::EnumPopup(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("enum_popup"));
    setFixedWidth(280);
    // Pairs holding a date range or duration are skipped. The rest are not checked against items_,
    // so a current value missing from the column has no row but stays selected and is applied
    // again.
    for (const TableFilter& pair : params_.current) {
        if (pair.last().isCell())
            selected_.append(pair.last().cell());
    }
    items_ = TableFilterParts::distinctOptions(params_.values);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    auto* heading = new PlainLabel(params_.title.value_or(QString()), this);
    heading->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    header->addWidget(heading, 1);
    header->addWidget(new ZtIconButton(
        ZtIconButton::Params { .icon = KitIcons::icon(KitIcons::Kind::Close, QColor::fromRgba(0xFF212537)),
            .onPressed =
                [this] {
                    // The field is null when the column has too few values for a search.
                    if (search_)
                        search_->setText(QString());
                    // Cleared directly as well, so that the onFilter() below lists every item
                    // without relying on the field to report its change.
                    searchText_.clear();
                    selected_.clear();
                    onFilter();
                },
            .iconSize = 20,
            .id = QStringLiteral("enum_popup_clear") },
        this));
    column->addLayout(header);
    // Six distinct values give no search field, seven do.
    if (items_.size() > searchThreshold) {
        search_ = new InputField(
            InputField::Params {
                .id = params_.title ? QStringLiteral("filter_search_") + *params_.title
                                    : QStringLiteral("table_widget::search"),
                .hint = LocKey(QStringLiteral("table_widget"), QStringLiteral("search")).text(),
                .onChanged = [this](const QString& text) { onTextSearch(text); },
            },
            this);
        column->addWidget(search_);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(listMaxHeight);
    list_ = new QWidget(scroll);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    scroll->setWidget(list_);
    column->addWidget(scroll);
    column->addWidget(TableFilterParts::cancelApplyRow(
        this,
        [this] {
            if (params_.onClose)
                params_.onClose();
        },
        [this] {
            QList<TableFilter> pairs;
            // Every pair carries the same title, and an empty selection gives an empty list, which
            // is how "any" is applied.
            for (const CellValue& value : selected_)
                pairs.append(TableFilter(params_.title.value_or(QString()), FilterValue(value)));
            // Copied to a local first, so that closing still works if onApply destroys the popup
            // and params_ with it.
            auto onClose = params_.onClose;
            if (params_.onApply)
                params_.onApply(pairs);
            if (onClose)
                onClose();
        }));
    onFilter();
}

void EnumPopup::onTextSearch(const QString& text)
{
    // " Paid " becomes "paid"; spaces inside the text stay and must match.
    searchText_ = text.toLower().trimmed();
    onFilter();
}

void EnumPopup::onFilter()
{
    // items_ is sorted already.
    QList<CellValue> matching;
    for (const CellValue& value : items_) {
        // An empty search keeps everything. The match is on the value's own text, while the row
        // shows filterToTagTitle(), so the two can differ. Ticks on values filtered out stay in
        // selected_.
        if (searchText_.isEmpty() || value.toString().toLower().contains(searchText_))
            matching.append(value);
    }
    filtered_ = std::move(matching);
    rebuildList();
}

// A value ticked again goes to the end: with A, B, C ticked, unticking and reticking A gives B, C,
// A, and the pairs follow that order.
void EnumPopup::toggle(const CellValue& value)
{
    if (selected_.contains(value))
        selected_.removeAll(value);
    else
        selected_.append(value);
    rebuildList();
}

void EnumPopup::rebuildList()
{
    TableFilterParts::clearLayout(listLayout_);
    const auto addRow = [this](const QString& text, bool ticked, const QString& id,
                            std::function<void()> onTap) {
        // The checkbox's new state is ignored; the tap changes selected_ and the rebuild draws the
        // tick from there.
        auto* row = new CheckboxTextField(
            CheckboxTextField::Params {
                .value = ticked, .onChanged = [onTap = std::move(onTap)](bool) { onTap(); }, .text = text },
            list_);
        row->setMinimumHeight(36);
        listLayout_->addWidget(TestableWrapper::wrapTestable(row, id));
    };
    // The "any" row is ticked exactly when nothing is selected, so tapping it while ticked changes
    // nothing.
    addRow(LocKey(QStringLiteral("table_widget"), QStringLiteral("any")).text(), selected_.isEmpty(),
        QStringLiteral("enum_popup_filter_any"), [this] {
            selected_.clear();
            rebuildList();
        });
    // Each handler captures its value by copy, because filtered_ is replaced at every search.
    for (const CellValue& value : filtered_)
        addRow(TableFilterParts::filterToTagTitle(FilterValue(value)), selected_.contains(value),
            QStringLiteral("enum_popup_filter_") + value.toString(), [this, value] { toggle(value); });
    listLayout_->addStretch(1);
}

} // namespace zentavo

#include "moc_enum_popup.cpp"
