#pragma once
// Masks blocked words in what players write. The word list is a text file of the data
// folder ("data/keywords.txt"), one word a line; blank lines and lines starting with
// "#" are skipped. Matching is by exact UTF-8 bytes; each character of a hit becomes
// one "*".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolv {

class KeyWordFilter {
public:
    // A list longer than this, or a word longer than kMaxWordBytes, is cut there.
    static constexpr std::size_t kMaxWords = 20000;
    static constexpr std::size_t kMaxWordBytes = 64;

    static KeyWordFilter* getInstance();

    // Replaces the list with the file's words; false (and an empty list) when it cannot
    // be read.
    bool loadWords(const std::string& dataFolder);
    void setWords(std::vector<std::string> words);
    std::size_t wordCount() const { return words_.size(); }

    // The text with every blocked word masked; the longest word wins at each place.
    std::string filter(std::string_view text) const;

private:
    std::vector<std::string> words_; // longest first
};

} // namespace tolv
