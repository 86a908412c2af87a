/*
 * Looks up the wizard's texts by page and key and makes its white heading labels. The labels are
 * created without a parent, so the layout they are added to has to take them over.
 */
#include "ui/onboarding/onboarding_texts.h"

#include "foundation/loc_key.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/theme.h"

#include <QLabel>

namespace zentavo::OnboardingTexts {

namespace {

QLabel* whiteLabel(const QString& text, Theme::TextRole role)
{
    const Theme theme = baseTheme();
    auto* label = new PlainLabel(text);
    label->setFont(theme.font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    KitInk::apply(label, theme.colorScheme().onPrimary);
    return label;
}

} // namespace

QString text(const char* key, const char* page)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// For example, "add_child_btn" on the default page gives "page_login::add_child_btn". The id is
// built from the key and not the translation, so it stays the same in every language.
QString testId(const char* key, const char* page)
{
    return QString::fromLatin1(page) + QStringLiteral("::") + QString::fromLatin1(key);
}

QLabel* title(const QString& text)
{
    return whiteLabel(text, Theme::TextRole::headlineMedium);
}

QLabel* subtitle(const QString& text)
{
    return whiteLabel(text, Theme::TextRole::bodyLarge);
}

} // namespace zentavo::OnboardingTexts
