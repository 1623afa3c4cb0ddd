#pragma once
// The guide node of one stay in the game, the top-most child of the in-game UI root.
// It keeps the registry of the widgets that guides point at (panels register them
// under "guide_" plus the guide's tag, shared ones under "common"), offers the hooks
// through which panels take part in guides, runs the forced-guide overlay with its
// per-frame step machine and shows the unlock notice of quick guides.
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "src/app/views/guide/GuideInfo.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
struct Touch;
} // namespace engine
namespace engine::ui {
class Button;
} // namespace engine::ui

// A widget that a guide opens by script rather than by a tap (the treasure button's
// floating menu) carries this component under GuideClickHandler::kKey.
class GuideClickHandler : public engine::NodeComponent {
public:
    static constexpr const char* kKey = "guide_click_handler";
    explicit GuideClickHandler(std::function<void(engine::Node*)> fn) : fn_(std::move(fn)) {}
    void operator()(engine::Node* widget) const
    {
        if (fn_) fn_(widget);
    }

private:
    std::function<void(engine::Node*)> fn_;
};

class View_Guide : public engine::Node {
public:
    static constexpr const char* kCommonTag = "common";
    static constexpr const char* kGuidePrefix = "guide_";
    static constexpr const char* kGuideSheet = "res/image/ui/ui_guide.plist";
    static constexpr const char* kArrowLayout = "Animation/newbieguide_arrow/newbieguide_arrow.csb";
    static constexpr const char* kTalkLayout = "guide/guide_talk.csb";
    static constexpr const char* kGainLayout = "guide/guide_gainModule.csb";
    static constexpr const char* kDialogLayout = "guide/guide_guideDlg.csb";
    static constexpr const char* kDialogBackLayout = "csb/Animation/beijingfangsheguang/beijingfangsheguang.csb";
    static constexpr const char* kDialogIconLayout = "csb/Animation/xingongnengkaiqi/xingongnengkaiqi.csb";
    static constexpr int kDialogTag = 100;
    static constexpr int kStepBoxTag = 1;
    static constexpr int kArrowZOrder = 3;
    static constexpr int kHitNodeZOrder = 4;
    static constexpr int kSkipZOrder = 5;
    // The lower button panel has slid in once it rests at this world height.
    static constexpr float kSettledHeight = 50;

    using Registry = std::map<std::string, std::map<std::string, engine::RefPtr<engine::Node>>>;

    static engine::RefPtr<View_Guide> create();
    ~View_Guide() override;
    // The node from its creation until it leaves the scene, or none.
    static View_Guide* getInstance() { return _instance; }

    // --- hooks for panels (nothing without an instance)
    static bool isGuide();
    static bool canOpenGamePanel(const std::string& guideName);
    static void registerGuideWidget_click(engine::Node* widget, const std::string& guideName,
                                          const std::string& widgetName);
    static void registerGuideWidget_switch(engine::Node* widget, const std::string& guideName,
                                           const std::string& widgetName, bool relayout = false);
    static void registerCommonGuideWidget(engine::Node* widget, const std::string& widgetName);
    static void unregisterGuideWidget(const std::string& guideName, const std::string& widgetName);
    static void postGuideEvent(const std::string& guideName, const std::string& eventName);
    static void onEnter_GuideView(const std::string& viewName);
    static void onExit_GuideView(const std::string& viewName);

    static void registerGuide_widget(Registry& registry, engine::Node* widget, const std::string& guideName,
                                     const std::string& widgetName);
    static void unregisterGuide_widgets(Registry& registry, const std::string& tag);
    // The name less one leading "guide_".
    static std::string guideTag(const std::string& guideName);

    // --- helpers for the scripts and the step machine
    void relayoutWidgetByWidget(engine::Node* row);
    engine::Node* getGuideHitWidget(const std::string& tag, const std::string& widgetName) const;
    engine::Node* getGuideWidget(const std::string& widgetName, const GuideInfo* guide = nullptr) const;
    void relayoutWidget(const std::string& widgetName, const GuideInfo* guide = nullptr);
    bool checkEvent(const std::string& eventName);
    bool checkWidget_isMoveOverY(const std::string& widgetName, float minHeight);
    void switchUpperGroupBtn(const std::string& widgetName, const GuideInfo* guide = nullptr, bool hide = false);
    void switchCommonGroupBtn(bool battleMode);
    void openFloatMenuLayer(const std::string& widgetName, const GuideInfo* guide = nullptr);

    // --- the run of a guide
    void openGuide(const std::shared_ptr<GuideInfo>& info);
    void closeGuide();
    void onUpdate(float dt);
    void guideStep_update(const GuideInfo& info);
    int guideStep_exec(const GuideStep* step, engine::Node* panel);
    void onAction_execQuickGuide(const std::shared_ptr<GuideInfo>& info);
    void onAction_skipQuickGuide(const std::shared_ptr<GuideInfo>& info, bool report);
    void onAction_removeQuickGuide();

    // --- the unlock notice
    void openGuideDialog(const GuideDialogInfo& info);
    void onExit_GuideDialog();
    void onExit_GuideDialogEx();

    // --- state, for the hooks' users and tests
    const Registry& guideWidgets() const { return _guideWidget; }
    const std::vector<std::string>& viewList() const { return _model.viewList; }
    const GuideInfo* getCurGuideInfo() const { return _curGuideInfo.get(); }
    int getCurGuideStep() const { return _curGuideStep; }
    engine::Node* getGuidePanel() const { return _guidePanel.get(); }
    engine::Node* getGuideHitAni() const { return _guideHitAni.get(); }
    engine::Node* getHitNode() const { return _guildActionNode.get(); }
    engine::ui::Button* getSkipButton() const { return skipButton_; }
    std::optional<engine::Vec2> getHitPoint() const { return hitPoint; }
    engine::Node* getGuideDialog() const { return getChildByTag(kDialogTag); }
    const std::optional<GuideDialogInfo>& getQuickDialogInfo() const { return quickDialogInfo; }
    // Makes isGuide answer true without a guide (panels' tests of their guide checks).
    void setForcedGuideShown(bool shown) { forcedGuideShown_ = shown; }

    void update(float dt) override { onUpdate(dt); }
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "View_Guide"; }

private:
    struct GuideModel {
        std::vector<std::string> viewList;
        std::map<std::string, engine::Vec2> checkInfo;
        std::map<std::string, std::set<std::string>> guideEvent;
        void reset() { *this = {}; }
    };
    struct HitInfo {
        engine::RefPtr<engine::Node> hitbtn;
        engine::Vec2 offInfo;
    };

    bool onTouchBegan_guideLayer(engine::Touch& touch);
    bool onTouchBegan_guideAni(engine::Touch& touch);
    void onTouchEnded_guideAni(engine::Touch& touch);
    bool insideHitArea(const engine::Vec2& world) const;
    void createGuidePanel();
    void skipGuide();
    void pointAt(engine::Node* widget, const std::string& hitDir);
    // The widget's box in overlay coordinates: its centre and its size.
    std::pair<engine::Vec2, engine::Size> widgetBoxOnPanel(engine::Node* widget) const;
    engine::RefPtr<engine::Node> showTalk(const GuideAction& action, engine::Node* panel);
    engine::RefPtr<engine::Node> showGainModule(const GuideAction& action, engine::Node* panel);
    int stepCount() const;

    Registry _guideWidget;
    GuideModel _model;
    std::shared_ptr<GuideInfo> _curGuideInfo;
    int _curGuideStep = 0;
    engine::RefPtr<engine::Layer> _guidePanel;
    engine::RefPtr<engine::Node> _guideHitAni;
    engine::RefPtr<engine::Node> _guildActionNode;
    engine::ui::Button* skipButton_ = nullptr; // a child of the overlay
    engine::Rect _guideArea;
    std::optional<engine::Vec2> hitPoint;
    HitInfo hitInfo;
    std::shared_ptr<GuideInfo> quickGuideInfo;
    std::optional<GuideDialogInfo> quickDialogInfo;
    bool forcedGuideShown_ = false;
    static View_Guide* _instance;
};
