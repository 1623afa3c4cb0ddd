#include "src/app/views/NpcTalkView.h"

engine::RefPtr<NpcTalkView> NpcTalkView::create(const std::string& text, long long npcObjID, int portrait)
{
    return engine::createNode<NpcTalkView>(text, npcObjID, portrait);
}

bool NpcTalkView::init(const std::string& text, long long npcObjID, int portrait)
{
    if (!Layer::init()) return false;
    setName("NpcTalkView");
    text_ = text;
    npcObjID_ = npcObjID;
    portrait_ = portrait;
    return true;
}
