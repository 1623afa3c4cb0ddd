#pragma once
// Message boxes: the notice or question every screen uses. The caller fills a
// messageBoxInfo; showMessageBoxView builds a box from it and places it. Three looks:
//   style 0 (default): a centred box with one or two buttons and an optional
//                      "not again today" check box;
//   style 1:           a strip at height 240 that plays its animation once and closes;
//   style 3:           a centred box with a close button and one or two more buttons.
// The layout is built when the box enters the stage; a box that never enters runs
// no callback. MessageBoxContainer holds at most one box, a newer one replacing it.
#include "engine/scene/Scene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class CheckBox;
} // namespace engine::ui

// What a button callback receives: the record's transaction id when it has one,
// else the pressed button.
struct MessageBoxReply {
    engine::ui::Button* button = nullptr;
    std::optional<long long> transactionID;
};

struct MessageBoxButtonInfo {
    // Empty keeps the caption the layout gives the button.
    std::string buttonText;
    // Without one the button only closes the box.
    std::function<void(const MessageBoxReply&)> buttonCallback;
};

struct messageBoxInfo {
    std::string text;
    bool isRichText = false;                           // styles 0 and 3; style 1 is always rich text
    float additionalLineSpace = 0;                     // rich text of styles 0 and 3
    engine::RefPtr<engine::Node> externalContentPanel; // shown in place of the text
    std::vector<MessageBoxButtonInfo> buttonsInfo;
    std::optional<int> style; // absent means 0
    std::string promptKey;    // non-empty shows the reminder check box
    std::optional<long long> transactionID;
    std::function<void(std::optional<long long> transactionID)> animationEndCallback; // style 1
};

class MessageBoxView : public engine::Layer {
public:
    // Text width and the content height that fits the box unchanged.
    static constexpr float kTextWidth = 360;
    static constexpr float kContentHeight = 108;
    static constexpr float kStripY = 240;
    // What a box shows at most: texts are cut before they are laid out, and a cut text
    // still taller than kMaxContentHeight is cut further, so that the box stays on screen.
    static constexpr std::size_t kMaxTextChars = 240;
    static constexpr float kMaxContentHeight = 360;
    static constexpr std::size_t kMaxStripChars = 48;

    static engine::RefPtr<MessageBoxView> create(messageBoxInfo info);
    bool init() override { return Layer::init(); }
    bool init(messageBoxInfo info);

    // Places a new box: into parent at depth when given; else into the UI root's
    // container when useContainer (making one when the UI root has none); else onto
    // the UI root at depth 100. None when there is nowhere to put it. While a forced
    // guide runs the container leaves at once and a box routed to it is never shown:
    // the returned reference is then the only one.
    static engine::RefPtr<MessageBoxView> showMessageBoxView(messageBoxInfo info,
                                                             engine::Node* parent = nullptr, int depth = 0,
                                                             bool useContainer = false);

    // The layout's buttons, set once the box is on the stage (style 1 has no button3).
    engine::ui::Button* button1 = nullptr;
    engine::ui::Button* button2 = nullptr;
    engine::ui::Button* button3 = nullptr;

    const messageBoxInfo& getInfo() const { return info_; }
    // The box's loaded layout; none before it entered or for an unknown style.
    engine::Node* getLayoutRoot() const { return layout_.get(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MessageBoxView"; }

private:
    void buildBox(bool withCloseButton);
    void buildStrip();
    void wireButton(engine::ui::Button* button, const MessageBoxButtonInfo* entry, bool keepCaption = false);
    void onButton(engine::ui::Button* button, const std::function<void(const MessageBoxReply&)>& callback);
    void fillContent(engine::Node* contentPanel, engine::Node* background);

    messageBoxInfo info_;
    engine::RefPtr<engine::Node> layout_;
    engine::Node* promptPanel_ = nullptr;
    engine::ui::CheckBox* promptCheck_ = nullptr;
    bool built_ = false;
};

class MessageBoxContainer : public engine::Layer {
public:
    static constexpr int kBoxTag = 100;

    static engine::RefPtr<MessageBoxContainer> create();
    // Replaces the box held (the old one goes without callbacks).
    void addMessageBoxInfoView(MessageBoxView* box);

    // Whether a forced guide runs; the guide module sets it when it loads. Until then
    // no guide runs.
    static void setGuideQuery(std::function<bool()> isGuide);

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "MessageBoxContainer"; }
};

// The day-prompt record that silences a question for the rest of the day: under the
// main player's name immediately followed by the prompt key, the local date
// (strftime "%x") of the day the player ticked the box.
namespace DayPrompt {
std::string storeKey(const std::string& promptKey);
std::string today();
} // namespace DayPrompt

// A text-only message box on the scene root at MessageBoxViewZOrder.
void showMessageBox(const std::string& text);
// The same with one button that acts and closes the box; none without a scene root.
engine::RefPtr<engine::Node> showMessageBox(const std::string& text, const std::string& buttonText,
                                            std::function<void()> action);
