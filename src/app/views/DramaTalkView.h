#pragma once
// The scripted dialogue of a transaction: pages of a speaker, a portrait and rich text,
// paged forward by taps; the end of the pages and the skip button both answer the
// transaction with 1 and close the dialogue.
#include "engine/scene/Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class Text;
} // namespace ui
} // namespace engine

class DramaTalkView : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/TaskTalk.csb";
    static constexpr float kTextFontSize = 20;

    struct Page {
        std::string talkerName;
        std::optional<int> talkerIconID; // none when the hint's field is not a number
        std::string talkText;
    };

    static engine::RefPtr<DramaTalkView> create(long long transactionID, const std::string& hint);
    bool init() override { return Layer::init(); }
    bool init(long long transactionID, const std::string& hint);

    // The pages of a hint: pieces between "|", each split at ":"; only pieces of exactly
    // three fields are pages.
    static std::vector<Page> parsePages(const std::string& hint);

    void onNextTalkButtonClicked();
    void onSkip();
    int getCurTalkIndex() const { return curTalkIndex; }
    const std::vector<Page>& getPages() const { return dramaInfoVec; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "DramaTalkView"; }

private:
    void updateTalkContent();
    void sendTransactionCommitMsg();
    void answerAndClose();

    long long transactionID = 0;
    std::string dramaInfoStr;
    int curTalkIndex = 0;
    std::vector<Page> dramaInfoVec;
    engine::ui::Text* talkerNameText = nullptr;
    engine::Node* contentNode = nullptr;
    engine::Node* contentPanel = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    bool answered_ = false;
};
