#include "ui/splash/splash_frame.h"

#include "widgets/images/image_u.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/script_faces.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString logoAsset = QStringLiteral("assets/svgs/logo_vertical_white.svg");
constexpr int statusPixelSize = 16;
constexpr int spinnerSize = 50;

} // namespace

SplashFrame::SplashFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splash_frame"));
    const Theme theme = baseTheme();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 48);
    column->setSpacing(16);
    column->addStretch(1);
    QLabel* logo = ImageU::asset(logoAsset, ImageOptions { .width = logoWidth });
    logo->setObjectName(QStringLiteral("splash_logo"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addStretch(1);
    statusLabel_ = new PlainLabel;
    statusLabel_->setObjectName(QStringLiteral("splash_status"));
    statusLabel_->setAlignment(Qt::AlignCenter);
    statusLabel_->setWordWrap(true);
    QFont font = theme.font(Theme::TextRole::titleMedium);
    font.setPixelSize(statusPixelSize);
    font.setFamily(ScriptFaces::bold());
    font.setWeight(QFont::Bold);
    statusLabel_->setFont(font);
    QPalette statusInk = statusLabel_->palette();
    statusInk.setColor(QPalette::WindowText, theme.colorScheme().onPrimary);
    statusLabel_->setPalette(statusInk);
    column->addWidget(statusLabel_);
    column->addWidget(ImageU::customSpinner(theme.colorScheme().onPrimary, spinnerSize), 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(UIExtension::wrapGradientNew(content));
}

void SplashFrame::setStatus(const std::optional<QString>& text)
{
    if (status_ == text)
        return;
    status_ = text;
    statusLabel_->setText(text.value_or(QString()));
    Q_EMIT statusChanged(text.value_or(QString()));
}

} // namespace zentavo

#include "moc_splash_frame.cpp"
