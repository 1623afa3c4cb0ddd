/*
 * Lets the player choose career, sex and name, and asks the game server to create that character.
 * onEnter registers the listeners, binds the layout and then applies the defaults; the box
 * callbacks change career and sex and redraw the figure from them. enterGame checks the name,
 * sends the request and keeps the name in sentName_, which onCharInfo looks for in the character
 * lists that arrive. The screen is left through the loading message or through the selection
 * screen, and onExit undoes the registrations.
 */
#include "src/app/views/CreateRoles.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/SelectRoles.h"
#include "src/app/views/common/MessageBoxView.h"

#include <nlohmann/json.hpp>
#include <random>

using engine::Node;
using engine::RefPtr;

namespace {

const ModuleRegistry::Registrar kModule("app/views/CreateRoles", [] {});

constexpr const char* kBoxSound = "sound/105.mp3";
constexpr const char* kClickSound = "sound/104.mp3";
constexpr const char* kNameFieldFrame = "chat_input.png";
constexpr const char* kNamePlaceholder = "请输入角色名";
constexpr float kNameFontSize = 32;

void playEffect(const char* path)
{
    tolv::AudioManager::getInstance()->playSoundEffect(path);
}

// Picks the node that message boxes and the selection screen are added to: the main view if there
// is one, else the screen's own parent. The result is null when neither exists, so callers that
// use it directly must check.
Node* stageRoot(Node* screen)
{
    if (Node* root = SceneRootHooks::mainView()) return root;
    return screen ? screen->getParent() : nullptr;
}

void setShown(Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

// Shows entry k (1-3) of three and hides the others.
void showOnly(const std::array<Node*, 3>& nodes, int k)
{
    // Entry i stands for number i + 1, so k = 2 shows the middle node alone. k = 0 matches none
    // and hides all three, which onEnter uses as the starting state.
    for (std::size_t i = 0; i < nodes.size(); ++i) setShown(nodes[i], static_cast<int>(i) + 1 == k);
}

} // namespace

// --- random names

RandomNameLists RandomNameLists::load(const std::string& file)
{
    RandomNameLists lists;
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(file)) {
        engine::logWarn("random names missing: ", file);
        return lists;
    }
    // With exceptions switched off, broken JSON gives a discarded value. That is not an array, so
    // it takes the same way out as a file of the wrong shape: empty lists.
    auto doc = nlohmann::json::parse(files.getStringFromFile(file), nullptr, false);
    if (!doc.is_array()) {
        engine::logWarn("random names are not a list: ", file);
        return lists;
    }
    // Returns a pointer into doc, valid only while doc lives and stays unchanged; null for a
    // missing or non-text value.
    auto text = [](const nlohmann::json& entry, const char* key) -> const nlohmann::json* {
        auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? &*it : nullptr;
    };
    for (const auto& entry : doc) {
        if (!entry.is_object()) continue;
        const auto *family = text(entry, "family_name"), *male = text(entry, "givenname_male"),
                   *female = text(entry, "givenname_female");
        // An incomplete entry is dropped whole. This keeps the three lists equally long, so an
        // index drawn from the size of familyName fits the other two.
        if (!family || !male || !female) continue;
        lists.familyName.push_back(family->get<std::string>());
        lists.maleName.push_back(male->get<std::string>());
        lists.femaleName.push_back(female->get<std::string>());
    }
    return lists;
}

std::string RandomNameLists::draw(int sex) const
{
    // Must come before the range below: with no names, size() - 1 would wrap round to a huge
    // index.
    if (empty()) return {};
    // Seeded on every draw, as the name button always was.
    std::mt19937 random(static_cast<std::uint32_t>(engine::Application::getInstance().getTimeMillis()));
    std::uniform_int_distribution<std::size_t> pick(0, familyName.size() - 1);
    // Two separate draws, so family and given name may come from different entries: i = 3 and j =
    // 8 join family name 3 with given name 8. Both bounds are inclusive, hence the size less one.
    const std::size_t i = pick(random), j = pick(random);
    return familyName[i] + (sex == 1 ? maleName[j] : femaleName[j]);
}

// --- the screen

RefPtr<CreateRoles> CreateRoles::create(const std::optional<std::string>& charInfo,
                                        std::optional<int> serverID, const std::string& serverName)
{
    return engine::createNode<CreateRoles>(charInfo, serverID, serverName);
}

bool CreateRoles::init(const std::optional<std::string>& info, std::optional<int> serverID,
                       const std::string& serverName)
{
    if (!Layer::init()) return false;
    setName("CreateRoles");
    charInfo = info;
    serverID_ = serverID;
    serverName_ = serverName;
    return true;
}

// Joins the fields with slashes, so "Ann", career 2 and sex 1 give "Ann/2/1". A slash inside the
// name would add a field, and nameRefusal turns such names away beforehand.
std::string CreateRoles::CreateCharInfo(const std::string& name, int career, int sex)
{
    return name + "/" + std::to_string(career) + "/" + std::to_string(sex);
}

// An empty optional means the name may be sent; otherwise the result is the text for the message
// box.
std::optional<std::string> CreateRoles::nameRefusal(const std::string& name)
{
    if (name.find_first_of("/#") != std::string::npos) return std::string(kIllegalName);
    if (name.empty()) return std::string(kEmptyName);
    return std::nullopt;
}

void CreateRoles::stopBackGroundMusic()
{
    tolv::AudioManager::getInstance()->stopBackgroundMusic();
}

void CreateRoles::onEnter()
{
    Layer::onEnter();
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_DB_QUERYCHR_ACK, this, [this](int, tolv::MsgObject* msg) {
            // A message of another type casts to null and is ignored.
            if (auto* reply = tolv::msgCast<tolv::SM_QueryCharAck>(msg)) onCharInfo(reply->getCharInfo());
        });
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode code) {
        // Goes straight to enterGame, without the click sound and the button lock of
        // onCreateButton.
        if (static_cast<int>(code) == kKeypadEnterCode) enterGame();
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys.get(),
                                                                                                 this);
    keyListener_ = keys;

    // Without names the screen still works: the random name is then empty.
    names_ = RandomNameLists::load(kNameFile);

    if (RefPtr<Node> layout = addScreenLayout(this, kLayout)) bindLayout(layout.get());
    selectBox(careerBoxes_, careerBoxes_[0]);
    selectBox(sexBoxes_, sexBoxes_[0]);
    showOnly(descriptions_, 0);
    showOnly(flags_, 0);

    takeOverLoginStage(ViewTag::selectRolesViewTag);

    // Both must be set before the calls below, which read them to pick the figure and the
    // description.
    career = 1;
    sex = 1;
    changeRoleIcon();
    showRoleDes();
    randomCharName(1);
    // Holds the parity of the sex the last name was drawn for: 1 for sex 1, 0 for sex 2.
    // setCharSex compares against it.
    sexFlag = 1;
}

// Looks up the nodes by name and wires their callbacks. A node absent from the layout leaves its
// pointer unset or its callback unwired, so users of these pointers test for null.
void CreateRoles::bindLayout(Node* layout)
{
    figureNode_ = engine::childOf(layout, "Node_1");
    if (Node* boxes = engine::childOf(layout, "Node_2")) {
        for (int k = 1; k <= 3; ++k) {
            auto* box = engine::childOf<engine::ui::CheckBox>(boxes, "CheckBox_" + std::to_string(k));
            careerBoxes_[static_cast<std::size_t>(k - 1)] = box;
            if (box)
                box->addEventListener([this, k](engine::Ref*, engine::ui::CheckBox::EventType type) {
                    // Deselection events are ignored; selectBox clears the other boxes itself.
                    if (type == engine::ui::CheckBox::EventType::Selected) chooseCareer(k);
                });
        }
        for (int s = 1; s <= 2; ++s) {
            // The sex boxes follow the three career boxes: sex 1 is CheckBox_4 and sex 2 is
            // CheckBox_5.
            auto* box = engine::childOf<engine::ui::CheckBox>(boxes, "CheckBox_" + std::to_string(s + 3));
            sexBoxes_[static_cast<std::size_t>(s - 1)] = box;
            if (box)
                box->addEventListener([this, s](engine::Ref*, engine::ui::CheckBox::EventType type) {
                    if (type == engine::ui::CheckBox::EventType::Selected) setCharSex(s);
                });
        }
    }
    if (Node* texts = engine::childOf(layout, "Node_3"))
        for (std::size_t i = 0; i < descriptions_.size(); ++i)
            descriptions_[i] = engine::childOf(texts, "des_" + std::to_string(i + 1));
    if (Node* flags = engine::childOf(layout, "Node_5"))
        for (std::size_t i = 0; i < flags_.size(); ++i)
            flags_[i] = engine::childOf(flags, "flag_" + std::to_string(i + 1));

    Node* controls = engine::childOf(layout, "Node_4");
    if (!controls) return;
    if (auto* back = engine::childOf<engine::ui::Button>(controls, "Button_3")) {
        // Going back needs a character list to hand to the selection screen, so the button shows
        // only when one was passed in.
        back->setVisible(charInfo.has_value());
        back->addClickEventListener([this](engine::Ref*) { backToSelectView(); });
    }
    // The layout's own text field is hidden; an edit box of the frame's size, anchor and position
    // takes its place, one z-order step above the frame.
    setShown(engine::childOf(controls, "TextField_1"), false);
    if (Node* frame = engine::childOf(controls, "shurukuang_7")) {
        auto field = engine::ui::EditBox::create(frame->getContentSize(), kNameFieldFrame,
                                                 engine::ui::TextureResType::Plist);
        field->setName("roleName");
        field->setAnchorPoint(frame->getAnchorPoint());
        field->setPosition(frame->getPosition());
        field->setPlaceHolder(kNamePlaceholder);
        field->setPlaceholderFontSize(kNameFontSize);
        field->setFontSize(kNameFontSize);
        controls->addChild(field.get(), frame->getLocalZOrder() + 1);
        roleName = field.get();
    }
    if (auto* random = engine::childOf<engine::ui::Button>(controls, "Button_2"))
        random->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::Ended) randomCharName(sex);
        });
    createButton_ = engine::childOf<engine::ui::Button>(controls, "Button_1");
    if (createButton_) createButton_->addClickEventListener([this](engine::Ref*) { onCreateButton(); });
}

void CreateRoles::selectBox(const std::array<engine::ui::CheckBox*, 3>& group, engine::ui::CheckBox* chosen)
{
    // A radio group: the chosen box takes no touches, so tapping it again does nothing.
    for (engine::ui::CheckBox* box : group) {
        // Only two of the three entries are filled for the sex group, and a box may be absent from
        // the layout.
        if (!box) continue;
        box->setSelected(box == chosen);
        box->setTouchEnabled(box != chosen);
    }
}

void CreateRoles::chooseCareer(int k)
{
    playEffect(kBoxSound);
    selectBox(careerBoxes_, careerBoxes_[static_cast<std::size_t>(k - 1)]);
    // Set before the two redraws, which take the career from this field and not from a parameter.
    career = k;
    changeRoleIcon();
    showRoleDes();
}

void CreateRoles::setCharSex(int s)
{
    playEffect(kBoxSound);
    selectBox(sexBoxes_, sexBoxes_[static_cast<std::size_t>(s - 1)]);
    // A new name is drawn only when the sex really changes, so a typed name survives choosing the
    // same sex again. From sex 1 (flag 1), choosing 2 gives 0 and draws a female name. The new
    // value is passed as an argument because sex is updated only afterwards.
    if (s % 2 != sexFlag) {
        randomCharName(s);
        sexFlag = s % 2;
    }
    sex = s;
    changeRoleIcon();
}

void CreateRoles::changeRoleIcon()
{
    if (!figureNode_) return;
    // The old figure goes first, otherwise figures would pile up with each choice. If no new one
    // can be made, the place stays empty.
    figureNode_->removeAllChildren();
    if (RefPtr<Node> figure = SelectRoles::createRoleAction(career, sex)) {
        figure->setName("roleFigure");
        figure->setPosition(figureNode_->getContentSize().width / 2,
                            figureNode_->getContentSize().height / 2);
        figureNode_->addChild(figure.get(), 0);
    }
}

void CreateRoles::showRoleDes()
{
    showOnly(descriptions_, career);
    showOnly(flags_, career);
}

// Overwrites whatever is in the field, typed text included; with no names loaded it clears it.
void CreateRoles::randomCharName(int forSex)
{
    if (roleName) roleName->setText(names_.draw(forSex));
}

void CreateRoles::onCreateButton()
{
    playEffect(kClickSound);
    enterGame();
    // enterGame runs foreign code that may take this screen off the stage; the lock timer is
    // wanted only while it is still running.
    if (!createButton_ || !isRunning()) return;
    // The button rests for kCreateLockSeconds, so quick repeated taps do not each send a request.
    // A refused name locks it too.
    createButton_->setTouchEnabled(false);
    scheduleOnce([this](float) { createButton_->setTouchEnabled(true); }, kCreateLockSeconds, "createLock");
}

void CreateRoles::enterGame()
{
    // A missing edit box counts as an empty name and is therefore refused.
    const std::string name = roleName ? roleName->getText() : std::string();
    if (auto refusal = nameRefusal(name)) {
        messageBoxInfo info;
        info.text = *refusal;
        MessageBoxView::showMessageBoxView(std::move(info), stageRoot(this),
                                           ViewZOrder::MessageBoxViewZOrder);
        return;
    }
    auto request = tolv::CM_CreateChar::create();
    request->setCreateCharInfo(CreateCharInfo(name, career, sex));
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_DB_CREATECHR, request.get());
    // Reached only after a request, so a refused name leaves the earlier value alone. A later
    // request replaces it, and from then on onCharInfo waits for the newer name.
    sentName_ = name;
}

void CreateRoles::onCharInfo(const std::string& text)
{
    // The server answers a refusal with a message box and no list, and other requests
    // with lists too: only a list holding the new name means it was created.
    if (!sentName_ || !CharInfo::parse(text).hasCharacter(*sentName_)) return;
    // A local copy, since the member goes away with the screen.
    const std::string name = *sentName_;
    tolv::GameController::getInstance()->saveSelectedCharacterName(name);
    auto loading = tolv::LM_ShowLoading::create();
    loading->setIsFake(false);
    loading->setCharName(name);
    // The root removes this screen during the post: nothing of it is used afterwards.
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_SHOW_LOADING_VIEW, loading.get());
}

void CreateRoles::backToSelectView()
{
    playEffect(kClickSound);
    Node* root = stageRoot(this);
    // SelectRoles is built from the list, so without one, or without a node to add it to, nothing
    // happens.
    if (!root || !charInfo) return;
    auto select = SelectRoles::create(*charInfo, serverID_, serverName_);
    // Selection removes this screen as it enters; the music goes on.
    root->addChild(select.get(), ViewZOrder::selectRolesZOrder, ViewTag::selectRolesViewTag);
}

// The message and key callbacks capture this view, so both must be unregistered before it can be
// destroyed. The figures' atlases are released here as well.
void CreateRoles::onExit()
{
    tolv::MsgCenter::getInstance()->removeNetMsgListener(NetMsgID::SM_DB_QUERYCHR_ACK, this);
    if (keyListener_)
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(keyListener_.get());
    keyListener_.reset();
    RoleFigure::releaseAllAtlases();
    Layer::onExit();
}
