#include "services/stemmer_service.h"

#include <QLibrary>

#include <libstemmer.h>

#include <algorithm>
#include <stdexcept>

namespace zentavo {

// The Snowball library is loaded with the first word: relocating its tables costs every start
// a third of a megabyte, and only a program that searches pictures needs them.
struct StemmerService::Stemmer {
    QLibrary library { QStringLiteral(ZENTAVO_STEMMER_LIBRARY) };
    decltype(&sb_stemmer_new) create = nullptr;
    decltype(&sb_stemmer_delete) destroy = nullptr;
    decltype(&sb_stemmer_stem) stem = nullptr;
    decltype(&sb_stemmer_length) length = nullptr;
    sb_stemmer* english = nullptr;

    void open()
    {
        if (!library.load())
            throw std::runtime_error(
                "The Snowball stemmer cannot be loaded: " + library.errorString().toStdString());
        create = reinterpret_cast<decltype(create)>(library.resolve("sb_stemmer_new"));
        destroy = reinterpret_cast<decltype(destroy)>(library.resolve("sb_stemmer_delete"));
        stem = reinterpret_cast<decltype(stem)>(library.resolve("sb_stemmer_stem"));
        length = reinterpret_cast<decltype(length)>(library.resolve("sb_stemmer_length"));
        if (!create || !destroy || !stem || !length)
            throw std::runtime_error("The Snowball stemmer library lacks its functions");
        english = create("english", "UTF_8");
        // Only a stemmer library built without English fails here: a broken installation.
        if (!english)
            throw std::runtime_error("The English Snowball stemmer is not available");
    }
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
        stemmer_->destroy(stemmer_->english);
}

QString StemmerService::stemWord(const QString& word)
{
    const QString lower = word.toLower();
    if (lower.size() < 3)
        return lower;
    if (!stemmer_->english)
        stemmer_->open();
    const QByteArray utf8 = lower.toUtf8();
    const sb_symbol* stemmed = stemmer_->stem(stemmer_->english,
        reinterpret_cast<const sb_symbol*>(utf8.constData()), static_cast<int>(utf8.size()));
    // The stemmer gives nothing only when it runs out of memory; the word then stands as it is.
    if (!stemmed)
        return lower;
    return QString::fromUtf8(reinterpret_cast<const char*>(stemmed), stemmer_->length(stemmer_->english));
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
