#pragma once
// Check boxes and radio buttons. setSelected changes the state silently; a tap (or
// setSelected(state, true)) changes it and tells the listener. A tap on a check box
// toggles it: first the touch listener hears Ended, then the click listener, then the
// Selected or Unselected event. A radio button only turns on; its group turns the
// others off.
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class CheckButtonBase : public Widget {
public:
    enum class EventType { Selected, Unselected };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    bool init() override;
    bool init(const std::string& background, const std::string& cross, TextureResType type);

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::Local);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::Local);

    bool isSelected() const { return selected_; }
    // Silent: no event.
    void setSelected(bool selected)
    {
        selected_ = selected;
        markDirty();
    }
    // With notify, the listener hears the change (nothing when the state is unchanged).
    void setSelected(bool selected, bool notify);
    // Replaces the previous listener.
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    Size getNaturalSize() const override { return background_.naturalSize(); }
    void draw(Renderer& r, const AffineTransform& world, float opacity) override;
    std::string describe() const override;

protected:
    void fireSelectEvent();
    void copyPropertiesTo(Node& into) const override;

    ImageSource background_, backgroundSelected_, cross_, backgroundDisabled_, crossDisabled_;
    EventCallback eventCb_;
    bool selected_ = false;
};

class CheckBox : public CheckButtonBase {
public:
    static RefPtr<CheckBox> create();
    static RefPtr<CheckBox> create(const std::string& background, const std::string& cross,
                                   TextureResType type = TextureResType::Local);
    std::string typeName() const override { return "CheckBox"; }

protected:
    void releaseUpEvent() override;
    RefPtr<Node> createEmpty() const override;
};

class RadioButtonGroup;

class RadioButton : public CheckButtonBase {
public:
    static RefPtr<RadioButton> create();
    static RefPtr<RadioButton> create(const std::string& background, const std::string& cross,
                                      TextureResType type = TextureResType::Local);
    RadioButtonGroup* getGroup() const { return group_; }
    std::string typeName() const override { return "RadioButton"; }

protected:
    void releaseUpEvent() override;
    RefPtr<Node> createEmpty() const override;

private:
    friend class RadioButtonGroup;
    RadioButtonGroup* group_ = nullptr;
};

// Keeps at most one of its buttons selected. The buttons stay wherever they are in the
// tree; the group only watches them (it holds a reference to each).
class RadioButtonGroup : public Widget {
public:
    enum class EventType { SelectChanged };
    using EventCallback = std::function<void(RadioButton* button, int index, EventType type)>;

    static RefPtr<RadioButtonGroup> create();
    ~RadioButtonGroup() override;

    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    void removeAllRadioButtons();
    int getNumberOfRadioButtons() const { return static_cast<int>(buttons_.size()); }
    RadioButton* getRadioButtonByIndex(int index) const;
    // -1 when none is selected.
    int getSelectedButtonIndex() const;
    // Selects and tells the listener (when the selection changes).
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    // Selects without telling anyone.
    void setSelectedButtonWithoutEvent(int index);
    void setSelectedButtonWithoutEvent(RadioButton* button);
    // Without it, the first button added is selected.
    void setAllowedNoSelection(bool allowed) { allowNone_ = allowed; }
    bool isAllowedNoSelection() const { return allowNone_; }
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    std::string typeName() const override { return "RadioButtonGroup"; }

protected:
    RefPtr<Node> createEmpty() const override { return create(); }

private:
    friend class RadioButton;
    void select(RadioButton* button, bool notify);

    std::vector<RefPtr<RadioButton>> buttons_;
    EventCallback eventCb_;
    bool allowNone_ = false;
};

} // namespace engine::ui
