/*
 * Replaces listed words in a text with asterisks. setWords() cleans and orders the list, for
 * loadWords() and direct callers alike, and filter() relies on that order: it walks the text once
 * from the left and takes the first word that matches at each place.
 */
#include "core/game/KeyWordFilter.h"

#include "engine/base/Log.h"
#include "engine/ui/TextBlock.h"

#include <algorithm>
#include <fstream>

namespace tolv {

KeyWordFilter* KeyWordFilter::getInstance()
{
    static KeyWordFilter instance;
    return &instance;
}

bool KeyWordFilter::loadWords(const std::string& dataFolder)
{
    std::ifstream in(dataFolder + "/data/keywords.txt");
    std::vector<std::string> words;
    if (!in) {
        engine::logError("KeyWordFilter: no word list in " + dataFolder + "/data");
        setWords({});
        return false;
    }
    std::string line;
    while (words.size() < kMaxWords && std::getline(in, line)) {
        // getline leaves the carriage return of a Windows line ending, which would otherwise
        // become part of the word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        words.push_back(line);
    }
    setWords(std::move(words));
    return true;
}

void KeyWordFilter::setWords(std::vector<std::string> words)
{
    // An empty word would match everywhere and advance filter() by 0 bytes, so its loop would
    // never end.
    words.erase(std::remove_if(words.begin(), words.end(),
                               [](const std::string& w) { return w.empty() || w.size() > kMaxWordBytes; }),
                words.end());
    // Ties go by bytes, which puts equal words side by side for unique().
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    words_ = std::move(words);
}

std::string KeyWordFilter::filter(std::string_view text) const
{
    if (words_.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string* hit = nullptr;
        // With "ab" and "abc" listed, "abc" is tried first, so "xabcd" becomes "x***d".
        for (const std::string& w : words_)
            if (text.compare(i, w.size(), w) == 0) {
                hit = &w;
                break;
            }
        if (hit) {
            for (std::size_t k = 0; k < hit->size(); k += engine::ui::utf8CharBytes(*hit, k))
                out += '*';
            i += hit->size();
        } else {
            // Copies a whole character, so that no match is tried from the middle of one.
            const std::size_t n = engine::ui::utf8CharBytes(text, i);
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace tolv
