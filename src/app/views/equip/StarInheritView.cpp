/*
 * Lets the player pass the stars of a bag piece on to a target item. Entering the view builds the
 * layout once, lists the bag pieces that isSource accepts and selects the first. Each selection
 * sends a choose request and prepares confirm_ for that piece; the reply fills in the result and
 * cost and sets priced_. onSure sends the final request only when both are in place, after a
 * reminder if today's is not yet stored. A successful answer closes the view.
 */
#include "src/app/views/equip/StarInheritView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameEnums.h"
#include "core/game/ItemInfo.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/equip/EquipTab.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/equip/StarInheritView", [] {});

constexpr int kModule41 = ModuleID::MODULE_ID_EQUIP_SHENGXING;

// A star count goes in as a list of one number; without a count the list is empty.
RefPtr<Node> iconOf(const tolv::ItemInfo& item, std::optional<int> stars)
{
    const Widget_ItemIcon::LayerOptions options{std::vector<int>{}, std::vector<int>{}, std::nullopt,
                                                stars ? std::vector<int>{*stars} : std::vector<int>{},
                                                std::nullopt, std::nullopt};
    return Widget_ItemIcon::quickCreateEquipIcon(&item, &options);
}
} // namespace

RefPtr<StarInheritView> StarInheritView::create(int pos, tolv::ItemInfo* item)
{
    return engine::createNode<StarInheritView>(pos, item);
}

bool StarInheritView::init(int pos, tolv::ItemInfo* item)
{
    if (!Layer::init()) return false;
    setName("StarInheritView");
    equipPos = pos;
    itemInfo = item;
    return true;
}

// Decides which pieces may give their stars. A quality 4 piece with one star serves a quality 4
// target but not a quality 5 one, which asks two stars of it; a quality 5 piece needs one star for
// either. Targets of another quality accept nothing, so their list stays empty.
bool StarInheritView::isSource(int targetQuality, const tolv::ItemInfo& source)
{
    const int quality = source.getQuality(), stars = source.getStarNum();
    if (targetQuality == 4) return quality >= 4 && stars >= 1;
    if (targetQuality == 5) return (quality == 4 && stars >= 2) || (quality == 5 && stars >= 1);
    return false;
}

void StarInheritView::onEnter()
{
    Layer::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this, [this](int, tolv::MsgObject* m) {
        auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(m);
        if (reply) onRecv_JsonMsg(reply->getModuleID(), reply->getFuncID(), JsonMsg_decode(reply->getJsonData()));
    });
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // layout_ is set by the first successful build, so entering again adds no second layout and no
    // double rows.
    if (!layout_) build();
    // While a guide runs the view leaves again at once. This comes last because leaving undoes the
    // registrations made above.
    if (View_Guide::isGuide()) close();
}

void StarInheritView::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this);
    NotifyCenter::getInstance()->removeObserver(this);
    selected_ = 1;
    // A reminder box may outlive the view on screen and still hold a reference to it; with
    // confirm_ empty, its confirm button sends nothing.
    confirm_ = nullptr;
    Layer::onExit();
}

void StarInheritView::close()
{
    // Removal may drop the last outside reference, and the click handlers call this from inside
    // nodes the view owns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void StarInheritView::build()
{
    RefPtr<Node> loaded = engine::LayoutLoader::createNode(kLayout);
    // layout_ stays null on this path, so a later onEnter tries to build again.
    if (!loaded || !itemInfo) {
        engine::logError("StarInheritView: ", kLayout, " is missing, or no target");
        return;
    }
    loaded->setAnchorPoint({0.5f, 0.5f});
    loaded->setPosition(screenCentre());
    addChild(loaded.get());
    if (Node* background = engine::seekChild(loaded.get(), "Panel_1")) background->setContentSize(engine::Director::getInstance()->getVisibleSize());
    layout_ = engine::seekChild(loaded.get(), "layout");
    if (!layout_) return;
    if (auto* closeButton = engine::seekChild<Widget>(layout_, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            tolv::AudioManager::getInstance()->playSoundEffect("sound/113.mp3");
            close();
        });
    // itemQ_2 only marks the place: the target's icon is added beside it with the same anchor and
    // position.
    if (Node* place = engine::seekChild(layout_, "itemQ_2"))
        if (RefPtr<Node> icon = iconOf(*itemInfo, std::nullopt); icon && place->getParent()) {
            icon->setAnchorPoint(place->getAnchorPoint());
            icon->setPosition(place->getPosition());
            place->getParent()->addChild(icon.get());
        }
    if (Node* panel = engine::seekChild(layout_, "Panel_2")) {
        if (Node* cost = engine::childOf(panel, "Image_9"))
            EquipTab::showInHolder(cost, game_getSprite("ui_itm0920.png", true));
        EquipTab::setText(engine::childOf(panel, "Text_10"), "0");
        EquipTab::setText(engine::childOf(panel, "Text_9"), "0%");
        if (auto* sure = engine::childOf<Widget>(panel, "btn_sure"))
            sure->addClickEventListener([this](engine::Ref*) { onSure(); });
    }
    auto* list = engine::seekChild<engine::ui::ListView>(layout_, "list");
    // All texts and the list start hidden; the end of the method shows either the list with Text_1
    // or the pair Text_3 and Text_4.
    for (const char* name : {"Text_1", "Text_3", "Text_4"})
        if (Node* text = engine::seekChild(layout_, name)) text->setVisible(false);
    if (list) {
        list->setVisible(false);
        list->setScrollBarEnabled(false);
        list->removeAllItems();
    }
    rowTemplate_ = EquipTab::equipRowTemplate();
    // Empty bag positions give null and are passed over; the others must be equipment and pass
    // isSource for the target's quality.
    if (tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance())
        for (int pos = 0; pos < player->getBagCapacity(); ++pos)
            if (tolv::ItemInfo* item = player->getBagItemInfoWithPos(pos);
                item && game_isEquip(item, true) && isSource(itemInfo->getQuality(), *item))
                listViewAddCell(*item);
    // The template is needed only while the rows are made, as each row is a clone.
    rowTemplate_.reset();
    // Without a source no request goes out, so confirm_ is not set and btn_sure has nothing to
    // send.
    if (rows_.empty()) {
        for (const char* name : {"Text_3", "Text_4"})
            if (Node* text = engine::seekChild(layout_, name)) text->setVisible(true);
        return;
    }
    if (Node* text = engine::seekChild(layout_, "Text_1")) text->setVisible(true);
    if (list) list->setVisible(true);
    // The first row is marked directly because CallBackFunc ignores the row that is already
    // selected, and the selection is expected to stand at 1 here.
    if (rows_.front().mark) rows_.front().mark->setVisible(true);
    sendStarInheritInfoToServer();
}

void StarInheritView::listViewAddCell(tolv::ItemInfo& item)
{
    auto* list = engine::seekChild<engine::ui::ListView>(layout_, "list");
    RefPtr<Node> row = EquipTab::equipRow(rowTemplate_.get(), item);
    auto* widget = dynamic_cast<Widget*>(row.get());
    // Such a row is left out before rows_ grows, so list and rows_ keep the same order and length.
    if (!list || !widget) return;
    if (Node* action = engine::childOf(widget, "btn_action")) action->setVisible(false);
    Node* mark = engine::childOf(widget, "img_sel");
    if (mark) mark->setVisible(false);
    // The entry holds its own reference to the item, which stays valid for the icon even if the
    // piece leaves the bag while the view is open.
    rows_.push_back({item.getRecogID(), RefPtr<tolv::ItemInfo>(&item), mark});
    // Row numbers count from 1: the third piece is rows_[2], gets index 3 and is named "source_3".
    // Every access to rows_ by selected_ therefore subtracts 1.
    const int index = static_cast<int>(rows_.size());
    widget->setName("source_" + std::to_string(index));
    widget->setTouchEnabled(true);
    widget->addClickEventListener([this, index](engine::Ref*) { CallBackFunc(index); });
    list->pushBackCustomItem(widget);
}

void StarInheritView::CallBackFunc(int row)
{
    // A click on the selected row is ignored, which spares a repeated request and keeps the price
    // already shown.
    if (row == selected_ || row < 1 || row > static_cast<int>(rows_.size())) return;
    tolv::AudioManager::getInstance()->playSoundEffect("sound/112.mp3");
    // The old mark is hidden while selected_ still names the old row; changing selected_ first
    // would lose it.
    if (Node* old = rows_[std::size_t(selected_ - 1)].mark) old->setVisible(false);
    selected_ = row;
    if (Node* mark = rows_[std::size_t(row - 1)].mark) mark->setVisible(true);
    sendStarInheritInfoToServer();
}

void StarInheritView::sendStarInheritInfoToServer()
{
    if (selected_ < 1 || selected_ > static_cast<int>(rows_.size())) return;
    const Row& row = rows_[std::size_t(selected_ - 1)];
    EquipTab::showInHolder(engine::seekChild(layout_, "itemQ_1"), iconOf(*row.info, std::nullopt));
    const json payload = {{"equipPos", equipPos}, {"chooseItemId", row.id}};
    // The price on screen belongs to the former choice until the reply comes, so confirming is
    // blocked from here on.
    priced_ = false;
    JsonMsg_postToGameServer(kModule41, EQUIP_SHENGXING_FUNCID::FUNC_EQUIPSTAR_PASS_CHOOSE, payload);
    // The payload is captured by value, so the final request names the same slot and piece as the
    // choose request. sendStarInheritInfoToServer replaces the function at each new choice.
    confirm_ = [payload] {
        tolv::AudioManager::getInstance()->playSoundEffect("sound/104.mp3");
        JsonMsg_postToGameServer(kModule41, EQUIP_SHENGXING_FUNCID::FUNC_EQUIPSTAR_PASS_DONE, payload);
    };
}

void StarInheritView::onRecv_JsonMsg(int moduleID, int funcID, const json& data)
{
    // The listener hears the JSON replies of other modules as well.
    if (moduleID != kModule41) return;
    if (funcID == EQUIP_SHENGXING_FUNCID::FUNC_EQUIPSTAR_PASS_CHOOSE) {
        if (!data.is_object() || selected_ < 1 || selected_ > static_cast<int>(rows_.size())) return;
        // A reply for a row chosen before is not the price of this one.
        const auto chosen = JsonMsg_int(data, "chooseItemId");
        // If row 1 and then row 2 are clicked quickly, the answer for row 1 carries the other id
        // and is dropped, leaving priced_ false until row 2's arrives. A reply without the id is
        // taken as current.
        if (chosen && *chosen != rows_[std::size_t(selected_ - 1)].id) return;
        const long long stars = JsonMsg_int(data, "passStarNum").value_or(0);
        if (Node* panel = engine::seekChild(layout_, "Panel_2")) {
            // Shows the target as it would look with the passed stars; fields missing from the
            // reply count as 0.
            EquipTab::showInHolder(engine::childOf(panel, "itemQ"), iconOf(*itemInfo, static_cast<int>(stars)));
            EquipTab::setText(engine::childOf(panel, "Text_10"), std::to_string(JsonMsg_int(data, "needYBNum").value_or(0)));
            EquipTab::setText(engine::childOf(panel, "Text_9"),
                              std::to_string(JsonMsg_int(data, "powerAddRate").value_or(0)) + "%");
        }
        priced_ = true;
    } else if (funcID == EQUIP_SHENGXING_FUNCID::FUNC_EQUIPSTAR_PASS_DONE) {
        // Code 1 ends the view and -1 opens the dialog for too little currency. With any other
        // code, or none, the view stays open as it was.
        const auto code = JsonMsg_int(data, "retcode");
        if (code == 1)
            close();
        else if (code == -1)
            showLessResDialog(LessResErrorCode::Less_YuanBao);
    }
}

void StarInheritView::onSure()
{
    const std::string key = DayPrompt::storeKey(UserDefaultKey::starInherit);
    auto& store = engine::UserDefault::getInstance();
    // The stored text must be today's for the reminder to be skipped; any other is deleted before
    // the box opens, which gets the same prompt key.
    if (store.getStringForKey(key) != DayPrompt::today()) {
        store.deleteValueForKey(key);
        showStarInheritRemind();
        return;
    }
    // confirm_ exists as soon as the request is out, priced_ only after the reply, so a press in
    // between does nothing.
    if (confirm_ && priced_) confirm_();
}

void StarInheritView::showStarInheritRemind()
{
    messageBoxInfo box;
    box.text = "传承装备不会消失，只会清空星级，\n是否继续？";
    box.promptKey = UserDefaultKey::starInherit;
    // The button's callback shares ownership of the view, so it can still read its fields if the
    // view left the screen while the box was open. Both conditions are tested at the press, not
    // when the box opens.
    RefPtr<StarInheritView> self(this);
    box.buttonsInfo = {{"取  消", nullptr}, {"确  认", [self](const MessageBoxReply&) {
                                                 if (self->confirm_ && self->priced_) self->confirm_();
                                             }}};
    MessageBoxView::showMessageBoxView(std::move(box));
}
