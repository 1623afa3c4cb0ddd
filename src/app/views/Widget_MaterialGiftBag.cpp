/*
 * Offers a single gift bag, the first element of records_, and closes once a reply reports the
 * purchase as done. build() fills the layout once, the buy button posts a request after a message
 * box, and onJsonReply() picks the matching answer out of the JSON replies. The check box has no
 * effect by itself: keepDayChoice() reads it when the close or the buy button is tapped and then
 * stores today's text for this player and bag.
 */
#include "src/app/views/Widget_MaterialGiftBag.h"

#include "core/game/AudioManager.h"
#include "core/game/MainPlayerModel.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/layout/ChildLookup.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_Helper.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/UserDefaultKey.h"
#include "src/app/views/Game_Common.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/PackItemCells.h"
#include "src/app/views/guide/View_guide.h"

using engine::Node;
using engine::RefPtr;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/Widget_MaterialGiftBag", [] {});

void playSound(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}
} // namespace

// Only the outer array is checked here; build() checks that the first element is an object before
// using it.
RefPtr<Widget_MaterialGiftBag> Widget_MaterialGiftBag::create(const json& bags)
{
    auto view = engine::createNode<Widget_MaterialGiftBag>();
    view->setName("Widget_MaterialGiftBag");
    if (bags.is_array()) view->records_ = bags;
    return view;
}

// The player's name is part of the key, so players sharing one device keep separate records.
std::string Widget_MaterialGiftBag::dayRecordKey(const std::string& playerName, const std::string& bagId)
{
    return playerName + UserDefaultKey::materialGiftBag + bagId;
}

// The names cannot be built from the id: the description numbers follow it, but the title numbers
// do not, as bag 1 takes title 2 and bag 3 takes title 1.
std::pair<std::string, std::string> Widget_MaterialGiftBag::picturesOf(long long bagId)
{
    switch (bagId) {
    case 1: // RESOURCE_GIFT_ID_NG
        return {"cailiaolibao_biaoti_2.png", "cailiaolibao_1.png"};
    case 2: // RESOURCE_GIFT_ID_JM
        return {"cailiaolibao_biaoti_3.png", "cailiaolibao_2.png"};
    case 3: // RESOURCE_GIFT_ID_MG
        return {"cailiaolibao_biaoti_1.png", "cailiaolibao_3.png"};
    default:
        return {};
    }
}

void Widget_MaterialGiftBag::onEnter()
{
    Layer::onEnter();
    if (View_Guide::isGuide()) return close();
    NotifyCenter::getInstance()->addObserver(
        this, [this](const json&) { close(); }, NotifyTag::GOTO_MAINSCENE);
    // This message type also carries replies meant for other modules, so onJsonReply() has to
    // filter them.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_ACK_JSONFUNCTION, this,
                                                      [this](int, tolv::MsgObject* msg) { onJsonReply(msg); });
    if (!built_) build();
}

void Widget_MaterialGiftBag::onExit()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    NotifyCenter::getInstance()->removeObserver(this);
    Layer::onExit();
}

void Widget_MaterialGiftBag::close()
{
    // Holds the object while its parent lets go of it, since that may be the last other reference.
    RefPtr<Node> keep(this);
    removeFromParent();
}

void Widget_MaterialGiftBag::build()
{
    // Set first, so entering again neither loads a second layout nor retries a failed one.
    built_ = true;
    setPosition(screenCentre());
    RefPtr<Node> root = loadCentredLayout(this, kLayout);
    Node* window = root ? engine::childOf(root.get(), "layout") : nullptr;
    if (!window) return;
    if (auto* closeButton = engine::seekChild<engine::ui::Widget>(window, "btn_close"))
        closeButton->addClickEventListener([this](engine::Ref*) {
            playSound("sound/113.mp3");
            // Saved before closing. The other ways out, the return to the main scene and a
            // successful purchase, do not save the choice themselves.
            keepDayChoice();
            close();
        });
    if (Node* panel = engine::seekChild(window, "Panel_Prompt"))
        prompt_ = engine::seekChild<engine::ui::CheckBox>(panel, "CheckBox_Prompt");
    if (prompt_) prompt_->addClickEventListener([](engine::Ref*) { playSound("sound/104.mp3"); });
    // The close button is already wired at this point, so a window without a usable bag can still
    // be closed.
    if (records_.empty() || !records_[0].is_object()) return;
    // A copy, which the buy handler captures by value and so does not depend on records_ later.
    const json bag = records_[0];
    if (auto* buy = engine::seekChild<engine::ui::Widget>(window, "btn_buy"))
        buy->addClickEventListener([this, bag](engine::Ref*) {
            playSound("sound/104.mp3");
            // The choice is stored at the tap, even if the player then cancels the message box.
            keepDayChoice();
            const json id = bag.value("id", json(1));
            messageBoxInfo info;
            info.text = JsonMsg_text(bag, "tishi");
            info.buttonsInfo = {{"取  消", nullptr},
                                {"确  定", [id](const MessageBoxReply&) {
                                     JsonMsg_postToGameServer(ModuleID::MODULE_ID_RESOURCE_GIFT,
                                                              MATERIAL_BUY_FUNCID::FUN_BUY_GIFT, {{"id", id}});
                                 }}};
            MessageBoxView::showMessageBoxView(std::move(info));
        });
    if (auto* price = engine::seekChild<engine::ui::Text>(window, "texlAtlas_price"))
        price->setString(JsonMsg_text(bag, "needyb", "0"));
    if (auto* discount = engine::seekChild<engine::ui::ImageView>(window, "img_num_2"))
        discount->loadTexture(packcells::discountPicture(bag), engine::ui::TextureResType::Plist);
    // A missing id becomes 0, which has no pictures; the empty names are skipped below and the
    // layout keeps its own images.
    const auto [title, des] = picturesOf(JsonMsg_int(bag, "id").value_or(0));
    for (auto [name, picture] : {std::pair{"img_title", title}, std::pair{"img_Des", des}}) {
        auto* image = engine::seekChild<engine::ui::ImageView>(window, name);
        if (!image || picture.empty()) continue;
        image->ignoreContentAdaptWithSize(true);
        image->loadTexture(picture, engine::ui::TextureResType::Plist);
    }
    packcells::fillItemCells(engine::seekChild(window, "items"), bag.value("buygifts", json::array()));
}

void Widget_MaterialGiftBag::keepDayChoice()
{
    // An unticked box writes nothing, and it does not erase a record stored earlier either.
    if (!prompt_ || !prompt_->isSelected() || records_.empty()) return;
    const tolv::MainPlayerModel* player = tolv::MainPlayerModel::getInstance();
    if (!player) return;
    auto& store = engine::UserDefault::getInstance();
    // The fallback id "1" matches the one the purchase request uses for a bag without an id.
    store.setStringForKey(dayRecordKey(player->getName(), JsonMsg_text(records_[0], "id", "1")), packcells::todayText());
    store.flush();
}

void Widget_MaterialGiftBag::onJsonReply(tolv::MsgObject* msg)
{
    // A message of another type, module or function is ignored.
    auto* reply = tolv::msgCast<tolv::SM_AckJsonFunction>(msg);
    if (!reply || reply->getModuleID() != ModuleID::MODULE_ID_RESOURCE_GIFT ||
        reply->getFuncID() != MATERIAL_BUY_FUNCID::FUN_BUY_GIFT)
        return;
    // A missing retcode is an empty optional and never equals 1, so any answer but success leaves
    // the window open for another try.
    if (JsonMsg_int(JsonMsg_decode(reply->getJsonData()), "retcode") == 1) close();
}
