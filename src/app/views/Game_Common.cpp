#include "src/app/views/Game_Common.h"

#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using nlohmann::json;

namespace {

// Integers in decimal, fractions as the shortest usual decimal form ("2.5", and "3" for 3.0).
std::string numberText(const json& n)
{
    if (n.is_number_unsigned()) return std::to_string(n.get<std::uint64_t>());
    if (n.is_number_integer()) return std::to_string(n.get<std::int64_t>());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", n.get<double>());
    return buf;
}

bool isFiniteNumber(const json& n)
{
    return n.is_number() && (!n.is_number_float() || std::isfinite(n.get<double>()));
}

struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// A number without a fraction, split into sign and size; the size of a fraction
// type is only exact up to 2^53, which is far above what any caller passes.
std::optional<WholeNumber> wholeNumber(const json& n)
{
    if (n.is_number_unsigned()) return WholeNumber{false, n.get<std::uint64_t>()};
    if (n.is_number_integer()) {
        const std::int64_t v = n.get<std::int64_t>();
        // Through unsigned, so that the lowest value has a size too.
        const auto size = static_cast<std::uint64_t>(v);
        return WholeNumber{v < 0, v < 0 ? ~size + 1 : size};
    }
    if (!n.is_number_float()) return std::nullopt;
    const double v = n.get<double>();
    if (!std::isfinite(v) || std::floor(v) != v) return std::nullopt;
    if (std::fabs(v) >= 1.8e19) return std::nullopt;
    return WholeNumber{v < 0, static_cast<std::uint64_t>(std::fabs(v))};
}

std::string clockText(long long seconds, bool withHours)
{
    seconds = std::max(seconds, 0LL);
    char buf[48];
    if (withHours)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", seconds / 60 % 60, seconds % 60);
    return buf;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length in bytes of the UTF-8 character that starts with `lead`; any byte
// that does not start a longer character counts as one.
std::size_t utf8Length(unsigned char lead)
{
    if (lead >= 192 && lead <= 223) return 2;
    if (lead >= 224 && lead <= 239) return 3;
    if (lead >= 240 && lead <= 247) return 4;
    return 1;
}

void appendEscaped(std::string& out, char c)
{
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    case '\'':
        out += "&apos;";
        break;
    default:
        out += c;
    }
}

// --- value dump

std::string writtenForm(const json& v)
{
    if (v.is_string()) return '"' + v.get<std::string>() + '"';
    if (v.is_number()) return numberText(v);
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

struct DumpEntry {
    json key; // a number for an array position, a text for an object key
    const json* value;
};

std::string keyText(const json& key)
{
    return key.is_string() ? key.get<std::string>() : numberText(key);
}

// Two numbers by value, any other two keys by their text forms.
bool keyLess(const DumpEntry& a, const DumpEntry& b)
{
    if (a.key.is_number() && b.key.is_number()) return a.key.get<double>() < b.key.get<double>();
    return keyText(a.key) < keyText(b.key);
}

class ValueDump {
public:
    explicit ValueDump(int maxDepth) : maxDepth_(maxDepth) {}

    void write(const json& value, const std::string& key, const std::string& indent, int level,
               std::size_t pad)
    {
        const std::string blanks(pad, ' ');
        if (!value.is_structured()) {
            lines_.push_back(indent + key + blanks + " = " + writtenForm(value));
            return;
        }
        // Values are trees, so a table can never be met twice: no back references to mark.
        if (level > maxDepth_) {
            lines_.push_back(indent + key + " = *MAX NESTING*");
            return;
        }
        lines_.push_back(indent + key + " = {");
        std::vector<DumpEntry> entries;
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) entries.push_back({json(i), &value[i]});
        } else {
            for (auto it = value.begin(); it != value.end(); ++it) entries.push_back({json(it.key()), &*it});
        }
        std::stable_sort(entries.begin(), entries.end(), keyLess);
        std::vector<std::string> keys;
        std::size_t width = 0;
        for (const auto& e : entries) {
            keys.push_back(writtenForm(e.key));
            width = std::max(width, keys.back().size());
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            write(*entries[i].value, keys[i], indent + "    ", level + 1, width - keys[i].size());
        lines_.push_back(indent + "}");
    }

    std::string text() const
    {
        std::string out;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (i) out += '\n';
            out += lines_[i];
        }
        return out;
    }

private:
    int maxDepth_;
    std::vector<std::string> lines_;
};

} // namespace

// --- numbers

std::string game_convertCount(const json& n)
{
    if (!isFiniteNumber(n)) return "";
    if (n.is_number_float()) {
        const double v = n.get<double>();
        if (v < 100000) return numberText(n);
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f万", std::floor(v / 10000));
        return buf;
    }
    if (n.is_number_unsigned()) {
        const auto v = n.get<std::uint64_t>();
        return v < 100000 ? std::to_string(v) : std::to_string(v / 10000) + "万";
    }
    const auto v = n.get<std::int64_t>();
    return v < 100000 ? std::to_string(v) : std::to_string(v / 10000) + "万";
}

std::string Integer_convertCN(const json& n)
{
    const auto number = wholeNumber(n);
    if (!number) return "";
    const std::string sign = number->negative ? "负" : "";
    std::uint64_t rest = number->magnitude;
    if (rest == 0) return "零";
    if (rest == 10) return sign + "十";

    // Built from the ones upward; a zero between two placed digits reads as one "零".
    std::string text;
    bool placedDigit = false;
    bool zeroSincePlaced = false;
    for (std::size_t position = 0; position < CN_NUM_UNIT.size() && rest > 0; ++position, rest /= 10) {
        const auto digit = static_cast<std::size_t>(rest % 10);
        if (digit != 0) {
            text = std::string(CN_NUM_BIT[digit]) + std::string(CN_NUM_UNIT[position]) + text;
            placedDigit = true;
            zeroSincePlaced = false;
        } else if (placedDigit && !zeroSincePlaced) {
            text = std::string(CN_NUM_BIT[0]) + text;
            zeroSincePlaced = true;
        }
    }
    return sign + text;
}

// --- clock texts

std::string Time_sencondToHHMMSS(long long seconds)
{
    return clockText(seconds, true);
}
std::string Time_sencondToMMSS(long long seconds)
{
    return clockText(seconds, false);
}

// --- texts

std::vector<std::string> stringSplit(std::string_view s, std::string_view separator)
{
    std::vector<std::string> pieces;
    if (s.empty() || separator.empty()) return pieces;
    std::size_t start = 0;
    for (std::size_t at = s.find(separator); at != std::string_view::npos; at = s.find(separator, start)) {
        pieces.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.emplace_back(s.substr(start));
    return pieces;
}

std::vector<std::vector<std::string>> stringSplitTo2D(std::string_view s, std::string_view separator1,
                                                      std::string_view separator2)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& piece : stringSplit(s, separator1)) rows.push_back(stringSplit(piece, separator2));
    return rows;
}

std::string skipString(std::string_view s, std::string_view prefix)
{
    if (s.starts_with(prefix)) s.remove_prefix(prefix.size());
    return std::string(s);
}

bool isNull(std::string_view s)
{
    return s.empty();
}

std::string getDownLineString(std::string_view s)
{
    std::string line;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(s[i]));
        line += length == 1 ? "_" : "__";
        i += length;
    }
    return line;
}

std::string String_getDownLineString(std::string_view s)
{
    return getDownLineString(s);
}

std::string escapeRichText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendEscaped(out, c);
    return out;
}

std::optional<std::string> transformChatEmojiMsg(std::string_view s, bool textIsMarkup)
{
    std::string out;
    bool replaced = false;
    // One pass, so that neither an escape nor an element can be read as a code.
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '#' && i + 3 < s.size() && isDigit(s[i + 1]) && isDigit(s[i + 2]) && isDigit(s[i + 3])) {
            out += "<emoji name=\"";
            out += s.substr(i, 4);
            out += "\" />";
            replaced = true;
            i += 4;
            continue;
        }
        if (textIsMarkup)
            out += s[i];
        else
            appendEscaped(out, s[i]);
        ++i;
    }
    if (!replaced) return std::nullopt;
    return out;
}

std::string c4bToHexStr(const engine::Color4B& colour)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02x%02x%02x%02x", colour.a, colour.r, colour.g, colour.b);
    return buf;
}

std::string gameValue_toString(const json& value, std::string_view name, int maxDepth)
{
    ValueDump dump(maxDepth);
    dump.write(value, writtenForm(json(name)), "  ", 1, 0);
    return dump.text();
}

// --- prices

void updateDiscountPrice(engine::ui::Text* label, const json& price, const json& discountPrice,
                         const json& owned)
{
    if (!label || !isFiniteNumber(price)) return;
    constexpr const char* kLine = "img";
    constexpr const char* kDiscount = "lab_discountPrice";
    const double listPrice = price.get<double>();
    const double held = isFiniteNumber(owned) ? owned.get<double>() : 0;
    const bool discounted = isFiniteNumber(discountPrice) && discountPrice.get<double>() > 0 &&
                            discountPrice.get<double>() != listPrice;

    label->setString(numberText(price));
    label->setTextColor(discounted || listPrice <= held ? TextColor::cl_more_buy : TextColor::cl_less_buy);
    if (!discounted) {
        // Only the marks go; other children of the label (its letters) stay.
        label->removeChildByName(kLine);
        label->removeChildByName(kDiscount);
        return;
    }

    const engine::Size size = label->getContentSize();
    auto* line = label->getChildByName(kLine);
    if (!line) {
        if (auto made = engine::ui::Sprite::createWithSpriteFrameName("common_hongxian.png")) {
            made->setAnchorPoint({0.5f, 0.5f});
            made->setRotation(16);
            label->addChild(made, 0, kLine);
            line = made.get();
        } else {
            engine::logWarn("updateDiscountPrice: no frame common_hongxian.png");
        }
    }
    if (line) {
        // Centred again on every call: the price text, and so the label, may have changed width.
        line->setPosition(size.width / 2, size.height / 2);
        if (const float w = line->getContentSize().width; w > 0) line->setScaleX((size.width + 8) / w);
    }

    auto* text = label->getChildByName<engine::ui::Text>(kDiscount);
    if (!text) {
        auto made = engine::ui::Text::create("", label->getFontName(), label->getFontSize());
        made->setAnchorPoint({0, 0.5f});
        label->addChild(made, 0, kDiscount);
        text = made.get();
    }
    text->setString(numberText(discountPrice));
    text->setPosition(size.width + 6, size.height / 2);
    text->setTextColor(discountPrice.get<double>() <= held ? TextColor::cl_more_discount
                                                           : TextColor::cl_less_discount);
}

// --- collections

std::mt19937& gameRandomEngine()
{
    static std::mt19937 engine;
    return engine;
}

void gameRandomSeed(std::uint32_t seed)
{
    gameRandomEngine().seed(seed);
}

std::vector<int> shuaffleTable(int n)
{
    std::vector<int> order;
    if (n < 1) return order;
    std::vector<int> pool(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pool[static_cast<std::size_t>(i)] = i + 1;
    order.reserve(pool.size());
    while (pool.size() > 1) {
        std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
        const auto k = static_cast<std::ptrdiff_t>(pick(gameRandomEngine()));
        order.push_back(pool[static_cast<std::size_t>(k)]);
        pool.erase(pool.begin() + k);
    }
    order.push_back(pool.front());
    return order;
}

void ListView_scrollToItem(engine::ui::ScrollView* list, engine::Node* item)
{
    if (!list || !item) return;
    engine::Node* inner = list->getInnerContainer();
    const engine::Node* up = item->getParent();
    while (up && up != inner) up = up->getParent();
    if (!up) return;

    // The item's bottom and top in the container's frame, whatever lies between them.
    const engine::Rect box = item->getWorldBoundingBox();
    const float bottom = inner->convertToNodeSpace(box.origin).y;
    const float top = inner->convertToNodeSpace({box.getMinX(), box.getMaxY()}).y;
    const float viewHeight = list->getContentSize().height;
    engine::Vec2 position = list->getInnerContainerPosition();

    if (const float above = top - (viewHeight - position.y); above > 0)
        position.y -= above;
    else if (bottom + position.y < 0)
        position.y -= bottom + position.y;
    else
        return;
    list->setInnerContainerPosition(position);
}

bool GameConfCache_isExist(const json& key)
{
    if (!key.is_string() || !g_gameConfCache.is_object()) return false;
    const auto it = g_gameConfCache.find(key.get<std::string>());
    return it != g_gameConfCache.end() && !it->is_null();
}

// --- observer hub

NotifyCenter* NotifyCenter::instance_ = nullptr;

NotifyCenter::Lists& NotifyCenter::lists()
{
    // Never destroyed: entries may still hold nodes when the process ends, and
    // those must not be released after the engine has gone.
    static Lists* lists = new Lists;
    return *lists;
}

NotifyCenter* NotifyCenter::getInstance()
{
    if (!instance_) {
        auto hub = engine::createNode<NotifyCenter>();
        instance_ = hub.get();
        instance_->retain();
    }
    return instance_;
}

void NotifyCenter::releaseInstance()
{
    if (NotifyCenter* hub = std::exchange(instance_, nullptr)) hub->release();
}

void NotifyCenter::addObserver(engine::Ref* target, const Listener& listener, std::string_view tag)
{
    if (tag.empty() || !target || !listener) return;
    auto& list = lists()[std::string(tag)];
    const bool present = std::any_of(list.begin(), list.end(), [&](const Entry& e) {
        return e.target.get() == target && e.listener == listener;
    });
    if (!present) list.push_back({target, listener});
}

void NotifyCenter::removeObserver(engine::Ref* target)
{
    if (!target) return;
    // Dropping a reference may destroy the target, whose exit may call back in
    // here; so the references go only after the lists are consistent again.
    std::vector<Entry> removed;
    auto& all = lists();
    for (auto it = all.begin(); it != all.end();) {
        auto& list = it->second;
        for (auto e = list.size(); e-- > 0;) {
            if (list[e].target.get() != target) continue;
            removed.push_back(std::move(list[e]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(e));
        }
        it = list.empty() ? all.erase(it) : std::next(it);
    }
}

void NotifyCenter::postNotify(std::string_view tag, const json& data)
{
    if (tag.empty()) return;
    engine::logInfo("----------->>: ", tag);
    const auto it = lists().find(tag);
    if (it == lists().end()) return;
    // The copy also keeps every target alive until its listener has returned.
    const std::vector<Entry> entries = it->second;
    for (const auto& e : entries)
        if (e.target && e.listener) e.listener(data);
}
