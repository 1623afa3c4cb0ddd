/*
 * Fills the blacklist tab from the local store and writes removals back to it. The first entry to
 * the scene builds the panel, makes one row per named entry and keeps the entry's store key as the
 * row's name. Each removal changes both the list and the store, then refresh() brings the counter
 * and the remove-all button in line with the rows left. No server message is involved.
 */
#include "src/app/views/roleRelated/BlackListView.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/roleRelated/RelatedCommon.h"

using engine::Node;
using engine::RefPtr;
using engine::ui::Text;
using engine::ui::Widget;
using nlohmann::json;

namespace {
const ModuleRegistry::Registrar kModule("app/views/roleRelated/BlackListView", [] {});

const engine::Color4B kUnderline{120, 185, 248, 255};
constexpr float kUnderlineBelow = 26;

} // namespace

RefPtr<BlackListView> BlackListView::create()
{
    return engine::createNode<BlackListView>();
}

bool BlackListView::init()
{
    if (!Node::init()) return false;
    setName("BlackListView");
    return true;
}

// Returns the node names of the rows, which addRow() set to the store keys, not the text on the
// labels.
std::vector<std::string> BlackListView::names() const
{
    std::vector<std::string> out;
    if (list_)
        for (Widget* row : list_->getItems()) out.push_back(row->getName());
    return out;
}

void BlackListView::onEnter()
{
    Node::onEnter();
    if (!built_) build();
}

void BlackListView::build()
{
    // Set before the panel is looked up, so a missing layout is not tried again on the next entry.
    built_ = true;
    Node* panel = RelatedCommon::adoptPanel(this, kLayout, "Panel_blackList");
    if (!panel) return;
    list_ = engine::seekChild<engine::ui::ListView>(panel, "list_blackList");
    if (list_) list_->setScrollBarEnabled(false);
    counter_ = engine::seekChild<Text>(panel, "text_num");
    removeAll_ = engine::childOf<Widget>(panel, "btn_cancel"); // the rows have their own
    if (removeAll_) removeAll_->addClickEventListener([this](engine::Ref*) { removeAll(); });
    const json stored = Game_UserDefault::getStoredBlackList();
    for (const auto& [key, brief] : stored.items()) {
        // Entries without their name are not shown (and stay stored).
        const std::string name = brief.is_object() ? JsonMsg_text(brief, "name") : std::string();
        if (name.empty()) continue;
        addRow(key, brief);
    }
    refresh();
}

// The key identifies the entry for removal, while the name inside brief is what the player sees. A
// missing level shows as 0, and a job without a career text shows as blank.
void BlackListView::addRow(const std::string& key, const json& brief)
{
    if (!list_) return;
    RefPtr<Widget> row = RelatedCommon::rowTemplate(kRowLayout);
    if (!row) return;
    row->setName(key);
    const std::string shown = RelatedCommon::shownName(JsonMsg_text(brief, "name"));
    RelatedCommon::setText(row.get(), "text_name", shown);
    RelatedCommon::setText(row.get(), "text_lv", std::to_string(JsonMsg_int(brief, "lv").value_or(0)));
    const char* career = PlayerCareer(JsonMsg_int(brief, "job").value_or(0));
    RelatedCommon::setText(row.get(), "text_job", career ? career : "");
    if (auto* label = engine::seekChild<Text>(row.get(), "text_name")) {
        RelatedCommon::hookName(label, {"gc"}, JsonMsg_text(brief, "name"));
        // Measured after the text is set, because the line must fit this name. The label's x is
        // taken as its middle: at x 100, y 50 with width 80, the line starts at x 60, y 24.
        const float width = label->getContentSize().width;
        const engine::Vec2 at = label->getPosition();
        RelatedCommon::drawUnderline(label->getParent(), {at.x - width / 2, at.y - kUnderlineBelow}, width,
                                     kUnderline);
    }
    Widget* self = row.get();
    if (auto* remove = engine::seekChild<Widget>(row.get(), "btn_cancel"))
        remove->addClickEventListener([this, self, key](engine::Ref*) { removeOne(self, key); });
    list_->pushBackCustomItem(row.get());
}

void BlackListView::removeOne(Widget* row, const std::string& key)
{
    if (list_) {
        // The position is looked up at the tap, since earlier removals shift the rows below them.
        const int at = list_->getIndex(row);
        if (at >= 0) list_->removeItem(at);
    }
    Game_UserDefault::removeFromBlackList(key);
    refresh();
}

void BlackListView::removeAll()
{
    if (list_) list_->removeAllItems();
    Game_UserDefault::clearBlackList();
    refresh();
}

void BlackListView::refresh()
{
    // A missing list counts as 0 rows, which greys out the remove-all button and shows an empty
    // count.
    const std::size_t n = list_ ? list_->getItemCount() : 0;
    if (removeAll_) {
        removeAll_->setEnabled(n > 0);
        removeAll_->setBright(n > 0);
    }
    if (counter_) counter_->setString(RelatedCommon::counterText(n, maxBlackListCount));
    if (list_) list_->refreshView();
}
