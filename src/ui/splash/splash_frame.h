#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace zentavo {

// The look the splashes and the post-login check share: the logo in the free space of the
// program's gradient and, at the bottom, a status line (nothing while unset) above a white
// spinner. No control.
class SplashFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int logoWidth = 500;

    explicit SplashFrame(QWidget* parent = nullptr);

    void setStatus(const std::optional<QString>& text);
    std::optional<QString> status() const { return status_; }

Q_SIGNALS:
    void statusChanged(const QString& text);

private:
    QLabel* statusLabel_ = nullptr;
    std::optional<QString> status_;
};

} // namespace zentavo
