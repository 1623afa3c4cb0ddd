/*
 * Fills a popup with a hero's values before and after an upgrade, taken from the server's answer.
 * The answer must be set before the view enters, because build reads it once, right after loading
 * the layout. Names and pictures come from the hero manager's current card, so both sides share
 * them and only the numbers differ. Every way of closing goes through close, and leaving the scene
 * then removes the observer and releases the answer.
 */
#include "src/app/views/Hero/HeroUpgradeResultView.h"

#include "core/game/GameEnums.h"
#include "core/game/HeroManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Hero/HeroPictures.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/guide/View_guide.h"

namespace {

void setText(engine::Node* panel, const char* name, const std::string& value)
{
    // A label the layout does not have is skipped, so one missing name does not stop the others.
    if (auto* label = engine::seekChild<engine::ui::Text>(panel, name)) label->setString(value);
}

std::string range(long long low, long long high)
{
    // 5 and 12 give 5-12.
    return std::to_string(low) + "-" + std::to_string(high);
}

} // namespace

engine::RefPtr<HeroUpgradeResultView> HeroUpgradeResultView::create()
{
    return engine::createNode<HeroUpgradeResultView>();
}

bool HeroUpgradeResultView::init()
{
    if (!Layer::init()) return false;
    setName("HeroUpgradeResultView");
    return true;
}

void HeroUpgradeResultView::setHeroUpgradeResultInfo(tolv::SM_HeroAckUpgrade* msg)
{
    // Holds a counted reference, so the message outlives the handler that passed it in.
    info_ = msg;
}

void HeroUpgradeResultView::onEnter()
{
    Layer::onEnter();
    if (!layout_) build();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Comes after the observer is added, so the exit it causes finds everything set up and undoes
    // it.
    if (View_Guide::isGuide()) close();
}

void HeroUpgradeResultView::onExit()
{
    NotifyCenter::getInstance()->removeObserver(this);
    info_.reset();
    Layer::onExit();
}

void HeroUpgradeResultView::close()
{
    // Removal from the parent may drop the last outside reference; this one keeps the view alive
    // until the function returns.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParent();
}

void HeroUpgradeResultView::build()
{
    engine::ui::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(heropics::kSheet);
    auto layout = loadCentredLayout(this, kLayout);
    if (!layout) {
        engine::logError("HeroUpgradeResultView: layout ", kLayout, " is missing");
        return;
    }
    layout->setPosition(screenCentre());
    layout_ = layout.get();
    // The opening animation plays once, while the light behind it loops. Either may be missing,
    // and the popup still shows its values.
    if (auto open = engine::LayoutLoader::createTimeline(kLayout)) {
        layout_->runAction(open.get());
        open->play("open", false);
    }
    if (engine::Node* light = engine::seekChild(layout_, "beijingfangsheguang"))
        if (auto loop = engine::LayoutLoader::createTimeline(kLight)) {
            light->runAction(loop.get());
            loop->play("animation0", true);
        }
    if (auto* surface = engine::seekChild<engine::ui::Widget>(layout_, "Panel_1")) {
        surface->setTouchEnabled(true);
        surface->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // Acts when the touch ends, not when it begins.
            if (type == engine::ui::Widget::TouchEventType::Ended) close();
        });
    }
    // Without an answer the popup still opens and can be closed, with the texts the layout came
    // with.
    if (!info_) return;
    if (engine::Node* left = engine::seekChild(layout_, "Panel_LeftHeroInfo")) fill(left, info_->getBeforeAbility());
    if (engine::Node* right = engine::seekChild(layout_, "Panel_RightHeroInfo")) fill(right, info_->getAfterAbility());
}

void HeroUpgradeResultView::fill(engine::Node* panel, const tolv::HeroAbility& a)
{
    engine::logInfo("hero upgrade result hero id: ", a.getHeroID());
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    const tolv::HeroManager* heroes = p ? p->getHeroManager() : nullptr;
    // The card supplies the name, quality and avatar. A hero the manager no longer knows leaves
    // the panel as the layout drew it.
    const tolv::HeroCardInfo* card = heroes ? heroes->getHeroCardInfoWithHeroID(static_cast<int>(a.getHeroID())) : nullptr;
    if (!card) return;
    heropics::showHeroName(engine::seekChild<engine::ui::Text>(panel, "Text_HeroName"), *card);
    // This popup passes no job sprite, which showCardPictures accepts as null.
    heropics::showCardPictures(*card, engine::seekChild<engine::ui::Sprite>(panel, "Sprite_HeroQuality"),
                               engine::seekChild<engine::ui::Sprite>(panel, "Sprite_HeroAvatar"), nullptr);
    setText(panel, "Text_HeroLevel", std::to_string(a.getLevel()) + "级");
    setText(panel, "Text_HeroMAXHP", std::to_string(a.getMaxHP()));
    setText(panel, "Text_HeroAC", range(a.getAC(), a.getMaxAC()));
    setText(panel, "Text_HeroMAC", range(a.getMAC(), a.getMaxMAC()));
    // One pair of labels serves all jobs: the job picks both the title and the attack range shown
    // under it. Any job other than warrior or wizard falls to the last branch.
    if (a.getJob() == tolv::Job::JOB_WARRIOR) {
        setText(panel, "Text_HeroAtkDesc", "物理攻击：");
        setText(panel, "Text_HeroDC", range(a.getDC(), a.getMaxDC()));
    } else if (a.getJob() == tolv::Job::JOB_WIZARD) {
        setText(panel, "Text_HeroAtkDesc", "魔法攻击：");
        setText(panel, "Text_HeroDC", range(a.getMC(), a.getMaxMC()));
    } else {
        setText(panel, "Text_HeroAtkDesc", "道术攻击：");
        setText(panel, "Text_HeroDC", range(a.getSC(), a.getMaxSC()));
    }
}
