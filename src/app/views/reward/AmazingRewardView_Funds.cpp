// Funds: the open-server fund bought once for ingots and paid at character levels,
// and the welfare for all paid at counts of buyers, on two pages behind two boxes.
#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/reward/AmazingRewardView.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::Widget;
using nlohmann::json;
using namespace ModuleID;

namespace {
constexpr float kListWidth = 710;

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}
} // namespace

// Builds both pages at once and opens on the fund page. The member pointers set here are what
// showFundPage, buildFundRows and showFundsChangeInfo work on, so they must be filled before the
// lists are built.
void AmazingRewardView::showFunds(const json& base)
{
    Node* content = addContent(kFundsLayout, MODULE_ID_FUNDS);
    if (!content) return;
    shownModule_ = MODULE_ID_FUNDS;
    // Kept so that showFundPage can build the welfare rows later from the same record.
    fundsBase_ = base;
    privateFundBtn = engine::seekChild<engine::ui::CheckBox>(content, "checkBtn_1");
    publicFundBtn = engine::seekChild<engine::ui::CheckBox>(content, "checkBtn_2");
    fundPage_[0] = engine::seekChild(content, "panel_1");
    fundPage_[1] = engine::seekChild(content, "panel_2");
    btn_buy = fundPage_[0] ? engine::seekChild<engine::ui::Button>(fundPage_[0], "btn_buy") : nullptr;
    text_num = fundPage_[1] ? engine::seekChild<engine::ui::Text>(fundPage_[1], "Text_7") : nullptr;
    funds_list = engine::seekChild<engine::ui::ListView>(content, "ListView_1");
    public_list = engine::seekChild<engine::ui::ListView>(content, "ListView_2");
    for (auto* list : {funds_list, public_list})
        if (list) list->setScrollBarEnabled(false);
    if (btn_buy) {
        // The price is fixed when the tab is built and handed to the confirmation box; a record
        // without one gives 0.
        const long long price = JsonMsg_int(base, "needyb").value_or(0);
        btn_buy->addClickEventListener([this, price](engine::Ref*) {
            playSound("sound/104.mp3");
            TipsOfInvestment(price);
        });
    }
    // The event type is ignored, because showFundPage sets the state of both boxes itself.
    for (int page : {1, 2})
        if (auto* box = page == 1 ? privateFundBtn : publicFundBtn)
            box->addEventListener([this, page](engine::Ref*, engine::ui::CheckBox::EventType) { showFundPage(page, true); });
    generalWelfare(listOf(base, "publicfundlist"));
    openServerFund(listOf(base, "privatefundlist"));
    // Each list build above shows its own list and hides the other, so this call comes last to
    // settle which page is seen. It passes false because no tap took place and no sound is due.
    showFundPage(1, false);
}

// Page 1 is the fund, any other value the welfare; tapped only decides whether the sound plays.
void AmazingRewardView::showFundPage(int page, bool tapped)
{
    if (tapped) playSound("sound/112.mp3");
    const bool first = page == 1;
    if (privateFundBtn) {
        privateFundBtn->setSelected(first);
        // The selected box takes no touches, so a second tap can't clear it and leave both boxes
        // unselected.
        privateFundBtn->setTouchEnabled(!first);
    }
    if (publicFundBtn) {
        publicFundBtn->setSelected(!first);
        publicFundBtn->setTouchEnabled(first);
    }
    if (fundPage_[0]) fundPage_[0]->setVisible(first);
    if (fundPage_[1]) fundPage_[1]->setVisible(!first);
    if (funds_list) funds_list->setVisible(first);
    if (!public_list) return;
    // An empty welfare list is built on the way in. The build also changes the visibility of the
    // lists, so the final setVisible follows it.
    if (!first && public_list->getItems().empty())
        generalWelfare(listOf(fundsBase_, "publicfundlist"));
    public_list->setVisible(!first);
}

// Fills either list from scratch. The gifttype, 1 for the fund and 2 for the welfare, picks the
// vectors, the caption and the stored top position, and goes back to the server with each claim.
void AmazingRewardView::buildFundRows(engine::ui::ListView* list, const json& entries, int gifttype)
{
    const bool fund = gifttype == 1;
    // Runs before the null test, so when the wanted list is missing the other one is still hidden.
    for (auto* other : {funds_list, public_list})
        if (other) other->setVisible(other == list);
    if (!list) return;
    list->removeAllItems();
    auto& buttons = fund ? privateBtn : publicBtn;
    auto& marks = fund ? private_ylq : public_ylq;
    // Emptied together with the list, since these vectors hold plain pointers into the rows just
    // removed.
    buttons.clear();
    marks.clear();
    RefPtr<Node> layout = engine::LayoutLoader::createNode(kFundRow);
    auto* rowTemplate = layout ? engine::childOf<Widget>(layout.get(), "layout") : nullptr;
    const std::size_t n = std::min(entries.size(), kRowsMax);
    // The height is set from the number of entries: 7 rows of 90 give 630.
    list->setInnerContainerSize({kListWidth, kFundRowHeight * static_cast<float>(n)});
    for (std::size_t k = 0; rowTemplate && k < n; ++k) {
        const json& entry = entries[k];
        RefPtr<Node> made = rowTemplate->clone();
        auto* row = dynamic_cast<Widget*>(made.get());
        if (!row) continue;
        list->pushBackCustomItem(row);
        // A needlv of 30 reads "30级可领", and a neednum of 50 reads "累计50人购买".
        if (auto* caption = engine::seekChild<engine::ui::Text>(row, "Text_1"))
            caption->setString(fund ? std::to_string(JsonMsg_int(entry, "needlv").value_or(0)) + "级可领"
                                    : "累计" + std::to_string(JsonMsg_int(entry, "neednum").value_or(0)) + "人购买");
        auto* claim = engine::seekChild<engine::ui::Button>(row, "btn_lq");
        Node* mark = engine::seekChild(row, "btn_ylq");
        // Neither shows until showFundsChangeInfo has a flag for the row.
        for (Node* n2 : {static_cast<Node*>(claim), mark})
            if (n2) n2->setVisible(false);
        const json& awards = listOf(entry, "award");
        for (int j = 1; j <= kSlotsMax && j <= static_cast<int>(awards.size()); ++j)
            if (Node* slot = engine::seekChild(row, "panel_" + std::to_string(j))) {
                slot->setVisible(true);
                addRewardSlot(slot, awards[j - 1]);
            }
        if (claim) {
            const long long idx = JsonMsg_int(entry, "idx").value_or(0);
            // Captures plain values only, so the listener depends on neither the entry nor the
            // view.
            claim->addClickEventListener([gifttype, idx](engine::Ref*) {
                playSound("sound/104.mp3");
                JsonMsg_postToGameServer(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_GETREWARD, {{"gifttype", gifttype}, {"idx", idx}});
            });
        }
        // Both vectors grow together, nulls included, so one index serves both.
        // showFundsChangeInfo relies on this when it checks the size of buttons alone before
        // reading marks.
        buttons.push_back(claim);
        marks.push_back(mark);
    }
    list->refreshView();
    // Position 0 shows the end of the list, so the top is a negative offset: 630 of rows in a view
    // of 360 gives -270. It is stored per list as the starting point for scrollFor.
    const float top = -(list->getInnerContainerSize().height - list->getContentSize().height);
    list->setInnerContainerPosition({list->getInnerContainerPosition().x, top});
    (fund ? list_fundsPosH : list_publicPosH) = top;
}

void AmazingRewardView::openServerFund(const json& entries)
{
    buildFundRows(funds_list, entries, 1);
}

void AmazingRewardView::generalWelfare(const json& entries)
{
    buildFundRows(public_list, entries, 2);
}

// Takes a change record for either page and stores it by type before looking for the tab, so it is
// kept even while the tab isn't built.
void AmazingRewardView::onFundsChange(const json& change)
{
    const long long type = JsonMsg_int(change, "gifttype").value_or(0);
    // A missing gifttype becomes 0 and is dropped here, before it could overwrite a stored record.
    if (type != 1 && type != 2) {
        engine::logWarn("AmazingRewardView: fund page ", type, " skipped");
        return;
    }
    (type == 1 ? privateFundChangeInfo : publicFundChangeInfo) = change;
    if (!contentOf(MODULE_ID_FUNDS)) return; // kept: the build asks for fresh records
    // The red dot sits inside the page's own box. A record without hotflag compares unequal to 1
    // and hides it.
    if (auto* box = type == 1 ? privateFundBtn : publicFundBtn)
        if (Node* dot = engine::seekChild(box, "img_hasNew_1")) dot->setVisible(JsonMsg_int(change, "hotflag") == 1);
    showFundsChangeInfo(change);
}

// Applies a record to the rows of its own page, then scrolls to the first reward that can be
// claimed.
void AmazingRewardView::showFundsChangeInfo(const json& change)
{
    // The buyer count on the welfare page and the state of the buy button both come from the
    // fund's record, so it is read here whichever page changed. Until one has arrived it is null
    // and both stay as they are.
    if (privateFundChangeInfo.is_object()) {
        if (text_num) text_num->setString(std::to_string(JsonMsg_int(privateFundChangeInfo, "investcount").value_or(0)));
        if (btn_buy) {
            const bool bought = JsonMsg_int(privateFundChangeInfo, "havebuy").value_or(0) == 1;
            btn_buy->setTouchEnabled(!bought);
            btn_buy->setTitleText(bought ? "已购买" : "立即购买");
        }
    }
    const bool fund = JsonMsg_int(change, "gifttype") == 1;
    auto& buttons = fund ? privateBtn : publicBtn;
    auto& marks = fund ? private_ylq : public_ylq;
    const json& flags = listOf(change, "btnflags");
    // Counts from 1, with 0 for none: flags of waiting, claimed, claimable give 3.
    int first = 0;
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const long long flag = JsonMsg_int(flags[k], "btnflag").value_or(-1);
        if (flag == Btn_State::STATUS_CAN_DRAW && first == 0) first = static_cast<int>(k) + 1;
        if (k >= buttons.size()) continue;
        engine::ui::Button* claim = buttons[k];
        Node* mark = marks[k];
        // The not-bought state exists for the fund only; on the welfare page that flag leaves the
        // row untouched, as does any flag not handled below.
        const bool waiting = flag == Btn_State::STATUS_NOT_DRAW || (fund && flag == Btn_State::STATUS_NOT_BUY);
        if (waiting || flag == Btn_State::STATUS_CAN_DRAW) {
            if (claim) {
                claim->setVisible(true);
                // A waiting row shows the same button and text as a claimable one but takes no
                // taps.
                claim->setTouchEnabled(flag == Btn_State::STATUS_CAN_DRAW);
                claim->setTitleText("领取");
            }
            if (mark) mark->setVisible(false);
        } else if (flag == Btn_State::STATUS_HAVE_DRAW) {
            if (claim) claim->setVisible(false);
            if (mark) mark->setVisible(true);
        }
    }
    engine::ui::ListView* list = fund ? funds_list : public_list;
    // With nothing to claim, row 1 is passed and the list goes to its top. For 10 rows in a view
    // of 360 the top is -540, so a first claimable row 5 moves three rows down, to -270. The
    // horizontal position is kept.
    if (list)
        list->setInnerContainerPosition(
            {list->getInnerContainerPosition().x,
             scrollFor(first == 0 ? 1 : first, static_cast<int>(flags.size()), fund ? list_fundsPosH : list_publicPosH,
                       kFundRowHeight)});
}

// Asks before buying. Only the confirm button has an action, and the buy button changes later,
// when a fund record reports havebuy as 1.
void AmazingRewardView::TipsOfInvestment(long long price)
{
    messageBoxInfo info;
    info.text = "是否花费" + std::to_string(price) + "元宝购买开服基金";
    info.buttonsInfo = {{"取  消", {}},
                        {"确  定", [price](const MessageBoxReply&) {
                             // The balance is read at the moment of confirming, not when the box
                             // opens. With a price of 500, holding 499 opens the shortage dialog
                             // and sends nothing, while exactly 500 goes through.
                             if (tolv::MainPlayerModel::getInstance()->getYBNum() < price) {
                                 showLessResDialog(LessResErrorCode::Less_YuanBao);
                                 return;
                             }
                             JsonMsg_postToGameServer(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_BUY);
                         }}};
    MessageBoxView::showMessageBoxView(std::move(info));
}
