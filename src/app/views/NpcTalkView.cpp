/*
 * Shows what an NPC says in a window over the scene and closes itself on a link with data, a tap
 * outside the background or the GOTO_MAINSCENE notice. create() only stores the text, NPC and
 * portrait; onEnter() builds the window and hooks up the listeners, and onExit() takes them back.
 * Each way of closing goes through close(), which leaves the parent and so reaches onExit(), where
 * the player's current talk NPC is reset.
 */
#include "src/app/views/NpcTalkView.h"

#include "core/game/MainPlayerModel.h"
#include "core/game/MapModel.h"
#include "core/msg/MsgCenter.h"
#include "core/ui/ClickLinkNodeMsg.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Relayout.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using engine::RefPtr;

namespace {
const ModuleRegistry::Registrar kModule("app/views/NpcTalkView", [] {});

} // namespace

RefPtr<NpcTalkView> NpcTalkView::create(const std::string& text, long long npcObjID, int portrait)
{
    return engine::createNode<NpcTalkView>(text, npcObjID, portrait);
}

bool NpcTalkView::init(const std::string& text, long long npcObjID, int portrait)
{
    if (!Layer::init()) return false;
    setName("NpcTalkView");
    text_ = text;
    npcID = npcObjID;
    npcIcon = portrait;
    return true;
}

std::string NpcTalkView::portraitFile(int portrait)
{
    return "image/ui/NpcIcon/" + std::to_string(portrait) + ".png";
}

void NpcTalkView::onEnter()
{
    Layer::onEnter();
    build();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Closes at once while a guide runs. It stands last so that onExit() finds everything set up
    // and can undo it.
    if (View_Guide::isGuide()) close();
}

void NpcTalkView::onExit()
{
    // The callbacks capture this, so they have to be taken off before the view can be destroyed.
    NotifyCenter::getInstance()->removeObserver(this);
    if (listening_) tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_CLICK_LINK_NODE, this);
    listening_ = false;
    if (touchListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(touchListener_.get());
    touchListener_.reset();
    if (auto* player = tolv::MainPlayerModel::getInstance()) player->setCurTalkNpcID(0);
    Layer::onExit();
}

void NpcTalkView::build()
{
    auto* director = engine::Director::getInstance();
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kLayout);
    if (layout) {
        game_fitLayoutToScreen(layout.get());
        addChild(layout.get());
        Node* root = engine::childOf(layout.get(), "Node_1");
        bg = root ? engine::childOf(root, "bg_1") : nullptr;
        if (auto* name = root ? engine::seekChild<engine::ui::Text>(root, "text_name") : nullptr)
            name->setString(tolv::MapModel::getInstance()->getNpcNameWithObjID(static_cast<int>(npcID)));
        if (Node* panel = root ? engine::seekChild(root, "Panel_1") : nullptr) {
            const engine::Size area = panel->getContentSize();
            auto label = tolv::HTMLLabel::create(text_, area, kTextFontSize);
            label->setName("npcText");
            // Anchored at its top-left corner, the label hangs from the panel's top edge: in a
            // panel 120 high it is placed at y 120 and runs downwards.
            label->setAnchorPoint({0, 1});
            label->setPosition(0, area.height);
            panel->addChild(label.get());
        }
        // A portrait of 0, or one without a picture file, is left out and the rest of the window
        // still shows.
        if (root && npcIcon != 0 && engine::FileUtils::getInstance().isFileExist(portraitFile(npcIcon))) {
            auto portrait = engine::ui::Sprite::create(portraitFile(npcIcon));
            portrait->setName("portrait");
            portrait->setAnchorPoint({0, 0});
            root->addChild(portrait.get());
        }
    } else {
        engine::logError("NpcTalkView: the dialog layout is missing");
    }
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // Claiming each touch and swallowing it keeps taps from reaching what lies behind the window.
    touchListener_->onTouchBegan = [](engine::Touch&) { return true; };
    touchListener_->onTouchEnded = [this](engine::Touch& touch) {
        if (!bg || !bg->getParent()) return;
        // The bounding box is in the coordinates of the background's parent, so the touch is
        // converted to that space before the two are compared.
        const engine::Vec2 local = bg->getParent()->convertToNodeSpace(touch.getLocation());
        if (!bg->getBoundingBox().containsPoint(local)) close();
    };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_CLICK_LINK_NODE, this,
                                                        [this](int, tolv::MsgObject* m) { onClickLinkNode(m); });
    listening_ = true;
    if (auto* player = tolv::MainPlayerModel::getInstance()) player->setCurTalkNpcID(npcID);
}

void NpcTalkView::onClickLinkNode(tolv::MsgObject* msg)
{
    auto* link = tolv::msgCast<tolv::LM_ClickLinkNode>(msg);
    // A link without data leaves the window open.
    if (!link || link->getextData().empty()) return;
    close();
}

void NpcTalkView::close()
{
    // The parent may hold the last reference; this one keeps the view alive until onExit() has run
    // and the call returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}
