#pragma once
// A drop-down choice: the chosen text in a box with an arrow; a tap on the box opens
// the list of texts below it, a tap on a text chooses it, closes the list and reports
// its 0-based index. Built when it enters the stage, for one stay on the stage.
#include "engine/base/Types.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageSource.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Label;
class ListView;
} // namespace engine::ui

class DropDownListView : public engine::Node {
public:
    using SelectedCallback = std::function<void(int index)>;

    static engine::RefPtr<DropDownListView> create();

    void setImagePath(const std::string& boxBackground, const std::string& listBackground,
                      const std::string& cellBackground, const std::string& arrow,
                      const std::string& arrowPressed,
                      engine::ui::TextureResType kind = engine::ui::TextureResType::Plist);
    void setListItemInfo(std::vector<std::string> texts) { texts_ = std::move(texts); }
    // On the stage: shows that text (index 0 when out of range), closes the list and
    // reports the index. Before: only recorded.
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return selected_; }
    // One callback; a later call replaces it.
    void addItemSelectedCallback(SelectedCallback cb) { callback_ = std::move(cb); }

    void setMaxHeight(float h) { maxHeight_ = h; }
    float getMaxHeight() const { return maxHeight_; }
    void setFontSize(float s) { fontSize_ = s; }
    float getFontSize() const { return fontSize_; }
    void setCellWidth(float w) { cellWidth_ = w; }
    float getCellWidth() const { return cellWidth_; }
    void setCellHeight(float h) { cellHeight_ = h; }
    float getCellHeight() const { return cellHeight_; }

    bool isListOpen() const;
    engine::ui::ListView* getList() const { return list_; }
    engine::ui::Button* getButton() const { return button_; }
    const std::string& getChosenText() const;

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "DropDownListView"; }

private:
    void build();
    void setListOpen(bool open);
    void showPressedArrow(bool pressed);

    float fontSize_ = 20;
    engine::Color4B fontColour_{229, 204, 177, 255};
    float cellWidth_ = 165, cellHeight_ = 40, maxHeight_ = 165;
    int selected_ = 0;
    std::vector<std::string> texts_;
    SelectedCallback callback_;
    std::string boxBg_, listBg_, cellBg_, arrow_, arrowPressed_;
    engine::ui::TextureResType kind_ = engine::ui::TextureResType::Plist;

    engine::ui::Label* chosen_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    engine::ui::Button* button_ = nullptr;
    engine::Node* arrowNode_ = nullptr;
    engine::Node* arrowPressedNode_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> outside_;
};
