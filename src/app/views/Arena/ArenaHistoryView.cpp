/*
 * Turns the server's challenge history, one long string, into rows of text. onReply cuts the
 * string at '|' and reverses the order, parse reads the '+' fields of one record, describe words
 * it from the player's side, and addHistoryInfo lays the parts out in a line. A record that does
 * not parse is logged and skipped, and the others still show.
 */
#include "src/app/views/Arena/ArenaHistoryView.h"

#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Arena/ArenaCommon.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/sns/ctrl_sns_action.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {
const ModuleRegistry::Registrar kModule("app/views/Arena/ArenaHistoryView", [] {});

const engine::Color4B kLinkColour{26, 231, 255, 255};
constexpr float kFontSize = 18;

// Keeps empty parts, so field positions hold: "a++b" gives "a", "" and "b", and an empty text
// gives one empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char by)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(by, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Accepts a text only if all of it is one whole number: "12" and "-3" pass, while "12x", an empty
// text and a value too large for long long give none.
std::optional<long long> number(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
} // namespace

std::optional<ArenaHistoryView::Record> ArenaHistoryView::parse(std::string_view text)
{
    const std::vector<std::string_view> f = split(text, '+');
    // Six fields are required; further ones are ignored, so a longer record still reads.
    if (f.size() < 6) return std::nullopt;
    const auto seconds = number(f[0]), result = number(f[3]), before = number(f[4]), after = number(f[5]);
    if (!seconds || !result || !before || !after) return std::nullopt;
    // A result of 1 counts as won and any other number as lost. The two names are copied into
    // strings, so the record does not depend on the reply text.
    return Record{*seconds, std::string(f[1]), std::string(f[2]), *result == 1, *before, *after};
}

// Works without any widgets: it chooses words and an icon from the record and the player's own
// name. The age uses the largest whole unit, rounded down: 59 stays in seconds, 3599 gives 59
// minutes and 90000 gives 1 day.
ArenaHistoryView::Row ArenaHistoryView::describe(const Record& r, const std::string& ownName)
{
    Row row;
    const long long s = r.seconds;
    if (s < 60)
        row.age = std::to_string(s) + "秒前，";
    else if (s < 3600)
        row.age = std::to_string(s / 60) + "分钟前，";
    else if (s < 86400)
        row.age = std::to_string(s / 3600) + "小时前，";
    else
        row.age = std::to_string(s / 86400) + "天前，";

    // The names have to match exactly. On any difference, and so also for an unknown own name, the
    // player is described as the one who was challenged.
    const bool own = r.challenger == ownName;
    if (own) {
        row.lead = "你挑战玩家";
        row.target = r.defender;
    } else {
        row.lead = "玩家";
        row.target = r.challenger;
        row.trail = "挑战你";
    }
    // The plain form is for display; row.target keeps the name as received, for the action menu.
    row.name = ChatLine::plainName(row.target);
    row.outcome = r.won ? "成功，" : "失败，";

    const std::string unchanged = own ? "你的排名未发生变动！" : "你的排名未能撼动！";
    const std::string after = std::to_string(r.after);
    // Rank 0 means off the board, and a smaller number is a better rank. From 12 to 8 is a rise,
    // from 8 to 12 a fall, from 0 to 20 a rise onto the board and from 8 to 0 a drop out of it.
    // Zero is tested first, because as a plain number it would look like the best rank.
    if (r.before != 0 && r.after == 0) {
        row.icon = "arena_jiang.png";
        row.rank = "你已掉出榜单外！";
    } else if (r.before != 0 && r.after > 0 && r.after < r.before) {
        row.icon = "arena_sheng.png";
        row.rank = "你的排名升至" + after + "！";
    } else if (r.before != 0 && r.after > r.before) {
        row.icon = "arena_jiang.png";
        row.rank = "你的排名降到" + after + "！";
    } else if (r.before == 0 && r.after > 0) {
        row.icon = "arena_sheng.png";
        row.rank = "你的排名升至" + after + "！";
    } else {
        row.icon = "arena_ping.png"; // equal ranks, both off the board, or a rank below 0
        row.rank = unchanged;
    }
    return row;
}

engine::RefPtr<ArenaHistoryView> ArenaHistoryView::create()
{
    return engine::createNode<ArenaHistoryView>();
}

bool ArenaHistoryView::init()
{
    if (!ArenaListView::init()) return false;
    setName("ArenaHistoryView");
    return true;
}

void ArenaHistoryView::onReply(const std::string& text, const nlohmann::json& data)
{
    engine::logInfo("竞技场挑战记录：", text);
    const nlohmann::json history = data.is_object() ? data.value("history", nlohmann::json()) : nlohmann::json();
    // An absent, empty or non-string history ends here and leaves the list as it was.
    if (!history.is_string() || history.get<std::string>().empty()) return;
    // This copy has to stay alive through the loop, because the records are views into it.
    const std::string all = history.get<std::string>();
    std::vector<std::string_view> records = split(all, '|');
    // The last record in the text becomes the first row.
    std::reverse(records.begin(), records.end());
    for (std::string_view r : records) {
        if (auto record = parse(r))
            addHistoryInfo(*record);
        else
            engine::logWarn("ArenaHistoryView: a record that does not read, skipped: ", std::string(r));
    }
    showTop();
}

void ArenaHistoryView::addHistoryInfo(const Record& record)
{
    engine::ui::ListView* list = listView();
    if (!list) return;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    const Row row = describe(record, player ? player->getName() : std::string());

    auto line = engine::ui::Layout::create();
    line->setContentSize({kRowWidth, kRowHeight});
    line->setTouchEnabled(true);
    const float y = kRowHeight / 2;
    float x = 0;
    // Puts a part at the current x, centred on the line's height, and moves x on by the given
    // width. The parts therefore appear in the order of the calls.
    auto place = [&](engine::Node* part, float width) {
        part->setAnchorPoint({0, 0.5f});
        part->setPosition(x, y);
        line->addChild(part);
        x += width;
    };
    auto text = [&](const std::string& s, const engine::Color4B& colour = arena::kWhite) {
        auto t = engine::ui::Text::create(s, arena::kFont, kFontSize);
        t->setTextColor(colour);
        place(t.get(), t->getContentSize().width);
        return t;
    };
    // Without its picture the row starts directly with the text; otherwise 3 units separate the
    // two.
    if (auto icon = engine::ui::Sprite::createWithSpriteFrameName(row.icon))
        place(icon.get(), icon->getContentSize().width + 3);
    text(row.age);
    text(row.lead);

    // The other side's name: underlined, with a clear button over it for the action menu.
    const float nameX = x;
    auto name = text(row.name, kLinkColour);
    const engine::Size size = name->getContentSize();
    auto underline = engine::ui::DrawNode::create();
    underline->drawLine({nameX, y - 10}, {nameX + size.width, y - 10}, kLinkColour, 1);
    line->addChild(underline.get());
    auto link = engine::ui::Button::create("none.png", "none.png", "none.png", engine::ui::TextureResType::Plist);
    link->setName("Button_Name");
    link->setScale9Enabled(true);
    // The button gets the measured size of the name, so the area that reacts is exactly the text.
    link->setContentSize(size);
    link->setAnchorPoint({0, 0.5f});
    link->setPosition({nameX, y});
    // The listener is stored in this same button, so it holds a bare pointer; a counted one would
    // make the button keep itself alive.
    engine::ui::Button* linkButton = link.get();
    link->addClickEventListener([linkButton, who = row.target](engine::Ref*) { snsDialog_open(kNameActions, linkButton, who); });
    line->addChild(link.get());

    // Filled only when the player was the one challenged; for an own challenge the outcome follows
    // the name directly.
    if (!row.trail.empty()) text(row.trail);
    text(row.outcome);
    text(row.rank);
    list->pushBackCustomItem(line.get());
}
