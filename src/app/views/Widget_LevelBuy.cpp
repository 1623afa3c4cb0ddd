/*
 * Shows a window of packs for sale, one tab for each pack and one detail area they share, and
 * follows the offer held in g_gameConfCache. Entering registers the listeners and builds the
 * layout once; after that showPack() refills the detail area and buildTabs() replaces the tabs.
 * records_, shown_ and markers_ are tied together by index, so a change of records_ has to be
 * followed by both of these calls. A confirmed purchase only posts a request, and the window
 * changes when the local message about the offer arrives.
 */
#include "src/app/views/Widget_LevelBuy.h"

#include "core/game/AudioManager.h"
#include "core/msg/MsgCenter.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/Widget_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/PackItemCells.h"
#include "src/app/views/guide/View_guide.h"

#include <algorithm>

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Widget_LevelBuy", [] {});

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// A pack that is no object, or whose rankid is missing or not a number, ranks as 0, so odd data
// cannot make the sort in packsOnOffer() throw.
double rankOf(const json& pack)
{
    const json r = pack.is_object() ? pack.value("rankid", json(0)) : json(0);
    return r.is_number() ? r.get<double>() : 0.0;
}

// The cache is keyed by text while an id may be a number: 3 becomes "3". A string id is taken as
// it is, because dump() would put quotes around it and the lookup would miss.
std::string idText(const json& id)
{
    return id.is_string() ? id.get<std::string>() : id.dump();
}
} // namespace

RefPtr<Widget_LevelBuy> Widget_LevelBuy::create(const json& packs)
{
    auto view = engine::createNode<Widget_LevelBuy>();
    view->setName("Widget_LevelBuy");
    // Entries that are no objects are dropped here, because later code calls value() on a record
    // without checking its type.
    if (packs.is_array())
        for (const json& p : packs)
            if (p.is_object()) view->records_.push_back(p);
    return view;
}

// curInfo only lists ids; the pack itself lies in the same cache under its id as text, so an entry
// with id 5 leads to cache["5"]. Entries without an id or without such an object are skipped, and
// a missing cache gives an empty array.
json Widget_LevelBuy::packsOnOffer()
{
    std::vector<json> packs;
    const json cache = g_gameConfCache.is_object() ? g_gameConfCache.value("levelBuy", json::object()) : json::object();
    const json list = cache.is_object() ? cache.value("curInfo", json::array()) : json::array();
    if (list.is_array())
        for (const json& entry : list) {
            const json id = entry.is_object() ? entry.value("id", json()) : json();
            if (id.is_null()) continue;
            auto it = cache.find(idText(id));
            if (it != cache.end() && it->is_object()) packs.push_back(*it);
        }
    // The stable sort keeps the curInfo order among packs of equal rank: ranks 1, 3, 3 come out as
    // the second, the third and then the first.
    std::stable_sort(packs.begin(), packs.end(), [](const json& a, const json& b) { return rankOf(a) > rankOf(b); });
    return json(packs);
}

void Widget_LevelBuy::onEnter()
{
    Layer::onEnter();
    // During the guide the window leaves again before it registers a listener or builds anything.
    if (View_Guide::isGuide()) return close();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // The message is only a signal: its content is checked for being an object and then ignored,
    // so the cache must already hold the new offer when it arrives.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, this,
                                                        [this](int, tolv::MsgObject* msg) {
                                                            if (recvScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_LEVEL_BUY, msg).is_object())
                                                                onOfferChanged();
                                                        });
    if (!built_) build();
}

void Widget_LevelBuy::onExit()
{
    // The listeners capture this, so they must be gone before the node can be destroyed.
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void Widget_LevelBuy::close()
{
    // The parent may hold the last reference; this one keeps the object alive until the function
    // returns.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void Widget_LevelBuy::build()
{
    // Set before loading, so a layout that fails to load is not tried again on the next entry.
    built_ = true;
    setPosition(screenCentre());
    RefPtr<Node> root = loadCentredLayout(this, kLayout);
    window_ = root ? engine::childOf(root.get(), "layout") : nullptr;
    if (!window_) return;
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(window_, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            close();
        });
    if (auto* buy = engine::seekChild<engine::ui::Widget>(window_, "btn_buy"))
        buy->addClickEventListener([this](engine::Ref*) {
            // The pack is looked up at the tap, so the button buys whichever tab is shown then.
            // Its id is copied into the reply handler because records_ may be replaced while the
            // message box is open.
            const json* pack = shownPack();
            if (!pack) return;
            playSound("sound/104.mp3");
            const json id = pack->value("id", json(1));
            messageBoxInfo info;
            info.text = JsonMsg_text(*pack, "tishi");
            info.buttonsInfo = {{"取  消", nullptr},
                                {"确  定", [id](const MessageBoxReply&) {
                                     JsonMsg_postToGameServer(ModuleID::MODULE_ID_LEVEL_BUY,
                                                              LEVEL_BUY_FUNCID::FUN_BUY_GIFT, {{"id", id}});
                                 }}};
            MessageBoxView::showMessageBoxView(std::move(info));
        });
    tabs_ = engine::seekChild<engine::ui::ListView>(window_, "listView_gift");
    buildTabs();
    if (!records_.empty()) showPack(0);
    // showPack(0) has just hidden the marker that buildTabs() lit, so it is lit again here.
    if (!markers_.empty() && markers_[0]) markers_[0]->setVisible(true);
}

void Widget_LevelBuy::buildTabs()
{
    // The markers are raw pointers into the tabs, so they are forgotten before the tabs are
    // removed.
    markers_.clear();
    if (!tabs_) return;
    tabs_->removeAllItems();
    tabs_->setScrollBarEnabled(false);
    RefPtr<Node> root = engine::LayoutLoader::createNode(kTabLayout);
    Node* templ = root ? engine::childOf(root.get(), "panel_touch") : nullptr;
    for (std::size_t k = 0; k < records_.size() && templ; ++k) {
        RefPtr<Node> copy = templ->clone();
        auto* tab = dynamic_cast<engine::ui::Widget*>(copy.get());
        if (!tab) continue;
        tab->setSwallowTouches(false);
        if (auto* name = engine::seekChild<engine::ui::Text>(tab, "txt_name"))
            name->setString(JsonMsg_text(records_[k], "name"));
        Node* marker = engine::seekChild(tab, "img_sel");
        if (marker) marker->setVisible(k == shown_);
        // A tab without a marker still adds its null entry, which keeps the positions after it in
        // line with k.
        markers_.push_back(marker);
        tab->addClickEventListener([this, k](engine::Ref*) {
            showPack(k);
            if (k < markers_.size() && markers_[k]) markers_[k]->setVisible(true);
        });
        tabs_->pushBackCustomItem(tab);
    }
    tabs_->refreshView();
}

// Hides all markers and lights none: lighting the right one is left to the caller.
void Widget_LevelBuy::showPack(std::size_t index)
{
    if (index >= records_.size() || !window_) return;
    shown_ = index;
    for (Node* marker : markers_)
        if (marker) marker->setVisible(false);
    const json& pack = records_[index];
    if (auto* old = engine::seekChild<engine::ui::Text>(window_, "txt_orginal_price"))
        old->setString(JsonMsg_text(pack, "oldneedyb", "0"));
    if (auto* price = engine::seekChild<engine::ui::Text>(window_, "texlAtlas_price"))
        price->setString(JsonMsg_text(pack, "needyb", "0"));
    if (auto* discount = engine::seekChild<engine::ui::ImageView>(window_, "img_num_2"))
        discount->loadTexture(packcells::discountPicture(pack), engine::ui::TextureResType::Plist);
    const std::string animation = kGiftAnimation + JsonMsg_text(pack, "id", "1");
    Node* role = engine::seekChild(window_, "img_role");
    Node* holder = engine::seekChild(window_, "nodeGiftAni");
    // Without this, the animations of packs shown earlier would pile up in the holder.
    if (holder) holder->removeAllChildren();
    // The animation and the still picture img_role exclude each other; the picture stands in when
    // the pack has no animation file or the layout no holder.
    const bool animated = engine::LayoutLoader::exists(animation) && holder;
    if (animated)
        if (auto ani = createTimeline_repeatePlay(animation)) holder->addChild(ani.get());
    if (role) role->setVisible(!animated);
    if (holder) holder->setVisible(animated);
    if (auto* tips = engine::seekChild<engine::ui::Text>(window_, "tips")) tips->setString(JsonMsg_text(pack, "tipinfo"));
    packcells::fillItemCells(engine::seekChild(window_, "items"), pack.value("buygifts", json::array()));
}

void Widget_LevelBuy::onOfferChanged()
{
    RefPtr<Node> keep(this);
    records_ = packsOnOffer();
    if (records_.empty()) {
        playSound("sound/113.mp3");
        return close();
    }
    shown_ = 0;
    // The tabs come second because showPack() hides every marker, while buildTabs() lights the one
    // at shown_. The player's previous choice of tab is not kept.
    showPack(0);
    buildTabs();
}
