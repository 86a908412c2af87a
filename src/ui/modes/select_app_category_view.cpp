#include "ui/modes/select_app_category_view.h"

#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "ui/modes/app_category_candidates_model.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/badges/app_category_tag.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/table/table_body_view.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString categoryDialog = QStringLiteral("AppCategoryDialog");

QString pickerText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QColor pickerColour(SelectAppCategoryViewType type)
{
    return KitPalette::color(type == SelectAppCategoryViewType::RESTRICT_APP_CATEGORIES
            ? KitPalette::errorRed
            : KitPalette::accentBlue);
}

void openCategoryDialog(QWidget* context, QVariantMap arguments)
{
    ScreenOpeners::shared()
        .openView(context, categoryDialog, std::move(arguments), ScreenOpeners::Presentation::popup)
        .then([](const std::optional<QVariant>&) {});
}
} // namespace

SelectAppCategoryView::SelectAppCategoryView(
    SelectedDependenciesService& hub, SelectAppCategoryViewType type, QStringList selected, QWidget* parent)
    : QWidget(parent)
    , hub_(hub)
    , type_(type)
    , selected_(std::move(selected))
{
    setObjectName(QStringLiteral("SelectAppCategoryView"));
    setMinimumSize(520, 600);
    const QColor colour = pickerColour(type_);
    model_ = new AppCategoryCandidatesModel(this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setFilterRole(AppCategoryCandidatesModel::SearchRole);
    proxy_->setFilterCaseSensitivity(Qt::CaseSensitive);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* title = new PlainLabel(pickerText("mode_apps",
        type_ == SelectAppCategoryViewType::RESTRICT_APP_CATEGORIES ? "restrict_apps_title"
                                                                    : "allow_apps_title"));
    title->setObjectName(QStringLiteral("select_app_categories_title"));
    KitTextStyle::boldFace(20, colour).applyTo(title);
    header->addWidget(title, 1);
    header->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { BlurredPopup::close(this); },
        .tooltip = pickerText("global", "close"),
        .id = QStringLiteral("select_app_categories_overlay_close"),
    }));
    column->addLayout(header);

    search_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_search_app_categories"),
        .hint = pickerText("global", "search"),
        .onChanged = [this](const QString&) { filter(false); },
        .prefixIcon = MaterialIconFont::label(MaterialGlyph::search, KitPalette::label(), 20),
    });
    column->addWidget(search_);
    // The desktop has no on-screen keyboard over the picker: the button always shows.
    column->addWidget(new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_add_new_app_category"),
        .onPressed = [this] { openCategoryDialog(this, {}); },
        .styles = ButtonStyles::SECONDARY(),
        .text = pickerText("mode_apps", "add_new_category"),
        .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::darkText)),
    }));

    listFrame_ = new ScreenFrame;
    // The frame's until it is shown there, hidden till then.
    auto* empty = new PlainLabel(pickerText("table_widget", "no_records_message"), listFrame_);
    empty->hide();
    empty->setObjectName(QStringLiteral("no_records_message"));
    empty->setAlignment(Qt::AlignCenter);
    KitTextStyle::regular(15, KitPalette::hint()).applyTo(empty);
    empty_ = empty;
    list_ = new TableBodyView;
    list_->setObjectName(QStringLiteral("tid_app_categories_list"));
    listFrame_->addContent(list_);
    column->addWidget(listFrame_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = QStringLiteral("global::cancel"),
                           .onPressed = [this] { BlurredPopup::close(this); },
                           .styles = ButtonStyles::SECONDARY(),
                           .text = pickerText("global", "cancel"),
                       }),
        1);
    buttons->addWidget(new ProgressButton(ProgressButton::Params {
                           .id = QStringLiteral("global::apply"),
                           .onPressed = [this] { BlurredPopup::close(this, QVariant(selected_)); },
                           .styles = ButtonStyles::PRIMARY(),
                           .text = pickerText("global", "apply"),
                       }),
        1);
    column->addLayout(buttons);

    render();
    hub_.streams().listOfAppCategories.listen(
        this, [this](const std::optional<QList<AppCategory>>& categories) { setCategories(categories); });
}

void SelectAppCategoryView::setCategories(const std::optional<QList<AppCategory>>& categories)
{
    model_->setCategories(categories.value_or(QList<AppCategory> {}));
    filter(true);
}

void SelectAppCategoryView::filter(bool force)
{
    const QString typed = search_->text().trimmed();
    if (!force && filtered_ && lastQuery_ == typed)
        return;
    lastQuery_ = typed.toLower();
    proxy_->setFilterFixedString(lastQuery_);
    filtered_ = true;
    render();
}

std::optional<QStringList> SelectAppCategoryView::filteredIds() const
{
    if (!filtered_)
        return std::nullopt;
    QStringList ids;
    for (int row = 0; row < proxy_->rowCount(); ++row)
        ids.append(proxy_->index(row, 0).data(AppCategoryCandidatesModel::IdRole).toString());
    return ids;
}

void SelectAppCategoryView::toggle(const QString& id)
{
    if (selected_.contains(id))
        selected_.removeAll(id);
    else
        selected_.append(id);
    render();
}

void SelectAppCategoryView::render()
{
    if (!filtered_) {
        listFrame_->showLoading();
        return;
    }
    const int count = proxy_->rowCount();
    if (count == 0)
        listFrame_->showEmpty(empty_);
    else
        listFrame_->showContent(list_);
    list_->setRows(
        count, cardHeight + cardGap, [this](int index, QWidget* parent) { return card(index, parent); });
}

QWidget* SelectAppCategoryView::card(int index, QWidget* parent)
{
    const int row = proxy_->mapToSource(proxy_->index(index, 0)).row();
    const AppCategory& category = model_->categoryAt(row);
    const QString id = category.id();
    const QColor colour = pickerColour(type_);
    const bool ticked = selected_.contains(id);

    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("tid_app_category_card_") + id);
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, cardGap);
    QColor border = colour;
    border.setAlphaF(0.1);
    auto* box = new RoundedBox(KitPalette::color(KitPalette::white), border, 16);
    box->setObjectName(QStringLiteral("app_category_card"));
    box->setContentsMargins(1, 1, 1, 1);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* check = new CheckboxField(CheckboxField::Params {
        .value = ticked,
        .onChanged = [this, id](bool) { toggle(id); },
        .activeColor = colour,
    });
    check->setObjectName(QStringLiteral("tid_app_category_checkbox_") + id);
    top->addWidget(check);
    top->addWidget(MaterialIconFont::label(char32_t(category.icon()), KitPalette::label(), 24));
    auto* name = new PlainLabel(category.displayName());
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(name);
    top->addWidget(name, 1);
    top->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::edit, KitPalette::label()),
        .onPressed =
            [this, id] {
                openCategoryDialog(this, QVariantMap { { QStringLiteral("categoryId"), id } });
            },
        .tooltip = pickerText("global", "edit"),
        .id = QStringLiteral("tid_edit_app_category_") + id,
    }));
    column->addLayout(top);
    auto* tags = new QHBoxLayout;
    tags->setContentsMargins(40, 0, 0, 0);
    const QList<Device> devices = hub_.streams().listOfDevices.currentValue().value_or(QList<Device> {});
    for (const PlatformEnum platform : PlatformAppLists::platforms) {
        const bool present = std::any_of(devices.begin(), devices.end(),
            [platform](const Device& device) { return device.getPlatform() == platform; });
        if (!present)
            continue;
        auto* tag = new AppCategoryTag(
            platform, static_cast<int>(PlatformAppLists::listOf(category, platform).size()), colour);
        tag->setObjectName(
            QStringLiteral("tid_app_category_tag_") + id + QLatin1Char('_') + valueName(platform));
        tags->addWidget(tag);
    }
    tags->addStretch(1);
    column->addLayout(tags);
    outer->addWidget(new InkWellT(
        box, [this, id] { toggle(id); }, QStringLiteral("tid_app_category_") + id));
    return holder;
}

} // namespace zentavo

#include "moc_select_app_category_view.cpp"
