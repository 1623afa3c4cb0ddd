/*
 * Queues tips and shows them one by one, paced by the frame clock. Both public entry points go
 * through append(), which starts the updates when the queue stops being empty. update() gathers
 * frame time and, when an interval is full, has tipsText() take the oldest tip and pass it to
 * showText() or showItem() by its type. A tip on screen is a background with its contents as
 * children; it rises and removes itself, so the view keeps no record of it.
 */
#include "src/app/views/tips/TipsView.h"

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/Sprite.h"
#include "src/app/Const.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"

using engine::Node;
using engine::RefPtr;

namespace {
constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kFontSize = 18;
const engine::Color4B kTextColour{255, 241, 197, 255};
constexpr const char* kBackground = "image/ui/TipsView/word_bg.png";
constexpr float kItemScale = 0.7f;
constexpr uint8_t kFadedOpacity = 100;
// Frame steps add up to 0.5 only approximately.
constexpr float kTimeSlack = 1e-4f;

const ModuleRegistry::Registrar kModule("app/views/tips/TipsView", [] {});

RefPtr<engine::ui::Label> tipLabel(const std::string& text, const engine::Color4B& colour)
{
    auto label = engine::ui::Label::createWithTTF(text, kFont, kFontSize);
    label->setTextColor(colour);
    return label;
}

// The background of a tip: stretched to the width, keeping the picture's height, its
// lower edge at three quarters of the screen height, centred.
RefPtr<engine::ui::Scale9Sprite> tipBackground(Node* layer, float width)
{
    auto bg = engine::ui::Scale9Sprite::create(kBackground);
    bg->setName("tip");
    bg->setPreferredSize({width, bg->getContentSize().height});
    bg->setAnchorPoint({0.5f, 0});
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bg->setPosition(visible.width / 2, visible.height * 0.75f);
    layer->addChild(bg.get());
    return bg;
}

// The contents are children of the background, so this one sequence moves and removes the whole
// tip.
void riseAndGo(Node* bg)
{
    bg->runAction(engine::Sequence::create(engine::MoveBy::create(TipsView::kRiseTime, {0, TipsView::kRise}),
                                           engine::RemoveSelf::create())
                      .get());
}
} // namespace

RefPtr<TipsView> TipsView::create()
{
    return engine::createNode<TipsView>();
}

// The new tip is added before the queue is trimmed, so it is the oldest that goes: the 11th
// arrival pushes out the first.
void TipsView::append(Tip tip)
{
    tipsTb_.push_back(std::move(tip));
    // The size is 1 only if the queue was empty before, so a burst schedules the update once.
    if (tipsTb_.size() == 1) scheduleUpdate(); // the clock runs while tips wait
    if (tipsTb_.size() > kMaxWaiting && !droppedOnce_) {
        engine::logWarn("TipsView: more than ", kMaxWaiting, " tips waiting, the oldest dropped");
        droppedOnce_ = true;
    }
    while (tipsTb_.size() > kMaxWaiting) tipsTb_.pop_front();
}

void TipsView::goneWordTipsView(const std::string& text)
{
    if (!text.empty()) append(engine::ui::utf8Prefix(text, kMaxChars));
}

void TipsView::getItemTipsView(int pictureID, long long count, int quality, const std::string& name)
{
    append(ItemTip{pictureID, count, quality, name});
}

void TipsView::onEnter()
{
    Layer::onEnter();
    // onExit() stops the clock but leaves the queue alone, so tips still waiting need it started
    // again here.
    if (!tipsTb_.empty()) scheduleUpdate();
}

void TipsView::onExit()
{
    unscheduleUpdate();
    Layer::onExit();
}

void TipsView::update(float dt)
{
    if (tipsTb_.empty()) {
        unscheduleUpdate(); // until the next tip; the time gathered so far is kept
        return;
    }
    // Time is counted only while tips wait, so the first tip in an idle view also waits out the
    // interval instead of appearing at once.
    delayTime1_ += dt;
    if (delayTime1_ + kTimeSlack < kInterval) return;
    // Subtracting keeps the remainder, so the pace does not drift: 0.52 gathered leaves 0.02 for
    // the next tip. A long frame still shows a single tip; after 1.3 seconds 0.8 are left, and the
    // next tip follows on the next frame.
    delayTime1_ -= kInterval;
    tipsText();
}

void TipsView::tipsText()
{
    // Taken out of the queue before it is shown, so a tip that showItem() has to drop does not
    // block those behind it.
    Tip tip = std::move(tipsTb_.front());
    tipsTb_.pop_front();
    if (const auto* text = std::get_if<std::string>(&tip))
        showText(*text);
    else
        showItem(std::get<ItemTip>(tip));
}

void TipsView::showText(const std::string& text)
{
    auto label = tipLabel(text, kTextColour);
    // The label is centred, so the extra 40 leave 20 on each side of the text.
    auto bg = tipBackground(this, label->getContentSize().width + 40);
    const engine::Size size = bg->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    bg->addChild(label.get());
    // The label fades for as long as its background rises, reaching its faintest as the tip is
    // removed.
    label->runAction(engine::FadeTo::create(kRiseTime, kFadedOpacity).get());
    riseAndGo(bg.get());
}

void TipsView::showItem(const ItemTip& tip)
{
    auto picture =
        engine::ui::Sprite::createWithSpriteFrameName(Widget_ItemIcon::getEquipIconTexturePath(tip.id));
    if (!picture) return; // dropped; the tips behind it keep their times
    // The quality counts from 0 while the colour is looked up one higher, so quality 0 asks for
    // entry 1. A quality without a colour falls back to the usual text colour.
    const engine::Color4B nameColour = EquipColor::at(tip.iq + 1).value_or(kTextColour);
    auto name = tipLabel(tip.name, nameColour);
    auto count = tipLabel("x " + game_convertCount(tip.num), kTextColour);
    // The content size does not include the scale, so it is applied here by hand. A picture 100
    // wide takes 70; a name 80 wide then starts at 70 and the count at 150.
    const float pictureWidth = picture->getContentSize().width * kItemScale;
    const float nameWidth = name->getContentSize().width;
    auto bg = tipBackground(this, pictureWidth + count->getContentSize().width - 10 + nameWidth);
    const float midY = bg->getContentSize().height / 2;

    picture->setScale(kItemScale);
    picture->setAnchorPoint({0, 0.5f});
    picture->setPosition(0, midY);
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(pictureWidth, midY);
    count->setAnchorPoint({0, 0.5f});
    count->setPosition(pictureWidth + nameWidth, midY);
    for (Node* n :
         {static_cast<Node*>(picture.get()), static_cast<Node*>(name.get()), static_cast<Node*>(count.get())})
        bg->addChild(n);
    riseAndGo(bg.get());
}
