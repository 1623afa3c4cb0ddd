/*
 * Shows the worn wing with its current and next attributes, lets the player strengthen or evolve
 * it, and offers two popups: a list of all stages and a before-and-after view of an evolution. The
 * stage table comes from a cache or a server reply; each redraw first finds the wing's place in
 * it, and both halves of the tab then draw from that result. A click stores a snapshot of the wing
 * and sends the request. The server's answer then leads to a burst animation and redraw, a
 * purchase offer or a shortage dialog. Both popups build themselves once on entering the scene, so
 * their model has to be set before they are added.
 */
#include "src/app/views/wing/Dlg_Wing_upgrade.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageHelper.h"

#include <cstdio>

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/wing/Dlg_Wing_upgrade", [] {});

// Operation codes of the server's answer, handled in onRecvMsg_submit(): the first two count as
// success, the next offers a purchase, the last two open a shortage dialog. Another code only
// refreshes the tab.
constexpr int kStrengthenDone = 1;
constexpr int kEvolved = 2;
constexpr int kBuyMissing = 101;
constexpr int kIngotsShort = 102;
constexpr int kGoldShort = 103;
constexpr const char* kHpName = "生　　命";
constexpr const char* kIndent = "\n　　";

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

// Pads with zeros for frame names: 42 becomes "0042", while 12345 keeps its five digits.
std::string fourDigits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// Replaces what the holder shows by the sprite of the frame, centred in it.
engine::ui::Sprite* showFrame(Node* holder, const std::string& frame)
{
    if (!holder) return nullptr;
    // The old content goes before the new frame is looked up, so an unknown frame leaves the
    // holder empty instead of showing an outdated picture.
    holder->removeAllChildren();
    auto sprite = game_getSprite(frame, true);
    if (!sprite) return nullptr;
    const engine::Size s = holder->getContentSize();
    sprite->setPosition(s.width / 2, s.height / 2);
    holder->addChild(sprite.get());
    // The holder owns the sprite through its child list; the returned pointer is only for
    // adjusting it right away.
    return sprite.get();
}

void showName(Node* label, const WingStage& stage)
{
    // The cast gives null for a missing node as well as for another type, so callers can pass a
    // lookup result unchecked.
    auto* text = dynamic_cast<engine::ui::Text*>(label);
    if (!text) return;
    text->setString(stage.showName);
    // Another quality keeps the colour as laid out.
    if (auto colour = EquipColor::at(stage.showQualityLv + 1)) text->setTextColor(*colour);
}

// Puts the separator between parts only: "a" and "b" with ":\n" give "a:\nb", with nothing after
// the last part.
std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// A full-screen swallowing listener whose end closes the popup.
void closeOnTouchEnd(Node* popup, Node* area)
{
    auto* widget = dynamic_cast<engine::ui::Widget*>(area);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addClickEventListener([popup](engine::Ref*) {
        playSound("sound/113.mp3");
        // The listener belongs to a node inside the popup, so the popup is held until its own
        // removal has finished.
        RefPtr<Node> keep(popup);
        popup->removeFromParent();
    });
}

void fitToScreen(Node* node)
{
    if (!node) return;
    node->setContentSize(engine::Director::getInstance()->getVisibleSize());
}

void centreOnScreen(Node* node)
{
    // The position is set in the parent's coordinates, so the node must already be attached;
    // otherwise it stays where it is.
    if (!node || !node->getParent()) return;
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(node->getParent()->convertToNodeSpace(centre));
}

// Where the screen's origin lies in the node's coordinates: a popup there covers the screen.
engine::Vec2 screenOriginIn(const Node* node)
{
    return node->convertToNodeSpace(engine::Director::getInstance()->getVisibleOrigin());
}
} // namespace

const std::array<int, 3> Dlg_Wing_upgrade::_resID = {CommonItemID::CI_ID_Gold, 7320, 7321};

// --- attribute lines

std::vector<WingAttrLine> Dlg_Wing_upgrade::attrLines(const tolv::ItemInfo& wing, int career, bool next, bool hpColon)
{
    // Both attribute lists come from the same code; this switch alone decides whether the present
    // or the next strengthening level is read.
    auto value = [&](int id) { return next ? wing.getStrengthNextLvAbility(id) : wing.getAbility(id); };
    struct Range {
        const char* name;
        int low, high;
    };
    std::vector<Range> ranges;
    // Each of the three listed careers gets one attack row of its own. Another career starts
    // directly with the two defence rows.
    switch (career) {
    case tolv::Job::JOB_WARRIOR:
        ranges.push_back({"物理攻击", AllTAbility::ABILITY_DC, AllTAbility::ABILITY_MAXDC});
        break;
    case tolv::Job::JOB_WIZARD:
        ranges.push_back({"魔法攻击", AllTAbility::ABILITY_MC, AllTAbility::ABILITY_MAXMC});
        break;
    case tolv::Job::JOB_TAOIST:
        ranges.push_back({"道术攻击", AllTAbility::ABILITY_SC, AllTAbility::ABILITY_MAXSC});
        break;
    default: break;
    }
    ranges.push_back({"物理防御", AllTAbility::ABILITY_AC, AllTAbility::ABILITY_MAXAC});
    ranges.push_back({"魔法防御", AllTAbility::ABILITY_MAC, AllTAbility::ABILITY_MAXMAC});
    std::vector<WingAttrLine> lines;
    for (const Range& r : ranges) {
        const int low = value(r.low), high = value(r.high);
        // A row needs both ends: 10 and 20 give "10 ~ 20", while 0 and 20 give no row. The current
        // and next lists can therefore differ in length.
        if (low != 0 && high != 0) lines.push_back({r.name, std::to_string(low) + " ~ " + std::to_string(high)});
    }
    // Health comes last and is a single value, not a range. The evolution popup joins the names
    // with ":\n", which adds no colon after the last one, so its health name has to bring its own.
    if (const int hp = value(AllTAbility::ABILITY_MAXHP); hp != 0)
        lines.push_back({std::string(kHpName) + (hpColon ? ":" : ""), std::to_string(hp)});
    return lines;
}

// Starts a new indented line for each attribute, so an empty list leaves just the header.
std::string Dlg_Wing_upgrade::attrText(const std::string& header, const std::vector<WingAttrLine>& lines)
{
    std::string text = header;
    for (const WingAttrLine& line : lines) text += kIndent + line.name + ": " + line.value;
    return text;
}

// --- the tab

RefPtr<Dlg_Wing_upgrade> Dlg_Wing_upgrade::create()
{
    return engine::createNode<Dlg_Wing_upgrade>();
}

bool Dlg_Wing_upgrade::init()
{
    if (!Layer::init()) return false;
    setName("Dlg_Wing_upgrade");
    return true;
}

void Dlg_Wing_upgrade::onEnter()
{
    Layer::onEnter();
    auto* centre = tolv::MsgCenter::getInstance();
    // Listeners are added on every enter and removed on every exit, unlike the layout, which is
    // kept between visits.
    centre->addNetMsgListener(NetMsgID::SM_ACK_STRENGTHWING, this,
                              [this](int, tolv::MsgObject* m) { onRecvMsg_submit(m); });
    centre->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int, tolv::MsgObject* m) { onRecvMsg_queryInfo(m); });
    // The layout pointer doubles as the built flag. It stays null when loading fails, so the next
    // enter tries again.
    if (uiLayout_) return; // built on the first enter
    // Without a cached table the request goes out and the tab is drawn with no stages for now;
    // onRecvMsg_queryInfo() fills them in and redraws.
    if (Model_Wing_upgrade::stageTable())
        takeTable();
    else
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_WING, Model_Wing_upgrade::kWingStageFunc, "");
    build();
    redraw();
}

void Dlg_Wing_upgrade::onExit()
{
    auto* centre = tolv::MsgCenter::getInstance();
    // The callbacks capture this tab, so they must not stay registered once it has left the scene.
    centre->removeNetMsgListener(NetMsgID::SM_ACK_STRENGTHWING, this);
    centre->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    Layer::onExit();
}

void Dlg_Wing_upgrade::takeTable()
{
    // Without a table the list becomes empty, which the stage lookups and the list popup treat as
    // no stages.
    const nlohmann::json* table = Model_Wing_upgrade::stageTable();
    wingModels_ = table ? Model_Wing_upgrade::stagesOf(*table) : std::vector<WingStage>{};
}

void Dlg_Wing_upgrade::build()
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    auto loaded = engine::LayoutLoader::createNode(kLayout);
    Node* layout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!layout) {
        engine::logError("Dlg_Wing_upgrade: layout ", kLayout, " is missing or has no 'layout'");
        return;
    }
    // Detaching drops the loaded root's reference to the layout; this one bridges the gap until
    // addChild() takes over.
    RefPtr<Node> keep(layout);
    layout->removeFromParent();
    addChild(layout);
    setContentSize(loaded->getContentSize());
    // Set only after the layout is attached. The drawing methods test this pointer and do nothing
    // while it is null.
    uiLayout_ = layout;

    if (auto* look = engine::seekChild<engine::ui::Widget>(uiLayout_, "btn_look"))
        look->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            auto list = div_wing_upgrade::create();
            // The list gets its own stages before it enters the scene, because its onEnter()
            // creates the cards from them.
            list->setModel(wingModels_);
            list->setPosition(screenOriginIn(this));
            addChild(list.get());
        });
    if (Node* myres = engine::seekChild(uiLayout_, "myres")) {
        resPlusList_ = Widget_ResPlusList::create(std::vector<int>{CommonItemID::CI_ID_Gold,
                                                                   CommonItemID::CI_ID_BindGold, _resID[1], _resID[2]});
        myres->addChild(resPlusList_.get());
    }
    if (Node* maxLevel = engine::seekChild(uiLayout_, "img_maxLevel")) {
        Node* parent = maxLevel->getParent();
        Node* grand = parent ? parent->getParent() : nullptr;
        if (grand) {
            // The image moves up one level so that hiding its old parent no longer hides it;
            // onUpdate_right() shows it exactly when it hides "right_bottom". The reference keeps
            // it alive between the two parents.
            RefPtr<Node> hold(maxLevel);
            const float y = parent->getContentSize().height / 2;
            // Converted while the image is still under its old parent. It keeps its x but takes
            // the parent's middle height, so a parent 200 high gives y = 100 before conversion.
            const engine::Vec2 at = grand->convertToNodeSpace(parent->convertToWorldSpace({maxLevel->getPositionX(), y}));
            maxLevel->removeFromParent();
            grand->addChild(maxLevel);
            maxLevel->setPosition(at);
        }
    }
    // Remembers the designed position, because onUpdate_left() moves the label to the centre for a
    // fully grown wing and must be able to put it back.
    if (Node* cur = engine::seekChild(uiLayout_, "lab_curAttr")) posX_lab_attr = cur->getPositionX();
}

int Dlg_Wing_upgrade::realLevel() const
{
    tolv::ItemInfo* wing = Model_Wing_upgrade::wornWing();
    // Without a worn wing the level reads as 0.
    return wing ? wing->getStrengthRealLv() : 0;
}

void Dlg_Wing_upgrade::redraw()
{
    // The stages have to be found first, as both halves read curWingInfo_ and nextWingInfo_.
    onUpdate_model();
    onUpdate_left();
    onUpdate_right();
}

void Dlg_Wing_upgrade::refreshWingInfo()
{
    redraw();
    refreshMyResInfo();
}

void Dlg_Wing_upgrade::onUpdate_model()
{
    // Cleared before anything else, so taking the wing off or having no matching stage cannot
    // leave the former stages on display.
    curWingInfo_.reset();
    nextWingInfo_.reset();
    tolv::ItemInfo* wing = Model_Wing_upgrade::wornWing();
    if (!wing) return;
    const WingStagePlace place = Model_Wing_upgrade::stageOf(wingModels_, wing->getStrengthRealLv());
    // The stages are copied, so they stay valid when takeTable() replaces the list.
    if (place.current) curWingInfo_ = wingModels_[*place.current];
    if (place.next) nextWingInfo_ = wingModels_[*place.next];
}

bool Dlg_Wing_upgrade::isMaxWing() const
{
    // True at the top of the current stage, which need not be the end of all growth: with
    // strengthLvMax 10 it holds at level 10 and not at 9. Callers also check for a next stage to
    // tell an evolution from a fully grown wing.
    return curWingInfo_ && curWingInfo_->strengthLvMax == realLevel();
}

void Dlg_Wing_upgrade::onUpdate_left()
{
    tolv::ItemInfo* wing = Model_Wing_upgrade::wornWing();
    tolv::MainPlayerModel* player = mainPlayer();
    if (!uiLayout_ || !wing || !player) return;
    Node* left = engine::seekChild(uiLayout_, "panel_left");
    if (!left) return;
    const std::string icon = std::to_string(wing->getIconID());
    if (Node* bg = engine::childOf(left, "bg"))
        if (auto* name = showFrame(engine::childOf(bg, "img_wing_name"), "wing_img_name_" + icon + ".png")) {
            // showFrame() has centred the sprite; the name is moved to the right edge instead, so
            // names of different widths end at the same place.
            name->setAnchorPoint({1.f, 0.5f});
            name->setPosition(name->getParent()->getContentSize().width, name->getParent()->getContentSize().height / 2);
        }
    if (auto* lv = engine::seekChild<engine::ui::Text>(left, "lab_wing_lv"))
        lv->setString(std::to_string(wing->getStrengthLv()) + "级");
    if (Node* bg = engine::seekChild(left, "img_cur_wing_bg"))
        showFrame(engine::childOf(bg, "img_cur_wing"), "equip" + icon + "_.png");
    auto* cur = engine::seekChild<engine::ui::Text>(left, "lab_curAttr");
    auto* nxt = engine::seekChild<engine::ui::Text>(left, "lab_nextAttr");
    if (cur) cur->setString(attrText("当前效果:", attrLines(*wing, player->getCareer(), false, false)));
    if (nxt) nxt->setString(attrText("下级效果:", attrLines(*wing, player->getCareer(), true, false)));
    if (Node* last = engine::seekChild(left, "img_last")) last->setVisible(isMaxWing());
    if (cur && posX_lab_attr && cur->getParent()) {
        Node* parent = cur->getParent();
        const bool fullyGrown = isMaxWing() && !nextWingInfo_;
        // A fully grown wing has no next effect to compare with, so everything beside the current
        // attributes is hidden. The loop also hides the label itself, which is why it is made
        // visible again at the end.
        for (const RefPtr<Node>& child : parent->getChildren()) child->setVisible(!fullyGrown);
        cur->setPositionX(fullyGrown ? parent->getContentSize().width / 2 : *posX_lab_attr);
        cur->setVisible(true);
    }
}

void Dlg_Wing_upgrade::onUpdate_right()
{
    tolv::ItemInfo* wing = Model_Wing_upgrade::wornWing();
    tolv::MainPlayerModel* player = mainPlayer();
    // Until the stage table has arrived there is no current stage, and the right half stays as it
    // was laid out.
    if (!uiLayout_ || !wing || !player || !curWingInfo_) return;
    Node* right = engine::seekChild(uiLayout_, "panel_right");
    if (!right) return;
    const int k = curWingInfo_->levelCount();
    if (auto* tips = engine::seekChild<engine::ui::Text>(right, "tips_next_swing"))
        tips->setString("翅膀升至" + std::to_string(k) + "级可进化为更高形态");
    if (auto* info = engine::seekChild<engine::ui::Text>(right, "nextInfo"))
        info->setString("升级" + std::to_string(k) + "级可进化为：");
    Node* noNext = engine::seekChild(right, "panel_noNext");
    Node* hasNext = engine::seekChild(right, "panel_hasNext");
    if (noNext) noNext->setVisible(!nextWingInfo_);
    // Exactly one of the two panels is visible, depending on whether the wing has a stage left to
    // evolve into.
    if (hasNext) hasNext->setVisible(nextWingInfo_.has_value());
    if (nextWingInfo_ && hasNext) {
        showName(engine::seekChild(right, "lab_next_swing_name"), *nextWingInfo_);
        showFrame(engine::seekChild(hasNext, "img_next_wing"), "equip" + fourDigits(nextWingInfo_->showIcon) + "_.png");
    }
    const bool onTop = isMaxWing();
    // Three cases follow. With strengthLvMax 10, level 7 shows the strengthen button; level 10
    // with a next stage shows the evolve button; level 10 without one hides the whole bottom part
    // and shows the maximum badge.
    const bool fullyGrown = onTop && !nextWingInfo_;
    Node* bottom = engine::seekChild(right, "right_bottom");
    if (Node* maxLevel = engine::seekChild(right, "img_maxLevel")) maxLevel->setVisible(fullyGrown);
    if (!bottom) return;
    bottom->setVisible(!fullyGrown);
    auto* strengthen = engine::seekChild<engine::ui::Widget>(bottom, "btn_upgrade_1");
    auto* evolve = engine::seekChild<engine::ui::Widget>(bottom, "btn_upgrade_2");
    if (strengthen) strengthen->setVisible(!fullyGrown && !onTop);
    if (evolve) evolve->setVisible(!fullyGrown && onTop);
    if (!fullyGrown)
        if (engine::ui::Widget* shown = onTop ? evolve : strengthen) {
            // Releases the lock set by the previous click, so every answer from the server has to
            // end in a redraw before the player can submit again.
            shown->setTouchEnabled(true);
            shown->addClickEventListener([this, shown](engine::Ref*) {
                playSound("sound/104.mp3");
                shown->setTouchEnabled(false); // until the next redraw
                postMsg_submit();
            });
        }

    auto icon = [](Node* holder, int itemID) {
        const tolv::ItemStaticInfo* item = tolv::LocalDataManager::getInstance()->lookupItemInfo(itemID);
        // The item's picture ID names the icon. An item unknown to the local data falls back to
        // its own ID, so 42 gives "ui_itm0042.png".
        showFrame(holder, "ui_itm" + fourDigits(item ? item->getPicID() : itemID) + ".png");
    };
    auto count = [](Node* node, long long need, long long owned) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
            label->setString(std::to_string(need));
            // Owning exactly the needed amount is enough: 500 needed and 500 owned gives
            // cl_more_res, 499 owned gives cl_less_res.
            label->setTextColor(need > owned ? TextColor::cl_less_res : TextColor::cl_more_res);
        }
    };
    // Bound and unbound gold both count towards the cost. The cast comes before the addition so
    // that the sum is formed in long long.
    const long long gold = static_cast<long long>(player->getGoldNum()) + player->getBindGoldNum();
    icon(engine::seekChild(bottom, "icon_res1"), CommonItemID::CI_ID_Gold);
    count(engine::seekChild(bottom, "count_res1"), wing->getStrengthNeedGold(), gold);
    icon(engine::seekChild(bottom, "icon_res2"), wing->getStrengthNeedItemID());
    count(engine::seekChild(bottom, "count_res2"), wing->getStrengthNeedItemNum(),
          player->getBagItemTotalCnt(wing->getStrengthNeedItemID()));
}

void Dlg_Wing_upgrade::refreshMyResInfo()
{
    // The bar is missing when the layout has no "myres" node.
    if (resPlusList_) resPlusList_->updateCount();
}

void Dlg_Wing_upgrade::postMsg_submit()
{
    tolv::ItemInfo* wing = Model_Wing_upgrade::wornWing();
    tolv::MainPlayerModel* player = mainPlayer();
    if (!wing || !player) return;
    // The snapshot is taken at the click, so the evolution popup can show the values from before
    // the request even after the wing has changed.
    WingSubmitInfo info;
    const int level = wing->getStrengthRealLv();
    // Looks for the stage that ends at this level and pairs it with its successor. With stages
    // ending at 10, 20 and 30, level 10 gives the first two, while 7 and 30 give none. Writing i +
    // 1 < size also keeps an empty list from wrapping around below zero.
    for (std::size_t i = 0; i + 1 < wingModels_.size(); ++i)
        if (wingModels_[i].strengthLvMax == level) {
            info.cfg = {wingModels_[i], wingModels_[i + 1]};
            break;
        }
    // These lists ask for the colon after the health name because the popup joins names and values
    // into separate labels.
    for (const WingAttrLine& l : attrLines(*wing, player->getCareer(), false, true)) {
        info.str_cur_attr.push_back(l.name);
        info.str_cur_value.push_back(l.value);
    }
    for (const WingAttrLine& l : attrLines(*wing, player->getCareer(), true, true)) {
        info.str_next_attr.push_back(l.name);
        info.str_next_value.push_back(l.value);
    }
    info.isMaxLevel = isMaxWing();
    // Replaces the snapshot of the previous click; the success branch of onRecvMsg_submit() reads
    // it later.
    submitInfo_ = std::move(info);
    postMsg_strengthen(wing->getRecogID(), false);
}

void Dlg_Wing_upgrade::postMsg_strengthen(long long recogID, bool buy)
{
    auto request = tolv::CM_ReqStrengthWing::create();
    request->setEquipRecogId(recogID);
    // Code 1 also buys what is missing and is sent only after the player has confirmed the
    // purchase; a normal click sends 0.
    request->setOperCode(buy ? 1 : 0);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_STRENGTHWING, request.get());
}

void Dlg_Wing_upgrade::onRecvMsg_queryInfo(tolv::MsgObject* msg)
{
    // Stored here too, for a tab that lives without the UI root's model.
    if (!Model_Wing_upgrade::onRecvMsg_queryInfo(msg)) return;
    takeTable();
    redraw();
}

void Dlg_Wing_upgrade::onRecvMsg_submit(tolv::MsgObject* msg)
{
    auto* ack = tolv::msgCast<tolv::SM_AckStrengthWing>(msg);
    if (!ack) return;
    const long long code = ack->getOperCode();
    if (code == kStrengthenDone || code == kEvolved) {
        // The follow-up may run long after this method has returned, when the burst has played
        // out. The reference it holds keeps the tab alive until then.
        RefPtr<Dlg_Wing_upgrade> self(this);
        auto followUp = [self] {
            // The popup belongs to an evolution only: the click must have come at the top of a
            // stage that has a successor. An ordinary strengthening just refreshes.
            if (self->submitInfo_.isMaxLevel && !self->submitInfo_.cfg.empty()) {
                auto popup = Div_Wing_upgradeMaxLevel::create();
                popup->setModel(self->submitInfo_);
                popup->setPosition(screenOriginIn(self.get()));
                self->addChild(popup.get());
            }
            self->refreshWingInfo();
        };
        Node* updir = uiLayout_ ? engine::seekChild(uiLayout_, "img_updir") : nullptr;
        auto burst = createTimeline_autoRmoveSelf(kBurstLayout, followUp);
        if (burst && updir && updir->getParent()) {
            burst->setPosition(updir->getPosition());
            updir->getParent()->addChild(burst.get(), 200);
        } else {
            // Without the burst or a place to put it, the follow-up has to run here; otherwise the
            // tab would keep its old values and the button its lock.
            followUp();
        }
    } else {
        // A refusal has no animation to wait for, so the refresh that unlocks the button happens
        // at once, before a dialog opens.
        refreshWingInfo();
        if (code == kBuyMissing) {
            // Lists only real shortages: 500 gold and 0 items missing give a single entry.
            std::vector<std::pair<int, long long>> missing;
            if (ack->getNeedGoldNum() > 0) missing.emplace_back(CommonItemID::CI_ID_Gold, ack->getNeedGoldNum());
            if (ack->getNeedItemNum() > 0)
                missing.emplace_back(static_cast<int>(ack->getNeedItemID()), ack->getNeedItemNum());
            RefPtr<Dlg_Wing_upgrade> self(this);
            MessageHelper::buyLessResDialog(ack->getNeedYBNum(), missing, [self] {
                // The wing is looked up again on confirmation, since it may have been taken off or
                // changed while the dialog was open. The snapshot from the first click stays in
                // use for a later success.
                if (tolv::ItemInfo* wing = Model_Wing_upgrade::wornWing())
                    self->postMsg_strengthen(wing->getRecogID(), true);
            });
        } else if (code == kIngotsShort) {
            showLessResDialog(LessResErrorCode::Less_YuanBao);
        } else if (code == kGoldShort) {
            showLessResDialog(LessResErrorCode::Less_Money);
        }
    }
    // Runs after every answer, whatever its code, and does not wait for the burst to finish.
    SceneRootHooks::doAction_autoChangeModule(PanelID::WingPanel);
}

// --- the stage list

RefPtr<div_wing_upgrade> div_wing_upgrade::create()
{
    return engine::createNode<div_wing_upgrade>();
}

bool div_wing_upgrade::init()
{
    if (!Layer::init()) return false;
    setName("div_wing_upgrade");
    return true;
}

void div_wing_upgrade::onEnter()
{
    Layer::onEnter();
    // The cards are made on the first enter only, so a model set afterwards would not show.
    if (!built_) build();
    built_ = true;
}

void div_wing_upgrade::build()
{
    auto loaded = engine::LayoutLoader::createNode(kLayout);
    Node* layout = loaded ? engine::childOf(loaded.get(), "layout") : nullptr;
    if (!layout) {
        engine::logError("div_wing_upgrade: layout ", kLayout, " is missing or has no 'layout'");
        return;
    }
    RefPtr<Node> keep(layout);
    layout->removeFromParent();
    addChild(layout);
    layout->setPosition(0, 0);
    // The layout gets its place and size before the panel is centred, because the panel's position
    // is calculated in the layout's coordinates.
    fitToScreen(layout);
    Node* panel = engine::childOf(layout, "panel");
    centreOnScreen(panel);
    if (auto* close = engine::seekChild<engine::ui::Widget>(layout, "btn_close"))
        close->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            // The button lies inside this list, so the list must outlive its own removal until the
            // callback returns.
            RefPtr<Node> hold(this);
            removeFromParent();
        });
    closeOnTouchEnd(this, layout);

    auto* content = panel ? engine::seekChild<engine::ui::ScrollView>(panel, "content") : nullptr;
    if (!content) return;
    content->setScrollBarEnabled(false);
    // This card is loaded only to measure its width, as the scroll range is set before the real
    // cards are added.
    const auto card = engine::LayoutLoader::createNode(kCardLayout);
    const float cardWidth = card ? card->getContentSize().width : 0;
    // The range is the width of all cards less 60: five cards of 300 give 1440.
    content->setInnerContainerSize(
        {cardWidth * static_cast<float>(model_.size()) - 60, content->getContentSize().height});
    float x = 0;
    for (std::size_t i = 0; i < model_.size(); ++i) {
        auto node = engine::LayoutLoader::createNode(kCardLayout);
        // All cards use the same layout file, so when one cannot be loaded the rest are not tried.
        if (!node) break;
        node->setPosition(x, 0);
        x += node->getContentSize().width;
        content->addChild(node.get());
        Node* cardLayout = engine::childOf(node.get(), "layout");
        // The card has already been added and x moved on, so a card without this child keeps its
        // slot and stays unfilled.
        if (!cardLayout) continue;
        const WingStage& stage = model_[i];
        showFrame(engine::seekChild(cardLayout, "img_wing"), "equip" + std::to_string(stage.showIcon) + "_.png");
        showName(engine::seekChild(cardLayout, "lab_wing"), stage);
        // The last card has no stage after it to evolve into.
        if (Node* label = engine::seekChild(cardLayout, "Panel_2")) {
            label->setVisible(i + 1 < model_.size());
            if (auto* lab = engine::seekChild<engine::ui::Text>(label, "lab"))
                lab->setString(std::to_string(stage.levelCount()) + "级可进化");
        }
    }
}

// --- the evolution popup

RefPtr<Div_Wing_upgradeMaxLevel> Div_Wing_upgradeMaxLevel::create()
{
    return engine::createNode<Div_Wing_upgradeMaxLevel>();
}

bool Div_Wing_upgradeMaxLevel::init()
{
    if (!Layer::init()) return false;
    setName("Div_Wing_upgradeMaxLevel");
    return true;
}

void Div_Wing_upgradeMaxLevel::onEnter()
{
    Layer::onEnter();
    // As with the list, the content is created once from the model that was set before entering.
    if (!built_) build();
    built_ = true;
}

void Div_Wing_upgradeMaxLevel::build()
{
    auto loaded = engine::LayoutLoader::createNode(kLayout);
    if (!loaded) {
        engine::logError("Div_Wing_upgradeMaxLevel: layout ", kLayout, " is missing");
        return;
    }
    // The loaded root itself is attached here, not just its "layout" child, because the opening
    // timeline runs on that root.
    addChild(loaded.get());
    if (auto timeline = engine::LayoutLoader::createTimeline(kLayout)) {
        loaded->runAction(timeline.get());
        // The opening animation plays once; the glow further down loops for as long as the popup
        // is open.
        if (timeline->hasAnimation("play")) timeline->play("play", false);
    }
    // The root is resized before its layout, and the panel is centred last, once both have their
    // final size.
    fitToScreen(loaded.get());
    Node* layout = engine::childOf(loaded.get(), "layout");
    if (!layout) return;
    fitToScreen(layout);
    Node* panel = engine::childOf(layout, "panel");
    centreOnScreen(panel);
    closeOnTouchEnd(this, layout);
    if (!panel) return;

    if (Node* bg = engine::seekChild(panel, "img_bg"))
        if (Node* holder = engine::childOf(bg, "wing_popup_success"))
            if (Node* glow = engine::seekChild(holder, "ProjectNode_1"))
                if (auto timeline = engine::LayoutLoader::createTimeline(kGlowLayout)) {
                    glow->runAction(timeline.get());
                    timeline->play("animation0", true);
                }
    // The snapshot holds two stages or none. Entry 0, the stage just completed, fills "img_wing_1"
    // and entry 1, the new one, fills "img_wing_2"; the bound also covers an empty pair.
    for (std::size_t i = 0; i < 2 && i < model_.cfg.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        showFrame(engine::seekChild(panel, "img_wing_" + n), "equip" + std::to_string(model_.cfg[i].showIcon) + "_.png");
        showName(engine::seekChild(panel, "name_wing_" + n), model_.cfg[i]);
    }
    // Names and values go to separate labels, one line per attribute in the same order, so each
    // value stands level with its name. A label missing from the layout is skipped.
    auto set = [panel](const char* name, const std::string& text) {
        if (auto* label = engine::seekChild<engine::ui::Text>(panel, name)) label->setString(text);
    };
    set("lab_attr_left", joined(model_.str_cur_attr, ":\n"));
    set("lab_attr_right", joined(model_.str_next_attr, ":\n"));
    set("lab_value_left", joined(model_.str_cur_value, "\n"));
    set("lab_value_right", joined(model_.str_next_value, "\n"));
}
