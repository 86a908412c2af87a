/*
 * Edits a private copy of a table's filters and hands it out only through the apply callback. The
 * constructor copies the incoming filters into working_ and sets up a button bar that stays; all
 * that stands above the bar is thrown away and built again by rerender(). The handlers of tags,
 * checkboxes, radios and section headers change working_ or expanded_ and then call rerender(), so
 * the widgets keep no filter state of their own. A date option with a calendar goes through a
 * second popup, whose answer arrives later and ends in the same rerender().
 */
#include "widgets/table/mobile_filter_dialog.h"

#include "foundation/custom_date_range.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/table/date_popup.h"
#include "widgets/table/mobile_date_dialog.h"
#include "widgets/table/table_filter_parts.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The leading 0xFF is the alpha byte, so the colour is opaque. It serves columns that bring no
// colour, tags whose column is not found, and the close icon.
const QColor defaultTagColour = QColor::fromRgba(0xFF212537);

QString tableText(const char* key)
{
    return LocKey(QStringLiteral("table_widget"), QString::fromLatin1(key)).text();
}
} // namespace

// params_ is declared before working_ in the class, so it is already filled when working_ copies
// its filters; the parameter has been moved from by then. timeService_ is a reference, so the
// service must outlive the dialog.
MobileFilterDialog::MobileFilterDialog(Params params, const TimeService& timeService, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , timeService_(timeService)
    , working_(params_.filters)
{
    setObjectName(QStringLiteral("mobile_filter_dialog"));
    // Each filterable column gets an entry, open from the start when a filter is already set on
    // it: with a filter on the second of three such columns the flags are false, true, false. The
    // list is filled here and not in rerender(), so sections the user opened stay open through a
    // rebuild.
    for (const Column& column : params_.columns) {
        if (column.filterType == FilterTypeEnum::NONE)
            continue;
        const QString name = column.name.value_or(QString());
        const bool filtered = std::any_of(working_.cbegin(), working_.cend(),
            [&](const TableFilter& pair) { return pair.first() == name; });
        expanded_.append({ name, filtered });
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    // A rebuild empties body_ alone; the button bar sits beside it in the outer layout and
    // survives. Both body_ and its layout must exist before the rerender() that ends the
    // constructor.
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new ProgressButton(ProgressButton::Params { .id = QStringLiteral("table_widget::reset"),
                                          .onPressed =
                                              [this] {
                                                  // Reset hands over no list, so the edits in working_
                                                  // go unused. Calling an empty std::function throws,
                                                  // hence the test here and in apply.
                                                  if (params_.onReset)
                                                      params_.onReset();
                                                  BlurredPopup::close(this);
                                              },
                                          .styles = ButtonStyles::SECONDARY(),
                                          .text = tableText("reset") },
                       this),
        1);
    bar->addWidget(
        new ProgressButton(ProgressButton::Params { .id = QStringLiteral("global::apply"),
                               .onPressed =
                                   [this] {
                                       // The callback gets working_ by reference, before the popup
                                       // is told to close. A receiver that wants to keep the list
                                       // has to copy it.
                                       if (params_.onApply)
                                           params_.onApply(working_);
                                       BlurredPopup::close(this);
                                   },
                               .styles = ButtonStyles::PRIMARY(),
                               .text = LocKey(QStringLiteral("global"), QStringLiteral("apply")).text() },
            this),
        1);
    column->addLayout(bar);
    setMinimumSize(420, 520);
    rerender();
}

// A name without an entry, such as that of a column with filter type NONE, counts as closed.
bool MobileFilterDialog::isExpanded(const QString& columnName) const
{
    for (const auto& [name, open] : expanded_) {
        if (name == columnName)
            return open;
    }
    return false;
}

// The pointer leads into params_.columns, which stays unchanged after construction. Of two columns
// with the same name the first is found, and a nameless column is found under the empty string.
const MobileFilterDialog::Column* MobileFilterDialog::columnNamed(const QString& name) const
{
    for (const Column& column : params_.columns) {
        if (column.name.value_or(QString()) == name)
            return &column;
    }
    return nullptr;
}

// A tag is locked only when three things meet: its column has a default filter, the column's type
// is ENUM_DB or DATE_DB, and defaultFilterRemovable is off. Defaults are compared by column name
// alone, so a tag with another value in that column is locked as well.
bool MobileFilterDialog::isTagRemovable(const TableFilter& pair) const
{
    const Column* column = columnNamed(pair.first());
    if (!column)
        return true;
    const bool hasDefault = std::any_of(params_.defaultFilters.cbegin(), params_.defaultFilters.cend(),
        [&](const TableFilter& d) { return d.first() == pair.first(); });
    return !(hasDefault && column->isDBFilter()) || column->defaultFilterRemovable;
}

// Has to follow every change of working_ or expanded_: tag and checkbox handlers capture an index
// or a ticked flag that fits only the list they were built from.
void MobileFilterDialog::rerender()
{
    TableFilterParts::clearLayout(bodyLayout_);
    auto* header = new QWidget(body_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    // The number counts filter pairs, not columns: two values of one column and one date range
    // give 3.
    auto* title = new PlainLabel(
        StringExtensions::inject(tableText("mobile_filter_title"), qint64 { working_.size() }), header);
    title->setObjectName(QStringLiteral("mobile_filter_title"));
    title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:18px;"));
    headerRow->addWidget(title, 1);
    headerRow->addWidget(new ZtIconButton(
        ZtIconButton::Params { .icon = KitIcons::icon(KitIcons::Kind::Close, defaultTagColour),
            .onPressed = [this] { BlurredPopup::close(this); },
            .id = QStringLiteral("mobile_filter_close") },
        header));
    bodyLayout_->addWidget(header);
    bodyLayout_->addWidget(buildTags(body_));

    // buildDateList() passes this object name as the scrollableId of its rows, so the two strings
    // must stay equal.
    auto* scroll = new QScrollArea(body_);
    scroll->setObjectName(QStringLiteral("mobile_filter_scrollview"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sections = new QWidget(scroll);
    auto* sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    for (const Column& column : params_.columns) {
        if (column.filterType != FilterTypeEnum::NONE)
            sectionColumn->addWidget(buildSection(column, sections));
    }
    // The stretch takes up spare height, which keeps closed sections packed at the top.
    sectionColumn->addStretch(1);
    scroll->setWidget(sections);
    bodyLayout_->addWidget(scroll, 1);
}

QWidget* MobileFilterDialog::buildTags(QWidget* parent)
{
    auto* tags = new QWidget(parent);
    auto* lines = new QVBoxLayout(tags);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(8);
    QHBoxLayout* line = nullptr;
    // Three tags a line.
    for (qsizetype i = 0; i < working_.size(); ++i) {
        // Index 0 enters here, so line is set before its first use. With four tags, indices 0 and
        // 3 start a line.
        if (i % 3 == 0) {
            line = new QHBoxLayout;
            line->setSpacing(8);
            lines->addLayout(line);
        }
        const TableFilter pair = working_.at(i);
        // A filter may name a column that is not in the list; column is then null and the default
        // colour is used.
        const Column* column = columnNamed(pair.first());
        const QColor colour = column && column->colour ? *column->colour : defaultTagColour;
        auto* tag = new QFrame(tags);
        tag->setObjectName(QStringLiteral("mobile_filter_tag_") + pair.first());
        // The pill is the tag's own, not its label's (a label is a frame too).
        tag->setProperty("filterTag", true);
        // The background is the column's colour at alpha 26 of 255, about a tenth, while the text
        // has it in full, as name() gives "#rrggbb" without alpha.
        tag->setStyleSheet(QStringLiteral("QFrame[filterTag=\"true\"]{border-radius:14px;"
                                          "background:rgba(%1,%2,%3,26);} QLabel{color:%4;}")
                               .arg(colour.red())
                               .arg(colour.green())
                               .arg(colour.blue())
                               .arg(colour.name()));
        auto* row = new QHBoxLayout(tag);
        row->setContentsMargins(12, 4, 8, 4);
        auto* text = new PlainLabel(TableFilterParts::filterToTagTitle(pair.last()), tag);
        text->setObjectName(QStringLiteral("mobile_filter_tag_text"));
        row->addWidget(text);
        if (isTagRemovable(pair)) {
            auto* close = new QToolButton(tag);
            close->setObjectName(QStringLiteral("mobile_filter_tag_remove_") + pair.first() + QLatin1Char('_')
                + TableFilterParts::filterToTagTitle(pair.last()));
            close->setText(QStringLiteral("×"));
            close->setAutoRaise(true);
            // Removal goes by position, so of two equal pairs just the clicked one disappears. The
            // bound check keeps removeAt() in range should the list have become shorter.
            QObject::connect(close, &QToolButton::clicked, this, [this, i] {
                if (i < working_.size())
                    working_.removeAt(i);
                rerender();
            });
            row->addWidget(close);
        }
        line->addWidget(tag);
        // Closes a full line after its third tag and the last line after the final tag, so tags
        // stay on the left. With four tags that is after indices 2 and 3.
        if (i % 3 == 2 || i + 1 == working_.size())
            line->addStretch(1);
    }
    return tags;
}

// The header is built in either state, the option list only for an open section, so closed
// sections cost no option widgets.
QWidget* MobileFilterDialog::buildSection(const Column& column, QWidget* parent)
{
    const QString name = column.name.value_or(QString());
    const QColor colour = column.colour.value_or(defaultTagColour);
    const bool open = isExpanded(name);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("mobile_filter_section_") + name);
    card->setStyleSheet(
        QStringLiteral("#mobile_filter_section_%1{border:1px solid #E5E7EB;border-radius:8px;}")
            .arg(name.isEmpty() ? QStringLiteral("x") : name));
    auto* column_ = new QVBoxLayout(card);
    auto* header = new QToolButton(card);
    header->setObjectName(QStringLiteral("mobile_filter_expand_") + name);
    header->setText(name + QStringLiteral("  ") + (open ? QStringLiteral("⌃") : QStringLiteral("⌄")));
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setAutoRaise(true);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The name is captured by value because the click comes after this method has returned.
    // Columns that share a name are flipped together.
    QObject::connect(header, &QToolButton::clicked, this, [this, name] {
        for (auto& entry : expanded_) {
            if (entry.first == name)
                entry.second = !entry.second;
        }
        rerender();
    });
    column_->addWidget(header);
    if (open) {
        switch (column.filterType) {
        case FilterTypeEnum::ENUM:
        case FilterTypeEnum::ENUM_DB:
            buildEnumList(column, colour, column_, card);
            break;
        case FilterTypeEnum::DATE:
        case FilterTypeEnum::DATE_DB:
            buildDateList(column, colour, column_, card);
            break;
        default:
            break;
        }
    }
    return card;
}

void MobileFilterDialog::buildEnumList(
    const Column& column, const QColor& colour, QVBoxLayout* into, QWidget* parent)
{
    const QString name = column.name.value_or(QString());
    // A column has one pair for each ticked value, so several can match. Date ranges are passed
    // over because cell() is wanted here.
    QList<CellValue> selected;
    for (const TableFilter& pair : working_) {
        if (pair.first() == name && pair.last().isCell())
            selected.append(pair.last().cell());
    }
    const auto addRow = [&](const QString& text, bool ticked, const QString& id,
                            std::function<void()> onTap) {
        // The state the checkbox reports is ignored: the tap changes working_, and the rebuild
        // draws the tick from there.
        auto* row = new CheckboxTextField(CheckboxTextField::Params { .value = ticked,
                                              .onChanged = [onTap = std::move(onTap)](bool) { onTap(); },
                                              .text = text,
                                              .activeColor = colour },
            parent);
        into->addWidget(TestableWrapper::wrapTestable(row, id));
    };
    // "Any" is stored as the absence of pairs: it is ticked while the column has no cell value,
    // and tapping it removes the column's pairs.
    addRow(tableText("any"), selected.isEmpty(), QStringLiteral("enum_popup_filter_any"), [this, name] {
        replaceColumnPairs(name, std::nullopt);
        rerender();
    });
    for (const CellValue& value : TableFilterParts::distinctOptions(column.values)) {
        const bool ticked = selected.contains(value);
        addRow(TableFilterParts::filterToTagTitle(FilterValue(value)), ticked,
            QStringLiteral("enum_popup_filter_") + value.toString(), [this, name, value, ticked] {
                // Unticking removes all equal pairs of the column, so a duplicate cannot keep the
                // box ticked. Ticking appends: from A, B, tapping A leaves B, and tapping A again
                // gives B, A.
                if (ticked)
                    working_.removeIf([&](const TableFilter& pair) {
                        return pair.first() == name && pair.last() == FilterValue(value);
                    });
                else
                    working_.append(TableFilter(name, FilterValue(value)));
                rerender();
            });
    }
}

void MobileFilterDialog::buildDateList(
    const Column& column, const QColor& colour, QVBoxLayout* into, QWidget* parent)
{
    const QString name = column.name.value_or(QString());
    // Stays any_time when the column has no date range; otherwise the first one found decides
    // which radio is on.
    DateSelectionType current = DateSelectionType::any_time;
    for (const TableFilter& pair : working_) {
        if (pair.first() == name && pair.last().isDateRange()) {
            current = pair.last().dateRange().tempSelectionType();
            break;
        }
    }
    for (const DateSelectionType option : TableFilterParts::dateOptions(column.isDBFilter())) {
        // The handler captures a copy of the column, not the reference, so it does not depend on
        // the argument's lifetime.
        auto* radio = new RadioWidgetField(
            RadioWidgetField::Params { .value = option == current,
                .onChanged = [this, column, option](bool) { chooseDate(column, option); },
                .text = title(option),
                .activeColor = colour },
            parent);
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(radio);
        into->addWidget(
            TestableWrapper::wrapTestable(row, QStringLiteral("mobile_filter_date_") + valueName(option),
                TestableWrapper::Options { .scrollableId = QStringLiteral("mobile_filter_scrollview") }));
    }
}

// Options without a calendar take effect at once; the others wait for the popup's answer. Work is
// done on a copy, since the range in working_ is shared as const.
void MobileFilterDialog::chooseDate(const Column& column, DateSelectionType option)
{
    const QString name = column.name.value_or(QString());
    std::unique_ptr<CustomDateRange> range;
    for (const TableFilter& pair : working_) {
        if (pair.first() == name && pair.last().isDateRange()) {
            range = pair.last().dateRange().copyWith();
            break;
        }
    }
    if (!range)
        range = std::make_unique<CustomDateRange>();
    // Choosing the current option again skips the update, so a calendar option reopens with the
    // range set before.
    if (range->tempSelectionType() != option)
        range->updateSelection(option, timeService_.now());
    if (!DatePopup::showsCalendar(option)) {
        // Stored as no pair at all, which buildDateList() reads back as any_time.
        if (option == DateSelectionType::any_time) {
            replaceColumnPairs(name, std::nullopt);
        } else {
            // Must come before the next statement, whose move leaves range empty.
            range->onSaveFilter();
            replaceColumnPairs(name, FilterValue(std::shared_ptr<const CustomDateRange>(std::move(range))));
        }
        rerender();
        return;
    }
    auto* dialog = new MobileDateDialog(*range, timeService_);
    // The callback runs later, and this shared pointer keeps the edited range alive even if the
    // dialog widget is gone by then.
    const std::shared_ptr<CustomDateRange> edited = dialog->selectedRange();
    // The answer may come after this filter dialog was destroyed; the QPointer is then null and
    // the callback stops.
    QPointer<MobileFilterDialog> self(this);
    WidgetExtension::showInPopup(this, dialog)
        .then([self, name, edited](const std::optional<QVariant>& result) {
            if (!self)
                return;
            // No result means the popup was closed without applying. working_ stays as it was, but
            // the rebuild still runs and puts the radios back to the stored option.
            if (result) {
                if (edited->isTempSelectionValid()) {
                    edited->onSaveFilter();
                    // Stores a further copy, so the filter list does not share the object the
                    // popup edited.
                    self->replaceColumnPairs(
                        name, FilterValue(std::shared_ptr<const CustomDateRange>(edited->copyWith())));
                } else {
                    // Applying an invalid selection clears the column's filter; the earlier range
                    // is not kept.
                    self->replaceColumnPairs(name, std::nullopt);
                }
            }
            self->rerender();
        });
}

// The new pair goes to the end even when it replaces an earlier one: with Type=a, Date=x, Type=b,
// setting Type to c gives Date=x, Type=c. Without a value the column's pairs are just removed.
void MobileFilterDialog::replaceColumnPairs(const QString& name, std::optional<FilterValue> value)
{
    working_.removeIf([&](const TableFilter& pair) { return pair.first() == name; });
    if (value)
        working_.append(TableFilter(name, *value));
}

} // namespace zentavo

#include "moc_mobile_filter_dialog.cpp"
