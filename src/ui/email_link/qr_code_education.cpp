#include "ui/email_link/qr_code_education.h"

#include "foundation/loc_key.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/get_started_background_wrapper.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString educationTopLogo = QStringLiteral("assets/images/web_onboarding/top_logo.png");

QString _loc(const char* key)
{
    return LocKey(QStringLiteral("qrcode_education"), QString::fromLatin1(key)).text();
}

} // namespace

QRCodeEducation::QRCodeEducation(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QRCodeEducation"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 32, 24, 32);
    column->addWidget(ImageU::asset(educationTopLogo, ImageOptions { .height = 56 }), 0, Qt::AlignHCenter);
    auto* title = new PlainLabel(_loc("page_title"));
    title->setObjectName(QStringLiteral("qrcode_education::page_title"));
    title->setFont(baseTheme().font(Theme::TextRole::headlineMedium));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QPalette titleInk = title->palette();
    titleInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::white));
    title->setPalette(titleInk);
    column->addWidget(title);
    auto* help = new MarkdownText(MarkdownText::Params {
        .text = _loc("gif_link"),
        .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::descriptionGrey)),
    });
    help->setObjectName(QStringLiteral("qrcode_education::gif_link"));
    help->setFixedWidth(helpWidth);
    column->addWidget(help, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    KitScrollStyle::seeThrough(scroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        GetStartedBackgroundWrapper::wrapGetStartedBackground(scroll, BackgroundType::NO_IMAGES));
}

} // namespace zentavo

#include "moc_qr_code_education.cpp"
