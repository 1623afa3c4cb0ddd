/*
 * Runs the underground mine window: rule text, a row of reward cells, a count line, and buttons to
 * enter the mine or close. Entering the scene registers for the server's JSON replies, loads the
 * layout if there is none yet, then fills the window from the configuration the player model holds
 * or asks the server for it. Replies for this module are split by function id into the base
 * configuration and the changing counts. Both updates work on root_, so they do nothing until the
 * layout has loaded.
 */
#include "src/app/views/UnderGroundMine/UnderGroundMineView.h"

#include "core/game/AudioManager.h"
#include "core/game/ItemInfo.h"
#include "core/game/LocalDataManager.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/ui/HTMLLabel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/ServerItemInfoView.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>
#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
// Registers the module's path during static initialisation; the callback has nothing to do.
const ModuleRegistry::Registrar kModule("app/views/UnderGroundMine/UnderGroundMineView", [] {});

void send(int funcID)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_UNDERGROUND_MINE, funcID);
}
} // namespace

RefPtr<UnderGroundMineView> UnderGroundMineView::create()
{
    return engine::createNode<UnderGroundMineView>();
}

bool UnderGroundMineView::init()
{
    if (!Layer::init()) return false;
    setName("UnderGroundMineView");
    return true;
}

// The reply listener is registered before any request goes out, and the layout is loaded before
// the first update that needs it. With root_ already set, a later entry skips the loading, so the
// buttons don't get their click handlers a second time.
void UnderGroundMineView::onEnter()
{
    Layer::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int id, tolv::MsgObject* msg) { onRecvJsonMsg(id, msg); });
    if (!root_) {
        RefPtr<Node> layout = loadCentredLayout(this, kLayout);
        root_ = layout.get();
        if (root_) root_->setPosition(screenCentre());
        // The title's distance in front of the cells, read before any configuration moves it.
        Node* cell = root_ ? engine::seekChild(root_, "Panel_ItemInfo1") : nullptr;
        Node* title = root_ ? engine::seekChild(root_, "Sprite_RewardTitle") : nullptr;
        // Measured from the untouched layout, as updateBaseInfoDisplay moves the title. With the
        // cell at x 500 and the title at 380 the gap is 120.
        if (cell && title) titleGap_ = cell->getPositionX() - title->getPositionX();
        if (auto* closeButton = root_ ? engine::seekChild<Widget>(root_, "Button_Close") : nullptr)
            closeButton->addClickEventListener([this](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
                close();
            });
        if (auto* enter = root_ ? engine::seekChild<Widget>(root_, "Button_Enter") : nullptr)
            enter->addClickEventListener([this](engine::Ref*) {
                tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
                send(UNDERGROUND_MINE_FUNCID::FUNC_ID_ENTER_UNDERGROUND);
                close();
            });
    }
    const auto* ex = MainPlayerModelEx::getInstance();
    // Without a player model this is a null JSON value, which fails the object test below and
    // leads to the request.
    const json& base = ex ? ex->getUnderGroundMineBaseConfig() : json();
    if (base.is_object() && !base.empty())
        updateBaseInfoDisplay(base);
    else
        send(UNDERGROUND_MINE_FUNCID::FUNC_ID_SEND_BASECONFIG);
    // The counts are asked for on every entry, even when the base configuration was at hand.
    send(UNDERGROUND_MINE_FUNCID::FUNC_ID_SEND_CHANGEINFO);
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    if (View_Guide::isGuide()) close(); // a forced guide runs
}

// Undoes both registrations of onEnter; their callbacks capture this and must not outlive the
// view's time in the scene.
void UnderGroundMineView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void UnderGroundMineView::close()
{
    // The parent may hold the last reference, so this one keeps the view alive until
    // removeFromParent has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void UnderGroundMineView::onRecvJsonMsg(int, tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    // Replies of this message id carry a module id, and those of other modules are ignored here.
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_UNDERGROUND_MINE) return;
    const json data = JsonMsg_replyData(reply->getJsonData());
    if (!data.is_object()) return;
    if (reply->getFuncID() == UNDERGROUND_MINE_FUNCID::FUNC_ID_SEND_BASECONFIG)
        updateBaseInfoDisplay(data);
    else if (reply->getFuncID() == UNDERGROUND_MINE_FUNCID::FUNC_ID_SEND_CHANGEINFO)
        updateChangeInfoDisplay(data);
}

// Can run repeatedly: the old rule text and reward cells are removed before new ones are made.
// base must be a JSON object, as value() throws on other types; both callers check this.
void UnderGroundMineView::updateBaseInfoDisplay(const json& base)
{
    if (!root_) return;
    if (Node* area = engine::seekChild(root_, "Panel_RuleDesc")) {
        area->removeAllChildren();
        const engine::Size size = area->getContentSize();
        auto rules = tolv::HTMLLabel::create(JsonMsg_text(base, "RuleInfo"), size, tolv::HTMLLabel::kDefaultFontSize);
        rules->setPosition(0, size.height);
        area->addChild(rules.get());
    }
    auto* cell = engine::seekChild<Widget>(root_, "Panel_ItemInfo1");
    Node* title = engine::seekChild(root_, "Sprite_RewardTitle");
    if (!cell || !cell->getParent()) return;
    Node* parent = cell->getParent();
    // Cells of an earlier configuration go: the template is the one kept.
    while (Node* old = parent->getChildByName("Panel_ItemInfo_copy")) old->removeFromParent();
    // A missing or non-array list counts as no rewards, and entries beyond kMaxRewards are
    // dropped.
    const json rewards = base.value("Reward", json());
    const std::size_t n = rewards.is_array() ? std::min(rewards.size(), kMaxRewards) : 0;
    float leftmost = cell->getPositionX();
    for (std::size_t i = 0; i < n; ++i) {
        const long long itemID = JsonMsg_int(rewards[i], "itemid").value_or(0);
        RefPtr<Node> made = cell->clone();
        auto* copy = dynamic_cast<Widget*>(made.get());
        if (!copy) continue;
        // The new name lets the next update find the copies, and keeps a search for
        // Panel_ItemInfo1 on the template.
        copy->setName("Panel_ItemInfo_copy");
        // The template is hidden at the end of each update, so a later clone would start out
        // hidden too.
        copy->setVisible(true);
        // The first copy lies exactly over the template and each further one a step to its left.
        // With the template at x 500 and a step of 100, three rewards stand at 500, 400 and 300.
        copy->setPosition(cell->getPositionX() - kRewardStep * static_cast<float>(i), cell->getPositionY());
        leftmost = copy->getPositionX();
        parent->addChild(copy);
        // The range test comes before the narrowing to int. An entry without a usable id has
        // become 0 and gets no record, but its cell is still shown.
        const auto* record = itemID > 0 && itemID <= INT_MAX
                                 ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID))
                                 : nullptr;
        auto* quality = engine::seekChild<engine::ui::ImageView>(copy, "Image_Quality");
        auto* icon = engine::seekChild<engine::ui::ImageView>(copy, "Image_ItemIcon");
        if (!record) continue; // the template's images stay
        if (icon) {
            icon->ignoreContentAdaptWithSize(true);
            icon->loadTexture(Widget_ItemIcon::getSmallIconFrameName(itemID), engine::ui::TextureResType::Plist);
        }
        if (quality) {
            quality->ignoreContentAdaptWithSize(true);
            quality->loadTexture(Widget_ItemIcon::getEquipQualityTexturePath(record->getQuality()),
                                 engine::ui::TextureResType::Plist);
            quality->setTouchEnabled(true);
            quality->addClickEventListener(
                [itemID](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(itemID, true); });
        }
    }
    // Keeps the measured gap in front of the last cell placed: with that cell at 300 and a gap of
    // 120, the title goes to 180.
    if (title) title->setPositionX(n > 0 ? leftmost - titleGap_ : 0);
    cell->setVisible(false);
}

void UnderGroundMineView::updateChangeInfoDisplay(const json& change)
{
    auto* line = root_ ? engine::seekChild<engine::ui::Text>(root_, "Text_MineCountInfo") : nullptr;
    if (!line) return;
    // A count missing from the reply shows as 0. LeftTimes 2 and TotalTimes 3 put "2/3" after the
    // tip text.
    line->setString(JsonMsg_text(change, "TipInfo") + std::to_string(JsonMsg_int(change, "LeftTimes").value_or(0)) + "/" +
                    std::to_string(JsonMsg_int(change, "TotalTimes").value_or(0)));
}
