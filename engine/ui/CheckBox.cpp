/*
 * Implements two-state buttons drawn as a background with a cross over it, and a group that
 * coordinates radio buttons. The shared base holds pictures, state and listener; the subclasses
 * differ in what a released tap does to selected_. A check box flips it itself, while a radio
 * button hands the choice to its group, if it has one. The group stores no index: it scans the
 * buttons' own flags, and its selecting goes through select.
 */
#include "engine/ui/CheckBox.h"

#include <algorithm>

namespace engine::ui {

// --- shared by check boxes and radio buttons

bool CheckButtonBase::init()
{
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

bool CheckButtonBase::init(const std::string& background, const std::string& cross, TextureResType type)
{
    // Comes first so that the size mode is in place when loadTextureBackGround updates the content
    // size.
    init();
    loadTextureBackGround(background, type);
    loadTextureFrontCross(cross, type);
    return true;
}

void CheckButtonBase::loadTextures(const std::string& background, const std::string& backgroundSelected,
                                   const std::string& cross, const std::string& backgroundDisabled,
                                   const std::string& crossDisabled, TextureResType type)
{
    markDirty();
    loadTextureBackGround(background, type);
    loadTextureBackGroundSelected(backgroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backgroundDisabled, type);
    loadTextureFrontCrossDisabled(crossDisabled, type);
}

void CheckButtonBase::loadTextureBackGround(const std::string& name, TextureResType type)
{
    markDirty();
    background_.load(name, type);
    // getNaturalSize reads the background alone, so the loaders of the other pictures leave the
    // size as it is.
    updateContentSize();
}

void CheckButtonBase::loadTextureBackGroundSelected(const std::string& name, TextureResType type)
{
    markDirty();
    backgroundSelected_.load(name, type);
}

void CheckButtonBase::loadTextureFrontCross(const std::string& name, TextureResType type)
{
    markDirty();
    cross_.load(name, type);
}

void CheckButtonBase::loadTextureBackGroundDisabled(const std::string& name, TextureResType type)
{
    markDirty();
    backgroundDisabled_.load(name, type);
}

void CheckButtonBase::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type)
{
    markDirty();
    crossDisabled_.load(name, type);
}

void CheckButtonBase::setSelected(bool selected, bool notify)
{
    markDirty();
    if (selected == selected_) return;
    // Set before the event, so a listener asking isSelected sees the new state.
    selected_ = selected;
    if (notify) fireSelectEvent();
}

void CheckButtonBase::fireSelectEvent()
{
    if (!eventCb_) return;
    // The copy keeps the function alive if the listener replaces itself through addEventListener
    // while it runs.
    auto cb = eventCb_;
    cb(this, selected_ ? EventType::Selected : EventType::Unselected);
}

void CheckButtonBase::draw(Renderer& r, const AffineTransform& world, float opacity)
{
    const Rect box({0, 0}, getContentSize());
    const Color4B tint = tintOf(getColor(), opacity);
    const bool off = !isBright();
    const ImageSource* bg = &background_;
    // A disabled box without a disabled background can still show the highlighted one; the plain
    // background is the last resort.
    if (off && !backgroundDisabled_.empty())
        bg = &backgroundDisabled_;
    else if (isHighlighted() && !backgroundSelected_.empty())
        bg = &backgroundSelected_;
    bg->draw(r, world, box, tint, isGray());
    if (selected_)
        (off && !crossDisabled_.empty() ? crossDisabled_ : cross_).draw(r, world, box, tint, isGray());
}

std::string CheckButtonBase::describe() const
{
    return selected_ ? "selected" : "unselected";
}

void CheckButtonBase::copyPropertiesTo(Node& into) const
{
    Widget::copyPropertiesTo(into);
    if (auto* c = dynamic_cast<CheckButtonBase*>(&into)) {
        c->background_ = background_;
        c->backgroundSelected_ = backgroundSelected_;
        c->cross_ = cross_;
        c->backgroundDisabled_ = backgroundDisabled_;
        c->crossDisabled_ = crossDisabled_;
        // The state is copied along; the listener in eventCb_ is not.
        c->selected_ = selected_;
    }
}

// --- CheckBox

RefPtr<CheckBox> CheckBox::create()
{
    return createNode<CheckBox>();
}

RefPtr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross,
                                  TextureResType type)
{
    return createNode<CheckBox>(background, cross, type);
}

void CheckBox::releaseUpEvent()
{
    // The listeners called below may drop the last outside reference; this one keeps the box alive
    // until the final event is sent.
    RefPtr<Node> keep(this);
    Widget::releaseUpEvent();
    selected_ = !selected_;
    fireSelectEvent();
}

RefPtr<Node> CheckBox::createEmpty() const
{
    return create();
}

// --- RadioButton

RefPtr<RadioButton> RadioButton::create()
{
    return createNode<RadioButton>();
}

RefPtr<RadioButton> RadioButton::create(const std::string& background, const std::string& cross,
                                        TextureResType type)
{
    return createNode<RadioButton>(background, cross, type);
}

void RadioButton::releaseUpEvent()
{
    RefPtr<Node> keep(this);
    Widget::releaseUpEvent();
    // A tap on a selected button turns nothing off and sends no select event.
    if (selected_) return;
    if (group_)
        group_->select(this, true);
    else {
        selected_ = true;
        fireSelectEvent();
    }
}

RefPtr<Node> RadioButton::createEmpty() const
{
    return create();
}

// --- RadioButtonGroup

RefPtr<RadioButtonGroup> RadioButtonGroup::create()
{
    return createNode<RadioButtonGroup>();
}

RadioButtonGroup::~RadioButtonGroup()
{
    // The buttons may outlive the group, and their group_ is a plain pointer that would dangle.
    for (auto& b : buttons_) b->group_ = nullptr;
}

void RadioButtonGroup::addRadioButton(RadioButton* button)
{
    if (!button || button->group_ == this) return;
    // Leaving the old group clears group_, so this must come before the new value is stored.
    if (button->group_) button->group_->removeRadioButton(button);
    button->group_ = this;
    buttons_.emplace_back(button);
    if (!allowNone_ && getSelectedButtonIndex() < 0) select(button, false);
}

void RadioButtonGroup::removeRadioButton(RadioButton* button)
{
    auto it = std::find_if(buttons_.begin(), buttons_.end(), [button](auto& b) { return b.get() == button; });
    if (it == buttons_.end()) return;
    // Done before the erase, which may release the last reference to the button.
    button->group_ = nullptr;
    buttons_.erase(it);
}

void RadioButtonGroup::removeAllRadioButtons()
{
    for (auto& b : buttons_) b->group_ = nullptr;
    buttons_.clear();
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const
{
    // An index out of range, -1 included, gives null, which select takes as a request to clear.
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index].get() : nullptr;
}

int RadioButtonGroup::getSelectedButtonIndex() const
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isSelected()) return static_cast<int>(i);
    return -1;
}

void RadioButtonGroup::setSelectedButton(int index)
{
    select(getRadioButtonByIndex(index), true);
}
void RadioButtonGroup::setSelectedButton(RadioButton* button)
{
    select(button, true);
}
void RadioButtonGroup::setSelectedButtonWithoutEvent(int index)
{
    select(getRadioButtonByIndex(index), false);
}
void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* button)
{
    select(button, false);
}

void RadioButtonGroup::select(RadioButton* button, bool notify)
{
    // Buttons of other groups are ignored, and null clears the selection where having none is
    // allowed.
    if (button && button->group_ != this) return;
    if (!button && !allowNone_) return;
    const int before = getSelectedButtonIndex();
    RefPtr<RadioButtonGroup> keep(this);
    // Others go off first: moving from index 1 to index 2 with notify sends Unselected from 1,
    // then Selected from 2, then SelectChanged with 2.
    for (auto& b : buttons_) {
        if (b.get() == button || !b->isSelected()) continue;
        b->selected_ = false;
        if (notify) b->fireSelectEvent();
    }
    if (button && !button->isSelected()) {
        button->selected_ = true;
        if (notify) button->fireSelectEvent();
    }
    // Looked up again because the listeners above may have changed the selection. Picking the
    // selected button again leaves before and after equal, so the group's listener hears nothing.
    const int after = getSelectedButtonIndex();
    if (notify && after != before && eventCb_) {
        auto cb = eventCb_;
        cb(button, after, EventType::SelectChanged);
    }
}

} // namespace engine::ui
