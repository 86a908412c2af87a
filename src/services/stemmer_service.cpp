#include "services/stemmer_service.h"

#include <libstemmer.h>

#include <algorithm>
#include <stdexcept>

namespace zentavo {

struct StemmerService::Stemmer {
    sb_stemmer* english = nullptr;
};

StemmerService& StemmerService::instance()
{
    static StemmerService service;
    return service;
}

StemmerService::StemmerService()
    : stemmer_(std::make_unique<Stemmer>())
{
}

StemmerService::~StemmerService()
{
    if (stemmer_->english)
        sb_stemmer_delete(stemmer_->english);
}

QString StemmerService::stemWord(const QString& word)
{
    const QString lower = word.toLower();
    if (lower.size() < 3)
        return lower;
    // Made on the first word: the stemmer's tables are read only by a program that searches.
    if (!stemmer_->english) {
        stemmer_->english = sb_stemmer_new("english", "UTF_8");
        // Only a stemmer library built without English fails here: a broken installation.
        if (!stemmer_->english)
            throw std::runtime_error("The English Snowball stemmer is not available");
    }
    const QByteArray utf8 = lower.toUtf8();
    const sb_symbol* stemmed = sb_stemmer_stem(stemmer_->english,
        reinterpret_cast<const sb_symbol*>(utf8.constData()), static_cast<int>(utf8.size()));
    // The stemmer gives nothing only when it runs out of memory; the word then stands as it is.
    if (!stemmed)
        return lower;
    return QString::fromUtf8(reinterpret_cast<const char*>(stemmed), sb_stemmer_length(stemmer_->english));
}

QStringList StemmerService::stem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    QString cleaned = text;
    cleaned.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (const QChar removed : { u'.', u',', u'[', u']', u'(', u')' })
        cleaned.remove(removed);
    // One pass: three spaces become two, and the empty piece between them is dropped below.
    cleaned.replace(QStringLiteral("  "), QStringLiteral(" "));

    QStringList stems;
    for (const QString& piece : cleaned.split(QLatin1Char(' '))) {
        QString stemmed = stemWord(piece);
        if (stemmed.size() > 1)
            stems.append(std::move(stemmed));
    }
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    return stems;
}

} // namespace zentavo
