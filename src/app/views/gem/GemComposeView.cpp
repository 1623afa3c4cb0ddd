/*
 * Shows what composing a gem takes and gives, and sends the composition to the server. Entering
 * the scene builds the layout and copies the gem's ids and bind mark; the first query reply brings
 * the product id, fee and piece count, and a fill from the bag draws the material cells. A
 * complete fill asks for the product's record, whose reply draws the preview. Confirming locks the
 * button until the reply is handled and the fill runs again. The static isBinding is set by the
 * fill and read by the preview, so the fill must come first.
 */
#include "src/app/views/gem/GemComposeView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/roleBag/BagItemInfoView.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;

int GemComposeView::isBinding = 0;

namespace {
const ModuleRegistry::Registrar kModule("app/views/gem/GemComposeView", [] { GemComposeView::isBinding = 0; });

// The close timer has a key of its own so that onExit can cancel it by name.
constexpr const char* kCloseKey = "closeShort";
constexpr engine::Color4B kLevelColour{252, 182, 61, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};

constexpr const char* kHelpLines[] = {
    "1.只有非顶级宝石可以合成，顶级宝石无法合成。",
    "2.合成一次后，系统会自动添加剩余的物品放入合成栏。",
    "3.非绑定的材料用完后自动放置绑定材料，反之亦然。",
    "4.合成材料中，只要有一个物品是绑定物品，合成后就是绑定物品。",
};

// The lock and the level label of a cell, at the offsets of its size.
void markCell(Node* cell, bool bound, int level, float offset)
{
    // The picture sits at the cell's origin, so an offset of 20 puts the lock at (20, -20), lower
    // right, and the level at (-20, 20), upper left. Depth 2 keeps both above the picture.
    if (bound) {
        auto lock = ImageView::create("suo.png");
        lock->setName("lock");
        lock->setPosition(offset, -offset);
        cell->addChild(lock.get(), 2);
    }
    auto label = Text::create("LV." + std::to_string(level), "fonts/msyh.ttf", 14);
    label->setName("level");
    label->setTextColor(kLevelColour);
    label->setPosition(-offset, offset);
    cell->addChild(label.get(), 2);
}

void showTip(const std::string& text)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(text);
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

// What a refused composition tells the player.
std::string refusalText(long long retcode)
{
    // A reply without a readable code arrives here as -1 and gets the general text, like any code
    // other than 2, 3 and 4.
    switch (retcode) {
    case 2: return "合成材料不足";
    case 3: return "金币不足";
    case 4: return "背包已满";
    default: return "合成失败";
    }
}
} // namespace

RefPtr<GemComposeView> GemComposeView::create(tolv::ItemInfo* bagItem)
{
    return engine::createNode<GemComposeView>(bagItem);
}

bool GemComposeView::init(tolv::ItemInfo* bagItem)
{
    if (!Layer::init()) return false;
    setName("GemComposeView");
    bagitemInfo = bagItem;
    return true;
}

RefPtr<BagItemInfoView> GemComposeView::createReadOnlyTip(tolv::ItemInfo* item)
{
    // Level, career and sex come from the main player, so there is no tip before that player
    // exists. Callers must accept a null result.
    auto* player = tolv::GameController::getInstance()->getMainPlayer();
    if (!player || !item) return nullptr;
    auto tip = BagItemInfoView::create(item, player->getLevel(), player->getCareer(), player->getSex());
    tip->setIsButtonVisible(false);
    // The tip lays itself out over the whole screen, its picture centred.
    tip->setPosition(0, 0);
    return tip;
}

void GemComposeView::checkItemInfo(tolv::ItemInfo* item)
{
    UIRootView* ui = UIRootView::getInstance();
    if (auto tip = createReadOnlyTip(item); tip && ui) ui->addBagItemInfoView(tip.get());
}

Node* GemComposeView::cell(int i) const
{
    // Index 0 is the product and 1 to 5 map to node[0] to node[4]; 6 or -1 gives null, as does a
    // cell the layout lacks.
    if (i == 0) return destNode;
    return i >= 1 && i <= kMaxPieces ? node[std::size_t(i - 1)] : nullptr;
}

void GemComposeView::onEnter()
{
    Layer::onEnter();
    auto* center = tolv::MsgCenter::getInstance();
    center->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* m) { onJsonMsg(m); });
    center->addNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this, [this](int, tolv::MsgObject* m) { onItemInfo(m); });
    NotifyCenter::getInstance()->addObserver(this, [this](const nlohmann::json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // The layout survives leaving the scene, so entering again must not build a second one over
    // it.
    if (!layout_) build();
    if (View_Guide::isGuide()) close();
}

void GemComposeView::onExit()
{
    auto* center = tolv::MsgCenter::getInstance();
    center->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    center->removeNetMsgListener(NetMsgID::SM_RESP_ITEMINFO, this);
    // The flag is static and outlives the dialog, so it is cleared here lest the next one start
    // with the mark of this one.
    isBinding = 0;
    unschedule(kCloseKey);
    testUpdateCallBackEntry = false;
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void GemComposeView::close()
{
    // The parent may hold the last reference; this one keeps the object alive until the function
    // has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void GemComposeView::build()
{
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("GemComposeView: layout ", kLayout, " is missing");
        return;
    }
    game_fitLayoutToScreen(layout_.get());
    addChild(layout_.get());
    for (const char* name : {"btn_close", "btn_canel"})
        if (auto* b = engine::seekChild<Widget>(layout_.get(), name))
            addClickEventListenerEx(b, [this](engine::Ref*) { close(); }, 113);
    if (auto* sure = engine::seekChild<Widget>(layout_.get(), "btn_sure"))
        addClickEventListenerEx(
            sure,
            [this, sure](engine::Ref*) {
                // The server gets the gem's id and the preferred kind, not the single pieces
                // shown. bindFlag is read at the click, so it is the value the last fill settled
                // on.
                JsonMsg_postToGameServer(ModuleID::MODULE_ID_GEM, GEM_FUNCID::FUNC_COMPOSE,
                                         {{"itemid", itemID}, {"bind", bindFlag}});
                // Locked until refill enables it, so a second click can't send another composition
                // while one is under way. The bright look is set after the lock to keep the button
                // from looking disabled.
                sure->setEnabled(false);
                sure->setBright(true);
            },
            104);
    if (auto* help = engine::seekChild<Widget>(layout_.get(), "btn_help"))
        addClickEventListenerEx(help, [this](engine::Ref*) { showHelp(); }, 104);
    for (int i = 1; i <= kMaxPieces; ++i) node[std::size_t(i - 1)] = engine::seekChild(layout_.get(), "node_" + std::to_string(i));
    destNode = engine::seekChild(layout_.get(), "node");
    // The preferred kind starts as that of the piece the dialog was opened with: 1 for bound, 0
    // for unbound. The fill changes it once that kind has run out.
    if (bagitemInfo) {
        itemID = bagitemInfo->getItemID();
        iconID = bagitemInfo->getIconID();
        bindFlag = bagitemInfo->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND) ? 1 : 0;
    }
    if (Node* des = engine::seekChild(layout_.get(), "text_des")) des->setVisible(false);
}

void GemComposeView::showHelp()
{
    RefPtr<Node> help = engine::LayoutLoader::createNode(kHelpLayout);
    Node* panel = help ? engine::childOf(help.get(), "layout") : nullptr;
    if (!panel) return;
    std::string rule;
    for (const char* line : kHelpLines) rule += (rule.empty() ? "" : "\n") + std::string(line);
    if (auto* label = engine::seekChild<Text>(panel, "lab_rule")) {
        label->setString(rule);
        label->setVisible(true);
    }
    help->setName("GemComposeHelp");
    game_fitLayoutToScreen(help.get());
    if (auto* w = dynamic_cast<Widget*>(panel)) {
        Node* root = help.get();
        // The handler keeps a plain pointer because it is stored inside the help's own tree; a
        // counted reference there would make the help keep itself alive.
        addClickEventListenerEx(w, [root](engine::Ref*) {
            RefPtr<Node> keep(root);
            root->removeFromParent();
        });
    }
    addChild(help.get(), 10);
}

void GemComposeView::onJsonMsg(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_GEM) return;
    const int func = reply->getFuncID();
    if (func != GEM_FUNCID::FUNC_COMPOSE_QUERY && func != GEM_FUNCID::FUNC_COMPOSE) return;
    const nlohmann::json data = JsonMsg_decode(reply->getJsonData());
    if (func == GEM_FUNCID::FUNC_COMPOSE) {
        // Only a retcode of exactly 0 is success. A missing one compares unequal to 0 and is
        // passed on as a refusal with -1.
        const auto code = JsonMsg_int(data, "retcode");
        onComposed(code == 0, code.value_or(-1));
        return;
    }
    if (hasQuery) return; // the figures of the first query stand
    if (!data.is_object()) {
        engine::logWarn("GemComposeView: the compose query reply is not a record");
        return;
    }
    // Set only after the reply proved to be a record, so a malformed one leaves the dialog open to
    // a later good reply.
    hasQuery = true;
    // A missing or negative id becomes 0, which onItemInfo takes as no product, so no preview is
    // drawn.
    destID = static_cast<int>(std::clamp<long long>(JsonMsg_int(data, "destid").value_or(0), 0, INT_MAX));
    needGoldNum = std::max<long long>(0, JsonMsg_int(data, "needgold").value_or(0));
    const long long pieces = JsonMsg_int(data, "neednum").value_or(0);
    // The layout has five cells, so 8 is taken as 5, and a missing or zero count as 1. The fill
    // loop relies on this range.
    needNum = static_cast<int>(std::clamp<long long>(pieces, 1, kMaxPieces));
    if (pieces != needNum) engine::logWarn("GemComposeView: neednum ", pieces, " taken as ", needNum);
    showGemCompose();
}

void GemComposeView::clearCells()
{
    for (Node* n : node)
        if (n) n->removeAllChildren();
}

void GemComposeView::showGemCompose()
{
    auto* player = tolv::MainPlayerModel::getInstance();
    if (!layout_ || !player) return;
    long long boundCount = 0, unboundCount = 0;
    tolv::ItemInfo* boundPiece = nullptr;
    tolv::ItemInfo* unboundPiece = nullptr;
    for (tolv::ItemInfo* piece : player->getBagItemInfoVecWithItemID(itemID)) {
        const bool bound = piece->checkCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND);
        (bound ? boundCount : unboundCount) += piece->getPileCount();
        // The first stack of each kind stands for all its pieces: its record supplies the level
        // label and the tip of the cells showing that kind.
        if (bound && !boundPiece) boundPiece = piece;
        if (!bound && !unboundPiece) unboundPiece = piece;
    }
    // A kind with no pieces left can't go first, so the preference moves to the other one. This
    // also changes what the next confirm sends.
    if (boundCount == 0) bindFlag = 0;
    if (unboundCount == 0) bindFlag = 1;
    const long long total = boundCount + unboundCount;
    isBinding = 0;
    auto* sure = engine::seekChild<Widget>(layout_.get(), "btn_sure");
    // The preferred kind fills the first cells and the other kind the rest. With bindFlag 1, two
    // bound and four unbound pieces and needNum 3, firstCount is 2: cells 1 and 2 are bound and
    // cell 3 is unbound.
    const long long firstCount = bindFlag == 1 ? boundCount : unboundCount;
    for (int i = 1; i <= needNum; ++i) {
        Node* holder = cell(i);
        if (!holder) continue;
        holder->removeAllChildren();
        // The test counts pieces over all stacks: with needNum 3 and a total of 2, cells 1 and 2
        // are filled and cell 3 ends the fill. The return also skips the product request, so no
        // preview appears.
        if (i > total) {
            // Too few pieces: what is placed stays, and the dialog goes in two seconds.
            if (Node* gold = engine::seekChild(layout_.get(), "node_gold")) gold->setVisible(false);
            if (Node* des = engine::seekChild(layout_.get(), "text_des")) des->setVisible(false);
            if (sure) sure->setEnabled(false);
            testUpdateCallBackEntry = true;
            scheduleOnce(
                [this](float) {
                    testUpdateCallBackEntry = false;
                    close();
                },
                kCloseDelay, kCloseKey);
            return;
        }
        // Comparing the two conditions serves both preferences. With bindFlag 0 and two unbound
        // pieces, cell 1 gives true == false, unbound, and cell 3 gives false == false, bound.
        const bool bound = (i <= firstCount) == (bindFlag == 1);
        tolv::ItemInfo* piece = bound ? boundPiece : unboundPiece;
        auto picture = ImageView::create(Widget_ItemIcon::getEquipIconTexturePath(iconID));
        picture->setName("gem");
        picture->setTouchEnabled(true);
        // The click handler holds its own reference, so the tip can still open if the bag drops
        // the record while the cell is shown.
        engine::RefPtr<tolv::ItemInfo> shown(piece);
        picture->addClickEventListener([shown](engine::Ref*) { checkItemInfo(shown.get()); });
        holder->addChild(picture.get());
        // One bound piece is enough to bind the product, so the flag is set here and never cleared
        // inside the loop.
        if (bound) isBinding = 1;
        markCell(holder, bound, piece ? piece->getMaxDura() : 0, 20);
    }
    // The product's picture and level are not known here; the reply to this request brings them to
    // onItemInfo. The fee is shown without waiting for it.
    auto request = tolv::CM_ReqItemInfo::create();
    request->setItemID(destID);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_REQ_ITEMINFO, request.get());
    showFee();
}

void GemComposeView::showFee()
{
    auto* player = tolv::MainPlayerModel::getInstance();
    // Both kinds of gold pay the fee, and an exact sum is enough: 3000 plus 2000 covers 5000. The
    // sum is made in 64 bits so that it can't overflow a narrower type.
    const bool short_ = !player || static_cast<long long>(player->getGoldNum()) + player->getBindGoldNum() < needGoldNum;
    if (auto* money = engine::seekChild<Text>(layout_.get(), "text_money")) {
        money->setString(std::to_string(needGoldNum));
        money->setTextColor(short_ ? kRed : kWhite);
    }
    // This only locks the button. Unlocking is left to refill, which does it before the fill so
    // that a shortage found there has the last word.
    if (short_)
        if (auto* sure = engine::seekChild<Widget>(layout_.get(), "btn_sure")) sure->setEnabled(false);
}

void GemComposeView::onItemInfo(tolv::MsgObject* msg)
{
    auto* reply = tolv::msgCast<tolv::SM_RespItemInfo>(msg);
    if (!reply || !layout_ || !destNode) return;
    // A record of its own: the bind mark set on it never reaches a record another view keeps.
    RefPtr<tolv::ItemInfo> record = tolv::ItemInfo::createFromRecord(reply->getItem());
    // Replies to other requests for item records arrive here too, so a record is used only if it
    // is the product of this dialog.
    if (!record || destID == 0 || record->getItemID() != destID) return;
    compose_itemInfo = record;
    destNode->removeAllChildren();
    auto picture = ImageView::create(Widget_ItemIcon::getEquipIconTexturePath(record->getIconID()));
    picture->setName("product");
    // Grey marks the product as a preview; onComposed finds the picture by its name and gives it
    // its colour back.
    imageView_setGray(picture.get(), true);
    destNode->addChild(picture.get());
    auto area = engine::ui::Button::create("common_none.png");
    area->setName("btn_product");
    area->setScale(0.5f);
    area->addClickEventListener([this](engine::Ref*) {
        if (!compose_itemInfo) return;
        // The mark is written at the click, so the tip follows the latest fill and not the state
        // when the record arrived.
        compose_itemInfo->setCtrlFlag(tolv::CtrlFlag::ITEMFLAG_BIND, isBinding == 1);
        checkItemInfo(compose_itemInfo.get());
    });
    destNode->addChild(area.get(), 3);
    if (Node* des = engine::seekChild(layout_.get(), "text_des")) des->setVisible(isBinding == 1);
    markCell(destNode, isBinding == 1, record->getMaxDura(), 25);
    if (Node* gold = engine::seekChild(layout_.get(), "node_gold")) gold->setVisible(true);
    showFee();
}

void GemComposeView::onComposed(bool done, long long retcode)
{
    if (!layout_) return;
    // Order matters here: the button is enabled first, since showGemCompose and showFee may lock
    // it again for too few pieces or too little gold.
    auto refill = [this] {
        if (destNode) destNode->removeAllChildren();
        compose_itemInfo = nullptr;
        if (auto* sure = engine::seekChild<Widget>(layout_.get(), "btn_sure")) sure->setEnabled(true);
        showGemCompose();
    };
    if (!done) {
        // A refusal shows why, and the cells show what the bag holds now.
        showTip(refusalText(retcode));
        clearCells();
        refill();
        return;
    }
    // The used pieces vanish at once while the product stays in its cell, so that it can turn from
    // grey to coloured under the animation.
    clearCells();
    if (!destNode) return;
    if (auto* product = dynamic_cast<ImageView*>(destNode->getChildByName("product")))
        imageView_setGray(product, false);
    // The refill waits 0.8 seconds after the animation ends, leaving the finished product in view.
    // Without an animation the same wait starts at once, so the dialog still refills.
    RefPtr<Node> animation = createTimeline_autoRmoveSelf(kAnimation, [this, refill] {
        scheduleOnce([refill](float) { refill(); }, kRefillDelay, "refill");
    });
    if (animation) {
        animation->setName("gem_compose_animation");
        destNode->addChild(animation.get(), 5);
    } else {
        scheduleOnce([refill](float) { refill(); }, kRefillDelay, "refill");
    }
}
