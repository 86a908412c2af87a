#include "foundation/pin_verification_code.h"

#include <QRandomGenerator>
#include <QStringList>

namespace zentavo {

namespace {

constexpr int codeLength = 4;
constexpr int alphabetSize = 26;

} // namespace

QString PinVerificationCode::generate()
{
    QStringList numbers;
    for (int i = 0; i < codeLength; ++i)
        numbers.append(QString::number(QRandomGenerator::system()->bounded(alphabetSize)));
    return numbers.join(QLatin1Char(','));
}

QString PinVerificationCode::letters(const QString& numbers)
{
    const QStringList parts = numbers.split(QLatin1Char(','));
    if (parts.size() != codeLength)
        return {};
    QString code;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 0 || n >= alphabetSize)
            return {};
        code += QChar(u'A' + n);
    }
    return code;
}

} // namespace zentavo
