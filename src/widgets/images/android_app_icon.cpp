#include "widgets/images/android_app_icon.h"

#include "foundation/single_flight.h"
#include "widgets/images/image_painting.h"
#include "widgets/images/image_u.h"
#include "widgets/images/network_image_source.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <memory>

namespace zentavo {

namespace {

using InfoFlight = SingleFlight<std::optional<AndroidAppInfo>>;

struct AppIconCatalogue {
    AndroidAppIcon::InfoLookup lookup;
    // A package's pending request, or its answer once one came.
    struct Entry {
        std::shared_ptr<InfoFlight> flight;
        std::optional<AndroidAppInfo> answer;
    };
    QHash<QString, Entry> entries;
};

AppIconCatalogue& catalogue()
{
    static AppIconCatalogue instance;
    return instance;
}

QCoro::Task<std::optional<AndroidAppInfo>> askCatalogue(
    AndroidAppIcon::InfoLookup lookup, QString packageName)
{
    if (!lookup)
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<AndroidAppInfo>> asked = lookup(packageName);
        co_return co_await std::move(asked);
    } catch (...) {
        // The catalogue service logs its own failures; here they count as no answer.
        co_return std::nullopt;
    }
}

QCoro::Task<void> waitForInfo(QPointer<AndroidAppIcon> widget, QString packageName)
{
    QCoro::Task<std::optional<AndroidAppInfo>> asked = AndroidAppIcon::infoFuture(packageName);
    const std::optional<AndroidAppInfo> info = co_await std::move(asked);
    if (widget)
        widget->infoArrived(info);
}

} // namespace

AndroidAppIcon::AndroidAppIcon(QString packageName, double size, QWidget* parent)
    : QWidget(parent)
    , packageName_(std::move(packageName))
    , size_(size)
{
    const int side = qCeil(size);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    waitForInfo(this, packageName_);
}

void AndroidAppIcon::setInfoLookup(InfoLookup lookup)
{
    catalogue().lookup = std::move(lookup);
}

void AndroidAppIcon::resetInfoCache()
{
    catalogue().entries.clear();
}

QCoro::Task<std::optional<AndroidAppInfo>> AndroidAppIcon::infoFuture(QString packageName)
{
    AppIconCatalogue& all = catalogue();
    if (const auto found = all.entries.constFind(packageName);
        found != all.entries.constEnd() && found->answer)
        co_return found->answer;
    std::shared_ptr<InfoFlight> flight = all.entries.value(packageName).flight;
    if (!flight) {
        flight = std::make_shared<InfoFlight>();
        all.entries.insert(packageName, AppIconCatalogue::Entry { flight, std::nullopt });
    }
    const AndroidAppIcon::InfoLookup lookup = all.lookup;
    auto operation = [lookup, packageName] { return askCatalogue(lookup, packageName); };
    const std::optional<AndroidAppInfo> answer = co_await flight->run(operation);
    // The first caller to resume settles the entry: an answer stays for good, none is
    // forgotten so the next icon asks again.
    if (const auto entry = all.entries.find(packageName);
        entry != all.entries.end() && entry->flight == flight) {
        if (answer)
            entry->answer = answer;
        else
            all.entries.erase(entry);
    }
    co_return answer;
}

AndroidAppIcon::Content AndroidAppIcon::content() const
{
    if (icon_)
        return Content::icon;
    return loading_ ? Content::loading : Content::fallback;
}

QSize AndroidAppIcon::sizeHint() const
{
    return QSize(qCeil(size_), qCeil(size_));
}

void AndroidAppIcon::infoArrived(const std::optional<AndroidAppInfo>& info)
{
    if (!info || !info->isOk() || !info->fields().iconUrl || info->fields().iconUrl->isEmpty())
        return;
    NetworkImageSource* source = NetworkImageSource::shared();
    if (!source)
        return;
    loading_ = true;
    const int spinnerSide = int(qMin(80.0, size_));
    spinner_ = ImageU::customSpinner(QColor::fromRgba(KitPalette::brandBlue), spinnerSide, this);
    spinner_->setFixedSize(spinnerSide, spinnerSide);
    spinner_->move(int((size_ - spinnerSide) / 2), int((size_ - spinnerSide) / 2));
    spinner_->show();
    // Decoded at the device pixel ratio times the size, to the nearest whole pixel.
    NetworkImageSource::loadFor<AndroidAppIcon>(this, source, *info->fields().iconUrl,
        NetworkImageSource::devicePixels(size_, devicePixelRatioF()), ++generation_);
}

void AndroidAppIcon::loaded(quint64 generation, const Outcome<QImage>& outcome)
{
    if (generation != generation_)
        return;
    loading_ = false;
    delete spinner_;
    spinner_ = nullptr;
    if (outcome.ok() && !outcome.value().isNull())
        icon_ = outcome.value();
    update();
}

void AndroidAppIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size_, size_);
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius(), cornerRadius());
    if (icon_) {
        p.setClipPath(path);
        ImagePainting::drawCover(p, box, *icon_);
        return;
    }
    if (loading_)
        return;
    p.fillPath(path, KitPalette::withAlpha(KitPalette::navy, 0.1));
    const double glyph = 0.6 * size_;
    MaterialIconFont::paint(p, QRectF((size_ - glyph) / 2, (size_ - glyph) / 2, glyph, glyph),
        MaterialGlyph::android, KitPalette::withAlpha(KitPalette::navy, 0.5), glyph);
}

} // namespace zentavo

#include "moc_android_app_icon.cpp"
