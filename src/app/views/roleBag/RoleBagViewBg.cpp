#include "src/app/views/roleBag/RoleBagViewBg.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/ResolveItemView.h"
#include "src/app/views/roleEquip/EquipItemInfoView.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleBag/RoleBagViewBg", [] {});
constexpr int kCellsPerPage = 25;
constexpr int kFrameTag = 100;
constexpr int kBagMessages[] = {NetMsgID::SM_BAGITEM_LIST, NetMsgID::SM_BAGITEM_ADD, NetMsgID::SM_BAGITEM_DEL,
                                NetMsgID::SM_ITEM_UPDATE,  NetMsgID::SM_ITEM_CHANGE,  NetMsgID::SM_EQUIP_LIST,
                                NetMsgID::SM_EQUIP_ADD,    NetMsgID::SM_EQUIP_DEL};

// The worn slot a bag item of the race is compared with.
std::optional<int> compareSlot(const tolv::MainPlayerModel* player, int race)
{
    using namespace tolv::TItemRace;
    using namespace tolv::EquipPos;
    if (race == ITEM_RACE_ARMRING) return player->getEquipInfoWithPos(EQUIPPOS_L_ARMRING) ? EQUIPPOS_L_ARMRING : EQUIPPOS_R_ARMRING;
    if (race == ITEM_RACE_RING) return player->getEquipInfoWithPos(EQUIPPOS_L_RING) ? EQUIPPOS_L_RING : EQUIPPOS_R_RING;
    return BagItemInfoView::singleSlotOfRace(race);
}
} // namespace

RefPtr<RoleBagViewBg> RoleBagViewBg::create()
{
    return engine::createNode<RoleBagViewBg>();
}

bool RoleBagViewBg::init()
{
    if (!Layer::init()) return false;
    setName("RoleBagViewBg");
    return true;
}

Node* RoleBagViewBg::getCell(int pos) const
{
    return pos >= 0 && pos < static_cast<int>(cells_.size()) ? cells_[pos] : nullptr;
}

void RoleBagViewBg::onEnter()
{
    Layer::onEnter();
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : kBagMessages) center->addNetMsgListener(id, this, [this](int, tolv::MsgObject*) { redrawAll(); });
    if (!built_) {
        built_ = true;
        layout_ = engine::LayoutLoader::createNode(kLayout);
        if (layout_) {
            auto* director = engine::Director::getInstance();
            layout_->setContentSize(director->getVisibleSize());
            layout_->setPosition(director->getVisibleOrigin());
            engine::relayout(layout_.get());
            addChild(layout_.get());
            if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_close"))
                b->addClickEventListener([this](engine::Ref*) { close(); });
            if (auto* b = engine::seekChild<engine::ui::Widget>(layout_.get(), "btn_plfj"))
                b->addClickEventListener([this](engine::Ref*) {
                    tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                    addChild(ResolveItemView::create().get(), 10); // a fresh page at every opening
                });
            buildGrid();
        } else {
            engine::logError("RoleBagViewBg: layout ", kLayout, " is missing");
        }
    }
    if (View_Guide::isGuide()) close();
}

void RoleBagViewBg::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    auto* center = tolv::MsgCenter::getInstance();
    for (int id : kBagMessages) center->removeNetMsgListener(id, this);
    selectedCell_ = nullptr;
    Layer::onExit();
}

void RoleBagViewBg::close()
{
    RefPtr<Node> keep(this);
    removeFromParent();
}

void RoleBagViewBg::buildGrid()
{
    pages_ = engine::seekChild<engine::ui::PageView>(layout_.get(), "PageView_1");
    if (!pages_) return;
    const int pageNum = (tolv::BagMaxCapacity + kCellsPerPage - 1) / kCellsPerPage;
    for (int p = 0; p < pageNum; ++p) {
        auto loaded = engine::LayoutLoader::createNode(kPageLayout);
        RefPtr<engine::ui::Widget> panel(loaded ? engine::childOf<engine::ui::Widget>(loaded.get(), "Panel_1") : nullptr);
        if (!panel) return;
        panel->removeFromParent(false);
        pages_->addPage(panel.get());
        for (int n = 1; n <= kCellsPerPage; ++n) cells_.push_back(engine::seekChild(panel.get(), "node_" + std::to_string(n)));
    }
    redrawAll();
}

void RoleBagViewBg::redrawAll()
{
    for (int pos = 0; pos < static_cast<int>(cells_.size()); ++pos) drawCell(pos);
}

void RoleBagViewBg::drawCell(int pos)
{
    Node* cell = getCell(pos);
    if (!cell) return;
    const bool selected = cell == selectedCell_;
    cell->removeAllChildren();
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    const bool open = player && pos < player->getBagCapacity();
    tolv::ItemInfo* item = open ? player->getBagItemInfoWithPos(pos) : nullptr;
    if (!item) {
        auto empty = engine::ui::ImageView::create("img_equipQuality_1.png", engine::ui::TextureResType::Plist);
        cell->addChild(empty.get());
        if (!open)
            if (auto* frame = engine::ui::SpriteFrameCache::getInstance()->getSpriteFrameByName("suo_1.png"))
                cell->addChild(engine::ui::Sprite::createWithSpriteFrame(frame).get(), 2);
        if (selected) selectedCell_ = nullptr;
        return;
    }
    Widget_ItemIcon::LayerOptions options;
    options.quality = std::vector<int>{};
    options.icon = std::vector<int>{};
    options.stars = std::vector<int>{};
    options.bind = std::vector<int>{};
    auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &options);
    if (!icon) return;
    icon->setName("icon");
    icon->setTouchEnabled(true);
    icon->addClickEventListener([this, pos](engine::Ref*) { showbagItemInfo(pos); });
    cell->addChild(icon.get());
    if (item->getMaxPileCount() != 1 && item->getPileCount() != 1) {
        auto count = engine::ui::Label::createWithTTF(std::to_string(item->getPileCount()), "fonts/msyh.ttf", 18);
        count->setAnchorPoint({1, 0});
        count->setPosition(38, -39);
        cell->addChild(count.get(), 2);
    }
    if (selected)
        if (auto frame = createTimeline_repeatePlay(kFrameLayout)) cell->addChild(frame.get(), 3, kFrameTag);
}

void RoleBagViewBg::showbagItemInfo(int pos)
{
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    UIRootView* ui = UIRootView::getInstance();
    tolv::ItemInfo* item = player ? player->getBagItemInfoWithPos(pos) : nullptr;
    if (!item || !ui) return;
    auto tip = BagItemInfoView::create(item, player->getLevel(), player->getCareer(), player->getSex());
    if (auto slot = compareSlot(player, item->getRace()))
        if (tolv::EquipInfo* worn = player->getEquipInfoWithPos(*slot)) {
            tip->setPosition(kCompareShift, 0);
            auto equipTip = EquipItemInfoView::create(worn, player->getLevel(), player->getCareer(), player->getSex());
            equipTip->setPosition(-kCompareShift, 0);
            equipTip->setIsTouchEnabled(false);
            equipTip->setTakeOffButtonVisible(false);
            ui->addEquipItemInfoView(equipTip.get());
        }
    ui->addBagItemInfoView(tip.get());

    Node* cell = getCell(pos);
    if (selectedCell_ && selectedCell_ != cell) selectedCell_->removeChildByTag(kFrameTag);
    if (cell && !cell->getChildByTag(kFrameTag))
        if (auto frame = createTimeline_repeatePlay(kFrameLayout)) cell->addChild(frame.get(), 3, kFrameTag);
    selectedCell_ = cell;
}
