/*
 * Builds the box, the hidden list, the arrows and a covering button from the stored settings on
 * entering the stage, and drops them all on leaving it. Texts, sizes and pictures are read only
 * during that build, so they must be set before the node enters. A tap in the list and a call from
 * code both go through setSelectedIndex, which updates the text, closes the list and reports. The
 * raw child pointers are valid only between build and onExit, and chosen_ also serves as the mark
 * that the build has happened.
 */
#include "src/app/views/common/DropDownListView.h"

#include "core/game/AudioManager.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "src/app/ModuleRegistry.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::TextureResType;

namespace {
const ModuleRegistry::Registrar kModule("app/views/common/DropDownListView", [] {});

constexpr const char* kFont = "fonts/msyh.ttf";
constexpr float kTextX = 2.5f;

// An empty name gives null, which build takes to mean that this part is left out.
RefPtr<engine::ui::Sprite> picture(const std::string& name, TextureResType kind)
{
    if (name.empty()) return nullptr;
    if (kind == TextureResType::Plist) return engine::ui::Sprite::createWithSpriteFrameName(name);
    return engine::ui::Sprite::create(name);
}

// The stretchable counterpart of picture, with the same rule for an empty name; the insets bound
// the middle part that stretches.
RefPtr<engine::ui::Scale9Sprite> nineSlice(const std::string& name, TextureResType kind,
                                           const engine::Rect& insets)
{
    if (name.empty()) return nullptr;
    if (kind == TextureResType::Plist)
        return engine::ui::Scale9Sprite::createWithSpriteFrameName(name, insets);
    return engine::ui::Scale9Sprite::create(name, insets);
}
} // namespace

RefPtr<DropDownListView> DropDownListView::create()
{
    return engine::createNode<DropDownListView>();
}

// Only stores the names; a call after the build changes nothing on the stage.
void DropDownListView::setImagePath(const std::string& boxBackground, const std::string& listBackground,
                                    const std::string& cellBackground, const std::string& arrow,
                                    const std::string& arrowPressed, TextureResType kind)
{
    boxBg_ = boxBackground;
    listBg_ = listBackground;
    cellBg_ = cellBackground;
    arrow_ = arrow;
    arrowPressed_ = arrowPressed;
    kind_ = kind;
}

const std::string& DropDownListView::getChosenText() const
{
    // The result is a reference, so the empty text must outlive the call.
    static const std::string none;
    return chosen_ ? chosen_->getString() : none;
}

bool DropDownListView::isListOpen() const
{
    return list_ && list_->isVisible();
}

void DropDownListView::setListOpen(bool open)
{
    if (list_) list_->setVisible(open);
}

void DropDownListView::showPressedArrow(bool pressed)
{
    if (arrowNode_) arrowNode_->setVisible(!pressed);
    if (arrowPressedNode_) arrowPressedNode_->setVisible(pressed);
}

void DropDownListView::setSelectedIndex(int index)
{
    // The index is stored unchecked here, so getSelectedIndex may return one out of range until
    // build corrects it.
    if (!chosen_) { // not built yet: shown when it is
        selected_ = index;
        return;
    }
    // With three texts, -1 and 3 both become 0. With no texts the index is also 0, the shown text
    // is empty and the callback still receives 0.
    if (index < 0 || index >= static_cast<int>(texts_.size())) index = 0;
    selected_ = index;
    chosen_->setString(texts_.empty() ? std::string() : texts_[index]);
    setListOpen(false);
    // Comes last, so a callback that reads the index or the chosen text sees the new choice.
    // Choosing the same text again reports again.
    if (callback_) callback_(index);
}

void DropDownListView::onEnter()
{
    Node::onEnter();
    build();
}

// Undoes build. The listener goes first because it captures this and is registered with the
// dispatcher, not owned by the children. The texts are cleared too, so they have to be set again
// before another entry, while the selected index, callback, sizes and picture names stay. Clearing
// chosen_ lets the next build run.
void DropDownListView::onExit()
{
    if (outside_) engine::Director::getInstance()->getEventDispatcher().removeEventListener(outside_.get());
    outside_.reset();
    removeAllChildren();
    texts_.clear();
    chosen_ = nullptr;
    list_ = nullptr;
    button_ = nullptr;
    arrowNode_ = arrowPressedNode_ = nullptr;
    Node::onExit();
}

void DropDownListView::build()
{
    if (chosen_) return;
    if (auto box = nineSlice(boxBg_, kind_, {10, 10, 100, 20})) {
        box->setPreferredSize({cellWidth_, cellHeight_});
        box->setAnchorPoint({0, 0.5f});
        box->setPosition(0, 0);
        addChild(box.get());
    }

    // Corrects an index recorded before the build, now that the number of texts is settled; the
    // callback is not called for it.
    if (selected_ < 0 || selected_ >= static_cast<int>(texts_.size())) selected_ = 0;
    auto chosen = engine::ui::Label::createWithTTF(texts_.empty() ? "" : texts_[selected_], kFont, fontSize_);
    chosen->setTextColor(fontColour_);
    chosen->setAnchorPoint({0, 0.5f});
    chosen->setPosition(kTextX, 0);
    addChild(chosen.get());
    chosen_ = chosen.get();

    auto list = engine::ui::ListView::create();
    list->setName("list");
    list->setDirection(engine::ui::ScrollView::Direction::Vertical);
    if (!listBg_.empty()) {
        list->setBackGroundImage(listBg_, kind_);
        list->setBackGroundImageScale9Enabled(true);
        list->setBackGroundImageCapInsets({10, 10, 130, 130});
    }
    list->setBounceEnabled(false);
    list->setScrollBarEnabled(false);
    // The list is as tall as its cells up to maxHeight_: with the default sizes three texts give
    // 120, while five would need 200 and are cut to 165, so the list scrolls.
    const float height = std::min(maxHeight_, static_cast<float>(texts_.size()) * cellHeight_);
    list->setContentSize({cellWidth_, height});
    list->setAnchorPoint({0, 1});
    // The box is centred on y 0, so its lower edge is at minus half a cell, -20 by default; the
    // list's top left corner is put there.
    list->setPosition(0, -cellHeight_ / 2);
    list->setVisible(false);
    for (const auto& text : texts_) {
        auto cell = engine::ui::Layout::create();
        cell->setContentSize({cellWidth_, cellHeight_});
        cell->setTouchEnabled(true);
        if (auto bg = nineSlice(cellBg_, kind_, {10, 10, 93, 40})) {
            bg->setPreferredSize({cellWidth_, cellHeight_});
            bg->setAnchorPoint({0, 0});
            cell->addChild(bg.get());
        }
        auto label = engine::ui::Label::createWithTTF(text, kFont, fontSize_);
        label->setTextColor(fontColour_);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(kTextX, cellHeight_ / 2);
        cell->addChild(label.get());
        list->pushBackCustomItem(cell.get());
    }
    // Cells are pushed in the order of texts_, so the list's index is also the index of the text.
    list->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type == engine::ui::ListView::EventType::OnSelectedItemEnd && list_)
            setSelectedIndex(list_->getCurSelectedIndex());
    });
    addChild(list.get());
    list_ = list.get();

    float arrowWidth = 0;
    auto arrow = picture(arrow_, kind_);
    auto pressed = picture(arrowPressed_, kind_);
    // Both arrows stand on the same spot just right of the box, and showPressedArrow shows one or
    // the other. Either may be missing.
    for (auto* a : {arrow.get(), pressed.get()}) {
        if (!a) continue;
        a->setAnchorPoint({0, 0.5f});
        a->setPosition(cellWidth_, 0);
        addChild(a);
    }
    // Widens the button below so that a tap on the arrow counts too: a box of 165 and an arrow of
    // 30 give 195. Only the normal arrow is measured.
    if (arrow) arrowWidth = arrow->getContentSize().width;
    if (pressed) pressed->setVisible(false);
    arrowNode_ = arrow.get();
    arrowPressedNode_ = pressed.get();

    auto button = engine::ui::Button::create("none.png", "none.png", "", TextureResType::Plist);
    button->setName("btn_dropDown");
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize({cellWidth_ + arrowWidth, cellHeight_});
    button->setAnchorPoint({0, 0.5f});
    button->setPosition(0, 0);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        using T = engine::ui::Widget::TouchEventType;
        if (type == T::Began) {
            showPressedArrow(true);
            tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
        } else if (type == T::Ended) {
            showPressedArrow(false);
            // Toggles, so a second tap on the box closes the list. The choice is made on release;
            // a cancelled touch only restores the arrow.
            setListOpen(!isListOpen());
        } else if (type == T::Cancelled) {
            showPressedArrow(false);
        }
    });
    addChild(button.get());
    button_ = button.get();

    // Heard before every other listener and never claimed, so a touch elsewhere closes
    // the list and still reaches what lies under it.
    outside_ = engine::EventListenerTouchOneByOne::create();
    outside_->onTouchBegan = [this](engine::Touch& touch) {
        const engine::Vec2 p = touch.getLocation();
        // A touch on the button must be left to the button: if the list were closed here at touch
        // start, the release would find it closed and open it again.
        const bool onButton = button_ && button_->getWorldBoundingBox().containsPoint(p);
        // The list's area counts only while it is open, as a hidden list still has a bounding box.
        const bool onList = isListOpen() && list_->getWorldBoundingBox().containsPoint(p);
        if (!onButton && !onList) setListOpen(false);
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(outside_.get(),
                                                                                            -1);
}
