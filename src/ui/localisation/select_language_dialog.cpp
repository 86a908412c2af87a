/*
 * Builds the popup that asks for export languages and turns the ticks into its result. The boxes
 * report to toggle(), which keeps the ordered list and gives the download button its action or
 * takes it away; pressing that button hands the list to listeners and closes the popup with the
 * same languages as codes.
 */
#include "ui/localisation/select_language_dialog.h"

#include "foundation/loc_key.h"
#include "ui/localisation/language_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/overlay/blurred_popup.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

} // namespace

SelectLanguageDialog::SelectLanguageDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectLanguageDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(4);
    for (const LangEnum language : LanguageBadge::all()) {
        auto* box = new CheckboxTextField(CheckboxTextField::Params {
            .onChanged = [this, language](bool on) { toggle(language, on); },
            .text = LanguageBadge::choiceLabel(language),
            .activeColor = KitPalette::color(KitPalette::accentBlue),
        });
        box->setObjectName(QStringLiteral("tid_language_") + code(language));
        column->addWidget(box);
    }
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 12, 0, 4);
    bar->setSpacing(8);
    bar->addWidget(new ProgressButton(ProgressButton::Params {
                       .id = QStringLiteral("tid_btn_cancel"),
                       .onPressed = [this] { BlurredPopup::close(this); },
                       .styles = ButtonStyles::SECONDARY(),
                       .text = _loc(QStringLiteral("cancel"), QStringLiteral("global")),
                   }),
        1);
    download_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::btn_download"),
        .styles = ButtonStyles::PRIMARY(),
        .text = _loc(QStringLiteral("btn_download"), QStringLiteral("global")),
    });
    bar->addWidget(download_, 1);
    column->addLayout(bar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = _loc(QStringLiteral("select_languages_to_download")),
        .child = body,
    }));
    setMinimumWidth(420);
}

void SelectLanguageDialog::toggle(LangEnum language, bool on)
{
    // Taking the language out first keeps it in the list at most once and puts one that is ticked
    // again last: ticking A, then B, then unticking and ticking A leaves B, A.
    ticked_.removeAll(language);
    if (on)
        ticked_.append(language);
    if (ticked_.isEmpty()) {
        // With nothing ticked the button goes back to having no action, as it was built, so an
        // empty list cannot be chosen.
        download_->setActions({}, {});
        return;
    }
    download_->setActions(
        [this] {
            // The codes are gathered at the press, in the order of ticked_, so the signal and the
            // popup's result name the same languages in the same order.
            QStringList codes;
            for (const LangEnum language : std::as_const(ticked_))
                codes.append(code(language));
            Q_EMIT chosen(ticked_);
            BlurredPopup::close(this, QVariant(codes));
        },
        {});
}

} // namespace zentavo

#include "moc_select_language_dialog.cpp"
