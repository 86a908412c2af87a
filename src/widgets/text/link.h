#pragma once

#include "widgets/theme/kit_text_style.h"

#include <QLabel>
#include <optional>

namespace zentavo {

// A link: `text` shown as selectable text (in `style`, else underlined in the theme's primary
// colour); a tap opens `url` through SafeLink (only http, https and mailto, relative addresses
// against the web application's), and nothing is shown when it cannot be opened. Meta+C (the
// Super key on Linux) puts the shown text, not the address, on the clipboard.
class Link : public QLabel {
    Q_OBJECT

public:
    Link(const QString& text, const QString& url, std::optional<KitTextStyle> style = std::nullopt,
        QWidget* parent = nullptr);

    const QString& url() const { return url_; }

Q_SIGNALS:
    // The opening a tap started has ended; `opened` says whether the address was handed on.
    void openFinished(bool opened);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTapReferralLink();

    QString url_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

} // namespace zentavo
