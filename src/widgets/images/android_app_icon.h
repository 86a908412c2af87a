#pragma once

#include "foundation/outcome.h"
#include "model/android_app_info.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace zentavo {

class SpinnerWidget;

// An Android app's icon by its package name, from the app catalogue: a rounded tile with the
// Android symbol until (and unless) the catalogue knows the package with status "OK" and an
// icon address, then the icon, decoded at the screen's pixels. One catalogue request per
// package serves the whole process; a request that ends without a result is forgotten, so a
// later icon of that package asks again.
class AndroidAppIcon : public QWidget {
    Q_OBJECT

public:
    using InfoLookup = std::function<QCoro::Task<std::optional<AndroidAppInfo>>(QString packageName)>;

    enum class Content { fallback, loading, icon };

    AndroidAppIcon(QString packageName, double size, QWidget* parent = nullptr);

    // The catalogue look-up the app installs (over the application service); none shows the
    // fallback tile.
    static void setInfoLookup(InfoLookup lookup);
    // Forgets every answer kept so far.
    static void resetInfoCache();
    // The package's catalogue entry, asked once across the process.
    [[nodiscard]] static QCoro::Task<std::optional<AndroidAppInfo>> infoFuture(QString packageName);

    Content content() const;
    double cornerRadius() const { return size_ / 5; }
    QSize sizeHint() const override;

    void infoArrived(const std::optional<AndroidAppInfo>& info);
    void loaded(quint64 generation, const Outcome<QImage>& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString packageName_;
    double size_;
    bool loading_ = false;
    std::optional<QImage> icon_;
    quint64 generation_ = 0;
    SpinnerWidget* spinner_ = nullptr;
};

} // namespace zentavo
