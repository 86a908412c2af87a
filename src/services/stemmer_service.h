#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace zentavo {

// English word stems (Snowball's Porter2) of free texts: the keywords the shared picture
// gallery stores and searches by. One stemmer for the whole process, UI thread only.
class StemmerService {
public:
    static StemmerService& instance();

    StemmerService(const StemmerService&) = delete;
    StemmerService& operator=(const StemmerService&) = delete;
    ~StemmerService();

    // The distinct stems longer than one character, ascending by character codes. Line
    // breaks count as spaces; only ".", ",", "[", "]", "(" and ")" are taken out, other
    // punctuation stays inside the words.
    QStringList stem(const QString& text);
    // One word, lower-cased; words of fewer than 3 characters are only lower-cased.
    QString stemWord(const QString& word);

private:
    StemmerService();

    struct Stemmer;
    std::unique_ptr<Stemmer> stemmer_;
};

} // namespace zentavo
