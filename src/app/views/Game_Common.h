#pragma once
// The game's shared helpers: counts, Chinese numerals, clock texts, text
// splitting, chat emoji codes, rich-text colours, a value dump, a shuffle, a
// double-ended queue, the shared-record test, and the observer hub through
// which panels learn that they should close.
//
// None of them reports errors: an argument that does not fit gives the empty
// or neutral result named beside the function.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "src/app/NamedTable.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::ui {
class ScrollView;
class Text;
} // namespace engine::ui

// --- numbers

// Digit characters, indexed by digit.
inline constexpr std::array<std::string_view, 10> CN_NUM_BIT = {"零", "一", "二", "三", "四",
                                                                "五", "六", "七", "八", "九"};
// Unit of each digit position: index 0 is position 1 (ones), index 11 position 12.
inline constexpr std::array<std::string_view, 12> CN_NUM_UNIT = {
    "", "十", "百", "千", "万", "十万", "百万", "千万", "亿", "十亿", "百亿", "千亿"};

// 100000 and above: the whole ten-thousands followed by "万"; below: the number
// itself. "" for anything that is not a number (a text "5" included).
std::string game_convertCount(const nlohmann::json& n);
// The Chinese numeral of a whole number ("负" in front of a negative one);
// "" for a missing value, a non-number or a number with a fraction.
std::string Integer_convertCN(const nlohmann::json& n);

// --- clock texts (a negative count of seconds shows as zero)

// "HH:MM:SS"; hours do not wrap at 24.
std::string Time_sencondToHHMMSS(long long seconds);
// "MM:SS"; whole hours are dropped.
std::string Time_sencondToMMSS(long long seconds);

// --- texts (an empty text stands for a missing one)

// Pieces between occurrences of the plain-text separator; a leading or
// trailing separator gives an empty first or last piece. Empty list when the
// text or the separator is empty.
std::vector<std::string> stringSplit(std::string_view s, std::string_view separator);
// stringSplit by separator1, then each piece by separator2.
std::vector<std::vector<std::string>> stringSplitTo2D(std::string_view s, std::string_view separator1,
                                                      std::string_view separator2);
// s without the prefix when it begins with it, else s.
std::string skipString(std::string_view s, std::string_view prefix);
bool isNull(std::string_view s);
// "_" for every one-byte and "__" for every longer UTF-8 character of s.
std::string getDownLineString(std::string_view s);
std::string String_getDownLineString(std::string_view s);

// Makes outside text (player names, chat) safe inside rich-text markup: the
// markup characters & < > " ' become entities, so the text can neither open
// nor close a run.
std::string escapeRichText(std::string_view text);
// Replaces every "#" followed by three digits by the markup's emoji element
// <emoji name="#ddd" />. Nothing when s is empty or holds no code. The rest of
// a plain text is escaped, because the result is shown as rich text; pass
// textIsMarkup for content that already is trusted markup (a line the server
// flags as rich text), which is left as it is.
std::optional<std::string> transformChatEmojiMsg(std::string_view s, bool textIsMarkup = false);
// "0x" and alpha, red, green, blue as two lower-case hex digits each.
std::string c4bToHexStr(const engine::Color4B& colour);

// Multi-line dump of a value for the debug window: texts in double quotes,
// entries sorted by key and aligned, tables deeper than maxDepth written as
// "*MAX NESTING*". The top value is at depth 1.
std::string gameValue_toString(const nlohmann::json& value, std::string_view name = "<var>",
                               int maxDepth = 3);

// --- prices

// Shows price on the label, coloured by whether owned covers it. A discount
// (a number above 0 that differs from the price) crosses the price out with
// the red line "img" and shows the discount beside it in "lab_discountPrice";
// without one both marks go. Nothing without a label or a numeric price.
void updateDiscountPrice(engine::ui::Text* label, const nlohmann::json& price,
                         const nlohmann::json& discountPrice, const nlohmann::json& owned);

// --- collections

// The process-wide random source; the main scene seeds it from the clock when it enters.
std::mt19937& gameRandomEngine();
void gameRandomSeed(std::uint32_t seed);

// The numbers 1 to n in a random order; empty for n below 1.
std::vector<int> shuaffleTable(int n);

// A double-ended queue whose elements sit at the integer positions first()
// to last(); empty when last() is below first(). A new one has first 0 and
// last -1, and positions may go negative.
template <class T = nlohmann::json> class Deque {
public:
    long long first() const { return first_; }
    long long last() const { return last_; }
    bool empty() const { return last_ < first_; }

    void pushFront(T value)
    {
        items_.push_front(std::move(value));
        --first_;
    }
    void pushBack(T value)
    {
        items_.push_back(std::move(value));
        ++last_;
    }
    // The first element, removed; nothing when the queue is empty.
    std::optional<T> popFront()
    {
        if (empty()) return std::nullopt;
        std::optional<T> value(std::move(items_.front()));
        items_.pop_front();
        ++first_;
        return value;
    }

private:
    long long first_ = 0;
    long long last_ = -1;
    std::deque<T> items_;
};

// Moves a vertical list's content by the least distance that shows the item
// whole, at once. Nothing when either is missing or the item is not in the list.
void ListView_scrollToItem(engine::ui::ScrollView* list, engine::Node* item);

// True when key is a text under which g_gameConfCache holds a value.
bool GameConfCache_isExist(const nlohmann::json& key);

// --- observer hub

// Tags of the observer hub; client-local.
// clang-format off
#define NOTIFY_TAG_LIST(X)                                                          \
    X(GOTO_MAINSCENE, "GOTO_MAINSCENE")
// clang-format on
namespace NotifyTag {
NAMED_TABLE(std::string_view, NOTIFY_TAG_LIST)
} // namespace NotifyTag
#undef NOTIFY_TAG_LIST

// Lets any module reach every panel that observes a tag. The lists belong to
// the class: every instance sees the same ones and they outlive
// releaseInstance. Each entry holds one reference on its target.
class NotifyCenter : public engine::Node {
public:
    using Callback = std::function<void(const nlohmann::json& data)>;

    // A callback with an identity that survives copies, so adding the same
    // listener twice can be recognised (callables themselves cannot be compared).
    class Listener {
    public:
        Listener() = default;
        template <class F>
        requires std::is_invocable_v<F&, const nlohmann::json&> &&
            (!std::is_same_v<std::remove_cvref_t<F>, Listener>)Listener(F f)
        {
            Callback cb(std::move(f));
            if (cb) fn_ = std::make_shared<const Callback>(std::move(cb));
        }
        explicit operator bool() const { return fn_ != nullptr; }
        bool operator==(const Listener&) const = default;
        void operator()(const nlohmann::json& data) const { (*fn_)(data); }

    private:
        std::shared_ptr<const Callback> fn_;
    };

    static NotifyCenter* getInstance();
    // Drops the hub's reference and forgets the instance; the lists stay.
    static void releaseInstance();

    // Nothing unless tag, target and listener are given; the same target with
    // the same listener is kept once per tag.
    void addObserver(engine::Ref* target, const Listener& listener, std::string_view tag);
    // Removes every entry of the target under every tag.
    void removeObserver(engine::Ref* target);
    // Calls, in order, every listener that observed the tag when the post began,
    // even one removed meanwhile; one added during the post is not called.
    void postNotify(std::string_view tag, const nlohmann::json& data = nullptr);

    std::string typeName() const override { return "NotifyCenter"; }

private:
    struct Entry {
        engine::RefPtr<engine::Ref> target;
        Listener listener;
    };
    using Lists = std::map<std::string, std::vector<Entry>, std::less<>>;
    static Lists& lists();

    static NotifyCenter* instance_;
};
