#include "src/app/views/sns/Dlg_SNS_Team.h"

#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/views/sns/dlg_sns_team", [] {});
} // namespace

engine::RefPtr<Dlg_SNS_Team> Dlg_SNS_Team::create()
{
    return engine::createNode<Dlg_SNS_Team>();
}

bool Dlg_SNS_Team::init()
{
    if (!Layer::init()) return false;
    setName("Dlg_SNS_Team");
    return true;
}

void Dlg_SNS_Team::onEnter()
{
    Layer::onEnter();
    if (layout_) return;
    layout_ = engine::LayoutLoader::createNode(kLayout);
    if (!layout_) {
        engine::logError("Dlg_SNS_Team: the team panel's layout is missing");
        return;
    }
    addChild(layout_.get());
    onAction_refresh();
}

void Dlg_SNS_Team::onAction_refresh()
{
    if (!layout_) return;
    if (auto* text = engine::seekChild<engine::ui::Text>(layout_.get(), "Text_noTeam")) text->setString("暂无队伍");
}
