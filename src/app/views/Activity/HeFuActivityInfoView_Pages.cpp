// The pages' own content: the all-people gifts, the limited goods, the recharge and
// consumption steps and the castle-siege prizes, drawn from the records the panel keeps.
#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/Activity/HeFuActivityInfoView.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/common/RewardPopup.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/ServerItemInfoView.h"

#include <climits>

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
namespace F = HEFU_ACTIVITY_FUNCID;

namespace {
// Upper bound for the rows of each list page; records past the fiftieth are not drawn.
constexpr std::size_t kRowsMax = 50;
// The layout numbers the gift widgets from 1, so the highest name used is "img_status_6".
constexpr int kGiftPlaces = 6;
constexpr int kPrizePlaces = 4;

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

void send(int funcID, const json& data = nullptr)
{
    JsonMsg_postToGameServer(ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY, funcID, data);
}

// Returns a reference to the argument itself when it is an array, otherwise to one shared empty
// array. No copy is made, so the argument has to outlive the result; a caller that passes a
// temporary must copy the result in the same statement.
const json& arrayOr(const json& value)
{
    // Static because the function returns a reference to it; a local array would be gone by the
    // time the caller reads it.
    static const json kEmpty = json::array();
    return value.is_array() ? value : kEmpty;
}

// The state of a record: none when it has no whole-number state.
std::optional<long long> stateOf(const json& record, const char* key)
{
    return JsonMsg_int(record, key);
}

// Sets whether the button reacts and how bright it looks together, so that the two cannot
// disagree. The title is written just for a real Button; another kind of widget still gets the
// enabled state.
void setTitle(Widget* button, bool enabled, const char* title)
{
    if (!button) return;
    button->setEnabled(enabled);
    button->setBright(enabled);
    if (auto* b = dynamic_cast<engine::ui::Button*>(button)) b->setTitleText(title);
}

// A row cloned from the child "panel" of the layout; none without one.
RefPtr<Widget> rowFrom(const char* layoutName)
{
    RefPtr<Node> layout = engine::LayoutLoader::createNode(layoutName);
    auto* row = layout ? engine::childOf<Widget>(layout.get(), "panel") : nullptr;
    if (!row) return nullptr;
    // Takes a reference before the row leaves its parent, because the parent's reference may be
    // the last one. The rest of the layout is released on return and the row lives on alone.
    RefPtr<Widget> keep(row);
    row->removeFromParent();
    return keep;
}

// An item icon of the size, tagged with the item, opening its brief; none for an item
// the table does not hold.
RefPtr<Widget_ItemIcon> prizeIcon(const json& prize, engine::Size size, bool withBind)
{
    const long long id = JsonMsg_int(prize, "id").value_or(0);
    // The range is checked before the narrowing cast. An id such as 4294967301 does not fit an int
    // and would otherwise come out as 5, showing an unrelated item.
    const auto* item = id > 0 && id <= INT_MAX ? tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(id))
                                               : nullptr;
    if (!item) return nullptr;
    auto icon = Widget_ItemIcon::create();
    icon->setEquipQualityBg(item->getQuality());
    icon->setEquipIcon(item->getPicID());
    // A missing count and a count of 0 are treated alike: no number is set on the icon.
    if (const long long num = JsonMsg_int(prize, "num").value_or(0); num != 0) icon->setEquipCount(num);
    if (withBind && JsonMsg_int(prize, "bind").value_or(0) != 0) icon->setBindStatus(true);
    icon->setContentSize(size);
    icon->setTag(static_cast<int>(id));
    icon->setTouchEnabled(true);
    // The listener holds the id by value, so it does not depend on the prize record, which may be
    // replaced while the icon is on screen.
    icon->addClickEventListener([id](engine::Ref*) { ServerItemInfoView::showServerItemInfoView(id, true); });
    return icon;
}
} // namespace

// Fills the fixed places of the layout instead of building rows. Each gift picks its status
// picture and chest by its position in the list, while its prizes are found through its own "idx".
// One button claims for the whole page, so the loop also gathers whether at least one gift can be
// claimed.
void HeFuActivityInfoView::showAllGifts(Node* panel)
{
    if (auto* bar = engine::seekChild<engine::ui::LoadingBar>(panel, "loadingBar"))
        bar->setPercent(giftBarPercent(currIdx_));
    bool claimable = false;
    const json& states = arrayOr(giftStates_);
    // Counts from 1 to match the widget names, hence the k - 1 when reading the record. A seventh
    // gift has no widget, so the loop warns and stops there.
    for (std::size_t k = 1; k <= states.size(); ++k) {
        if (k > static_cast<std::size_t>(kGiftPlaces)) {
            engine::logWarn("HeFuActivityInfoView: gift ", k, " has no place, skipped");
            break;
        }
        const json& gift = states[k - 1];
        auto* status = engine::seekChild<engine::ui::ImageView>(panel, "img_status_" + std::to_string(k));
        auto* chest = status ? engine::seekChild<engine::ui::ImageView>(status, "img_box") : nullptr;
        const auto state = stateOf(gift, "flag");
        // A gift without its widgets or without a state in the known range leaves its place as it
        // is and does not count towards the claim button. The range check also guards the picture
        // table below, which is indexed by the state.
        if (!status || !chest || !state || *state < STATUS_CAN_DRAW || *state > STATUS_HAVE_DRAW) {
            if (state) engine::logWarn("HeFuActivityInfoView: gift state ", *state, " skipped");
            continue;
        }
        // The state is the index, so the order of the pictures has to follow the numeric order of
        // the STATUS constants.
        static const char* kStatusPictures[] = {"hefu_kelingqu.png", "hefu_weidacheng.png", "hefu_yilingqu.png"};
        status->loadTexture(kStatusPictures[*state], engine::ui::TextureResType::Plist);
        claimable = claimable || *state == STATUS_CAN_DRAW;
        const bool claimed = *state == STATUS_HAVE_DRAW;
        chest->loadTexture(claimed ? "single_baoxiang_jin_2.png" : "single_baoxiang_jin.png",
                           engine::ui::TextureResType::Plist);
        // A claimed chest stops taking touches, so its contents can be opened only until the gift
        // is claimed.
        chest->setTouchEnabled(!claimed);
        const long long idx = JsonMsg_int(gift, "idx").value_or(0);
        const json& prizes = arrayOr(giftPrizes_);
        // Gift numbers count from 1 in the prize lists' order.
        const json list = idx >= 1 && idx <= static_cast<long long>(prizes.size()) ? prizes[idx - 1] : json::array();
        // The prize list is captured by value, so the popup shows what was drawn here even if
        // giftPrizes_ is replaced later.
        chest->addClickEventListener([list](engine::Ref*) { showBoxItems(list); });
    }
    auto* claim = engine::seekChild<Widget>(panel, "btn_getAward");
    setTitle(claim, claimable, claimable ? "领取奖励" : "已领取");
    if (claim)
        claim->addClickEventListener([](engine::Ref*) {
            playSound("sound/104.mp3");
            // Sent without data: the request names no single gift.
            send(F::FUNC_ID_SEND_ALL_GIFTS_DRAW);
        });
}

// Rebuilds the list from goods_ on every call, one cloned row per good. Buying goes through a
// confirmation box and nothing is sent before the player agrees; the row itself is not changed by
// the click.
void HeFuActivityInfoView::showLimitBuy(Node* panel)
{
    auto* list = engine::seekChild<engine::ui::ListView>(panel, "listView");
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->removeAllItems();
    const json& goods = arrayOr(goods_);
    for (std::size_t i = 0; i < goods.size() && i < kRowsMax; ++i) {
        const json& good = goods[i];
        RefPtr<Widget> row = rowFrom(kGoodLayout);
        // A layout that fails for one row would fail for the next too, so the loop ends here;
        // compare showCastle, where a bad record costs just its own icon.
        if (!row) break;
        row->setSwallowTouches(false);
        if (auto* picture = engine::seekChild<engine::ui::ImageView>(row.get(), "img_gift"))
            picture->loadTexture(JsonMsg_text(good, "pic") + ".png", engine::ui::TextureResType::Plist);
        for (const auto& [name, key] : {std::pair{"txt_giftName", "name"}, {"txt_award", "tipinfo"}})
            if (auto* text = engine::seekChild<engine::ui::Text>(row.get(), name)) text->setString(JsonMsg_text(good, key));
        if (auto* price = engine::seekChild<engine::ui::Text>(row.get(), "txt_price"))
            price->setString(std::to_string(JsonMsg_int(good, "needyb").value_or(0)));
        auto* buy = engine::seekChild<Widget>(row.get(), "btn_buy");
        // Comparing an empty optional with a value gives false, so a good without a readable flag
        // is shown as not for sale.
        const bool open = stateOf(good, "flag") == STATUS_CAN_DRAW;
        setTitle(buy, open, open ? "立即抢购" : "已购买");
        if (buy) {
            // The id stays JSON, so it goes back to the server in the type it came in, number or
            // string. The is_object test is needed because value() throws on anything but an
            // object.
            const json id = good.is_object() ? good.value("id", json()) : json();
            const std::string prompt = JsonMsg_text(good, "tishi");
            // Both values are copied into the listener, and the id once more into the confirm
            // button's handler, since these run long after this loop and its references have
            // ended.
            buy->addClickEventListener([id, prompt](engine::Ref*) {
                playSound("sound/104.mp3");
                messageBoxInfo info;
                info.text = prompt;
                info.buttonsInfo = {{"取  消", nullptr},
                                    {"确  定", [id](const MessageBoxReply&) { send(F::FUNC_ID_SEND_LIMITBUY_DRAW, {{"id", id}}); }}};
                MessageBoxView::showMessageBoxView(std::move(info));
            });
        }
        list->pushBackCustomItem(row.get());
    }
    list->refreshView();
}

// Serves two pages with the same layout: index 0 of steps_ and amounts_ belongs to recharge, index
// 1 to consumption. The kind also decides the claim request and the panel that the go button
// opens, so a third kind would be treated as consumption unless each of these choices is extended.
void HeFuActivityInfoView::showSteps(Node* panel, int kind)
{
    const bool recharge = kind == COMBINE_SERVER_ACTIVITY_ID_RECHARGE;
    const json& steps = arrayOr(steps_[recharge ? 0 : 1]);
    const long long amount = amounts_[recharge ? 0 : 1];
    auto* list = engine::seekChild<engine::ui::ListView>(panel, "ListView_1");
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->setItemsMargin(6);
    list->removeAllItems();
    for (std::size_t i = 0; i < steps.size() && i < kRowsMax; ++i) {
        const json& step = steps[i];
        RefPtr<Widget> row = rowFrom(kStepLayout);
        if (!row) break;
        row->setSwallowTouches(false);
        if (auto* title = engine::seekChild<engine::ui::Text>(row.get(), "txt_title"))
            title->setString(JsonMsg_text(step, "tipInfo"));
        // Has to be a copy. The argument is a temporary and arrayOr may return a reference to it,
        // which would dangle after this statement.
        const json award = arrayOr(step.is_object() ? step.value("award", json()) : json());
        for (int k = 1; k <= kPrizePlaces; ++k) {
            Node* place = engine::seekChild(row.get(), "icon_" + std::to_string(k));
            if (!place) continue;
            // Cleared before the size test, so places without a prize end up empty. With two
            // prizes, places 3 and 4 are emptied and skipped; a fifth prize has no place and is
            // not drawn.
            place->removeAllChildren();
            if (k > static_cast<int>(award.size())) continue;
            if (auto icon = prizeIcon(award[k - 1], {83, 82}, false)) {
                icon->setAnchorPoint({0, 0});
                place->addChild(icon.get());
            }
        }
        const auto state = stateOf(step, "btnflag");
        Node* get = engine::seekChild(row.get(), "btn_get");
        Node* go = engine::seekChild(row.get(), "btn_go");
        // At most one of the two buttons shows: claim for a reached step, go for an open one. A
        // step with an unknown or missing state matches neither and shows no button.
        for (const auto& [node, shownIn] : {std::pair{get, STATUS_CAN_DRAW}, {go, STATUS_NOT_DRAW}})
            if (node) node->setVisible(state == shownIn);
        if (Node* done = engine::seekChild(row.get(), "img_ylq")) done->setVisible(state == STATUS_HAVE_DRAW);
        if (auto* tips = engine::seekChild<engine::ui::Text>(row.get(), "txt_tips")) {
            tips->setVisible(state == STATUS_NOT_DRAW);
            // The hint combines the step's threshold with the player's amount. Without a threshold
            // the layout's own text stays.
            if (const auto check = JsonMsg_int(step, "checkValue"))
                tips->setString(stepHint(kind, *check, amount));
        }
        // The step is identified by its "idx" field, though the request carries it under the name
        // "id".
        const json idx = step.is_object() ? step.value("idx", json()) : json();
        const int claimFunc = recharge ? F::FUNC_ID_SEND_RECHARGE_DRAW : F::FUNC_ID_SEND_CONSUME_DRAW;
        if (auto* button = dynamic_cast<Widget*>(get))
            button->addClickEventListener([claimFunc, idx](engine::Ref*) {
                playSound("sound/104.mp3");
                send(claimFunc, {{"id", idx}});
            });
        const int target = recharge ? PanelID::RechargePanel : PanelID::ShopPanel;
        if (auto* button = dynamic_cast<Widget*>(go))
            button->addClickEventListener([target](engine::Ref*) {
                playSound("sound/104.mp3");
                // Handled inside the client: the message closes other dialogs and opens the target
                // panel, and nothing goes to the server.
                postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"isCloseOtherDlg", true}, {"panelID", target}});
            });
        list->pushBackCustomItem(row.get());
    }
    list->refreshView();
}

// The icons themselves are the list items here, with no row layout around them. They are built
// with the bind mark, which the step prizes leave out.
void HeFuActivityInfoView::showCastle(Node* panel)
{
    auto* list = engine::seekChild<engine::ui::ListView>(panel, "ListView_1");
    if (!list) return;
    list->setScrollBarEnabled(false);
    list->setItemsMargin(50);
    list->removeAllItems();
    const json& prizes = arrayOr(castle_);
    for (std::size_t i = 0; i < prizes.size() && i < kRowsMax; ++i) {
        auto icon = prizeIcon(prizes[i], {80, 80}, true);
        // An unknown item is left out without a gap, because nothing has been pushed for it yet.
        if (!icon) continue;
        if (RefPtr<Node> shine = createTimeline_repeatePlay(kShineLayout)) {
            // (40, 40) is the centre of the 80 by 80 icon, and the order of 10 puts the shine
            // above the icon's own parts.
            shine->setPosition(40, 40);
            icon->addChild(shine.get(), 10);
        }
        list->pushBackCustomItem(icon.get());
    }
    list->refreshView();
}
