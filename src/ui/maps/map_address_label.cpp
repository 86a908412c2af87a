#include "ui/maps/map_address_label.h"

#include "foundation/language_state.h"
#include "foundation/string_extensions.h"
#include "services/google_geocoding_service.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>

namespace zentavo {

MapAddressLabel::MapAddressLabel(
    GoogleGeocodingService& geocoding, Params params, const KitTextStyle& style, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("map_address"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    spinner_ = new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), params_.spinnerSize, this);
    spinner_->setObjectName(QStringLiteral("map_address_spinner"));
    row->addWidget(spinner_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    label_ = new PlainLabel(this);
    label_->setObjectName(QStringLiteral("map_address_text"));
    label_->setWordWrap(true);
    style.applyTo(label_);
    label_->hide();
    row->addWidget(label_, 1);
    [](QPointer<MapAddressLabel> self, GoogleGeocodingService& geocoding, QString language, double latitude,
        double longitude) -> QCoro::Task<void> {
        const std::optional<QString> address
            = co_await geocoding.reverseGeocode(language, latitude, longitude);
        if (self)
            self->answered(address);
    }(this, geocoding, LanguageState::localeCode(), params_.latitude, params_.longitude);
}

QString MapAddressLabel::coordinates(double latitude, double longitude)
{
    return QString::number(latitude, 'f', 4) + QStringLiteral(", ") + QString::number(longitude, 'f', 4);
}

QString MapAddressLabel::text() const
{
    return pending_ ? QString() : label_->text();
}

void MapAddressLabel::answered(const std::optional<QString>& address)
{
    pending_ = false;
    const QString shown
        = address && !address->isEmpty() ? *address : coordinates(params_.latitude, params_.longitude);
    label_->setText(StringExtensions::inject(params_.pattern, shown));
    spinner_->hide();
    label_->show();
}

} // namespace zentavo

#include "moc_map_address_label.cpp"
