#pragma once
// The guide model: lives for the whole run as a child of the main scene root. The game
// server alone decides which beginner guide runs: it lists the guides the character
// has finished and names the guide to run, and this model keeps the 40 definitions
// with their states, hands the guide to run to the guide node of the stay and reports
// every guide that ends, so that the server does not send it again.
#include "engine/scene/Node.h"
#include "src/app/views/guide/GuideInfo.h"

#include <memory>
#include <optional>
#include <vector>

namespace tolv {
class MsgObject;
} // namespace tolv
class View_Guide;

class Model_Guide : public engine::Node {
public:
    // The function of MODULE_ID_CLIENT_GUIDE that takes the report of an ended guide.
    static constexpr int kFuncSubmitGuide = 1;

    // Created on the first call and held for the run.
    static Model_Guide* getInstance();
    static void releaseInstance();
    // Also takes the instance out of the scene (tests, full restart).
    static void destroyInstance();

    using Handler = std::function<void(int msgID, tolv::MsgObject* msg)>;
    // Listens with this model as target and records the listener.
    void registerMsgListener(int msgID, Handler handler, bool isLocal);
    void removeAllMsgListener();

    // SM_MOBILE_CLIENT_TIP: guide lists and run requests; other kinds are not ours.
    void onRecvMsg_query(int msgID, tolv::MsgObject* msg);
    void onExecGuide(int id);
    void onFinishGuide(int id, bool submitted = false);
    // Records the end of the guide and reports it to the server.
    void postMsg_submit(int id);

    // None for an id without definition (also before the first list of the stay).
    GuideInfo* getGuideInfoByID(int id) const;
    // The state of the guide with the tag; 0 when there is none.
    int getGuideStatus(const std::string& tag) const;
    std::optional<int> getCurGuideID() const { return curGuideID; }
    const std::vector<std::shared_ptr<GuideInfo>>& getAllGuideList() const { return _allGuideList; }

    // The guide node of the stay links itself while it is in the scene.
    void setGuideView(View_Guide* view) { _view = view; }
    View_Guide* getGuideView() const { return _view; }
    // The guide node stands above the model; it installs how a guide opens on it.
    using OpenGuide = void (*)(View_Guide& view, const std::shared_ptr<GuideInfo>& info);
    static void installOpenGuide(OpenGuide open);
    // The catalogue of definitions builds on the guide node's calls, so it stands above
    // the model; the game entry installs it.
    using GuideList = std::vector<std::shared_ptr<GuideInfo>> (*)();
    static void installGuideList(GuideList list);

    // Exit game: forgets the guide node and empties the definitions; stays a child.
    void release_module();

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "Model_Guide"; }

private:
    void loadGuideList();

    struct HandleID {
        int msgID;
        bool isLocal;
    };
    std::vector<std::shared_ptr<GuideInfo>> _allGuideList;
    bool listLoaded_ = false;
    std::optional<int> curGuideID;
    View_Guide* _view = nullptr;
    std::vector<HandleID> _serverHandleIDs;
};
