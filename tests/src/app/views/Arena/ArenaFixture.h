#pragma once
// The in-game screen with the arena's screens: replies of the arena and credit-shop
// modules, the requests they send with their data, and the pictures they show.
#include "../GrowthTabsFixture.h"
#include "core/ui/HTMLLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/Arena/ArenaCommon.h"

namespace mainscenetest {

class ArenaTest : public GrowthTabsTest {
protected:
    struct Sent {
        long long func;
        nlohmann::json data;
    };
    // JSON requests of the module since the last take, with their data.
    std::vector<Sent> sent(int module)
    {
        std::vector<Sent> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            if (req->getModuleID() == module) out.push_back({req->getFuncID(), JsonMsg_decode(req->getJsonData())});
        }
        return out;
    }
    engine::ui::Widget* widget(engine::Node* in, const std::string& name)
    {
        return in ? engine::seekChild<engine::ui::Widget>(in, name) : nullptr;
    }
    bool visible(engine::Node* in, const std::string& name)
    {
        engine::Node* n = in ? engine::seekChild(in, name) : nullptr;
        return n && n->isVisible();
    }
    std::string frameOf(engine::Node* in, const std::string& name)
    {
        auto* image = in ? engine::seekChild<engine::ui::ImageView>(in, name) : nullptr;
        return image ? image->getTextureName() : "<none>";
    }
    // All texts under a node, in drawing order, joined.
    static std::string textsUnder(engine::Node* node)
    {
        std::string out;
        if (!node) return out;
        if (auto* t = dynamic_cast<engine::ui::Text*>(node)) out += t->getString();
        if (auto* rich = dynamic_cast<tolv::HTMLLabel*>(node)) out += rich->getPlainText();
        for (const auto& child : node->getChildren()) out += textsUnder(child.get());
        return out;
    }
};

} // namespace mainscenetest
