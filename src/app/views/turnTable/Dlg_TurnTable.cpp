/*
 * Drives one spin at a time through the shared _status: a button sets it, postMsg_startTurn checks
 * that the spin can be paid and asks the model to start, and the reply arrives in
 * onRefresh_startTurn. From there the slots run, or are skipped, until onUpdate_gain draws the
 * prize and sends the claim. The claim's reply in onRefresh_endTurn returns the dialog to kIdle
 * or, in kAuto, queues the next spin. The records for price, free spin and guarantee come
 * separately through the onRefresh_ methods and redraw their parts of the layout. Lookups go
 * through seek, and a missing widget is skipped.
 */
#include "src/app/views/turnTable/Dlg_TurnTable.h"

#include "core/game/AudioManager.h"
#include "core/game/LocalDataManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/ui/HTMLLabel.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/resources/SpriteFrame.h"
#include "engine/ui/resources/Texture.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/Widget_ItemIcon.h"
#include "src/app/views/Widget_ResPlusList.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/guide/View_guide.h"

#include <cstdint>
#include <cstdio>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/turnTable/Dlg_TurnTable", [] {});

constexpr int kDelayRefreshTag = 2901;
constexpr int kAutoSpinTag = 2902;
constexpr const char* kRunKey = "Dlg_TurnTable.run";
constexpr const char* kCountdownKey = "Dlg_TurnTable.countdown";
constexpr const char* kFont = "fonts/msyh-bolt.ttf";

void playSound(const char* file)
{
    tolv::AudioManager::getInstance()->playSoundEffect(file);
}

void setShown(Node* node, bool shown)
{
    if (node) node->setVisible(shown);
}

// Null for an id outside 1..INT32_MAX, so the cast below cannot turn a large id into another
// item's. Callers take null as "no item to draw".
const tolv::ItemStaticInfo* itemRow(long long itemID)
{
    if (itemID <= 0 || itemID > INT32_MAX) return nullptr;
    return tolv::LocalDataManager::getInstance()->lookupItemInfo(static_cast<int>(itemID));
}

// The sheet frame of an item's picture.
std::string itemFrame(long long itemID)
{
    // The last four digits of the picture id name the frame: 123456 gives ui_itm3456.png and 7
    // gives ui_itm0007.png. An unknown item falls back to ui_itm0000.png.
    const auto* row = itemRow(itemID);
    char frame[32];
    std::snprintf(frame, sizeof frame, "ui_itm%04d.png", row ? row->getPicID() % 10000 : 0);
    return frame;
}
} // namespace

RefPtr<Dlg_TurnTable> Dlg_TurnTable::create()
{
    return engine::createNode<Dlg_TurnTable>();
}

bool Dlg_TurnTable::init()
{
    if (!Layer::init()) return false;
    setName("Dlg_TurnTable");
    // The model is shared, so it is taken off any parent it has before it becomes a child here.
    // The _model reference keeps it alive between the two calls.
    _model = Model_TurnTable::getInstance();
    _model->addNotifyWidget(this);
    _model->removeFromParent();
    addChild(_model.get());
    RefPtr<Node> root = engine::LayoutLoader::createNode(kLayout);
    Node* layout = root ? engine::childOf(root.get(), "layout") : nullptr;
    // A missing layout still counts as a successful init: _uiLayout stays empty, seek then returns
    // null and onEnter skips the wiring.
    if (!layout) {
        engine::logError("Dlg_TurnTable: layout ", kLayout, " is missing");
        return true;
    }
    // The reference is taken before the layout leaves its root, which is dropped at the end of
    // init and would otherwise take the layout with it.
    _uiLayout = layout;
    layout->removeFromParent();
    addChild(layout);
    return true;
}

Node* Dlg_TurnTable::seek(const char* name) const
{
    return _uiLayout ? engine::seekChild(_uiLayout.get(), name) : nullptr;
}

void Dlg_TurnTable::onEnter()
{
    Layer::onEnter();
    // Listeners, guide widgets and the sheet load are set up on the first entry only.
    if (_uiLayout && !_wired) {
        _wired = true;
        // Fitting comes first, since the body is centred by the layout's content size as it is
        // afterwards.
        game_fitLayoutToScreen(_uiLayout.get());
        if (Node* body = seek("body")) body->setPosition(_uiLayout->getContentSize().width / 2,
                                                         _uiLayout->getContentSize().height / 2);
        if (auto* b = engine::seekChild<engine::ui::Widget>(_uiLayout.get(), "btn_close")) {
            b->addClickEventListener([this](engine::Ref*) {
                playSound("sound/113.mp3");
                close();
            });
            View_Guide::registerGuideWidget_click(b, kGuide, "btn_trunTable_close");
        }
        onInit_action();
    }
    View_Guide::onEnter_GuideView(kGuideView);
    NotifyCenter::getInstance()->addObserver(this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // Checked last, so that the guide view and the observer which onExit takes back are already
    // registered when this closes the dialog.
    if (!View_Guide::canOpenGamePanel(kGuide)) close();
}

void Dlg_TurnTable::onExit()
{
    RefPtr<Node> keep(this);
    // Closing during a spin or an auto pause still claims; the reply is not heard.
    if (_status != kIdle) Model_TurnTable::doAction_endTurn();
    // The load's callback holds a strong reference to this dialog, so it is unbound once the
    // dialog leaves.
    engine::ui::TextureCache::getInstance()->unbindImageAsync(kSheetImage);
    if (_model) {
        _model->removeNotifyWidget(this);
        // The shared instance is released only while it is still the one this dialog drew; another
        // current instance is left alone.
        if (Model_TurnTable::getInstance() == _model.get()) Model_TurnTable::releaseInstance();
        _model = nullptr;
    }
    View_Guide::onExit_GuideView(kGuideView);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void Dlg_TurnTable::close()
{
    // Leaving the parent can drop the last reference; this one keeps the dialog alive until the
    // call returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

// Keeps the state and the button's text in step. Only kAuto shows the stop text; kAutoStopping
// already shows the start text again, because another press there resumes the automatic run.
void Dlg_TurnTable::setStatus(int status)
{
    _status = status;
    if (auto* b = dynamic_cast<engine::ui::Button*>(btn_auto))
        b->setTitleText(status == kAuto ? kStopText : kAutoText);
}

// Needs _uiLayout to be set; onEnter calls it inside that check.
void Dlg_TurnTable::onInit_action()
{
    if (auto* once = engine::seekChild<engine::ui::Widget>(_uiLayout.get(), "btn_once")) {
        once->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            if (_status != kIdle) return;
            // A refresh still waiting from the previous prize would fire in the middle of this
            // spin and could clear the new prize. It is cancelled and done at once instead.
            if (Node* group = seek("context_group")) group->stopActionByTag(kDelayRefreshTag);
            refresh_reward();
            isAutoTurnByYB = false;
            setStatus(kOnce);
            postMsg_startTurn();
        });
        View_Guide::registerGuideWidget_click(once, kGuide, "btn_trunTable_turnOnce");
    }
    btn_auto = engine::seekChild<engine::ui::Widget>(_uiLayout.get(), "btn_auto");
    if (btn_auto) btn_auto->addClickEventListener([this](engine::Ref*) {
        playSound("sound/113.mp3");
        switch (_status) {
        case kIdle:
            if (Node* group = seek("context_group")) group->stopActionByTag(kDelayRefreshTag);
            refresh_reward();
            // Remembers that the run began without coins to pay for it. onRefresh_endTurn then
            // lets it go on, where a run begun with coins stops once they no longer pay.
            isAutoTurnByYB = _model && _model->getEnoughResStatus() < Model_TurnTable::kByCoins;
            setStatus(kAuto);
            postMsg_startTurn();
            break;
        case kAuto:
            // Cancels nothing by itself: the next claim reply finds a status other than kAuto and
            // ends the run there.
            setStatus(kAutoStopping);
            break;
        case kAutoStopping:
            setStatus(kAuto);
            break;
        default:
            break;
        }
    });
    setStatus(kIdle);

    const json stored = Game_UserDefault::get(kSkipKey, false);
    // A stored value that is not a boolean counts as false, so the animation plays.
    isSkipAni = stored.is_boolean() && stored.get<bool>();
    chk_box = engine::seekChild<engine::ui::CheckBox>(_uiLayout.get(), "chk_box_1");
    if (chk_box) {
        chk_box->setSelected(isSkipAni);
        if (auto* touch = engine::seekChild<engine::ui::Widget>(chk_box, "touchPanel"))
            touch->addClickEventListener([this](engine::Ref*) {
                // The panel over the box takes the touch, so the box's mark is set by hand. The
                // choice is stored only while idle; a change during a spin applies to this dialog
                // and leaves the stored value as it was.
                isSkipAni = !isSkipAni;
                if (_status == kIdle) Game_UserDefault::set(kSkipKey, isSkipAni);
                if (chk_box) chk_box->setSelected(isSkipAni);
                playSound("sound/104.mp3");
            });
    }

    panel_ani = seek("panel_ani");
    // The highlights' sheet loads in the background, so that opening does not wait for it.
    RefPtr<Node> self(this);
    engine::ui::TextureCache::getInstance()->addImageAsync(kSheetImage, [self, this](engine::ui::Texture*) {
        // The captured reference keeps the object valid, but a dialog already closed has no parent
        // and needs no highlights.
        if (getParent()) createHighlights();
    });
}

// Adds six copies of one highlight, each turned 60 degrees further: slot 1 at 0, slot 4 at 180.
// panel_ani owns them and _aniMove only points at them. If a copy cannot be loaded the remaining
// entries stay null, which light allows for.
void Dlg_TurnTable::createHighlights()
{
    if (!panel_ani || hasHighlights()) return;
    const engine::Size size = panel_ani->getContentSize();
    for (int i = 0; i < 6; ++i) {
        RefPtr<Node> highlight = engine::LayoutLoader::createNode(kHighlight);
        if (!highlight) return;
        highlight->setPosition(size.width / 2, size.height / 2);
        highlight->setRotation(i * 60.0f);
        panel_ani->addChild(highlight.get());
        _aniMove[i] = highlight.get();
    }
}

// Used by both buttons and by the pause between automatic spins. The caller has already set the
// spin's status, so each way out that sends nothing must put it back to kIdle, or the buttons
// would stay blocked.
void Dlg_TurnTable::postMsg_startTurn()
{
    // Before both records nothing tells how a spin would be paid.
    if (!_model || !_model->getBaseInfo() || !_model->getFreeInfo()) {
        setStatus(kIdle);
        return;
    }
    // A free spin needs leftsec present and equal to 0; a record without the field does not
    // compare equal and so is not free.
    if (_model->getEnoughResStatus() > Model_TurnTable::kCannotPay ||
        JsonMsg_int(*_model->getFreeInfo(), "leftsec") == 0) {
        Model_TurnTable::doAction_startTurn();
        return;
    }
    showLessResDialog(LessResErrorCode::Less_YuanBao);
    setStatus(kIdle);
}

void Dlg_TurnTable::onRefresh_baseInfo(const json& info)
{
    if (Node* myres = seek("myres")) {
        // Rebuilt for each record, because the coin's id comes from it.
        if (_resPlusList) _resPlusList->removeFromParent();
        const int coin = static_cast<int>(JsonMsg_int(info.value("needitem", json()), "id").value_or(0));
        _resPlusList = Widget_ResPlusList::create(std::vector<int>{coin, CommonItemID::CI_ID_YB}, true);
        if (_resPlusList) myres->addChild(_resPlusList.get());
    }
    if (Node* special = seek("panel_special")) {
        // The name marks the decoration as already added, so further base records do not stack
        // copies.
        if (!special->getChildByName("bide"))
            if (RefPtr<Node> deco = createTimeline_repeatePlay(kSpecialDecoration)) {
                deco->setName("bide");
                deco->setPosition(special->getContentSize().width / 2, special->getContentSize().height / 2);
                special->addChild(deco.get());
            }
        // Hidden here; refresh_reward shows it when mustleft is 0.
        special->setVisible(false);
    }
}

void Dlg_TurnTable::onRefresh_freeInfo(const json& info)
{
    const long long mustleft = JsonMsg_int(info, "mustleft").value_or(0);
    if (auto* luck = dynamic_cast<engine::ui::Text*>(seek("lab_info_luck")))
        luck->setString(mustleft > 0 ? std::to_string(mustleft) + "次后必得2级以上宝石" : "本次必得2级以上宝石");

    // The first record draws the wheel at once, as no prize is in view yet. Later ones wait
    // kRefreshDelay, and replacing the tagged action leaves at most one refresh pending.
    if (!_hasDelayRefresh) {
        _hasDelayRefresh = true;
        refresh_reward();
    } else if (Node* group = seek("context_group")) {
        // The prize stays in view a while after its claim.
        group->stopActionByTag(kDelayRefreshTag);
        RefPtr<engine::Action> later = engine::Sequence::create(engine::DelayTime::create(kRefreshDelay),
                                                                engine::CallFunc::create([this] { refresh_reward(); }));
        later->setTag(kDelayRefreshTag);
        group->runAction(later.get());
    }

    if (Node* area = seek("discountInfo")) {
        const std::string offer = JsonMsg_text(info, "discountinfo");
        area->removeAllChildren();
        area->setVisible(!offer.empty());
        if (!offer.empty())
            if (RefPtr<tolv::HTMLLabel> label =
                    tolv::HTMLLabel::create(offer, {area->getContentSize().width, 0}, 18)) {
                // Anchored by its top left corner at the area's top edge, so longer text grows
                // downwards.
                label->setAnchorPoint({0, 1});
                label->setPosition(0, area->getContentSize().height);
                area->addChild(label.get());
            }
    }

    const long long leftsec = JsonMsg_int(info, "leftsec").value_or(0);
    setShown(seek("lab_free"), leftsec == 0);
    Node* cost = seek("panel_cost");
    setShown(cost, leftsec > 0);
    if (cost && _model) {
        auto* icon = engine::seekChild<engine::ui::ImageView>(cost, "icon");
        auto* count = engine::seekChild<engine::ui::Text>(cost, "count");
        // Falls back to an empty object rather than null, since value() throws on json that is not
        // an object.
        const json base = _model->getBaseInfo().value_or(json::object());
        const json coin = base.value("needitem", json());
        const bool byCoins = _model->getEnoughResStatus() == Model_TurnTable::kByCoins;
        if (icon)
            icon->loadTexture(itemFrame(byCoins ? JsonMsg_int(coin, "id").value_or(0) : CommonItemID::CI_ID_YB),
                              engine::ui::TextureResType::Plist);
        if (count && byCoins) {
            // Without a discount the shared display clears its marks.
            updateDiscountPrice(count, JsonMsg_int(coin, "num").value_or(0), nullptr, nullptr);
            count->setTextColor({255, 255, 255, 255});
        } else if (count) {
            const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
            updateDiscountPrice(count, base.value("needyb", json()), info.value("onediscountyb", json()),
                                player ? json(player->getYBNum()) : json());
        }
    }
    startCountdown(leftsec);
    if (auto* list = dynamic_cast<Widget_ResPlusList*>(_resPlusList.get())) list->updateCount();
}

void Dlg_TurnTable::startCountdown(long long seconds)
{
    auto* label = dynamic_cast<engine::ui::Text*>(seek("lab_free_info"));
    if (!label) return;
    // Drops the count of the previous record first, so two timers never lower _freeLeft together.
    label->unschedule(kCountdownKey);
    label->setVisible(seconds > 0);
    if (seconds <= 0) return;
    // The free spin shows one second before the server's time has passed.
    _freeLeft = seconds - 1;
    // Draws the remaining time or, at 0, stops the timer and swaps the price for the free label.
    // With 61 seconds it starts at 60 and swaps after 60 ticks; with 1 it swaps at once and no
    // timer is started.
    auto show = [this, label] {
        if (_freeLeft > 0) {
            label->setString(Time_sencondToHHMMSS(_freeLeft) + "后免费");
            return;
        }
        label->unschedule(kCountdownKey);
        label->setVisible(false);
        setShown(seek("lab_free"), true);
        setShown(seek("panel_cost"), false);
    };
    show();
    if (_freeLeft > 0)
        label->schedule(
            [this, show](float) {
                --_freeLeft;
                show();
            },
            1.0f, kCountdownKey);
}

// Puts the wheel back to its look before a spin: the guaranteed goods or the normal panel by
// mustleft, the unknown-prize picture shown and the last prize removed. Does nothing before the
// free record has come.
void Dlg_TurnTable::refresh_reward()
{
    if (!_model || !_model->getFreeInfo()) return;
    const json& info = *_model->getFreeInfo();
    const long long mustleft = JsonMsg_int(info, "mustleft").value_or(0);
    if (Node* special = seek("panel_special")) {
        special->setVisible(mustleft == 0);
        const json list = info.value("idxlist", json::array());
        const json goods = _model->getBaseInfo().value_or(json::object()).value("mustgoods", json::array());
        // Each place takes the good whose "idx" equals the list's entry: with idxlist [4, 2],
        // icon_1 shows the good with idx 4 and icon_2 the one with idx 2.
        for (std::size_t i = 0; list.is_array() && goods.is_array() && i < 6 && i < list.size(); ++i) {
            const json* entry = nullptr;
            for (const json& g : goods)
                if (g.is_object() && g.value("idx", json()) == list[i]) {
                    entry = &g;
                    break;
                }
            const long long id = entry ? JsonMsg_int(*entry, "id").value_or(0) : 0;
            Node* place = engine::seekChild(special, "icon_" + std::to_string(i + 1));
            // Tested before the place is cleared, so an entry without a known item leaves the
            // place as it was.
            if (!place || !itemRow(id)) continue;
            place->removeAllChildren();
            RefPtr<Node> holder = createTimeline_repeatePlay(kFloatingHolder);
            Node* inner = holder ? engine::childOf(holder.get(), "Node_1") : nullptr;
            if (!inner) continue;
            place->addChild(holder.get());
            putItem(inner, id, JsonMsg_int(*entry, "num").value_or(1));
        }
    }
    setShown(seek("panel_normal"), mustleft > 0);
    setShown(seek("img_reward_what"), true);
    if (Node* reward = seek("icon_reward")) {
        reward->setVisible(false);
        reward->removeAllChildren();
    }
}

void Dlg_TurnTable::putItem(Node* holder, long long itemID, long long count)
{
    const auto* row = itemRow(itemID);
    if (!holder || !row) return;
    Widget_ItemIcon::createItemIcon(holder, static_cast<int>(itemID), count, false);
    if (RefPtr<engine::ui::Text> name = engine::ui::Text::create(row->getName(), kFont, 18)) {
        // A quality without an entry in the colour table keeps the text's default colour.
        if (auto colour = EquipColor::at(row->getQuality() + 1)) name->setTextColor(*colour);
        name->setPosition(0, -50);
        holder->addChild(name.get());
    }
}

void Dlg_TurnTable::onRefresh_startTurn()
{
    const json result = _model && _model->getTurnResult() ? *_model->getTurnResult() : json();
    // A missing result or index reads as 0 and so falls under the refused replies, which also end
    // an automatic run.
    const long long idx = JsonMsg_int(result, "idx").value_or(0);
    if (idx < 1 || idx > 6) {
        // A refused spin: nothing to run or claim.
        engine::logWarn("Dlg_TurnTable: spin reply without a slot");
        setStatus(kIdle);
        return;
    }
    if (isSkipAni)
        onUpdate_gain();
    else
        onMoveAction(static_cast<int>(idx));
}

void Dlg_TurnTable::onMoveAction(int idx)
{
    _targetIndex = idx;
    _turnTick = kTurnTick;
    // Two full rounds plus the slot: for slot 4 the run takes 16 steps.
    _turnEndIndex = 2 * 6 + idx;
    _turnCurIndex = 0;
    // Starting with a full tick on the clock makes the first frame light slot 1 without a wait.
    _turnTime = kTurnTick;
    if (!panel_ani) {
        onUpdate_gain();
        return;
    }
    panel_ani->unschedule(kRunKey);
    panel_ani->schedule([this](float dt) { onUpdate_turnTable(dt); }, 0, kRunKey);
}

void Dlg_TurnTable::onUpdate_turnTable(float dt)
{
    _turnTime += dt;
    if (_turnTime <= _turnTick) return;
    // Keeps the remainder, so steps average one tick whatever the frame rate. A long frame still
    // makes one step, and the rest is caught up on the following frames without leaving out a
    // slot.
    _turnTime -= _turnTick;
    ++_turnCurIndex;
    const bool last = _turnCurIndex >= _turnEndIndex;
    // Stopped before the last slot is lit, so the count cannot run past the end while the closing
    // animation plays.
    if (last && panel_ani) panel_ani->unschedule(kRunKey);
    // Step 1 gives slot 1, step 7 slot 1 again, and step 16 gives 15 % 6 + 1 = 4, the slot asked
    // for.
    light((_turnCurIndex - 1) % 6 + 1, last);
}

void Dlg_TurnTable::light(int slot, bool last)
{
    Node* highlight = _aniMove[slot - 1];
    RefPtr<engine::Timeline> timeline = highlight ? engine::LayoutLoader::createTimeline(kHighlight) : nullptr;
    if (!timeline) {
        // No highlight yet (its sheet still loading): the run keeps its time and ends all the same.
        if (last) onUpdate_gain();
        return;
    }
    // Ends what the highlight may still be playing from the round before.
    highlight->stopAllActions();
    highlight->runAction(timeline.get());
    // The prize and its claim wait for the end of the closing animation.
    if (last) timeline->setLastFrameCallFunc([this] { onUpdate_gain(); });
    timeline->play(last ? "huode" : "zhuangdong", false);
}

// Reached from a skipped animation, a missing panel or the end of a run. It draws the prize from
// the spin's own result, so the picture does not wait for the claim's reply.
void Dlg_TurnTable::onUpdate_gain()
{
    RefPtr<Node> keep(this);
    const json result = _model && _model->getTurnResult() ? *_model->getTurnResult() : json();
    setShown(seek("img_reward_what"), false);
    if (Node* reward = seek("icon_reward")) {
        reward->setVisible(true);
        reward->removeAllChildren();
        putItem(reward, JsonMsg_int(result, "itemid").value_or(0), JsonMsg_int(result, "itemnum").value_or(1));
    }
    Model_TurnTable::doAction_endTurn();
    View_Guide::postGuideEvent(kGuide, "endTurnAni");
}

void Dlg_TurnTable::onRefresh_endTurn(const json& result)
{
    // A reply without a retcode counts as failed, and a failed claim ends an automatic run.
    const long long retcode = JsonMsg_int(result, "retcode").value_or(-1);
    if (retcode == 0 && _status == kAuto) {
        // A run begun with coins stops here once they no longer pay, instead of passing to ingots
        // unasked. Pressing the button again then starts a run with isAutoTurnByYB set, which
        // skips this check.
        if (!isAutoTurnByYB && _model && _model->getEnoughResStatus() != Model_TurnTable::kByCoins) {
            setStatus(kIdle);
            messageBoxInfo box;
            box.text = kCoinsGone;
            box.buttonsInfo = {{"知道了", nullptr}};
            MessageBoxView::showMessageBoxView(std::move(box));
            return;
        }
        // The status stays kAuto during the pause, so btn_once is ignored until the next spin is
        // posted.
        if (Node* reward = seek("panel_reward")) {
            RefPtr<engine::Action> next = engine::Sequence::create(
                engine::DelayTime::create(kAutoDelay), engine::CallFunc::create([this] { postMsg_startTurn(); }));
            next->setTag(kAutoSpinTag);
            reward->runAction(next.get());
        }
        return;
    }
    // Reached after a single spin, a run asked to stop, or a failed claim.
    setStatus(kIdle);
}
