/*
 * Asks the server for the store's offers on entry and sorts each reply into four lists, which the
 * tabs show one page at a time. build loads the layout and wires the buttons once; showStoreData
 * then replaces the lists, drops the old pages and restarts the clock, and showPage makes a page
 * when it is first wanted and reuses it until the next reply. The pages read the clock through the
 * hook set in init, and ask for fresh data themselves when a limited offer runs out. The currency
 * labels start from the player model and then follow value-changed messages.
 */
#include "src/app/views/shop/ShopView.h"

#include "core/base/Numbers.h"
#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/net/NetManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/Const.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/shop/Widget_ShopPage.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::CheckBox;
using engine::ui::Text;

namespace {
const ModuleRegistry::Registrar kModule("app/views/shop/ShopView", [] {});

// Names the one-second timer, so that showStoreData can replace it and onExit can stop it.
constexpr const char* kClockKey = "storeClock";
constexpr float kCloseDelay = 0.016f;
constexpr float kBackdropSpare = 100;

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

tolv::MainPlayerModel* mainPlayer()
{
    return tolv::GameController::getInstance()->getMainPlayer();
}

void setAmount(Text* label, long long amount)
{
    // A label the layout lacks is skipped, so callers need no check of their own.
    if (label) label->setString(game_convertCount(amount));
}
} // namespace

ShopView::PageLists ShopView::sortOffers(const std::vector<tolv::StoreItem>& offers)
{
    PageLists lists;
    for (const tolv::StoreItem& offer : offers) {
        // Separate tests rather than an else chain: an offer with both the hot and the gold bit is
        // copied into both lists.
        if (tolv::checkPageTypeFlag(offer, PageTypeFlag::STOREPAGEFLAG_HOT)) lists.RXItemTb.push_back(offer);
        if (tolv::checkPageTypeFlag(offer, PageTypeFlag::STOREPAGEFLAG_YB)) lists.YBItemTb.push_back(offer);
        if (tolv::checkPageTypeFlag(offer, PageTypeFlag::STOREPAGEFLAG_BINDYB))
            lists.BYItemTb.push_back(offer);
        if (tolv::checkPageTypeFlag(offer, PageTypeFlag::STOREPAGEFLAG_GOLD)) lists.JBItemTb.push_back(offer);
    }
    return lists;
}

RefPtr<ShopView> ShopView::create()
{
    GameEntry::openModule("app/views/shop/ShopView");
    return engine::createNode<ShopView>();
}

bool ShopView::init()
{
    if (!Layer::init()) return false;
    setName("ShopView");
    // The pages read the clock of the store that is open, or none.
    Widget_ShopPage::setStoreClock([] {
        // Looked up at each call and not captured, because the hook outlives this view; a closed
        // store then gives no time instead of a stale pointer.
        UIRootView* ui = UIRootView::getInstance();
        auto* store = ui ? dynamic_cast<ShopView*>(ui->getShopView()) : nullptr;
        return store ? store->returnServerTime() : std::nullopt;
    });
    return true;
}

void ShopView::onEnter()
{
    Layer::onEnter();
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_STORE_DATA);
    // The widgets are made once; entering again reuses them.
    if (!built_) build();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_STORE_DATA, this,
                              [this](int id, tolv::MsgObject* msg) { showStoreData(id, msg); });
    center->addNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this,
                              [this](int id, tolv::MsgObject* msg) { intValueChanged(id, msg); });
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { removeNow(); }, NotifyTag::GOTO_MAINSCENE);
    // Comes last because leaving runs onExit, which must find the listeners above already
    // registered to take them off.
    if (View_Guide::isGuide()) removeNow();
}

void ShopView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_STORE_DATA, this);
    center->removeNetMsgListener(NetMsgID::SM_INTVALUE_CHANGED, this);
    NotifyCenter::getInstance()->removeObserver(this);
    unschedule(kClockKey);
    Layer::onExit();
}

void ShopView::build()
{
    built_ = true;
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    layout_ = loadCentredLayout(this, kLayout);
    if (!layout_) return;
    layout_->setPosition(screenCentre());
    if (Node* panel = engine::childOf(layout_.get(), "panel")) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // The backdrop reaches 100 units past the visible area on each side, so a 1280 by 720 view
        // gives 1480 by 920, centred on the layout.
        panel->setContentSize({visible.width + 2 * kBackdropSpare, visible.height + 2 * kBackdropSpare});
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(layout_->getContentSize().width / 2, layout_->getContentSize().height / 2);
    }
    if (auto* close = engine::seekChild<engine::ui::Widget>(layout_.get(), "Button_1"))
        close->addClickEventListener([this](engine::Ref*) { this->close(); });
    if (auto* recharge = engine::seekChild<engine::ui::Widget>(layout_.get(), "Button_2"))
        recharge->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                          {{"panelID", PanelID::RechargePanel}, {"isCloseOtherDlg", true}});
        });
    nodeInfo_ = engine::seekChild(layout_.get(), "node_info");
    textYb_ = engine::seekChild<Text>(layout_.get(), "Text_yb");
    textBy_ = engine::seekChild<Text>(layout_.get(), "Text_by");
    textJb_ = engine::seekChild<Text>(layout_.get(), "Text_jb");
    textBj_ = engine::seekChild<Text>(layout_.get(), "Text_bj");
    for (int tab = 1; tab <= kTabs; ++tab) {
        auto* box = engine::seekChild<CheckBox>(layout_.get(), "CheckBox_" + std::to_string(tab));
        // Tabs, page tags and check box names count from 1, while the array counts from 0.
        tabs_[tab - 1] = box;
        if (!box) continue;
        box->addEventListener([this, tab](engine::Ref*, CheckBox::EventType type) {
            // The event of a box being cleared is ignored; a new selection alone changes the page.
            if (type != CheckBox::EventType::Selected) return;
            playSound("sound/112.mp3");
            showSingleBtnShopView(tab);
            showPage(tab);
        });
    }
    // Marks the first tab but makes no page yet, since the lists stay empty until showStoreData
    // runs.
    showSingleBtnShopView(1);
    fillCurrencies();
}

void ShopView::close()
{
    playSound("sound/113.mp3");
    setVisible(false);
    // A second tap replaces the pending removal instead of adding another.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()));
}

void ShopView::removeNow()
{
    RefPtr<Node> keep(this); // leaving drops the hub's reference while this runs
    removeFromParent();
}

void ShopView::showSingleBtnShopView(int tab)
{
    for (int t = 1; t <= kTabs; ++t) {
        if (CheckBox* box = tabs_[t - 1]) {
            box->setSelected(t == tab);
            // The selected box takes no touches, so a tap on it cannot clear it and leave no tab
            // chosen.
            box->setTouchEnabled(t != tab);
        }
        // Hides every page made so far. showPage has to run after this, or the page it reveals
        // would be hidden again.
        if (Node* page = nodeInfo_ ? nodeInfo_->getChildByTag(t) : nullptr) page->setVisible(false);
    }
}

void ShopView::showPage(int tab)
{
    if (!nodeInfo_) return;
    // The tag is the tab number, so a page made earlier is found again and keeps its selection and
    // quantity.
    if (Node* page = nodeInfo_->getChildByTag(tab)) {
        page->setVisible(true);
        return;
    }
    RefPtr<Node> page;
    switch (tab) {
    case 1:
        page = Widget_RxItem::create(lists_.RXItemTb);
        break;
    case 2:
        page = Widget_YBItem::create(lists_.YBItemTb);
        break;
    case 3:
        page = Widget_BYItem::create(lists_.BYItemTb);
        break;
    case 4:
        page = Widget_JBItem::create(lists_.JBItemTb);
        break;
    default:
        return;
    }
    // Adding the page to the running tree triggers its onEnter, where it builds its widgets.
    if (page) nodeInfo_->addChild(page.get(), 0, tab);
}

void ShopView::showStoreData(int, tolv::MsgObject* msg)
{
    auto* reply = dynamic_cast<tolv::SM_StoreData*>(msg);
    if (!reply) return;
    // The pages hold their own copies of the old offers, and showPage would find them by tag and
    // show them again. This also drops a page opened from empty lists before the first reply.
    if (nodeInfo_) nodeInfo_->removeAllChildren();
    lists_ = sortOffers(reply->getStoreItemList());
    serverTime_ = reply->getServerTime();
    // Starts the second anew from this reply, so that the timer of an earlier reply does not tick
    // too soon.
    unschedule(kClockKey);
    schedule([this](float) { testUpdate(1); }, 1.0f, kClockKey);
    // Each reply takes the player back to the first tab, whichever was open.
    showSingleBtnShopView(1);
    showPage(1);
}

void ShopView::testUpdate(float)
{
    // Adds one whole second per tick and ignores the frame time; at the largest value the clock
    // stays put instead of wrapping.
    if (serverTime_) serverTime_ = tolv::saturatingAdd(*serverTime_, 1);
}

void ShopView::intValueChanged(int, tolv::MsgObject* msg)
{
    auto* change = dynamic_cast<tolv::SM_IntValueChanged*>(msg);
    tolv::MainPlayerModel* player = mainPlayer();
    // A change counts only if it names the main player's own object.
    if (!change || !player || change->getObjID() != player->getObjID()) return;
    switch (change->getType()) {
    case IntValueType::INTVALUE_GAMEGOLD:
        setAmount(textYb_, change->getValue());
        break;
    case IntValueType::INTVALUE_BINDGAMEGOLD:
        setAmount(textBy_, change->getValue());
        break;
    case IntValueType::INTVALUE_GOLD:
        setAmount(textJb_, change->getValue());
        break;
    case IntValueType::INTVALUE_BINDGOLD:
        setAmount(textBj_, change->getValue());
        break;
    default:
        break;
    }
}

void ShopView::fillCurrencies()
{
    tolv::MainPlayerModel* player = mainPlayer();
    // Without a player the labels keep the text the layout gave them.
    if (!player) return;
    setAmount(textYb_, player->getYBNum());
    setAmount(textBy_, player->getBindYBNum());
    setAmount(textJb_, player->getGoldNum());
    setAmount(textBj_, player->getBindGoldNum());
}
