#pragma once

#include <QWidget>

namespace zentavo {

class GoogleGeocodingService;
class PlainLabel;
struct KitTextStyle;

// The address of a position in the selected language, as a line of a map's panel or tooltip:
// a small blue spinner while the lookup runs, then the pattern with its "{}" filled with the
// address, or with the coordinates (four decimals each) when there is none.
class MapAddressLabel : public QWidget {
    Q_OBJECT

public:
    struct Params {
        double latitude = 0;
        double longitude = 0;
        // Holds one "{}".
        QString pattern = QStringLiteral("{}");
        int spinnerSize = 20;
    };

    MapAddressLabel(GoogleGeocodingService& geocoding, Params params, const KitTextStyle& style,
        QWidget* parent = nullptr);

    bool isPending() const { return pending_; }
    QString text() const;
    // "-37.8140, 144.9630".
    static QString coordinates(double latitude, double longitude);

private:
    void answered(const std::optional<QString>& address);

    Params params_;
    bool pending_ = true;
    QWidget* spinner_ = nullptr;
    PlainLabel* label_ = nullptr;
};

} // namespace zentavo
