/*
 * Builds the panel from the kept check message on first entry and tears down its listeners on
 * exit. Header, slots, suit glow and figure come straight from that message, in an order where
 * fillSlots fills the cell and suit tables the glow reads. Mounted gems arrive later: onEnter
 * queries them by player name, onRecv_JsonMsg places them on the backgrounds fillSlots made, and a
 * tap asks the server for the gem's item record. The awaited item id and the last tapped slot tie
 * that record back to the tap. The stats page is made on demand, slides out beside the panel and
 * is destroyed once it has slid back.
 */
#include "src/app/views/roleRelated/PlayerEquipInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/gem/Model_Gem_Mountiong.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleChat/ChatLine.h"
#include "src/app/views/roleEquip/RoleAttributeView.h"

#include <cstdint>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/PlayerEquipInfoView", [] {});

// The figure's pictures: dresses, bare figures and hair (the bare figures also sit in ui_relation).
constexpr const char* kFigureSheets[] = {"res/image/ui/roleMsg.plist", "res/image/ui/ui_wing.plist"};
constexpr const char* kGemBackground = "gem_zhanshi_1.png";
// Centre of a slot cell in its own coordinates, shared by the item icon and the suit glow so that
// they line up.
constexpr engine::Vec2 kSlotCentre{41, 41};
// Depths inside a slot cell: icon 1, strength mark 2, glow 3, gem background 5, so the glow covers
// the piece but never the gem.
constexpr int kGlowDepth = 3;
constexpr int kGemDepth = 5;
// Upper limit on the entries handled from one gem reply, whatever its length.
constexpr int kMaxGemEntries = 64;

// A sprite of an atlas frame; none, and no log line, when no loaded list holds it.
RefPtr<engine::ui::Sprite> frameSprite(const std::string& name)
{
    if (!engine::ui::findPicture(name, engine::ui::TextureResType::Plist)) return nullptr;
    return game_getSprite(name, true);
}

// Pads with zeros to at least four digits, as in the picture names: 57 gives "0057", while 12345
// stays as it is. The 24 characters hold any long long with its sign.
std::string fourDigits(long long id)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04lld", id);
    return text;
}

// A name from another player, made a plain label: controls removed, long names cut.
std::string shownName(const std::string& name)
{
    // Cleaning comes before cutting, so removed characters do not use up the length limit.
    return ChatLine::cutText(ChatLine::cleanText(name), ChatLine::kMaxNameChars);
}

// A label that the layout lacks, or that is not a Text, is skipped silently.
void setText(Node* root, const char* name, const std::string& text)
{
    if (auto* label = engine::seekChild<Text>(root, name)) label->setString(text);
}

std::string range(long long low, long long high)
{
    return std::to_string(low) + "~" + std::to_string(high);
}

// Takes hundredths of a percent and shows one decimal: 1250 gives "12.5%".
std::string tenthsPercent(long long hundredths)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(hundredths) / 100.0);
    return text;
}

// Writes "now/max" and sets the bar to the same ratio in percent: 50 of 200 gives "50/200" and 25.
// A maximum of zero or less empties the bar instead of dividing by it.
void fillBar(Node* page, const char* text, const char* bar, long long now, long long max)
{
    setText(page, text, std::to_string(now) + "/" + std::to_string(max));
    if (auto* loading = engine::seekChild<engine::ui::LoadingBar>(page, bar))
        loading->setPercent(max > 0 ? static_cast<float>(100.0 * static_cast<double>(now) / static_cast<double>(max)) : 0.f);
}

// The visible area need not start at zero, so its origin is added: an origin of (0, 40) with a
// size of 1280 by 720 gives (640, 400).
engine::Vec2 screenCentre()
{
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    return {origin.x + size.width / 2, origin.y + size.height / 2};
}

} // namespace

// Static, so one value serves all views; it returns to 0 whenever any of them leaves the scene.
int PlayerEquipInfoView::tappedGemSlot_ = 0;
// Indexed by Section. The pointers are raw and keep no label alive.
std::array<std::vector<engine::ui::Text*>, 3> PlayerEquipInfoView::rowLabels_{};

RefPtr<PlayerEquipInfoView> PlayerEquipInfoView::create(tolv::SM_PlayerEquipCheck* msg)
{
    return engine::createNode<PlayerEquipInfoView>(msg);
}

// A null message is accepted: the equipment list is then empty, sex falls back to 1, and onEnter
// builds nothing.
bool PlayerEquipInfoView::init(tolv::SM_PlayerEquipCheck* msg)
{
    if (!Layer::init()) return false;
    setName("PlayerEquipInfoView");
    msg_ = msg;
    // Positions outside the twelve are left out (with a log line) by the list itself.
    equipListObj = tolv::EquipList::create(msg ? msg->getEquipList() : std::vector<tolv::BagItem>{});
    sex = msg ? static_cast<int>(msg->getSex()) : 1;
    return true;
}

// Positions count from 0 while slots count from 1, so slot s shows position s - 1.
tolv::EquipInfo* PlayerEquipInfoView::getEquipInfoWithPos(int pos) const
{
    return equipListObj ? equipListObj->getEquipInfoWithPos(pos) : nullptr;
}

// The range is checked before the cast to an unsigned index. Index 0 of the array exists but is
// never used.
Node* PlayerEquipInfoView::getSlot(int slot) const
{
    return slot >= 1 && slot <= kSlots ? equipQ[std::size_t(slot)] : nullptr;
}

// Also the gate for slots named by the server: it is false for anything outside 1 to 12, for a
// slot without a gem place and for a cell the layout lacks.
bool PlayerEquipInfoView::hasGemBackground(int slot) const
{
    return slot >= 1 && slot <= kSlots && gem_bg[std::size_t(slot)] != nullptr;
}

void PlayerEquipInfoView::onEnter()
{
    Layer::onEnter();
    // The content is built and the gems are queried once per view; a second entry only registers
    // the listeners again, since onExit removes them.
    if (!built_ && msg_) {
        built_ = true;
        JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_QUERY_OTHER_GEMS,
                                 {{"name", msg_->getName()}});
        build();
    }
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                              [this](int, tolv::MsgObject* m) { onRecv_JsonMsg(m); });
    center->addNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this, [this](int, tolv::MsgObject* m) { onItemInfoMsg(m); });
    // The view also closes itself when the game goes back to the main scene.
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // The view does not stay open while a guide runs. This must remain the last step, because
    // closing may release the view.
    if (View_Guide::isGuide()) close();
}

void PlayerEquipInfoView::onExit()
{
    // The registered callbacks capture this view, so they must be gone before it can be destroyed.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    NotifyCenter::getInstance()->removeObserver(this);
    if (swallow_) {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(swallow_.get());
        swallow_.reset();
    }
    tappedGemSlot_ = 0;
    // Forgets a gem request still under way, so a late reply cannot open a pop-up after a new
    // entry.
    awaitedGem_.reset();
    resetRowLists();
    Layer::onExit();
}

void PlayerEquipInfoView::close()
{
    // The parent may hold the last reference; this one keeps the view alive until the function
    // returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void PlayerEquipInfoView::build()
{
    // The sheets are loaded first, because frameSprite finds only frames of lists already loaded.
    for (const char* sheet : kFigureSheets) engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (!layout) {
        engine::logError("PlayerEquipInfoView: layout ", kLayout, " is missing");
        return;
    }
    const engine::Vec2 centre = screenCentre();
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(centre);
    addChild(layout.get(), 1);
    main_ = layout.get();
    // The backdrop leaves the panel for the view itself, over the whole screen.
    if (RefPtr<Node> backdrop = engine::childOf(main_, "layout")) {
        // The local reference keeps the backdrop alive between leaving the panel and joining the
        // view. At depth 0 it then lies behind the panel, which has depth 1, and stays put when
        // the panel slides.
        backdrop->removeFromParent();
        backdrop->setAnchorPoint({0.5f, 0.5f});
        backdrop->setContentSize(engine::Director::getInstance()->getVisibleSize());
        backdrop->setPosition(centre);
        addChild(backdrop.get(), 0);
    }
    Node* node1 = engine::seekChild(engine::childOf(main_, "Panel_1"), "node_1");
    if (!node1) return;
    fillHeader(node1);
    // Must run before showEquipSuitEffect, which reads the cells and suit ids stored here.
    fillSlots(node1);
    showEquipSuitEffect(static_cast<int>(msg_->getJob()));
    rolePos = engine::childOf(node1, "Node_1");
    dressFigure(rolePos);

    btn_open = engine::seekChild<engine::ui::Widget>(node1, "btn_open");
    if (btn_open)
        btn_open->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            // One stats page at a time: the pointer stays set until the page has slid back
            // completely.
            if (statsPage_ || !msg_) return;
            showPlayerDetailDataInfo(msg_->getShowAbility());
            btn_open->setTouchEnabled(false);
            PlayerDetailAction(true);
        });

    // Nothing passes through the view.
    swallow_ = engine::EventListenerTouchOneByOne::create();
    swallow_->setSwallowTouches(true);
    // Returning true claims the touch, and together with swallowing this stops it from reaching
    // anything below.
    swallow_->onTouchBegan = [](engine::Touch&) { return true; };
    // The priority follows the drawing order, so widgets drawn above node1, such as its own
    // buttons, still get a touch first.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow_.get(), node1);
}

// Name and guild are typed by other players and pass through shownName before they are shown.
void PlayerEquipInfoView::fillHeader(Node* node1)
{
    Node* head = engine::childOf(node1, "Node_5");
    if (head) head->setLocalZOrder(10);
    const std::string guild = shownName(msg_->getGuildName());
    auto* name = engine::seekChild<Text>(head, "Text_name");
    if (name) {
        name->setString(shownName(msg_->getName()));
        // Placed after the text is set, because the label's width depends on it: a name 100 wide
        // and 24 high puts the badge at (120, 12).
        if (Node* badge = engine::childOf(name, "Node_1"))
            badge->setPosition(name->getContentSize().width + 20, name->getContentSize().height / 2);
    }
    std::string line = guild;
    const char* badgeFrame = nullptr;
    // Chief and vice chief get a decorated line and a badge, so a chief of "Abc" reads
    // "<Abc>(会长)". Any other title leaves the bare guild name and no badge.
    switch (msg_->getGuildTitle()) {
    case GuildTitleName::TITLENAME_CHIEF:
        line = "<" + guild + ">(会长)";
        badgeFrame = "social_chairman.png";
        break;
    case GuildTitleName::TITLENAME_MANAGER:
        line = "<" + guild + ">(副会长)";
        badgeFrame = "social_vicechairman.png";
        break;
    default: break;
    }
    setText(head, "Text_1", line);
    if (badgeFrame && name)
        if (Node* badge = engine::childOf(name, "Node_1"))
            if (auto sprite = frameSprite(badgeFrame)) badge->addChild(sprite.get());
    if (auto* score = engine::seekChild<engine::ui::TextAtlas>(node1, "AtlasLabel_CombatScore"))
        score->setString(std::to_string(msg_->getCombatScore()));
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(node1, "Button_1"))
        closeButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // The listener hears every phase of a touch; acting on the end alone closes the view
            // once and only on release over the button.
            if (type != engine::ui::Widget::TouchEventType::Ended) return;
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
}

void PlayerEquipInfoView::fillSlots(Node* node1)
{
    Widget_ItemIcon::LayerOptions layers;
    layers.quality = std::vector<int>{};
    layers.icon = std::vector<int>{};
    layers.stars = std::vector<int>{};
    for (int slot = 1; slot <= kSlots; ++slot) {
        Node* cell = engine::childOf(node1, "equip_" + std::to_string(slot));
        equipQ[std::size_t(slot)] = cell;
        // Cleared before the cell is checked, so a missing cell or an empty slot counts as suit 0.
        suitIDTb[std::size_t(slot - 1)] = 0;
        if (!cell) continue;
        tolv::EquipInfo* worn = getEquipInfoWithPos(slot - 1);
        if (tolv::ItemInfo* item = worn ? worn->getItemInfo() : nullptr) {
            if (auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &layers)) {
                icon->setAnchorPoint({0.5f, 0.5f});
                icon->setPosition(kSlotCentre);
                icon->setTouchEnabled(true);
                // The handler keeps the position, not the item pointer, and looks the piece up
                // again at the tap.
                const int pos = slot - 1;
                icon->addClickEventListener([this, pos](engine::Ref*) {
                    tolv::EquipInfo* piece = getEquipInfoWithPos(pos);
                    if (piece && piece->getItemInfo()) showPlayerEquipDetailInfo(piece->getItemInfo());
                });
                icon->setName("icon");
                cell->addChild(icon.get(), 1);
            }
            suitIDTb[std::size_t(slot - 1)] = item->getSuitID();
            // Strength 0 shows no mark; 7 shows "+ 7" at the upper left of the cell.
            if (item->getStrengthLv() != 0) {
                auto mark = Text::create("+ " + std::to_string(item->getStrengthLv()), "fonts/msyh.ttf", 18);
                mark->setAnchorPoint({0, 1});
                mark->setPosition(4, 80);
                mark->setName("strength");
                cell->addChild(mark.get(), 2);
            }
        }
        // These two slots take no gem. Their gem_bg entry stays null, which makes onRecv_JsonMsg
        // skip gems reported for them.
        if (slot == 5 || slot == 12) continue;
        auto bg = engine::ui::ImageView::create(kGemBackground, engine::ui::TextureResType::Plist);
        bg->setPosition(10, 15);
        bg->setName("gem_bg");
        cell->addChild(bg.get(), kGemDepth);
        gem_bg[std::size_t(slot)] = bg.get();
    }
}

void PlayerEquipInfoView::showEquipSuitEffect(int job)
{
    // Only the suits of the observed player's job are passed on, so pieces of another job's suit
    // are not matched against its list.
    std::vector<int> jobSuits;
    for (const tolv::SuitInfo* suit : tolv::LocalDataManager::getInstance()->getSuitInfoVec())
        if (suit && suit->getSuitJob() == job) jobSuits.push_back(suit->getSuitID());
    // The result is indexed like suitIDTb, with slot i at i - 1, hence the shift in the loop
    // below.
    const auto glow = RoleAttributeView::glowingCells(suitIDTb, jobSuits);
    for (int slot = 1; slot <= kSlots; ++slot) {
        Node* cell = equipQ[std::size_t(slot)];
        if (!cell || !glow[std::size_t(slot - 1)]) continue;
        RefPtr<Node> effect = engine::LayoutLoader::createNode(kSuitGlowLayout);
        if (!effect) continue;
        effect->setPosition(kSlotCentre);
        effect->setName("suit_glow");
        cell->addChild(effect.get(), kGlowDepth);
        if (auto timeline = engine::LayoutLoader::createTimeline(kSuitGlowLayout)) {
            // The timeline advances only while it runs as an action on the effect node; the second
            // argument of play makes it loop.
            effect->runAction(timeline.get());
            timeline->play("animation0", true);
        }
    }
}

// All layers share depth 1, so the order of adding is the order of drawing: wing at the back, then
// dress, weapon and hair on top.
void PlayerEquipInfoView::dressFigure(Node* figure)
{
    if (!figure) return;
    // Empty means that nothing is worn there, which keeps it apart from every possible icon id.
    const auto iconAt = [this](int pos) -> std::optional<int> {
        tolv::EquipInfo* worn = getEquipInfoWithPos(pos);
        if (!worn || !worn->getItemInfo()) return std::nullopt;
        return worn->getItemInfo()->getIconID();
    };
    const auto add = [figure](RefPtr<Node> layer, const char* name) {
        // A picture that was not found leaves its layer out and the rest of the figure intact.
        if (!layer) return;
        layer->setName(name);
        figure->addChild(layer.get(), 1);
    };
    // The wing's icon id goes into the name unpadded, unlike the dress: icon 57 is "equip57.png"
    // here and "equip0057.png" there.
    if (auto wing = iconAt(tolv::EquipPos::EQUIPPOS_WING)) add(frameSprite("equip" + std::to_string(*wing) + ".png"), "wing");
    // Without a dress the bare figure takes its place, equip8000 for sex 1 and equip9000 for any
    // other value.
    if (auto dress = iconAt(tolv::EquipPos::EQUIPPOS_DRESS))
        add(frameSprite("equip" + fourDigits(*dress) + ".png"), "dress");
    else
        add(frameSprite(sex == 1 ? "equip8000.png" : "equip9000.png"), "dress");
    if (auto weapon = iconAt(tolv::EquipPos::EQUIPPOS_WEAPON)) add(getWeaponAnimation(*weapon), "weapon");
    add(frameSprite("hair" + std::to_string(msg_->getHair()) + ".png"), "hair");
}

// --- gems

void PlayerEquipInfoView::onRecv_JsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // All JSON replies arrive through the same message id; module and function id pick out the
    // answer to the gem query.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GEM ||
        reply->getFuncID() != GEM_FUNCID::FUNC_QUERY_OTHER_GEMS)
        return;
    const nlohmann::json entries = JsonMsg_replyData(reply->getJsonData());
    if (!entries.is_array()) return;
    int placed = 0;
    for (const nlohmann::json& entry : entries) {
        // Counts every entry read, also those skipped below, so the loop ends at the 65th even if
        // none was placed.
        if (++placed > kMaxGemEntries) break;
        const auto gemID = JsonMsg_int(entry, "gemid");
        const auto pos = JsonMsg_int(entry, "pos");
        // Both values arrive as wide integers and are checked before they are narrowed to int, so
        // an oversized id cannot turn into another item's.
        if (!gemID || !pos || *gemID <= 0 || *gemID > INT32_MAX || *pos < INT32_MIN || *pos > INT32_MAX) continue;
        const tolv::ItemStaticInfo* gem = tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(*gemID));
        // getEquipPos yields a position counted from 0, and adding 1 turns it into a slot. The
        // result is not trusted as an index until hasGemBackground has checked it.
        const int slot = Model_Gem_Mountiong::getEquipPos(static_cast<int>(*pos)) + 1;
        if (!gem || !hasGemBackground(slot)) continue;
        // Kept by slot for onItemInfoMsg, which takes the bound state from here. A missing flag
        // counts as 0.
        gem_bindFlag[std::size_t(slot)] = JsonMsg_int(entry, "flag").value_or(0);
        auto* bg = dynamic_cast<engine::ui::ImageView*>(gem_bg[std::size_t(slot)]);
        if (!bg) continue;
        if (auto picture = frameSprite("itm" + fourDigits(gem->getPicID()) + ".png")) {
            picture->setScale(0.66f);
            picture->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
            picture->setName("gem");
            bg->addChild(picture.get());
        }
        // A background answers taps only once a known gem has been reported for its slot.
        bg->setTouchEnabled(true);
        const int itemID = static_cast<int>(*gemID);
        bg->addClickEventListener([this, slot, itemID](engine::Ref*) { onGemTapped(slot, itemID); });
    }
}

// Slot and id are stored before the request goes out, for onItemInfoMsg to match the reply.
// Tapping a different gem meanwhile replaces both, so the reply for the first one is ignored.
void PlayerEquipInfoView::onGemTapped(int slot, int gemItemID)
{
    tappedGemSlot_ = slot;
    awaitedGem_ = gemItemID;
    auto request = tolv::CM_ReqItemInfo::create();
    request->setItemID(gemItemID);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ITEMINFO, request.get());
}

void PlayerEquipInfoView::onItemInfoMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RespItemInfo>(msg);
    if (!reply || !awaitedGem_) return;
    // A copy of its own: the flag set here never reaches a record someone else keeps.
    RefPtr<tolv::ItemInfo> gem = tolv::ItemInfo::createFromRecord(reply->getItem());
    // Only the reply for the tapped gem, once; other views' replies pass by.
    if (!gem || gem->getItemID() != *awaitedGem_) return;
    // Cleared before the pop-up opens, so a repeated reply for the same item opens nothing.
    awaitedGem_.reset();
    // The range is checked again because the slot is shared by all views and returns to 0 when one
    // of them exits.
    const std::optional<long long> flag =
        tappedGemSlot_ >= 1 && tappedGemSlot_ <= kSlots ? gem_bindFlag[std::size_t(tappedGemSlot_)] : std::nullopt;
    gem->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, flag.value_or(0) != 0);
    showPlayerEquipDetailInfo(gem.get());
}

// --- the stats page

void PlayerEquipInfoView::showPlayerDetailDataInfo(const tolv::ShowAbility& v)
{
    RefPtr<Node> page = engine::LayoutLoader::createNode(kStatsLayout);
    if (!page) {
        engine::logError("PlayerEquipInfoView: layout ", kStatsLayout, " is missing");
        return;
    }
    page->setAnchorPoint({0.5f, 0.5f});
    page->setPosition(screenCentre());
    // Starts centred behind the panel, at depth 0 against 1, so it appears to slide out from under
    // it.
    addChild(page.get(), 0);
    statsPage_ = page.get();
    auto* list = engine::seekChild<engine::ui::ListView>(statsPage_, "ListView_1");
    if (list) list->setScrollBarEnabled(false);
    Node* rows = list ? engine::seekChild(list, "Image_1") : nullptr;
    // Without the list or its inner image the labels are searched in the whole page.
    if (!rows) rows = statsPage_;

    setText(rows, "Text_Level", std::to_string(v.getLevel()));
    fillBar(rows, "Text_HP", "LoadingBar_2", v.getHP(), v.getMaxHP());
    fillBar(rows, "Text_MP", "LoadingBar_3", v.getMP(), v.getMaxMP());
    setText(rows, "Text_Attack", range(v.getDC(), v.getMaxDC()));
    setText(rows, "Text_PhyDefence", range(v.getAC(), v.getMaxAC()));
    setText(rows, "Text_Magic", range(v.getMC(), v.getMaxMC()));
    setText(rows, "Text_MagicDefence", range(v.getMAC(), v.getMaxMAC()));
    setText(rows, "Text_Taosim", range(v.getSC(), v.getMaxSC()));
    setText(rows, "Text_Hits", std::to_string(v.getNicety()));
    setText(rows, "Text_Doage", std::to_string(v.getQuick()));
    // One signed value feeds two rows: 3 shows luck 3 and curse 0, while -2 shows luck 0 and curse
    // 2.
    const long long luck = v.getLuck();
    setText(rows, "Text_Lucky", std::to_string(luck < 0 ? 0 : luck));
    setText(rows, "Text_Curse", std::to_string(luck < 0 ? -luck : 0));
    setText(rows, "Text_hit", std::to_string(v.getCritRate()));
    setText(rows, "text_rx", std::to_string(v.getAntiCritRate()));
    setText(rows, "text_shzf", tenthsPercent(v.getIncreaseDamage()));
    setText(rows, "text_jsbl", std::to_string(v.getInnerStrengthShield()));
    // The inner strength reduction counts only while there is a shield: 500 and 250 give "7.5%"
    // with one and "2.5%" without.
    const long long reduce = v.getInnerStrengthShield() > 0 ? v.getInnerStrengthReduceDamage() + v.getReduceDamage()
                                                            : v.getReduceDamage();
    setText(rows, "text_ngjs", tenthsPercent(reduce));

    btn_back = engine::seekChild<engine::ui::Widget>(statsPage_, "btn_back");
    if (btn_back) {
        btn_back->setTouchEnabled(true);
        btn_back->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            // The button is disabled at the first tap and its pointer is cleared when the page
            // goes, so a second tap during the slide does not start another.
            if (!btn_back || !btn_back->isTouchEnabled()) return;
            btn_back->setTouchEnabled(false);
            if (btn_open) btn_open->setTouchEnabled(true);
            PlayerDetailAction(false);
        });
    }
}

void PlayerEquipInfoView::PlayerDetailAction(bool out)
{
    if (!main_ || !statsPage_) return;
    // Panel and page each move by d in opposite directions, so their centres end 2d apart, half
    // the sum of the widths, and they stand edge to edge. Widths of 600 and 400 give d = 250 and
    // centres 500 apart, which is 300 + 200.
    const float d = (main_->getContentSize().width + statsPage_->getContentSize().width) / 4;
    Node* page = statsPage_;
    if (out) {
        if (btn_open) btn_open->setVisible(false);
        if (btn_back) btn_back->setVisible(true);
        // The page is raised only after the slide, so it stays under the panel while moving.
        // Raising it also matters for touches: below the panel, node1's swallowing listener would
        // come before the page's back button.
        main_->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, {-d, 0}),
                                                  engine::CallFunc::create([page] { page->setLocalZOrder(1); }))
                             .get());
        page->runAction(engine::MoveBy::create(kSlideSeconds, {d, 0}).get());
        return;
    }
    main_->runAction(engine::MoveBy::create(kSlideSeconds, {d, 0}).get());
    // Lowered before it moves, so the page slides back under the panel.
    page->setLocalZOrder(0);
    page->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, {-d, 0}),
                                             engine::CallFunc::create([this, page] {
                                                 // The open button was hidden for the whole time the
                                                 // page was out and returns only when the page is
                                                 // about to go.
                                                 if (btn_open) btn_open->setVisible(true);
                                                 // Both pointers are cleared before the page is
                                                 // removed, so neither is left pointing at a
                                                 // destroyed node. A null statsPage_ also allows the
                                                 // next opening.
                                                 btn_back = nullptr;
                                                 statsPage_ = nullptr;
                                                 // This callback runs from the page's own action, so
                                                 // the reference keeps the page alive until the
                                                 // callback has finished.
                                                 RefPtr<Node> keep(page);
                                                 page->removeFromParent();
                                             }))
                        .get());
}
