// The castle siege: the holding guild's figures, the rules and the signed-up
// guilds, the sign-up and the treasure house.
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"

#include <cstdio>
#include <cstdlib>

using engine::Node;
using nlohmann::json;

namespace {

constexpr int kCastle = ModuleID::MODULE_ID_ACTIVITY_CASTLE;
// The sheet of the bare bodies, shared with the character's paper doll.
constexpr const char* kBodySheet = "res/image/ui/roleMsg.plist";

// A field of a figure record as a number; missing or not a number counts 0.
int fieldNumber(const std::vector<std::string>& fields, std::size_t index)
{
    if (index >= fields.size() || fields[index].empty()) return 0;
    char* end = nullptr;
    const long value = std::strtol(fields[index].c_str(), &end, 10);
    return *end == '\0' && value >= 0 && value < 1'000'000 ? static_cast<int>(value) : 0;
}

void addSprite(Node* body, const std::string& frame)
{
    if (auto sprite = engine::ui::Sprite::createWithSpriteFrameName(frame)) body->addChild(sprite.get());
}

engine::RefPtr<Node> topCentred(const char* layout)
{
    auto node = engine::LayoutLoader::createNode(layout);
    if (node) node->setAnchorPoint({0.5f, 1.f});
    return node;
}

void send(int funcID, const json& data = json::object())
{
    JsonMsg_postToGameServer(kCastle, funcID, data);
}

} // namespace

engine::RefPtr<Node> ActivityInfoView::castleFigure(const std::string& record, bool chief)
{
    const std::vector<std::string> fields = stringSplit(record, "|");
    if (fields.empty()) return topCentred("Activity/Castle_guild_noPlayer");
    auto head = topCentred("Activity/Castle_guild_head");
    if (!head) return nullptr;
    if (Node* title = engine::seekChild(head.get(), "title")) {
        if (Node* mark = engine::seekChild(title, "zhiwu_1")) mark->setVisible(chief);
        if (Node* mark = engine::seekChild(title, "zhiwu_2")) mark->setVisible(!chief);
        if (auto* name = engine::seekChild<engine::ui::Text>(title, "name")) {
            name->setString(fields[0]);
            if (!chief) name->setTextColor({255, 255, 255, 255});
        }
    }
    Node* body = engine::seekChild(head.get(), "body");
    if (!body) return head;
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBodySheet);
    const int back = fieldNumber(fields, 5), clothes = fieldNumber(fields, 4), weapon = fieldNumber(fields, 3),
              hair = fieldNumber(fields, 2);
    if (back) addSprite(body, "equip" + std::to_string(back) + ".png");
    char frame[32];
    std::snprintf(frame, sizeof frame, "equip%04d.png", clothes ? clothes : fieldNumber(fields, 1) == 1 ? 8000 : 9000);
    addSprite(body, frame);
    if (weapon)
        if (auto node = getWeaponAnimation(weapon)) body->addChild(node.get());
    if (hair) addSprite(body, "hair" + std::to_string(hair) + ".png");
    return head;
}

void ActivityInfoView::onUpdate_activity_castle(Node* panel, const json& base, const json& change)
{
    if (!change.is_object()) return;
    const std::string rule = JsonMsg_text(base, "SignUpRuleInfo");
    if (auto* desc = engine::seekChild<engine::ui::Widget>(panel, "btn_desc"))
        desc->addClickEventListener([this, rule](engine::Ref*) {
            playSound("sound/104.mp3");
            const PopupDialog popup =
                GameView_AddPopupDialog(this, "Activity/Castle_dlg_desc", "layout", "dlg", std::nullopt, true);
            Node* label = popup.panel ? engine::seekChild(popup.panel, "lab_rule") : nullptr;
            if (!label || !label->getParent()) return;
            auto rich = tolv::HTMLLabel::create(rule, {label->getContentSize().width, 0}, 18);
            if (!rich) return;
            rich->setPosition(label->getPosition());
            rich->setAnchorPoint(label->getAnchorPoint());
            label->getParent()->addChild(rich.get());
        });
    if (auto* list = engine::seekChild<engine::ui::Button>(panel, "btn_listGuild")) {
        list->setTitleText("城战行会");
        list->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            send(3);
        });
    }
    for (const char* name : {"btn_applyFight", "btn_willFight"})
        if (auto* apply = engine::seekChild<engine::ui::Widget>(panel, name)) {
            apply->setVisible(false);
            apply->addClickEventListener([](engine::Ref*) {
                playSound("sound/104.mp3");
                send(4);
            });
        }
    if (auto* treasure = engine::seekChild<engine::ui::Widget>(panel, "btn_ccb")) {
        treasure->setVisible(true);
        treasure->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            send(5);
        });
        const long long style = JsonMsg_int(change, "PowerStyle").value_or(0);
        const bool details = style != 0 && style != 3;
        Node* boss = engine::seekChild(treasure, "lab_boss");
        auto* time = engine::seekChild<engine::ui::Text>(treasure, "lab_time");
        Node* caption = engine::seekChild(treasure, "Text_3");
        if (boss) boss->setVisible(details && JsonMsg_int(change, "TreasureMapBossStatus").value_or(0) == 1);
        if (caption) caption->setVisible(details);
        if (time) {
            time->setVisible(details);
            const long long left = JsonMsg_int(change, "TreasureMapLeftTime").value_or(0);
            time->setString(Time_sencondToHHMMSS(left));
            time->setTextColor(left <= 600 ? engine::Color4B{255, 0, 0, 255} : engine::Color4B{255, 255, 255, 255});
        }
    }
    Node* title = engine::seekChild(panel, "title_bg");
    if (!title) return;
    const std::string guild = JsonMsg_text(change, "CastleGuildName");
    if (!guild.empty())
        if (auto* name = engine::seekChild<engine::ui::Text>(title, "lab_guildName")) name->setString(guild);
    const char* records[] = {"CastleGuildChief", "CastleGuildManager1", "CastleGuildManager2"};
    for (int i = 0; i < 3; ++i) {
        Node* holder = engine::seekChild(title, "node_" + std::to_string(i + 1));
        if (!holder) continue;
        holder->removeAllChildren();
        auto figure = castleFigure(guild.empty() ? std::string() : JsonMsg_text(change, records[i]), i == 0);
        if (figure) holder->addChild(figure.get());
    }
}

void ActivityInfoView::onUpdate_activity_castle_showListGuilds(const std::vector<std::vector<std::string>>& rows)
{
    const PopupDialog popup =
        GameView_AddPopupDialog(this, "Activity/Castle_dlg_listGuild", "layout", "dlg", std::nullopt, true);
    auto* list = popup.panel ? engine::seekChild<engine::ui::ListView>(popup.panel, "list_guild") : nullptr;
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->setClippingEnabled(true);
    for (const auto& row : rows) {
        if (row.size() < 3) continue;
        auto item = engine::LayoutLoader::createNode("Activity/Castle_dlg_listGuild_listItem");
        auto* cell = item ? engine::childOf<engine::ui::Widget>(item.get(), "layout") : nullptr;
        if (!cell) continue;
        engine::RefPtr<Node> keep(cell);
        item->removeChild(cell, false);
        const char* names[] = {"lab_guildName", "lab_chairman", "lab_count"};
        for (int i = 0; i < 3; ++i)
            if (auto* text = engine::seekChild<engine::ui::Text>(cell, names[i])) text->setString(row[i]);
        list->pushBackCustomItem(cell);
    }
    list->refreshView();
}

void ActivityInfoView::onUpdate_activity_castle_applyFight(const json& reply)
{
    Node* panel = activityPanel(kCastle);
    if (!panel || JsonMsg_int(reply, "retCode").value_or(0) != 1) return;
    if (Node* apply = engine::seekChild(panel, "btn_applyFight")) apply->setVisible(false);
    if (Node* will = engine::seekChild(panel, "btn_willFight")) will->setVisible(true);
}

void ActivityInfoView::onUpdate_activity_castle_gotoCCB(const json& reply)
{
    const std::optional<long long> code = JsonMsg_int(reply, "retCode");
    if (!code) return;
    switch (*code) {
    case 1: close(); break;
    case 0: send(MODULE_ACTIVITY_FUNCTION::SEND_CHANGEINFO); break;
    case -1: showMessageBox("今日进入时间已用完。"); break;
    case -2: showMessageBox("攻城期间无法进入藏宝阁。"); break;
    default: break;
    }
}
