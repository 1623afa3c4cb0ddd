// The treasure hunt's panel: the entry condition in three parts, the rules, the
// drops, and the go button that makes the hunt's model and sends the player in.
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/views/Activity/ActivityInfoView.h"
#include "src/app/views/Activity/Model_Activity_DGDB.h"
#include "src/app/views/Game_Common.h"

using engine::Node;
using nlohmann::json;

// Does the whole panel in one pass from the static record and the reply, and can run again for a
// new reply since it sets each text and state afresh.
void ActivityInfoView::onUpdate_activity_dxdb(Node* panel, const json& base, const json& change)
{
    // Without a status the hunt counts as closed.
    const bool open = JsonMsg_int(change, "Status").value_or(0) != 0;
    if (auto* play = engine::seekChild<engine::ui::Button>(panel, "btn_play")) {
        play->setEnabled(open);
        play->setBright(open);
        play->setTitleText(open ? "立即前往" : "暂未开启");
        play->addClickEventListener([this](engine::Ref*) {
            playSound("sound/104.mp3");
            Model_Activity_DGDB::getInstance();
            postMsg_play_activity(ModuleID::MODULE_ID_ACTIVITY_DXDB, std::nullopt);
            close();
        });
    }
    // The closed marker is the exact opposite of the go button's state.
    if (Node* closed = engine::seekChild(panel, "btn_cant_play")) closed->setVisible(!open);

    const std::vector<std::string> parts = stringSplit(JsonMsg_text(base, "ConditionInfo"), "|");
    // Running right edge of the labels placed so far. If the first sits at 20 and is 60 wide, the
    // second starts at 80; this holds for labels anchored at their left edge.
    float x = 0;
    bool placed = false;
    const char* names[] = {"txt_cond_pre", "txt_cond_content", "txt_cond_next"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* label = engine::seekChild<engine::ui::Text>(panel, names[i]);
        if (!label) continue;
        // Missing parts become empty labels, and parts after the third are ignored.
        label->setString(i < parts.size() ? parts[i] : std::string());
        // Each part starts where the one before it ends.
        if (placed) label->setPositionX(x);
        // Measured after the text is set, since the width depends on it.
        x = label->getPositionX() + label->getContentSize().width;
        placed = true;
    }
    if (auto* rule = engine::seekChild<engine::ui::Text>(panel, "lab_info")) rule->setString(JsonMsg_text(base, "RuleInfo"));
    fillPrizeStrip(engine::seekChild<engine::ui::ListView>(panel, "list_items"),
                   base.is_object() ? base.value("PrizeList", json()) : json());
}
