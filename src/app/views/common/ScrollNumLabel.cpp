/*
 * Shows a number and rolls its digits to each larger target in turn. increaseToNum only queues; a
 * timer, running while the label is on stage, calls tick, which starts the front request through
 * rollTo. The last column's action ends in rollFinished, which rebuilds the text, updates current_
 * and removes the request, so the next tick can start another. shown_ and incoming_ are plain
 * pointers to child texts, and dropTexts is where both are removed and cleared together.
 */
#include "src/app/views/common/ScrollNumLabel.h"

#include "engine/scene/Action.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextBlock.h"
#include "src/app/ModuleRegistry.h"

#include <cstdio>

using engine::RefPtr;
using engine::ui::Label;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/ScrollNumLabel", [] {});

constexpr const char* kTimerKey = "ScrollNumLabel.queue";

int digitsOf(long long n)
{
    // Starts at 1 so that 0 still counts as one visible digit; 1234 gives 4.
    int d = 1;
    for (; n >= 10; n /= 10) ++d;
    return d;
}

std::string nineDigits(long long n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%09lld", n);
    return text;
}

// Waits, then moves and fades at the same time. The old and the new digit both get the same rise,
// so one leaves upwards as the other arrives from below.
RefPtr<engine::Action> rollStep(float delay, float rise, bool fadeIn)
{
    RefPtr<engine::Action> fade;
    if (fadeIn)
        fade = engine::FadeIn::create(ScrollNumLabel::kRollTime);
    else
        fade = engine::FadeOut::create(ScrollNumLabel::kRollTime);
    return engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::MoveBy::create(ScrollNumLabel::kRollTime, {0, rise}), fade));
}
} // namespace

RefPtr<ScrollNumLabel> ScrollNumLabel::create(long long number, const std::string& fontFile, float fontSize,
                                              const engine::Color4B& colour, bool outline,
                                              const engine::Color4B& outlineColour, float outlineSize)
{
    engine::TextStyle style;
    style.font = fontFile;
    style.size = fontSize;
    style.color = colour;
    if (outline) {
        style.outlineSize = outlineSize;
        style.outlineColor = outlineColour;
    }
    return engine::createNode<ScrollNumLabel>(number, style);
}

bool ScrollNumLabel::init(long long number, const engine::TextStyle& style)
{
    if (!Layer::init()) return false;
    style_ = style;
    current_ = number;
    nineZerosWidth_ = engine::ui::measureText(std::string(kColumns, '0'), style_).width;
    return true;
}

float ScrollNumLabel::columnOffset(int digits) const
{
    // Shifts the text left by its transparent zeros. If nine zeros measure 90, a three-digit
    // number is placed at -60, which brings its first visible digit to the origin. This takes
    // digits as equally wide.
    return -nineZerosWidth_ * static_cast<float>(kColumns - digits) / kColumns;
}

RefPtr<Label> ScrollNumLabel::makeText(long long n, bool transparent) const
{
    auto label = Label::createWithTTF(nineDigits(n), style_.font, style_.size);
    label->setTextColor(style_.color);
    if (style_.outlineSize > 0) label->enableOutline(style_.outlineColor, style_.outlineSize);
    label->setAnchorPoint({0, 0.5f});
    // Letters count from the left, so the leading zeros come first: 1234 hides five. An incoming
    // text hides all nine and lets the roll fade in those it needs.
    const int hidden = transparent ? kColumns : kColumns - digitsOf(n);
    for (int i = 0; i < hidden; ++i)
        if (auto* letter = label->getLetter(i)) letter->setOpacity(0);
    return label;
}

void ScrollNumLabel::buildText(long long n)
{
    auto text = makeText(n, false);
    text->setPosition(columnOffset(digitsOf(n)), 0);
    addChild(text.get());
    shown_ = text.get();
}

void ScrollNumLabel::onEnter()
{
    Layer::onEnter();
    // A label that returns to the stage keeps the text it had.
    if (!shown_) buildText(current_);
    schedule([this](float) { tick(); }, kRollTime, kTimerKey);
}

void ScrollNumLabel::onExit()
{
    unschedule(kTimerKey);
    Layer::onExit();
}

void ScrollNumLabel::increaseToNum(long long n)
{
    // current_ lags behind while rolls are pending, so the last target is the measure: with 100
    // shown and 150 queued, 120 is ignored. An equal number passes and rolls as well.
    const long long reference = queue_.empty() ? current_ : queue_.back().target;
    if (n < reference) return;
    queue_.push_back({n, RequestState::wait});
}

void ScrollNumLabel::resetToNum(long long n)
{
    dropTexts();
    queue_.clear();
    current_ = n;
    buildText(n);
}

void ScrollNumLabel::dropTexts()
{
    for (Label* text : {shown_, incoming_})
        if (text) text->removeFromParent();
    shown_ = incoming_ = nullptr;
}

void ScrollNumLabel::tick()
{
    // The front request stays queued as doing until its roll ends, which keeps two rolls from
    // overlapping.
    if (queue_.empty() || queue_.front().state != RequestState::wait) return;
    queue_.front().state = RequestState::doing;
    rollTo(queue_.front().target);
}

void ScrollNumLabel::rollTo(long long n)
{
    const int d = digitsOf(n);
    const float r = style_.size + kRollOffset;
    if (!shown_) buildText(current_);
    // The old text moves to the new number's offset first, so that its columns line up with the
    // incoming ones when the digit count grows, as from 99 to 100.
    shown_->setPositionX(columnOffset(d));

    auto incoming = makeText(n, true);
    incoming->setPosition(columnOffset(d), -r);
    addChild(incoming.get());
    incoming_ = incoming.get();

    // k counts columns from the right, so k 1 is letter 8. For 1234 the letters 8 to 5 start at 0,
    // 0.03, 0.06 and 0.09 seconds, and the last ends at about 0.19.
    for (int k = 1; k <= d; ++k) {
        const int index = kColumns - k;
        const float delay = static_cast<float>(k - 1) * kColumnDelay;
        if (auto* out = shown_->getLetter(index)) out->runAction(rollStep(delay, r, false).get());
        auto* in = incoming_->getLetter(index);
        if (!in) continue;
        // The leftmost rolling column starts last and therefore ends last, so the finishing call
        // hangs on it.
        if (k == d)
            in->runAction(engine::Sequence::create(rollStep(delay, r, true),
                                                   engine::CallFunc::create([this, n] { rollFinished(n); }))
                              .get());
        else
            in->runAction(rollStep(delay, r, true).get());
    }
}

void ScrollNumLabel::rollFinished(long long n)
{
    // Holds the label until this function returns, as the callback runs from an action of a text
    // that dropTexts is about to remove.
    RefPtr<ScrollNumLabel> keep(this);
    dropTexts();
    buildText(n);
    current_ = n;
    // resetToNum can have emptied the queue, and pop_front on an empty deque is undefined.
    if (!queue_.empty()) queue_.pop_front();
}
