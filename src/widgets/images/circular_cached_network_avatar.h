#pragma once

#include "foundation/outcome.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <optional>

namespace zentavo {

// The older round member picture of the staff console's component demo: a circle of the
// colour, filled by the picture at the address when one is given, else the name's short
// form in the text style ("N/A" without a name).
class CircularCachedNetworkAvatar : public QWidget {
    Q_OBJECT

public:
    struct Params {
        std::optional<QString> url {};
        std::optional<QString> name {};
        QColor bgColor {};
        double radius = 24;
        QFont font {};
        QColor textColour = Qt::white;
    };

    explicit CircularCachedNetworkAvatar(Params params, QWidget* parent = nullptr);

    // The text drawn: none while a picture address is given.
    std::optional<QString> text() const;
    bool hasPicture() const { return picture_.has_value(); }

    void loaded(quint64 generation, const Outcome<QImage>& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasUrl() const { return params_.url && !params_.url->isEmpty(); }

    Params params_;
    std::optional<QImage> picture_;
    quint64 generation_ = 0;
};

} // namespace zentavo
