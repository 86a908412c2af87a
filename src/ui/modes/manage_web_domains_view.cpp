/*
 * Builds the editor's widgets once and then updates their changing parts from two pieces of state,
 * the domain list and the current error. Adding and removing change that state and call render(),
 * which sets the error line, picks the empty message or the list, and hands the list a new row
 * count and row builder. The two ways out, apply() and cancel(), close the surrounding popup with
 * or without a value.
 */
#include "ui/modes/manage_web_domains_view.h"

#include "foundation/domain_utils.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/table/table_body_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {
QString domainsText(const char* key)
{
    return LocKey(QStringLiteral("mode_web"), QString::fromLatin1(key)).text();
}

QString domainsGlobalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}
} // namespace

ManageWebDomainsView::ManageWebDomainsView(WebDomainsViewType type, QStringList domains, QWidget* parent)
    : QWidget(parent)
    , type_(type)
    , domains_(std::move(domains))
{
    setObjectName(QStringLiteral("ManageWebDomainsView"));
    setMinimumSize(480, 520);
    const QColor colour = WebDomainsViewTypes::colour(type_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    auto* title = new PlainLabel(WebDomainsViewTypes::title(type_));
    title->setObjectName(QStringLiteral("web_domains_title"));
    KitTextStyle::boldFace(20, colour).applyTo(title);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { cancel(); },
        .tooltip = domainsGlobalText("close"),
        .id = QStringLiteral("manage_web_domains_close"),
    }));
    column->addLayout(titleRow);

    // Submitting the field and pressing the add button both lead to addDomain(); they drop its
    // result, since a refusal already shows in the error line.
    input_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_web_domain_input"),
        .hint = domainsText("add_domain_hint"),
        .onFieldSubmitted = [this](const QString&) { addDomain(); },
        .keyboardType = InputField::KeyboardType::url,
        .maxLength = 2048,
    });
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(4);
    inputRow->addWidget(input_, 1);
    inputRow->addWidget(new ZtIconButton(ZtIconButton::Params {
                            .icon = KitIcons::icon(KitIcons::Kind::Add, colour, 28),
                            .onPressed = [this] { addDomain(); },
                            .tooltip = domainsText("add_domain_hint"),
                            .iconSize = 28,
                            .id = QStringLiteral("tid_add_web_domain"),
                        }),
        0, Qt::AlignTop);
    column->addLayout(inputRow);
    errorLabel_ = new PlainLabel;
    errorLabel_->setObjectName(QStringLiteral("tid_web_domain_error"));
    errorLabel_->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::errorRed)).applyTo(errorLabel_);
    column->addWidget(errorLabel_);

    auto* listArea = new QWidget;
    listStack_ = new QStackedLayout(listArea);
    auto* empty = new PlainLabel(domainsText("no_domains_message"));
    empty->setObjectName(QStringLiteral("tid_no_domains_message"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    KitTextStyle::regular(15, KitPalette::hint()).applyTo(empty);
    emptyMessage_ = empty;
    listStack_->addWidget(emptyMessage_);
    list_ = new TableBodyView;
    list_->setObjectName(QStringLiteral("tid_web_domains_list"));
    listStack_->addWidget(list_);
    column->addWidget(listArea, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = QStringLiteral("tid_cancel_web_domains"),
                           .onPressed = [this] { cancel(); },
                           .styles = ButtonStyles::SECONDARY(),
                           .text = domainsGlobalText("cancel"),
                       }),
        1);
    buttons->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = QStringLiteral("tid_apply_web_domains"),
                           .onPressed = [this] { apply(); },
                           .styles = ButtonStyles::PRIMARY(),
                           .text = domainsGlobalText("apply"),
                       }),
        1);
    column->addLayout(buttons);
    // Comes last because render() uses the error label, the stack, the message and the list
    // without null checks.
    render();
}

// Both checks run before anything changes, so a refused text stays in the field to be corrected
// and the list is untouched.
bool ManageWebDomainsView::addDomain()
{
    const std::optional<QString> domain = DomainUtils::normalizeDomain(input_->text());
    if (!domain) {
        error_ = domainsText("invalid_domain_error");
        render();
        return false;
    }
    // The comparison uses the normalised form, the same form that is stored below, so another
    // spelling that normalises to a listed domain is refused as a duplicate.
    if (domains_.contains(*domain)) {
        error_ = domainsText("domain_exists_error");
        render();
        return false;
    }
    // A success also clears the message left by an earlier refusal; render() then hides the line.
    error_ = std::nullopt;
    input_->setText(QString());
    domains_.append(*domain);
    // Sorting happens on each add: with a and c listed, adding b gives a, b, c. A list passed to
    // the constructor keeps its own order until then.
    std::sort(domains_.begin(), domains_.end());
    render();
    ToastSink::show(StringExtensions::inject(domainsText("domain_added_toast"), *domain), ToastType::SUCCESS);
    return true;
}

void ManageWebDomainsView::removeDomain(const QString& domain)
{
    domains_.removeAll(domain);
    render();
}

void ManageWebDomainsView::apply()
{
    // Blank text counts as nothing typed, so Apply then closes with the list as it stands. Other
    // text must pass addDomain() first; on a refusal the return keeps the popup open with the
    // error in view.
    if (!input_->text().trimmed().isEmpty() && !addDomain())
        return;
    // The list travels as a QVariant holding a QStringList, so a receiver reads it with
    // toStringList().
    BlurredPopup::close(this, QVariant(domains_));
}

void ManageWebDomainsView::cancel()
{
    BlurredPopup::close(this);
}

void ManageWebDomainsView::render()
{
    errorLabel_->setText(error_.value_or(QString()));
    // Hidden rather than left blank, so that the layout gives it no room while there is no error.
    errorLabel_->setVisible(error_.has_value());
    listStack_->setCurrentWidget(domains_.isEmpty() ? emptyMessage_ : static_cast<QWidget*>(list_));
    // Runs for an empty list too, so that the list widget drops its former row count. The builder
    // calls row() by index, which reads domains_ at that time, so each change to domains_ needs a
    // render() to keep count and contents in step.
    list_->setRows(static_cast<int>(domains_.size()), rowHeight,
        [this](int index, QWidget* parent) { return row(index, parent); });
}

QWidget* ManageWebDomainsView::row(int index, QWidget* parent)
{
    const QString domain = domains_.value(index);
    const QColor colour = WebDomainsViewTypes::colour(type_);
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("tid_web_domain_") + domain);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    layout->addWidget(MaterialIconFont::label(MaterialGlyph::language, colour, 20));
    auto* name = new PlainLabel(domain);
    KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(name);
    layout->addWidget(name, 1);
    // The button keeps its own copy of the domain, not the index: after the first of three rows
    // goes, index 1 would mean another domain.
    layout->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::errorRed)),
        .onPressed = [this, domain] { removeDomain(domain); },
        .tooltip = domainsGlobalText("delete"),
        .id = QStringLiteral("tid_remove_domain_") + domain,
    }));
    return line;
}

} // namespace zentavo

#include "moc_manage_web_domains_view.cpp"
