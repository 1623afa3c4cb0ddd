#pragma once
// The loading screen between the choice of a character and the in-game screen: a
// picture, a hint line that changes every 3 seconds and a progress bar. It starts the
// core's world loading, follows its progress, asks the game server to enter with the
// character once the core has finished, and closes 1 second after the core says so.
// A game link lost (or silent) before SM_ENTERGAME hands over to reconnection. It takes
// every touch while it is up.
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class ProgressTimer;
class Text;
} // namespace ui
} // namespace engine

class LoadingView : public engine::Layer {
public:
    static constexpr const char* kTipsFile = "data/config/LoadingTips.json";
    static constexpr const char* kLayout = "csb/Loading.csb";
    static constexpr const char* kBackground = "image/loading.jpg";
    static constexpr float kTipSeconds = 3;
    static constexpr float kCloseDelaySeconds = 1;
    static constexpr float kFakeFillSeconds = 1;

    static engine::RefPtr<LoadingView> create(bool isFake, const std::string& charName);
    bool init() override { return Layer::init(); }
    bool init(bool isFake, const std::string& charName);

    // The hint lines of this run, read on the first loading screen; empty when the
    // file is missing, not JSON or holds no usable line.
    static const std::vector<std::string>& loadingTips();
    // Forgets the hint lines, so the next screen reads the file again.
    static void resetLoadingTips();

    engine::ui::ProgressTimer* getLoadingBar() const { return loadingBar; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LoadingView"; }

private:
    void onChangeLoadingTip();
    void onLoadingProgressMsg(int percent);
    void onLoadingComplete();
    void onCloseLoading();
    // The game link is gone before the stay: reconnection takes over, once.
    void onGameLinkLost();
    void reconnect(const char* why);
    void replaceLoadingBar(engine::Node* layout);

    bool isFake = false;
    bool reconnecting_ = false;
    bool closing_ = false;
    std::string charName;
    engine::ui::Text* loadingTipText = nullptr;
    engine::Scheduler::Handle loadingTipChangeCallbackEntry = 0;
    engine::ui::ProgressTimer* loadingBar = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchEventListener;
};
