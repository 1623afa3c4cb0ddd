/*
 * Turns the history text of a server reply into list rows, one per death. A reply goes through
 * onJson, which lets only this panel's function pass, to showHistory, which empties the list and
 * adds a row for each record that parseHistory returns. The loot line is built once as coloured
 * runs, which serve both the row's label and lootText. The row template and the message listener
 * are taken in onEnter and given up in onExit, so replies are handled only in between.
 */
#include "src/app/views/roleRelated/HatredRecordView.h"

#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/roleRelated/RelatedCommon.h"

#include <algorithm>
#include <charconv>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/HatredRecordView", [] {});

constexpr const char* kReminder = "将你击杀,友情提醒您在“设置”界面进行保护设置。此次死亡：";
constexpr const char* kNoLoot = "没有爆落任何物品。";
// Distance from the row's top to the loot line, and so also the height of the strip that holds the
// name and the age.
constexpr float kLootTop = 30;
constexpr float kUnderlineBelowTop = 26;
constexpr float kLeft = 8;
const engine::Color4B kUnderline{26, 231, 255, 255};

// Keeps empty parts: "a++b" split at '+' gives "a", "" and "b", and an empty text gives one empty
// part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        // After a trailing separator start equals the text's size; substr still allows that and
        // yields the last, empty part.
        start = at + 1;
    }
}

// A whole number of the text and nothing else.
std::optional<long long> number(std::string_view text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The pointer test turns down trailing characters, so "12a" gives nothing, and a value too
    // large for long long comes back as an error code. A minus sign passes, so callers bound the
    // range themselves.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

const tolv::ItemStaticInfo* itemRecord(int itemID)
{
    return tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
}

engine::Color4B qualityColour(int quality)
{
    // The lookup is shifted by one: quality 0 asks for entry 1 and quality 5 for entry 6. Where
    // there is no entry, the colour of the plain text is used.
    return EquipColor::at(quality + 1).value_or(EquipColor::values[0]);
}

std::vector<ColorSegment> lootRuns(const std::vector<HatredRecordView::Loot>& loot)
{
    // Unknown items are sorted out before any text is made, so that the closing "。" falls on the
    // last piece shown. With A*2, B*1 and an unknown third piece the line reads "你爆落了A*2,B*1。".
    std::vector<const HatredRecordView::Loot*> known;
    for (const auto& piece : loot)
        if (itemRecord(piece.itemID)) known.push_back(&piece);
    std::vector<ColorSegment> runs;
    if (known.empty()) return runs;
    const engine::Color4B white = EquipColor::values[0];
    runs.push_back({"你爆落了", white});
    for (std::size_t i = 0; i < known.size(); ++i) {
        runs.push_back({itemRecord(known[i]->itemID)->getName(), qualityColour(known[i]->quality)});
        runs.push_back({"*" + std::to_string(known[i]->count) + (i + 1 == known.size() ? "。" : ","), white});
    }
    return runs;
}
} // namespace

std::vector<HatredRecordView::Record> HatredRecordView::parseHistory(std::string_view history)
{
    std::vector<Record> records;
    if (history.empty()) return records;
    auto texts = split(history, '|');
    if (texts.size() > kMaxRecords) {
        engine::logWarn("HatredRecordView: history cut to the newest ", kMaxRecords, " records");
        // The text runs oldest first, so the surplus goes from the front: of 1005 parts the first
        // 5 are erased. Empty and malformed parts still count here.
        texts.erase(texts.begin(), texts.end() - kMaxRecords);
    }
    // Walking backwards turns the oldest-first text into newest-first records.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->empty()) continue;
        const auto fields = split(*it, '+');
        // A death without loot still needs its second "+": "30+Bob+" has three fields with an
        // empty last one, while "30+Bob" has two and is skipped.
        const auto seconds = fields.size() >= 3 ? number(fields[0]) : std::nullopt;
        if (!seconds) {
            engine::logWarn("HatredRecordView: a malformed record skipped");
            continue;
        }
        Record record{std::max(0LL, *seconds), std::string(fields[1]), {}};
        for (std::string_view piece : split(fields[2], '&')) {
            // Each piece ends with "&", so the last part of a normal loot text is empty.
            if (piece.empty()) continue;
            if (record.loot.size() >= kMaxLoot) break;
            const auto parts = split(piece, ':');
            if (parts.size() < 3) continue;
            const auto id = number(parts[0]), count = number(parts[1]), quality = number(parts[2]);
            // The id is checked against the int range before it is narrowed below. A quality out
            // of range does not cost the piece: 9 becomes 5 and -1 becomes 0.
            if (!id || !count || !quality || *id <= 0 || *id > INT32_MAX) continue;
            record.loot.push_back({static_cast<int>(*id), *count, static_cast<int>(std::clamp(*quality, 0LL, 5LL))});
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string HatredRecordView::ageText(long long s)
{
    // Whole division drops the rest, so 119 seconds read as one minute and 172799 as one day. Days
    // are the largest unit.
    if (s < 60) return std::to_string(s) + "秒前";
    if (s < 3600) return std::to_string(s / 60) + "分钟前";
    if (s < 86400) return std::to_string(s / 3600) + "小时前";
    return std::to_string(s / 86400) + "天前";
}

std::string HatredRecordView::lootText(const std::vector<Loot>& loot)
{
    std::string text;
    for (const ColorSegment& run : lootRuns(loot)) text += run.text;
    return text;
}

RefPtr<HatredRecordView> HatredRecordView::create()
{
    return engine::createNode<HatredRecordView>();
}

bool HatredRecordView::init()
{
    if (!Node::init()) return false;
    setName("HatredRecordView");
    return true;
}

void HatredRecordView::onEnter()
{
    Node::onEnter();
    if (!built_) build();
    // Loaded on each entry because onExit lets it go. The listener is added last, when the list
    // and the template have been looked up.
    rowTemplate_ = RelatedCommon::rowTemplate(kRowLayout);
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [this](int, tolv::MsgObject* msg) { onJson(msg); });
}

void HatredRecordView::onExit()
{
    // The listener's lambda holds a bare this, so it must be gone before the view can be
    // destroyed.
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    rowTemplate_.reset();
    Node::onExit();
}

void HatredRecordView::build()
{
    // Set before the panel is looked up, so a failed build is not tried again; list_ then stays
    // null and showHistory does nothing.
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_hatredHistory");
    list_ = panel ? engine::seekChild<engine::ui::ListView>(panel, "list_hatred") : nullptr;
    if (list_) list_->setScrollBarEnabled(false);
}

void HatredRecordView::onJson(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_FRIEND_OPER_EXT ||
        reply->getFuncID() != FRIEND_EXT_FUNCID::FUNC_CRJL)
        return;
    showHistory(JsonMsg_text(JsonMsg_replyData(reply->getJsonData()), "history"));
}

void HatredRecordView::showHistory(std::string_view history)
{
    if (!list_) return;
    // Each reply carries the whole history, so the old rows go first; an empty history leaves an
    // empty list.
    list_->removeAllItems();
    for (const Record& record : parseHistory(history)) addRow(record);
    list_->refreshView();
}

void HatredRecordView::addRow(const Record& record)
{
    RefPtr<Widget> row = RelatedCommon::copyRow(rowTemplate_.get());
    if (!row) return;
    auto* name = engine::childOf<Text>(row.get(), "name");
    auto* time = engine::childOf<Text>(row.get(), "time");
    auto* loot = engine::childOf<Text>(row.get(), "loot");
    if (name) {
        // The label gets the display form of the name, the hook the name as parsed from the
        // history.
        name->setString(RelatedCommon::shownName(record.killer));
        RelatedCommon::hookName(name, {"gc", "sl"}, record.killer);
    }
    // Age and reminder form one sentence, whose final colon leads on to the loot line below.
    if (time) time->setString(ageText(record.seconds) + kReminder);

    const float width = row->getContentSize().width;
    float height = row->getContentSize().height;
    const auto runs = lootRuns(record.loot);
    // Empty both when nothing was dropped and when none of the dropped items is known.
    if (runs.empty()) {
        if (loot) loot->setString(kNoLoot);
    } else {
        // A wrapping label in the place of the template's one.
        auto line = Text::create("", "fonts/msyh.ttf", 20);
        line->setName("loot");
        line->setAnchorPoint({0, 1});
        line->setTextAreaSize({width - kLeft, 0});
        line->setLineSpacing(10);
        Label_setColorString(line.get(), runs);
        if (loot) loot->removeFromParent();
        row->addChild(line.get());
        loot = line.get();
        // Read after the text is set, as the number of wrapped lines decides it. A label 54 high
        // makes a row of 84.
        height = line->getContentSize().height + kLootTop;
    }
    // Positions count from the row's bottom, so the final height must be known before anything is
    // placed. At 84 the name's top is at 84, the underline at 58 and the loot's top at 54, which
    // lets a 54 high label end at 0.
    row->setContentSize({width, height});
    const float nameWidth = name ? name->getContentSize().width : 0;
    if (name) {
        name->setAnchorPoint({0, 1});
        name->setPosition(kLeft, height);
        RelatedCommon::drawUnderline(row.get(), {kLeft, height - kUnderlineBelowTop}, nameWidth, kUnderline);
    }
    if (time) {
        time->setAnchorPoint({0, 1});
        // Starts where the name ends; without a name label the width is 0 and the time moves to
        // the left margin.
        time->setPosition(kLeft + nameWidth, height);
    }
    if (loot) {
        loot->setAnchorPoint({0, 1});
        loot->setPosition(kLeft, height - kLootTop);
    }
    list_->pushBackCustomItem(row.get());
}
