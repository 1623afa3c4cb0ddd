#include "src/app/views/roleEquip/EquipItemInfoView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"
#include "src/app/views/roleBag/ItemLookup.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleEquip/EquipItemInfoView", [] {});

constexpr engine::Color4B kGreen{16, 187, 72, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr float kRow = 24;

void setText(Node* root, const char* name, const std::string& s, std::optional<engine::Color4B> colour = std::nullopt)
{
    if (auto* t = engine::seekChild<engine::ui::Text>(root, name)) {
        t->setString(s);
        if (colour) t->setTextColor(*colour);
    }
}

void addLines(Node* section, const std::vector<std::string>& lines, float offset, std::optional<engine::Color4B> c)
{
    int k = 0;
    for (const std::string& line : lines) {
        auto label = engine::ui::Label::createWithTTF(line, "fonts/msyh.ttf", 16);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(0, -(offset + kRow * k++));
        if (c) label->setTextColor(*c);
        section->addChild(label.get());
    }
}

const char* careerText(int job)
{
    return job == 1 ? "战士" : job == 2 ? "法师" : job == 3 ? "道士" : "不限";
}
const char* sexText(int sex)
{
    return sex == 1 ? "男" : sex == 2 ? "女" : "不限";
}
} // namespace

RefPtr<EquipItemInfoView> EquipItemInfoView::create(tolv::EquipInfo* equip, int playerLev, int playerJob,
                                                    int playerSex, std::function<void()> takeOffCallBack)
{
    return engine::createNode<EquipItemInfoView>(equip, playerLev, playerJob, playerSex, std::move(takeOffCallBack));
}

bool EquipItemInfoView::init(tolv::EquipInfo* equip, int playerLev, int playerJob, int playerSex,
                             std::function<void()> takeOff)
{
    if (!Layer::init()) return false;
    setName("EquipItemInfoView");
    equipInfo_ = equip;
    playerLev_ = playerLev;
    playerJob_ = playerJob;
    playerSex_ = playerSex;
    takeOffCallBack_ = std::move(takeOff);
    return true;
}

void EquipItemInfoView::setTakeOffButtonVisible(bool visible)
{
    isTakeOffButtonVisible_ = visible;
    applyTakeOffVisible();
}

void EquipItemInfoView::applyTakeOffVisible()
{
    if (!layout_ || !isTakeOffButtonVisible_) return;
    if (Node* b = engine::seekChild(layout_.get(), "Equip_takeoff")) b->setVisible(*isTakeOffButtonVisible_);
    if (Node* p = engine::seekChild(layout_.get(), "Panel_1")) p->setVisible(*isTakeOffButtonVisible_);
}

void EquipItemInfoView::setIsTouchEnabled(bool enabled)
{
    isTouchEnabled_ = enabled;
    auto& events = engine::Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (touchEventListener_) events.removeEventListener(touchEventListener_.get());
        touchEventListener_ = nullptr;
        return;
    }
    if (touchEventListener_) return;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch&) { return true; };
    listener->onTouchEnded = [this](engine::Touch&) { close(); };
    events.addEventListenerWithSceneGraphPriority(listener.get(), this);
    touchEventListener_ = listener;
}

void EquipItemInfoView::close()
{
    RefPtr<Node> keep(this);
    removeFromParent();
}

void EquipItemInfoView::onEnter()
{
    Layer::onEnter();
    if (!layout_) build();
    if (isTouchEnabled_ && !touchEventListener_) setIsTouchEnabled(true);
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) close();
}

void EquipItemInfoView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void EquipItemInfoView::build()
{
    tolv::ItemInfo* item = equipInfo_ ? equipInfo_->getItemInfo() : nullptr;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_ || !item) {
        engine::logError("EquipItemInfoView: nothing to show (layout or item missing)");
        return;
    }
    auto* director = engine::Director::getInstance();
    layout_->setContentSize(director->getVisibleSize());
    engine::relayout(layout_.get());
    addChild(layout_.get());
    applyTakeOffVisible();
    if (auto* takeOff = engine::seekChild<engine::ui::Widget>(layout_.get(), "Equip_takeoff"))
        takeOff->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            if (t != engine::ui::Widget::TouchEventType::Ended) return;
            if (takeOffCallBack_) {
                auto cb = takeOffCallBack_;
                cb();
                return;
            }
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
            auto* player = tolv::GameController::getInstance()->getMainPlayer();
            if (player && player->getIsBagFull()) {
                auto tip = tolv::LM_TipInfo::create();
                tip->setText("背包空间已满");
                tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
            } else if (player) {
                player->equipTakeOff(equipInfo_.get());
            }
            close();
        });

    Node* background = engine::seekChild(layout_.get(), "Image_1");
    Node* top = engine::seekChild(layout_.get(), "Node_1");
    Node* bottom = engine::seekChild(layout_.get(), "Node_4");
    if (!background || !top || !bottom) return;
    background->setPosition(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);

    setText(top, "Text_EquipName", itemName(item), EquipColor::at(item->getQuality() + 1).value_or(kWhite));
    const int needLevel = item->getNeedLv();
    const int needJob = item->getNeedJob();
    const int needSex = item->getNeedSex();
    setText(top, "Text_NeedLevel", std::to_string(needLevel), playerLev_ < needLevel ? kRed : kGreen);
    setText(top, "Text_NeedCareer", careerText(needJob), needJob == 0 ? kWhite : playerJob_ != needJob ? kRed : kGreen);
    setText(top, "Text_NeedSex", sexText(needSex), needSex == 0 ? kWhite : playerSex_ != needSex ? kRed : kGreen);

    float h = 145;
    const auto place = [&](const char* name, bool keep) -> Node* {
        Node* n = engine::seekChild(top, name);
        if (!n) return nullptr;
        if (!keep) {
            n->removeFromParent();
            return nullptr;
        }
        n->setPositionY(-h);
        return n;
    };
    const bool dura = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_SHOW_DURA);
    if (place("Node_6", dura)) {
        setText(top, "Text_2", game_convertCount(item->getDura()) + "/" + game_convertCount(item->getMaxDura()));
        h += kRow;
    }
    const bool strength = item->getStrengthLv() != 0;
    if (place("Node_7", strength)) {
        setText(top, "Text_21", std::to_string(item->getStrengthLv()));
        h += kRow;
    }
    const auto base = BagItemInfoView::abilityLines([item](int id) { return (long long)item->getBaseAbility(id); });
    if (Node* s = place("Node_3", !base.empty())) {
        addLines(s, base, 10, std::nullopt);
        h += kRow * base.size();
    }
    if (!dura && !strength && base.empty())
        if (Node* line = engine::seekChild(top, "line")) line->removeFromParent();
    const auto soul = BagItemInfoView::abilityLines([item](int id) { return (long long)item->getSoulAbility(id); });
    if (Node* s = place("node_zhuling", !soul.empty() || item->getSoulLevel() != 0)) {
        setText(s, "text_zhulingLv", std::to_string(item->getSoulLevel()));
        addLines(s, soul, 34, kGreen);
        h += kRow * (soul.size() + 1);
    }
    const auto random = BagItemInfoView::abilityLines([item](int id) { return (long long)item->getRandomAbility(id); });
    if (Node* s = place("Node_5", !random.empty())) {
        addLines(s, random, 34, kGreen);
        h += kRow * (random.size() + 1);
    }
    Node* suitNode = place("node_suit", true);
    Widget_ItemIcon::LayerOptions options;
    options.quality = std::vector<int>{};
    options.icon = std::vector<int>{};
    options.stars = std::vector<int>{};
    if (auto icon = Widget_ItemIcon::quickCreateEquipIcon(item, &options))
        if (Node* holder = engine::seekChild(top, "Node_2")) holder->addChild(icon.get());
    const tolv::ItemStaticInfo* entry = tolv::LocalDataManager::getInstance()->lookupItemInfo(item->getItemID());
    const std::string description = entry ? entry->getDesEx() : "";
    if (description.empty()) {
        if (Node* d = engine::seekChild(bottom, "Text_des")) d->removeFromParent();
        h += 70;
    } else {
        setText(bottom, "Text_des", description);
        h += 120;
    }
    RefPtr<engine::ui::ListView> suit = item->getSuitID() != 0 ? showSuitInfo(item->getSuitID()) : nullptr;
    if (suit && suitNode) {
        const float natural = suit->getContentSize().height;
        if (natural >= 605 - h) {
            suit->setContentSize({280, std::max(0.f, 605 - h)});
            h = 610;
        } else {
            suit->setContentSize({280, natural});
            h += natural + 5;
        }
        suit->setPosition(0, -5);
        suitNode->addChild(suit.get());
    } else if (suitNode) {
        suitNode->removeFromParent();
    }
    height_ = h;
    background->setContentSize({300, h});
    top->setPosition(150, h);
    bottom->setPosition(150, 0);

    const bool bound = item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
    setText(top, "Text_IsBinding", bound ? "已绑定" : "未绑定", bound ? kRed : kGreen);
    if (item->getRace() == tolv::TItemRace::ITEM_RACE_WING)
        if (Node* b = engine::seekChild(layout_.get(), "Equip_takeoff")) b->setVisible(false);
    if (item->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_ONLY_HERO)) {
        const std::pair<const char*, const char*> rows[] = {
            {"Text_4", "Text_NeedLevel"}, {"Text_5", "Text_NeedCareer"}, {"Text_6", "Text_NeedSex"}};
        const char* captions[] = {"需要英雄等级:", "需要英雄职业:", "需要英雄性别:"};
        for (int i = 0; i < 3; ++i) {
            auto* caption = engine::seekChild<engine::ui::Text>(top, rows[i].first);
            auto* value = engine::seekChild<engine::ui::Text>(top, rows[i].second);
            if (!caption || !value) continue;
            caption->setString(captions[i]);
            value->setTextColor(kWhite);
            value->setPosition(caption->getPositionX() + caption->getContentSize().width, caption->getPositionY());
        }
    }
}
