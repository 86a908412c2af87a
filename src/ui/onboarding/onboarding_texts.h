#pragma once

#include <QString>

class QLabel;

namespace zentavo {

// The wizard's texts (page "page_login" unless another is named), its titles and subtitles.
namespace OnboardingTexts {

QString text(const char* key, const char* page = "page_login");
// The test id of a control labelled by that key: page and key joined by "::".
QString testId(const char* key, const char* page = "page_login");
// Large, centred and white.
QLabel* title(const QString& text);
// Smaller, centred and white.
QLabel* subtitle(const QString& text);

} // namespace OnboardingTexts

} // namespace zentavo
