/*
 * Supplies the look-ups and node operations with which the team views draw their rows. Style
 * look-ups fall back to an empty text or to white, and most node helpers accept null and skip what
 * a layout lacks. The list helpers tell a list view from a plain node by a cast, because a list
 * view manages its items separately from ordinary children. Rows are found again by node name, so
 * the name given at loading or cloning is the key for later recolouring and removal.
 */
#include "src/app/views/sns/SnsTeamRows.h"

#include "core/game/AudioManager.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/views/sns/Model_SNS_Team.h"

std::string SnsTeamStyle::text(const std::string& key)
{
    const auto& texts = g_gameData["sns_team"];
    // value() throws on json that is not an object, so the type is tested first; a value that is
    // not a string counts as absent.
    return texts.is_object() && texts.value(key, nlohmann::json()).is_string() ? texts[key].get<std::string>()
                                                                                : std::string();
}

engine::Color3B SnsTeamStyle::colour(const std::string& key)
{
    const auto& colours = g_gameUiStyle["sns_team"];
    const auto c = colours.is_object() ? colours.value(key, nlohmann::json()) : nlohmann::json();
    // Fewer than three parts give white: [255, 128, 0] is used as it stands, [255, 128] is not.
    if (!c.is_array() || c.size() < 3) return {255, 255, 255};
    return {c[0].get<std::uint8_t>(), c[1].get<std::uint8_t>(), c[2].get<std::uint8_t>()};
}

namespace snsrows {

using engine::Node;
using M = Model_SNS_Team;

void click(const char* sound)
{
    tolv::AudioManager::getInstance()->playSoundEffect(sound);
}

void hideChildren(Node* parent)
{
    if (!parent) return;
    for (const auto& child : parent->getChildren()) {
        child->setVisible(false);
        if (auto* w = dynamic_cast<engine::ui::Widget*>(child.get())) w->setTouchEnabled(false);
    }
}

void show(Node* node, bool touchable)
{
    if (!node) return;
    node->setVisible(true);
    // Touch is only ever switched on here; a widget that was already touchable stays so even when
    // touchable is false.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) w->setTouchEnabled(touchable || w->isTouchEnabled());
}

void empty(Node* list)
{
    if (auto* lv = dynamic_cast<engine::ui::ListView*>(list))
        lv->removeAllItems();
    else if (list)
        list->removeAllChildren();
}

void append(Node* list, Node* row, bool asItem)
{
    auto* lv = dynamic_cast<engine::ui::ListView*>(list);
    auto* w = dynamic_cast<engine::ui::Widget*>(row);
    // If any of the three conditions fails, the row is added as an ordinary child instead.
    if (asItem && lv && w)
        lv->pushBackCustomItem(w);
    else if (list)
        list->addChild(row);
}

// The row "action" of a freshly loaded row layout, detached and named.
engine::RefPtr<Node> loadRow(const char* layout, const std::string& name)
{
    auto root = engine::LayoutLoader::createNode(layout);
    Node* action = root ? engine::childOf(root.get(), "action") : nullptr;
    if (!action) return nullptr;
    // Takes a reference before the row leaves its parent, which would otherwise drop the last one;
    // the rest of the layout is freed on return.
    engine::RefPtr<Node> row(action);
    action->removeFromParent();
    row->setName(name);
    return row;
}

void colourText(Node* label, const engine::Color3B& c)
{
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) t->setTextColor({c.r, c.g, c.b, 255});
}

engine::Color3B visitColour(const std::string& name, bool team)
{
    const M* model = M::getInstance();
    const bool visited = model->hasVisitPlayer(name);
    return SnsTeamStyle::colour(team ? (visited ? "team_titleColor_visit" : "team_titleColor_unvisit")
                                     : (visited ? "player_titleColor_visit" : "player_titleColor_unvisit"));
}

Node* rowNamed(Node* list, const std::string& name)
{
    if (auto* lv = dynamic_cast<engine::ui::ListView*>(list)) {
        for (auto* item : lv->getItems())
            if (item->getName() == name) return item;
        return nullptr;
    }
    return list ? list->getChildByName(name) : nullptr;
}

void removeRowNamed(Node* list, const std::string& name)
{
    auto* lv = dynamic_cast<engine::ui::ListView*>(list);
    if (!lv) return;
    // Works on a copy of the item list and stops after the first match, as removal shifts the
    // later indices. Plain nodes are left alone.
    const auto items = lv->getItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->getName() == name) {
            lv->removeItem(static_cast<int>(i));
            return;
        }
}

engine::RefPtr<engine::ui::RadioButtonGroup> makeTabs(Node* panel, const std::vector<TeamTab>& tabs,
                                                      std::function<void(int)> onSelect)
{
    // The panel must not be null. It also receives the group as a child and so keeps it alive
    // beside the buttons.
    panel->removeAllChildren();
    auto group = engine::ui::RadioButtonGroup::create();
    group->addEventListener(
        [onSelect = std::move(onSelect)](engine::ui::RadioButton*, int index, engine::ui::RadioButtonGroup::EventType) {
            onSelect(index);
        });
    panel->addChild(group.get());
    float x = 0;
    for (const TeamTab& t : tabs) {
        auto tab = engine::ui::RadioButton::create(t.frame + "1.png", t.frame + "2.png", engine::ui::TextureResType::Plist);
        tab->setName(t.name);
        tab->setAnchorPoint({0.5f, 0});
        const engine::Size size = tab->getContentSize();
        // The anchor is the bottom centre, so half the width is added to the left edge. Widths 100
        // and 80 put the tabs at x 50 and 143, as the second starts at 100 + 3.
        tab->setPosition({x + size.width / 2, 0});
        auto label = engine::ui::Text::create(t.caption, "fonts/msyh.ttf", 18);
        label->setPosition({size.width / 2, size.height / 2});
        tab->addChild(label.get());
        x += size.width + 3;
        group->addRadioButton(tab.get());
        panel->addChild(tab.get());
    }
    // Done after the buttons are in the group, and without calling onSelect, so the caller has to
    // draw the first tab itself.
    group->setSelectedButtonWithoutEvent(0);
    return group;
}

} // namespace snsrows
