/*
 * Runs a tab with a map of points the player opens one after another, ten to a road, with their
 * cost, bonus and skill. The tab sends requests through the controller, whose reply handlers store
 * the answer in parseJingMaiInfo() and then tell the one registered tab to redraw or animate. The
 * controller holds the record on display and a separate copy for the next point to open, which
 * hasNew() and getUpgradeLoadingData() read without any tab. The tab loads its sprite sheet before
 * drawing and registers itself before it asks the server.
 */
#include "src/app/views/RoleJingMai.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/conf/meridian.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/MessageHelper.h"
#include "src/app/views/guide/Model_ModuleSwitch.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {
const ModuleRegistry::Registrar kModule("app/views/RoleJingMai", [] {});

// One holder for the whole program, made on first use. releaseInstance() empties it, and a later
// getInstance() fills it again.
engine::RefPtr<Meridian_Controller>& held()
{
    static engine::RefPtr<Meridian_Controller> instance;
    return instance;
}

bool validPoint(long long id)
{
    // 0 is allowed beside the points 1 to 120: as the opened point it means that none is open yet.
    return id >= 0 && id <= Meridian_Controller::_maxSkillCount;
}

// The fields of either reply, checked: a point id outside 0..120 refuses the record.
template <typename Reply> std::optional<JingMaiInfo> decode(const Reply& reply)
{
    JingMaiInfo info;
    info.retCode = reply.getRetCode();
    info.OpenXueWeiID = reply.getOpenXueWeiID();
    info.QueryXueWeiID = reply.getQueryXueWeiID();
    info.NeedGoldNum = reply.getNeedGoldNum();
    info.NeedBloodStoneNum = reply.getNeedBloodStoneNum();
    info.PrizeSkillID = reply.getPrizeSkillID();
    info.NeedLevel = reply.getNextNeedLv();
    for (const auto& entry : reply.getJingMaiAbility()) {
        // The cap bounds what one reply can store, and entries after it are dropped. A repeated id
        // replaces its earlier value.
        if (info.ability.size() >= Meridian_Controller::kMaxAbilities) break;
        info.ability[entry.getID()] = entry.getValue();
    }
    return info;
}

void postTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

long long playerGold(const tolv::MainPlayerModel* player)
{
    // Gold and bound gold both count towards a cost. The first is widened before the addition, so
    // the sum is not made in a narrower type.
    return player ? static_cast<long long>(player->getGoldNum()) + player->getBindGoldNum() : 0;
}

int playerLevel(const tolv::MainPlayerModel* player)
{
    return player ? player->getLevel() : 0;
}

// "ui_itm" + the item's picture id in four digits; empty for an unknown item.
std::string resIconFrame(int itemID)
{
    const auto* row = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
    if (!row) return {};
    char name[32];
    // Picture 57 gives ui_itm0057.png. The remainder keeps a longer number to four digits, so
    // 12034 gives ui_itm2034.png.
    std::snprintf(name, sizeof name, "ui_itm%04d.png", row->getPicID() % 10000);
    return name;
}

// This and setText() do nothing for null or for a node that is not a text, so callers pass the
// result of a child lookup unchecked.
void setTextColor(Node* node, const engine::Color4B& color)
{
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) text->setTextColor(color);
}

void setText(Node* node, const std::string& s)
{
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) text->setString(s);
}

// The image frame, from the loaded sheet; none when it is not there.
RefPtr<engine::ui::Sprite> frameSprite(const std::string& name)
{
    return game_getSprite(name, true);
}

std::string pointNameFrame(long long id)
{
    return "meridian_icon_" + std::to_string(id) + ".png";
}

std::string skillIconFile(long long skillID)
{
    return "image/ui/SkillIcon/" + std::to_string(skillID) + ".png";
}

// The first point of the road that holds the next point to open (the last road once all are open).
long long roadStart(long long open)
{
    // With all 120 points open there is no next road, so the last one, from 111, stays. Otherwise
    // 25 open gives 25 / 10 * 10 + 1 = 21, and 30 open already gives 31, the start of the
    // following road.
    if (open >= Meridian_Controller::_maxSkillCount) return Meridian_Controller::_maxSkillCount - 9;
    return open / Meridian_Controller::_countOfRoad * Meridian_Controller::_countOfRoad + 1;
}

long long roadNumber(long long open)
{
    // 25 open gives road 3 and 30 open gives road 4. 120 would give 13, which the next line brings
    // back to 12.
    long long n = open / Meridian_Controller::_countOfRoad + 1;
    if (open >= Meridian_Controller::_maxSkillCount) n -= 1;
    return n;
}
} // namespace

// --- controller

Meridian_Controller* Meridian_Controller::getInstance()
{
    // A new controller starts from a blank record. It hears no replies until it enters the running
    // scene, because onEnter() adds the listeners.
    if (!held()) {
        held() = engine::createNode<Meridian_Controller>();
        if (held()) held()->parseJingMaiInfo(nullptr, true);
    }
    return held().get();
}

void Meridian_Controller::releaseInstance()
{
    if (!held()) return;
    // Keeps the controller alive through its own removal, so onExit() runs on a whole object. The
    // holder is emptied last, so hasInstance() stays true until then.
    RefPtr<Meridian_Controller> keep = held();
    keep->removeFromParent();
    keep->_notifyWidget.reset();
    held().reset();
}

bool Meridian_Controller::hasInstance()
{
    // Asks without creating, unlike getInstance(). Callers use it where a call after a release
    // must not bring up a new controller.
    return held().get() != nullptr;
}

void Meridian_Controller::onEnter()
{
    Node::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JINGMAIINFO, this,
                              [this](int id, tolv::MsgObject* msg) { onRecvMsg_queryInfo(id, msg); });
    center->addNetMsgListener(NetMsgID::SM_ACK_UPGRADE_JINGMAI, this,
                              [this](int id, tolv::MsgObject* msg) { onRecvMsg_upgrade(id, msg); });
    // Sent once the listeners are in place, so the answer finds them.
    postMsg_query(0);
}

void Meridian_Controller::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JINGMAIINFO, this);
    center->removeNetMsgListener(NetMsgID::SM_ACK_UPGRADE_JINGMAI, this);
    Node::onExit();
}

void Meridian_Controller::addNotifyWidget(RoleJingMai* view)
{
    // There is room for one tab: a second registration replaces the first.
    _notifyWidget = view;
}

void Meridian_Controller::removeNotifyWidget(RoleJingMai* view)
{
    // Only the registered tab can take itself off. An old tab that leaves after a new one has
    // registered changes nothing.
    if (_notifyWidget.get() == view) _notifyWidget.reset();
}

void Meridian_Controller::postMsg_query(long long pointID)
{
    auto request = tolv::CM_ReqJingMaiInfo::create();
    request->setXueWeiID(pointID);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_JINGMAIINFO, request.get());
}

void Meridian_Controller::postMsg_upgrade(bool buy)
{
    auto request = tolv::CM_ReqUpgradeJingMai::create();
    // The buy dialog's callback sends 1, the open button 0.
    request->setOperCode(buy ? 1 : 0);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_UPGRADE_JINGMAI, request.get());
}

bool Meridian_Controller::parseJingMaiInfo(const JingMaiInfo* reply, bool infoReply)
{
    // Tested before anything is written, so a reply with a bad point changes neither the record,
    // the skill nor the next point.
    if (reply && (!validPoint(reply->OpenXueWeiID) || !validPoint(reply->QueryXueWeiID))) {
        engine::logWarn("Meridian_Controller: point ", reply->OpenXueWeiID, "/", reply->QueryXueWeiID,
                        " outside 0..120, the record is kept");
        return false;
    }
    // Takes the skill of the record about to be replaced. When a reply completes a road, the new
    // record may already name another skill, while the finished one is to be announced. Only when
    // the old record had none does the new record's skill serve.
    _curSkill = _curInfo.PrizeSkillID;
    if (!reply) {
        _curInfo = JingMaiInfo();
        _willOpenInfo.reset();
    } else {
        const long long code = reply->retCode;
        // A refusal carries only its code into the record, so the points and costs on display
        // stay. Code 0 is a refusal for an upgrade but not for a query.
        const bool refused = code == -1 || code == -2 || code == -3 || (!infoReply && code == 0);
        if (refused) {
            _curInfo.retCode = code;
        } else {
            _curInfo = *reply;
        }
    }
    if (_curSkill == 0) _curSkill = _curInfo.PrizeSkillID;
    if (reply) {
        // With 25 open, a record for point 26 is the next one and is copied. A record for point 12
        // leaves that copy alone, and with 120 open the copy is cleared.
        if (_curInfo.OpenXueWeiID >= _maxSkillCount)
            _willOpenInfo.reset();
        else if (_curInfo.QueryXueWeiID == _curInfo.OpenXueWeiID + 1)
            _willOpenInfo = _curInfo;
        // A record of another point keeps the next point's copy: the red dot and the
        // helper still read what is next to open.
    }
    return true;
}

void Meridian_Controller::onRecvMsg_queryInfo(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJingMaiInfo>(msg);
    if (!reply) return;
    const std::optional<JingMaiInfo> info = decode(*reply);
    if (!parseJingMaiInfo(&*info, true)) return;
    RefPtr<RoleJingMai> view = _notifyWidget;
    // By now the record is stored, tab or no tab, since the red dot reads it too. The local
    // reference keeps the tab alive while it redraws.
    if (!view) return;
    view->update_panel_left();
    view->update_panel_right();
    view->update_panel_skillInfo();
    view->update_panel_myRes();
}

void Meridian_Controller::onRecvMsg_upgrade(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckUpgradeJingMai>(msg);
    if (!reply) return;
    const std::optional<JingMaiInfo> info = decode(*reply);
    const bool applied = parseJingMaiInfo(&*info, false);
    RefPtr<RoleJingMai> view = _notifyWidget;
    if (!view) return;
    if (!applied) {
        // Redrawn from the kept record, which also gives the open button back.
        view->update_panel_right();
        view->update_panel_myRes();
        return;
    }
    // The refusals redraw the right panel because the click disabled the open button and
    // update_panel_right() enables it again. After code 1 this happens at the end of the
    // animation, through lightUp().
    switch (reply->getRetCode()) {
    case 1:
        view->playAni_openMeridian(_curInfo.OpenXueWeiID);
        break;
    case 0: {
        messageBoxInfo box;
        box.text = "已经升级到最高等级了！";
        MessageBoxView::showMessageBoxView(box);
        view->update_panel_right();
        break;
    }
    case -1:
        view->update_panel_right();
        postTip("所需等级不足！");
        break;
    case -2:
        // The amounts come from this reply, not from the kept record, which a refusal leaves as it
        // was apart from the code.
        showBuyDialog(reply->getNeedYBNum(), reply->getNeedGoldNum(), reply->getNeedBloodStoneNum());
        view->update_panel_right();
        break;
    case -3:
        showLessResDialog(LessResErrorCode::Less_YuanBao);
        view->update_panel_right();
        break;
    default:
        break;
    }
    view->update_panel_myRes();
    SceneRootHooks::doAction_autoChangeModule(PanelID::MeridianPanel);
}

void Meridian_Controller::showBuyDialog(long long ingots, long long gold, long long stones)
{
    // A resource with an amount of 0 is left out, so the dialog lists only those with something to
    // buy.
    std::vector<std::pair<int, long long>> missing;
    if (gold > 0) missing.emplace_back(CommonItemID::CI_ID_BindGold, gold);
    if (stones > 0) missing.emplace_back(CommonItemID::CI_ID_GameDiamond, stones);
    MessageHelper::buyLessResDialog(ingots, missing, [] {
        // The controller may be released while the dialog is open. The callback therefore holds no
        // pointer to it and sends nothing when it has gone.
        if (Meridian_Controller::hasInstance()) Meridian_Controller::getInstance()->postMsg_upgrade(true);
    });
}

bool Meridian_Controller::hasNew()
{
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::JINGMAI)) return false;
    if (!hasInstance()) return false;
    const std::optional<JingMaiInfo>& next = held()->_willOpenInfo;
    if (!next) return false;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return false;
    // All three needs must be met, and an exact match is enough: a cost of 5000 is covered by 3000
    // gold and 2000 bound gold.
    return playerLevel(player) >= next->NeedLevel && playerGold(player) >= next->NeedGoldNum &&
           player_getResCount(player, CommonItemID::CI_ID_GameDiamond) >= next->NeedBloodStoneNum;
}

std::pair<int, int> Meridian_Controller::getUpgradeLoadingData()
{
    // The pair is opened points and total: {0, 120} while the module is closed or there is no
    // controller, {25, 120} when point 26 is next, and {120, 120} when no next point is held.
    if (!Model_ModuleSwitch::isOpen(Module_Switch_ID::JINGMAI) || !hasInstance()) return {0, _maxSkillCount};
    const std::optional<JingMaiInfo>& next = held()->_willOpenInfo;
    if (next) return {static_cast<int>(next->OpenXueWeiID), _maxSkillCount};
    return {_maxSkillCount, _maxSkillCount};
}

// --- the tab

RefPtr<RoleJingMai> RoleJingMai::create()
{
    RefPtr<RoleJingMai> tab = engine::createNode<RoleJingMai>();
    if (tab) tab->setName("RoleJingMai");
    return tab;
}

void RoleJingMai::onEnter()
{
    Layer::onEnter();
    // The road, point and name pictures are taken from the loaded sheet, so it has to be there
    // before the panels are drawn.
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    _ctrl = Meridian_Controller::getInstance();
    if (_ctrl) {
        _ctrl->addNotifyWidget(this);
        // Blanks the record left from an earlier visit. The next point goes with it, so hasNew()
        // is false until a reply brings that point again.
        _ctrl->parseJingMaiInfo(nullptr, true);
    }
    // Built once: a later entry reuses the nodes and only redraws their contents.
    if (!built_) build();
    update_panel_left();
    update_panel_right();
    update_panel_skillInfo();
    update_panel_myRes();
    if (_ctrl) _ctrl->postMsg_query(0);
}

void RoleJingMai::onExit()
{
    // The controller may have been released before the tab leaves, so _ctrl is used only while an
    // instance exists.
    if (_ctrl && Meridian_Controller::hasInstance()) _ctrl->removeNotifyWidget(this);
    engine::ui::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    Layer::onExit();
}

void RoleJingMai::build()
{
    // Set before the layout is loaded, so a missing layout is not tried again on the next entry.
    built_ = true;
    RefPtr<Node> root = engine::LayoutLoader::createNode(kLayout);
    Node* layout = root ? engine::childOf(root.get(), "layout") : nullptr;
    if (!layout) return;
    // The old parent's reference ends with the removal; this one carries the node over to its new
    // parent.
    RefPtr<Node> keep(layout);
    layout->removeFromParent();
    addChild(layout);
    setContentSize(root->getContentSize());
    _uiLayout = layout;
    panel_touch = engine::seekChild(layout, "panel_touch");
    panel_ani = engine::seekChild(layout, "panel_ani");

    _ani_select = createTimeline_repeatePlay(kSelectAni);
    if (_ani_select && panel_ani) panel_ani->addChild(_ani_select.get());

    if (Node* myRes = engine::seekChild(layout, "myRes")) {
        _resPlusList = Widget_ResPlusList::create(std::vector<int>{
            CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_BindGold, CommonItemID::CI_ID_GameDiamond});
        if (_resPlusList) myRes->addChild(_resPlusList.get());
    }

    // The order matches the cost texts: icon_res1 belongs to count_res1, the gold, and icon_res2
    // to count_res2, the game diamonds.
    const int resID[2] = {CommonItemID::CI_ID_Gold, CommonItemID::CI_ID_GameDiamond};
    for (int i = 0; i < 2; ++i) {
        Node* holder = engine::seekChild(layout, "icon_res" + std::to_string(i + 1));
        if (!holder) continue;
        holder->removeAllChildren();
        const std::string frame = resIconFrame(resID[i]);
        if (frame.empty()) continue;
        if (RefPtr<engine::ui::Sprite> icon = game_getSprite(frame, false)) {
            const engine::Size size = holder->getContentSize();
            icon->setPosition(size.width / 2, size.height / 2);
            holder->addChild(icon.get());
        }
    }

    if (auto* open = engine::seekChild<engine::ui::Widget>(layout, "btn_open"))
        open->addClickEventListener([this, open](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            // Disabled until the right panel is redrawn for a point that can be opened, so a
            // second tap cannot send another upgrade while the first is on its way.
            open->setEnabled(false);
            if (_ctrl && Meridian_Controller::hasInstance()) _ctrl->postMsg_upgrade(false);
        });
    if (auto* skill = engine::seekChild<engine::ui::Widget>(layout, "skill_btn")) {
        skill->setTouchEnabled(true);
        skill->addClickEventListener([this, skill](engine::Ref*) { openDialog_skillInfo(skill); });
    }
}

Node* RoleJingMai::pointImage(long long pointID) const
{
    // A cell is tagged with its point id and the picture inside it with kPointImageTag. The result
    // is null for a point that is not on the drawn road, so callers have to test it.
    Node* node = panel_touch ? panel_touch->getChildByTag(static_cast<int>(pointID)) : nullptr;
    return node ? node->getChildByTag(kPointImageTag) : nullptr;
}

void RoleJingMai::update_panel_left()
{
    if (!panel_touch || !_ctrl) return;
    const long long open = _ctrl->curInfo().OpenXueWeiID;
    // With 25 open the road runs from 21 to 30: points 21 to 25 are drawn in colour and 26 to 30
    // in grey.
    const long long first = roadStart(open);
    panel_touch->removeAllChildren();
    for (int i = 1; i <= Meridian_Controller::_countOfRoad; ++i) {
        const long long p = first + i - 1;
        const MeridianPoint* row = conf_meridian_point(p);
        if (!row) continue;
        // Stretches join points of the same road, so the tenth point starts none: 21 to 30 have
        // nine between them.
        if (i < Meridian_Controller::_countOfRoad)
            if (const MeridianPoint* next = conf_meridian_point(p + 1))
                if (RefPtr<engine::ui::Sprite> road = frameSprite("meritian_img_road.png")) {
                    const float dx = static_cast<float>(next->x - row->x);
                    const float dy = static_cast<float>(next->y - row->y);
                    const float width = road->getContentSize().width;
                    // From (100, 100) to (130, 140) the stretch sits at the midpoint (115, 120)
                    // and is 50 long, so a picture 25 wide is scaled by 2. The width test keeps
                    // out a division by zero.
                    road->setPosition((row->x + next->x) / 2.0f, (row->y + next->y) / 2.0f);
                    if (width > 0) road->setScaleX(std::sqrt(dx * dx + dy * dy) / width);
                    // atan2 gives radians counted counterclockwise; the factor turns them into
                    // degrees and the minus sign reverses the sense for setRotation().
                    road->setRotation(-std::atan2(dy, dx) * 180.0f / 3.14159265f);
                    // A stretch belongs to the point it leads to: p + 1 sets both its colour and
                    // its tag. With 25 open, the one from 25 to 26 is grey, and setPointLit(26)
                    // finds it by that tag.
                    road->setGray(p + 1 > open);
                    panel_touch->addChild(road.get(), 0, roadTag(p + 1));
                }

        RefPtr<engine::ui::Sprite> point = frameSprite("meridian_btn_open_1.png");
        RefPtr<engine::ui::Sprite> name = frameSprite(pointNameFrame(p));
        // A point that lacks either picture gets no cell, so it cannot be tapped and pointImage()
        // returns null for it.
        if (!point || !name) continue;
        const engine::Size ps = point->getContentSize();
        const engine::Size ns = name->getContentSize();
        const float nameW = ns.width * kNameScale, nameH = ns.height * kNameScale;
        const float height = std::max(ps.height, nameH);
        // The row's code sets where the name stands: to the right of the point for 1, 2 and 8,
        // otherwise to the left. It is level with the point for 1 and 5, 15 lower for 6, 7 and 8,
        // and 15 higher for the rest.
        const bool nameRight = row->code == 1 || row->code == 2 || row->code == 8;
        float nameOffset = 15;
        if (row->code == 1 || row->code == 5)
            nameOffset = 0;
        else if (row->code == 6 || row->code == 7 || row->code == 8)
            nameOffset = -15;

        RefPtr<engine::ui::Layout> cell = engine::ui::Layout::create();
        cell->setContentSize({ps.width + nameW, height});
        cell->setAnchorPoint({0, 0});
        // A point 40 wide and a scaled name 60 wide make a cell of 100. With the name on the right
        // the centres are at 20 and 70; with the name on the left the point is at 80 and the name
        // at 30.
        const float pointX = nameRight ? ps.width / 2 : nameW + ps.width / 2;
        const float nameX = nameRight ? ps.width + nameW / 2 : nameW / 2;
        point->setPosition(pointX, height / 2);
        name->setScale(kNameScale);
        name->setPosition(nameX, height / 2 + nameOffset);
        const bool lit = p <= open;
        point->setGray(!lit);
        name->setGray(!lit);
        cell->addChild(point.get(), 1, kPointImageTag);
        cell->addChild(name.get(), 0, kNameImageTag);
        // Shifts the cell so that the centre of the point picture, not of the cell, lands on the
        // configured position, whichever side the name is on.
        cell->setPosition(row->x - pointX, row->y - height / 2);
        cell->setTouchEnabled(true);
        cell->addClickEventListener([this, p](engine::Ref*) {
            if (!_ctrl || !Meridian_Controller::hasInstance()) return;
            // The point already on display is not asked for again. The tap itself changes nothing
            // on screen; the panels follow when the reply comes.
            if (p != _ctrl->curInfo().QueryXueWeiID) _ctrl->postMsg_query(p);
        });
        panel_touch->addChild(cell.get(), 1, static_cast<int>(p));
    }
    // Comes after the loop because the marker takes its place from the new point pictures.
    update_selectAni();
}

void RoleJingMai::update_selectAni()
{
    if (!_ani_select || !_ctrl || !panel_ani) return;
    Node* image = pointImage(_ctrl->curInfo().QueryXueWeiID);
    // When the queried point is not on the drawn road, the marker stays where it was.
    if (!image || !image->getParent()) return;
    // The point picture and the marker hang under different panels, so the position goes through
    // world coordinates.
    const Vec2 world = image->getParent()->convertToWorldSpace(image->getPosition());
    _ani_select->setPosition(panel_ani->convertToNodeSpace(world));
}

void RoleJingMai::update_panel_skillInfo()
{
    if (!_uiLayout || !_ctrl) return;
    const JingMaiInfo& info = _ctrl->curInfo();
    if (auto* icon = engine::seekChild<engine::ui::ImageView>(_uiLayout, "skill_icon"))
        icon->loadTexture(skillIconFile(info.PrizeSkillID));
    if (const MeridianSkill* skill = conf_meridian_skill(info.PrizeSkillID))
        setText(engine::seekChild(_uiLayout, "skill_name"), skill->name);
    if (auto* button = engine::seekChild<engine::ui::Widget>(_uiLayout, "skill_btn"))
        button->setTouchEnabled(true);

    Node* title = engine::seekChild(_uiLayout, "left_title");
    Node* bg = title ? engine::childOf(title, "bg") : nullptr;
    Node* ji = bg ? engine::childOf(bg, "ji") : nullptr;
    if (!ji) return;
    ji->removeAllChildren();
    RefPtr<engine::ui::Sprite> number =
        frameSprite("meridian_biaoti_" + std::to_string(roadNumber(info.OpenXueWeiID)) + ".png");
    RefPtr<engine::ui::Sprite> word = frameSprite("meridian_biaoti.png");
    if (!number || !word) return;
    const float nw = number->getContentSize().width, ww = word->getContentSize().width;
    // Centres the two pictures as a pair: with widths 30 and 90 the number goes to -45 and the
    // word to 15, so they cover -60 to -30 and -30 to 60.
    number->setPosition(-ww / 2, 0);
    word->setPosition(nw / 2, 0);
    ji->addChild(number.get());
    ji->addChild(word.get());
}

void RoleJingMai::openDialog_skillInfo(Node* button)
{
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
    RefPtr<Node> dialog = engine::LayoutLoader::createNode(kSkillDialog);
    if (!dialog || !_ctrl) return;
    addChild(dialog.get(), 10);
    // Puts the dialog at the corner of the visible area wherever the tab itself stands, so that
    // its touch panel, sized to that area, covers the screen.
    dialog->setPosition(convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin()));
    Node* raw = dialog.get();
    if (auto* touch = engine::seekChild<engine::ui::Widget>(raw, "touch_panel")) {
        touch->setContentSize(engine::Director::getInstance()->getVisibleSize());
        touch->setTouchEnabled(true);
        // The listener captures a plain pointer, because a counted one stored inside the dialog
        // would keep the dialog alive for good. The local reference holds the dialog until the
        // removal is finished.
        touch->addClickEventListener([raw](engine::Ref*) {
            RefPtr<Node> keep(raw);
            raw->removeFromParent();
        });
    }
    if (Node* layout = engine::seekChild(raw, "layout"); layout && button && button->getParent()) {
        const engine::Size b = button->getContentSize();
        const Vec2 anchor = button->getAnchorPoint();
        // This is the middle of the button's top edge. The box is anchored at its bottom centre
        // below, so it stands directly above the button.
        const Vec2 top = button->convertToWorldSpace({b.width / 2, b.height});
        (void)anchor;
        const Vec2 at = layout->getParent()->convertToNodeSpace(top);
        layout->setAnchorPoint({0.5f, 0});
        layout->setPosition(at);
    }
    const MeridianSkill* skill = conf_meridian_skill(_ctrl->curInfo().PrizeSkillID);
    if (!skill) return;
    setText(engine::seekChild(raw, "skill_name"), skill->name);
    setText(engine::seekChild(raw, "skill_info"), skill->info);
    Node* career = engine::seekChild(raw, "career");
    setText(career, skill->career);
    const engine::Color4B colours[3] = {{254, 20, 20, 255}, {20, 163, 254, 255}, {147, 254, 20, 255}};
    // The career is matched by its text, so a text that fits none of the three keeps the colour
    // from the layout.
    for (int c = 1; c <= 3; ++c)
        if (std::string(skill->career) == PlayerCareer(c)) setTextColor(career, colours[c - 1]);
}

void RoleJingMai::update_panel_right()
{
    if (!_uiLayout || !_ctrl) return;
    const JingMaiInfo& info = _ctrl->curInfo();
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();

    if (Node* title = engine::seekChild(_uiLayout, "right_title"))
        if (Node* bg = engine::childOf(title, "bg"))
            if (Node* ji = engine::childOf(bg, "ji")) {
                ji->removeAllChildren();
                if (RefPtr<engine::ui::Sprite> name = frameSprite(pointNameFrame(info.QueryXueWeiID)))
                    ji->addChild(name.get());
            }

    auto* levelText = engine::seekChild<engine::ui::Text>(_uiLayout, "level_info_lv");
    if (levelText) {
        levelText->setString(std::to_string(info.NeedLevel));
        levelText->setTextColor(playerLevel(player) >= info.NeedLevel ? TextColor::cl_more_res
                                                                      : TextColor::cl_less_res);
        if (Node* cls = engine::seekChild(_uiLayout, "level_info_class")) {
            // The class label follows the number, whose width may just have changed. A number at
            // 100, 24 wide and anchored in its middle, ends at 112; a label 20 wide with the same
            // anchor then goes to 122.
            const float right = levelText->getPositionX() +
                                levelText->getContentSize().width * (1 - levelText->getAnchorPoint().x);
            cls->setPositionX(right + cls->getContentSize().width * cls->getAnchorPoint().x);
        }
    }

    std::string bonus;
    // An ability id without a name is left out of the text.
    for (const auto& [id, value] : info.ability)
        if (const char* name = AllTAbilityName(id)) bonus += std::string(name) + "+" + std::to_string(value);
    setText(engine::seekChild(_uiLayout, "info"), bonus);

    // With 25 open, point 12 counts as opened and shows no cost, 26 offers the open button, and 28
    // shows the hint that names 26.
    const bool opened = info.QueryXueWeiID <= info.OpenXueWeiID;
    Node* openedInfo = engine::seekChild(_uiLayout, "opened_info");
    Node* openInfo = engine::seekChild(_uiLayout, "open_info");
    if (openedInfo) openedInfo->setVisible(opened);
    if (openInfo) openInfo->setVisible(!opened);
    if (opened) return;

    const long long gold = playerGold(player);
    const long long stones = player_getResCount(player, CommonItemID::CI_ID_GameDiamond);
    auto* count1 = engine::seekChild<engine::ui::Text>(_uiLayout, "count_res1");
    auto* count2 = engine::seekChild<engine::ui::Text>(_uiLayout, "count_res2");
    if (count1) {
        count1->setString(" X " + std::to_string(info.NeedGoldNum));
        // The gold compared here includes bound gold, as in hasNew(), so the colour and the red
        // dot agree.
        count1->setTextColor(gold < info.NeedGoldNum ? TextColor::cl_less_res : TextColor::cl_more_res);
    }
    if (count2) {
        count2->setString(" X " + std::to_string(info.NeedBloodStoneNum));
        count2->setTextColor(stones < info.NeedBloodStoneNum ? TextColor::cl_less_res
                                                             : TextColor::cl_more_res);
    }
    auto* open = engine::seekChild<engine::ui::Widget>(_uiLayout, "btn_open");
    Node* willOpen = engine::seekChild(_uiLayout, "will_open");
    if (info.QueryXueWeiID == info.OpenXueWeiID + 1) {
        if (open) {
            open->setVisible(true);
            // This also gives the button back after the click that disabled it.
            open->setEnabled(true);
            View_Guide::registerGuideWidget_click(open, "guide_meridian", "btn_meridian");
        }
        if (willOpen) willOpen->setVisible(false);
        return;
    }
    if (open) open->setVisible(false);
    if (!willOpen) return;
    willOpen->setVisible(true);
    // Each redraw adds a new hint text, so the former one has to go first.
    willOpen->removeAllChildren();
    const engine::Size size = willOpen->getContentSize();
    RefPtr<engine::ui::Text> text = engine::ui::Text::create("", "fonts/msyh-bolt.ttf", 20);
    text->setTextAreaSize(size);
    text->setTextHorizontalAlignment(engine::ui::TextHAlignment::Center);
    text->setTextVerticalAlignment(engine::ui::TextVAlignment::Center);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(size.width / 2, size.height / 2);
    // Reached only when the point on display lies beyond the next one, so the hint names the point
    // that has to be opened first.
    const MeridianPoint* next = conf_meridian_point(info.OpenXueWeiID + 1);
    Label_setColorString(text.get(), {{"点亮", {230, 211, 180, 255}},
                                      {next ? next->name : "", {255, 138, 34, 255}},
                                      {"之后才可操作哦！", {230, 211, 180, 255}}});
    willOpen->addChild(text.get());
}

void RoleJingMai::update_panel_myRes()
{
    if (auto* list = dynamic_cast<Widget_ResPlusList*>(_resPlusList.get())) list->updateCount();
}

void RoleJingMai::setPointLit(long long pointID, bool lit)
{
    // Recolours nodes that are already drawn, without a rebuild. Lighting 26 also colours the
    // stretch from 25; the first point of a road has no such stretch, and a point off the drawn
    // road changes nothing.
    if (!panel_touch) return;
    if (Node* cell = panel_touch->getChildByTag(static_cast<int>(pointID)))
        for (int tag : {kPointImageTag, kNameImageTag})
            if (auto* sprite = dynamic_cast<engine::ui::Sprite*>(cell->getChildByTag(tag)))
                sprite->setGray(!lit);
    if (auto* road = dynamic_cast<engine::ui::Sprite*>(panel_touch->getChildByTag(roadTag(pointID))))
        road->setGray(!lit);
}

void RoleJingMai::lightUp(long long p)
{
    setPointLit(p, true);
    // The hit effect is optional: without the picture or the animation, the panels are still
    // refreshed and the guide event is still posted. The event stands last, after the right panel
    // has been redrawn.
    if (Node* image = pointImage(p); image && panel_ani)
        if (RefPtr<Node> hit = createTimeline_autoRmoveSelf(kHitAni)) {
            const Vec2 world = image->getParent()->convertToWorldSpace(image->getPosition());
            hit->setPosition(panel_ani->convertToNodeSpace(world));
            panel_ani->addChild(hit.get());
        }
    update_selectAni();
    update_panel_right();
    update_panel_myRes();
    View_Guide::postGuideEvent("guide_meridian", "endMeridianAni");
}

void RoleJingMai::playAni_openMeridian(long long p)
{
    RefPtr<RoleJingMai> keep(this);
    // The first point of a road, such as 21, has no neighbour on the map to fly from. Its road is
    // on display already, since roadStart(20) is 21.
    if (p % Meridian_Controller::_countOfRoad == 1) {
        lightUp(p);
        return;
    }
    Node* from = pointImage(p - 1);
    Node* to = pointImage(p);
    if (!from || !to || !panel_ani) {
        // HAND-OVER note: a point off the map has nothing to animate.
        lightUp(p);
        return;
    }
    // Kept for the callbacks, because a reply that arrives during the animation could move
    // curSkill() on.
    finishSkillID = _ctrl ? _ctrl->curSkill() : 0;
    const Vec2 fromAt =
        panel_ani->convertToNodeSpace(from->getParent()->convertToWorldSpace(from->getPosition()));
    const Vec2 toAt = panel_ani->convertToNodeSpace(to->getParent()->convertToWorldSpace(to->getPosition()));

    auto afterFlight = [this, p] {
        // Holds the tab until the callback returns, even if something it calls removes the tab.
        RefPtr<RoleJingMai> self(this);
        // Points such as 22 to 29 light up right after the flight; 30 completes its road and goes
        // on to the page animation and the success dialog.
        if (p % Meridian_Controller::_countOfRoad != 0) {
            lightUp(p);
            return;
        }
        auto afterPage = [this, p] {
            RefPtr<RoleJingMai> self(this);
            // playAni_completeLevel() redraws the map, and with 30 open that is the road from 31
            // to 40. lightUp(30) then finds no picture and skips the hit effect, but still
            // refreshes the panels and posts the guide event.
            if (const MeridianSkill* skill = conf_meridian_skill(finishSkillID))
                playAni_completeLevel(skill->name, skillIconFile(finishSkillID));
            lightUp(p);
        };
        RefPtr<Node> page = createTimeline_autoRmoveSelf(kPageAni, afterPage);
        // When the animation cannot be shown, its follow-up runs at once, so the upgrade still
        // reaches lightUp(). The flight below is handled the same way.
        if (!page || !panel_ani) {
            afterPage();
            return;
        }
        const engine::Size size = panel_ani->getContentSize();
        page->setPosition(size.width / 2, size.height / 2);
        panel_ani->addChild(page.get());
    };
    RefPtr<Node> flight = createTimeline_autoRmoveSelf(kFlightAni, afterFlight);
    if (!flight) {
        afterFlight();
        return;
    }
    flight->setPosition(fromAt);
    panel_ani->addChild(flight.get());
    // The follow-up is given to the flight's timeline, not to this move, so a change to
    // kFlightTime alone shifts the arrival against the lighting of the point.
    flight->runAction(engine::MoveTo::create(kFlightTime, toAt));
}

void RoleJingMai::playAni_completeLevel(const std::string& skillName, const std::string& skillIcon)
{
    RefPtr<Node> dialog = engine::LayoutLoader::createNode(kSuccessDialog);
    if (dialog) {
        auto* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        dialog->setContentSize(visible);
        dialog->setPosition(convertToNodeSpace(director->getVisibleOrigin()));
        // Order 20 puts this above the skill dialog, which is added with 10.
        addChild(dialog.get(), 20);
        if (RefPtr<engine::Timeline> timeline = engine::LayoutLoader::createTimeline(kSuccessDialog)) {
            dialog->runAction(timeline.get());
            if (timeline->hasAnimation("animation0")) timeline->play("animation0", false);
        }
        Node* raw = dialog.get();
        // Shared by the tap and the delay. It captures a plain pointer because both copies are
        // stored within the dialog, and a counted one would keep it alive.
        auto close = [raw] {
            RefPtr<Node> keep(raw);
            raw->removeFromParent();
        };
        if (auto* touch = engine::seekChild<engine::ui::Widget>(raw, "touch_panel")) {
            touch->setContentSize(visible);
            touch->setTouchEnabled(true);
            touch->addClickEventListener([close](engine::Ref*) { close(); });
        }
        // The delay runs on the dialog itself, not on the tab, and closes it if no tap has done so
        // before.
        raw->runAction(engine::Sequence::create(engine::DelayTime::create(kSuccessDialogTime),
                                                engine::CallFunc::create(close)));
        if (Node* layout = engine::childOf(raw, "layout")) {
            layout->setAnchorPoint({0.5f, 0.5f});
            layout->setPosition(visible.width / 2, visible.height / 2);
            if (Node* bg = engine::childOf(layout, "bg")) {
                setText(engine::seekChild(bg, "skill_name"), skillName);
                if (Node* icon = engine::seekChild(bg, "skill_icon")) {
                    // An image view loads the file directly; a node of another type gets a sprite
                    // as its only child instead.
                    if (auto* image = dynamic_cast<engine::ui::ImageView*>(icon)) {
                        image->loadTexture(skillIcon);
                    } else if (RefPtr<engine::ui::Sprite> sprite = game_getSprite(skillIcon, false)) {
                        icon->removeAllChildren();
                        icon->addChild(sprite.get());
                    }
                }
                if (Node* aniBg = engine::seekChild(bg, "skill_ani_bg")) {
                    aniBg->removeAllChildren();
                    if (RefPtr<Node> glow = createTimeline_repeatePlay(kGainAni)) aniBg->addChild(glow.get());
                }
            }
        }
    }
    // These stand outside the block above, so the tab moves on to the next road even when the
    // dialog's layout cannot be loaded.
    update_panel_left();
    update_panel_right();
    update_panel_skillInfo();
    update_panel_myRes();
}
