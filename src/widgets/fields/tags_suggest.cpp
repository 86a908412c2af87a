/*
 * Keeps a selection of ids and shows it as chips, with a filtered option list floating under the
 * input. Typing or focusing the input runs refreshOptions, which fills shownOptions_ and opens or
 * refills the list. A tapped option, Enter and the test hook all end in submitTag, which updates
 * tags_, clears the input, rebuilds the chips and then calls the owner. shownOptions_,
 * highlighted_ and the list widget describe the same state, so refreshOptions and hideOptions
 * change them together. A read-only field has no input and draws its chips from ownerTags_ instead
 * of tags_.
 */
#include "widgets/fields/tags_suggest.h"

#include "foundation/loc_key.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace tags_suggest_detail {

// The text input; a test step sets a value through the field's hook.
class TagInput : public QLineEdit, public Testable {
public:
    TagInput(TagsSuggestBase* field, QWidget* parent)
        : QLineEdit(parent)
        , field_(field)
    {
    }

    std::optional<QString> testValue() const override { return text(); }
    // Goes through the field, so a test step picks a tag instead of leaving text in the input.
    bool setTestValue(const QVariant& value) override { return field_->setTestText(value.toString()); }

private:
    TagsSuggestBase* field_;
};

// One entry of the option list, under "tid_" and its label.
class TagOption : public QLabel {
public:
    TagOption(const QString& label, std::function<void()> onTap)
        : QLabel(label)
        , onTap_(std::move(onTap))
    {
        setTextFormat(Qt::PlainText);
        setObjectName(QStringLiteral("tid_") + label);
        setCursor(Qt::PointingHandCursor);
        setContentsMargins(12, 10, 12, 10);
        // A label paints no background by itself; without this the Window colour set by
        // setHighlighted would not show.
        setAutoFillBackground(true);
        KitTextStyle::regular(16, KitPalette::color(KitPalette::textGrey)).applyTo(this);
    }

    void setHighlighted(bool on)
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window,
            on ? KitPalette::color(KitPalette::accentBlue, 0.1) : KitPalette::color(KitPalette::white));
        setPalette(palette);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepting the press brings the release to this label, where the tap is decided.
        event->setAccepted(event->button() == Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

// A chip of the selection: the label under "tid_" + label and, when deleting is allowed, a
// close icon under "tid_delete_" + label.
class TagChip : public QWidget {
public:
    // A given tagColor tints both the fill and the text, overriding the colour in tagStyle;
    // without one the fill is tagBlue and the text keeps its style. The close icon is tagBlue
    // either way.
    TagChip(const QString& label, const TagsSuggestBase::Look& look, bool deletable,
        std::function<void()> onDelete)
        : colour_(look.tagColor.value_or(KitPalette::color(KitPalette::tagBlue)))
        , radius_(look.tagRadius)
    {
        setObjectName(QStringLiteral("tag_chip"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(look.tagPadding);
        row->setSpacing(4);
        auto* text = new PlainLabel(label, this);
        text->setObjectName(QStringLiteral("tid_") + label);
        (look.tagColor ? look.tagStyle.withColor(*look.tagColor) : look.tagStyle).applyTo(text);
        row->addWidget(text);
        if (deletable) {
            auto* remove = new QToolButton(this);
            remove->setObjectName(QStringLiteral("tid_delete_") + label);
            remove->setIcon(
                AwesomeIcons::icon(AwesomeIcons::Close, KitPalette::color(KitPalette::tagBlue), 16));
            remove->setIconSize(QSize(16, 16));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::PointingHandCursor);
            remove->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
            QObject::connect(
                remove, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
            row->addWidget(remove);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour_;
        fill.setAlphaF(0.1F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // Capped at half the height, so a large radius gives round ends: radius 30 on a chip 34
        // high becomes 17.
        const double radius = std::min(radius_, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QColor colour_;
    double radius_;
};

} // namespace tags_suggest_detail

using namespace tags_suggest_detail;

// The option list under the input: a floating entry masked to its card, so the page beside it
// keeps its clicks; it never takes the focus from the input.
class TagsSuggestBase::Options : public QWidget {
public:
    explicit Options(TagsSuggestBase* field)
        : field_(field)
    {
        setObjectName(QStringLiteral("tags_suggest_options"));
        // Focus leaving the input hides the list, so a list that took focus on a press would be
        // gone before the release could choose an option.
        setFocusPolicy(Qt::NoFocus);
        card_ = new QScrollArea(this);
        card_->setObjectName(QStringLiteral("tags_suggest_card"));
        card_->setFocusPolicy(Qt::NoFocus);
        card_->setFrameShape(QFrame::NoFrame);
        card_->setWidgetResizable(true);
        card_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        card_->setStyleSheet(
            QStringLiteral("#tags_suggest_card{background:white;border:1px solid %1;"
                           "border-bottom-left-radius:12px;border-bottom-right-radius:12px;}")
                .arg(KitPalette::color(KitPalette::outline).name()));
    }

    void showOptions(const QList<int>& ids, int highlighted)
    {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("tags_suggest_list"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The old labels are deleted when setWidget replaces the list below, so their pointers
        // must not stay here.
        entries_.clear();
        for (const int id : ids) {
            // The handler captures the field and the id, not this list, because submitTag
            // dismisses the list while the handler runs.
            auto* option
                = new TagOption(field_->source_.label(id), [field = field_, id] { field->submitTag(id); });
            // Before the append, the size equals the index of this option: the first one compares
            // 0 with highlighted.
            option->setHighlighted(entries_.size() == highlighted);
            entries_.append(option);
            column->addWidget(option);
        }
        card_->setWidget(list);
        place();
    }

    // An index outside the list clears the highlight from every entry and scrolls nowhere.
    void highlight(int index)
    {
        for (int i = 0; i < entries_.size(); ++i)
            entries_.at(i)->setHighlighted(i == index);
        if (index >= 0 && index < entries_.size())
            card_->ensureWidgetVisible(entries_.at(index));
    }

    void place()
    {
        QLineEdit* input = field_->input_;
        // The input and this overlay have different parents, so the input's lower left corner is
        // converted through global coordinates.
        const QPoint below = mapFromGlobal(input->mapToGlobal(QPoint(0, input->height())));
        // The 2 extra pixels are the card's top and bottom border. Content 100 high gives a card
        // of 102, content 20 high is raised to 40, and content 400 high is cut to maxOptionsHeight
        // and scrolls.
        const int wanted = card_->widget() ? card_->widget()->sizeHint().height() + 2 : 40;
        const int height = std::clamp(wanted, 40, maxOptionsHeight);
        card_->setGeometry(below.x(), below.y(), input->width(), height);
        // The mask has to follow each new geometry, or the card would be clipped to its former
        // place.
        setMask(QRegion(card_->geometry()));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    TagsSuggestBase* field_;
    QScrollArea* card_;
    QList<TagOption*> entries_;
};

// ownerTags_ is copied from the member tags_, as the parameter has been moved from by then; this
// relies on tags_ being declared first. The starting chips are built without calling the owner.
TagsSuggestBase::TagsSuggestBase(Source source, QList<int> tags, Look look, QWidget* parent)
    : QWidget(parent)
    , source_(std::move(source))
    , look_(std::move(look))
    , tags_(std::move(tags))
    , ownerTags_(tags_)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // input_ stays null in a read-only field, so the methods that use it check it first.
    if (!look_.readOnly) {
        auto* input = new TagInput(this, this);
        input_ = input;
        input_->setPlaceholderText(
            look_.placeholder.value_or(LocKey(QStringLiteral("global"), QStringLiteral("enter_tag")).text()));
        KitTextStyle::regular(16, KitPalette::color(KitPalette::textGrey)).applyTo(input_);
        QPalette palette = input_->palette();
        palette.setColor(QPalette::PlaceholderText, KitPalette::hint());
        input_->setPalette(palette);
        input_->addAction(
            AwesomeIcons::icon(AwesomeIcons::Tag, KitPalette::label(), 20), QLineEdit::LeadingPosition);
        input_->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:12px;"
                                             "padding:15px 10px;}")
                                  .arg(look_.fillColor.name(QColor::HexArgb),
                                      KitPalette::color(KitPalette::softOutline).name()));
        // Focus changes, Enter, the arrow keys and geometry changes of the input are handled in
        // eventFilter.
        input_->installEventFilter(this);
        connect(input_, &QLineEdit::textChanged, this, [this] { refreshOptions(); });
        TestableWrapper::wrapTestable(input_, look_.id);
        column->addWidget(input_);
        column->addSpacing(16);
    }
    chipsHost_ = new QWidget(this);
    chipsHost_->setObjectName(QStringLiteral("tags_suggest_chips"));
    chipLayout_ = new FlowLayout(chipsHost_, 8, 8);
    chipLayout_->setRowAlignment(look_.alignment);
    column->addWidget(chipsHost_);
    rebuildChips();
}

TagsSuggestBase::~TagsSuggestBase()
{
    // The option list is handed to the OverlayHost, not parented to this field, so it has to be
    // taken down here.
    hideOptions();
}

// Keeps the order of the suggestions: with suggestions 0, 1, 2 and tag 1 chosen, the result is 0,
// 2.
QList<int> TagsSuggestBase::available() const
{
    QList<int> ids;
    for (const int id : source_.suggestions) {
        if (!tags_.contains(id))
            ids.append(id);
    }
    return ids;
}

QList<int> TagsSuggestBase::optionsFor(const QString& text) const
{
    const QList<int> all = available();
    if (text.isEmpty())
        return all;
    QList<int> matching;
    for (const int id : all) {
        if (source_.label(id).contains(text, Qt::CaseInsensitive))
            matching.append(id);
    }
    return matching;
}

void TagsSuggestBase::setOwnerTags(const QList<int>& tags)
{
    // An editable field stores these too but goes on showing its own tags_.
    ownerTags_ = tags;
    if (look_.readOnly)
        rebuildChips();
}

void TagsSuggestBase::rebuildChips()
{
    // removeTag can run from the close button of one of these chips, so they are hidden at once
    // but deleted only when control is back in the event loop.
    for (QWidget* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    // False only for a read-only field whose owner takes no removals.
    const bool deletable = !(look_.readOnly && !look_.hasRemovalCallback);
    for (const int id : look_.readOnly ? ownerTags_ : tags_) {
        auto* chip = new TagChip(source_.label(id), look_, deletable, [this, id] { removeTag(id); });
        chip->setParent(chipsHost_);
        chipLayout_->addWidget(chip);
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
        chips_.append(chip);
    }
    // The number of chip rows may have changed, so the cached layout and the host's size hint are
    // both renewed.
    chipLayout_->invalidate();
    chipsHost_->updateGeometry();
}

void TagsSuggestBase::submitTag(int id)
{
    // An id outside the suggestions is dropped when new values are not allowed: the input is
    // cleared and the owner hears nothing.
    if (!source_.suggestions.contains(id) && !look_.allowAddNewOne) {
        clearInput();
        return;
    }
    // An id already chosen keeps its place in the selection; the callbacks below run either way.
    if (!tags_.contains(id))
        tags_.append(id);
    clearInput();
    rebuildChips();
    // The owner is called last, with tags_ and the chips already up to date; added comes before
    // changed.
    if (source_.added)
        source_.added(id, tags_);
    if (source_.changed)
        source_.changed(tags_);
}

// In a read-only field the chips come from ownerTags_, so the removed one stays until the owner
// passes new values to setOwnerTags.
void TagsSuggestBase::removeTag(int id)
{
    tags_.removeAll(id);
    rebuildChips();
    if (source_.removed)
        source_.removed(id, tags_);
    if (source_.changed)
        source_.changed(tags_);
}

void TagsSuggestBase::submitTyped()
{
    if (!input_)
        return;
    // Read first, because submitTag clears the input. With new values allowed, typing "re" while
    // "Green" is highlighted submits Green and then "re" as well.
    const QString typed = input_->text();
    // The id is passed by value, so it survives submitTag emptying shownOptions_.
    if (!shownOptions_.isEmpty())
        submitTag(shownOptions_.at(std::clamp(highlighted_, 0, static_cast<int>(shownOptions_.size()) - 1)));
    // A blank text makes no value.
    if (look_.allowAddNewOne && source_.submitText && !typed.trimmed().isEmpty()) {
        // With no id returned nothing is submitted, and the input is left as it is at that point.
        if (const std::optional<int> id = source_.submitText(typed))
            submitTag(*id);
    }
}

bool TagsSuggestBase::setTestText(const QString& text)
{
    // Where new values are allowed, the text always goes to submitText and is not compared with
    // the labels here; the result is true even if no id comes back.
    if (look_.allowAddNewOne) {
        if (!source_.submitText)
            return false;
        if (const std::optional<int> id = source_.submitText(text))
            submitTag(*id);
        return true;
    }
    // The whole label must match, ignoring case: "red" picks "Red" but not "Dark red". Suggestions
    // already chosen are searched too, unlike in optionsFor.
    for (const int id : source_.suggestions) {
        if (source_.label(id).compare(text, Qt::CaseInsensitive) == 0) {
            submitTag(id);
            return true;
        }
    }
    return false;
}

void TagsSuggestBase::clearInput()
{
    if (!input_)
        return;
    // The focus stays in the input, so the next tag can be typed at once. The options show
    // again with the next key: a list shown at once would lie over the buttons below the field.
    {
        // Otherwise textChanged would run refreshOptions, which offers all available options for
        // an empty text.
        const QSignalBlocker quiet(input_);
        input_->clear();
    }
    hideOptions();
}

void TagsSuggestBase::refreshOptions()
{
    // Text set while the input has no focus must not open a list.
    if (!input_ || !input_->hasFocus()) {
        hideOptions();
        return;
    }
    shownOptions_ = optionsFor(input_->text());
    if (shownOptions_.isEmpty()) {
        hideOptions();
        return;
    }
    // Each refresh starts again at the first option, since the earlier index may point to another
    // option in the new list.
    highlighted_ = 0;
    // An open list is reused and only its contents change. A new one joins the host before
    // showOptions, so that place() can map the input's position into it.
    if (!options_) {
        auto* options = new Options(this);
        options_ = options;
        OverlayHost::ensure(this)->add(options, OverlayHost::Layer::Floating);
    }
    options_->showOptions(shownOptions_, highlighted_);
}

void TagsSuggestBase::hideOptions()
{
    shownOptions_.clear();
    highlighted_ = -1;
    if (!options_)
        return;
    QWidget* options = options_;
    // Deletion is deferred, so the QPointer would not clear by itself yet; resetting it now makes
    // the next refresh build a new list.
    options_ = nullptr;
    if (OverlayHost* host = OverlayHost::of(options))
        host->remove(options);
    options->hide();
    // It may hold the entry whose handler is running.
    options->deleteLater();
}

bool TagsSuggestBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != input_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        refreshOptions();
        break;
    case QEvent::FocusOut:
        hideOptions();
        break;
    case QEvent::Resize:
    case QEvent::Move:
        // The list lives in the overlay and does not move with the input by itself.
        if (options_)
            options_->place();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            submitTyped();
            // Enter stops here, so neither the line edit nor a dialog's default button acts on it.
            return true;
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && !shownOptions_.isEmpty()) {
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            // The highlight stops at the ends and does not wrap: with three options, Down at index
            // 2 stays at 2.
            highlighted_ = std::clamp(highlighted_ + step, 0, static_cast<int>(shownOptions_.size()) - 1);
            // options_ needs no check, because shownOptions_ is filled only together with an open
            // list and hideOptions empties both.
            options_->highlight(highlighted_);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_tags_suggest.cpp"
