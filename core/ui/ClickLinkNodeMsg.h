#pragma once
// What the core posts when a link of a rich-text label is tapped.
#include "core/msg/CoreMsgIds.h"
#include "core/msg/MsgObject.h"
#include "engine/base/Ref.h"

#include <string>

namespace tolv {

class LM_ClickLinkNode final : public MsgObject {
public:
    static engine::RefPtr<LM_ClickLinkNode> create()
    {
        return engine::RefPtr<LM_ClickLinkNode>(new LM_ClickLinkNode());
    }
    // The link's data as the markup wrote it ("" for a link without any).
    const std::string& getextData() const { return extData_; }
    void setextData(std::string data) { extData_ = std::move(data); }

private:
    LM_ClickLinkNode() = default;
    std::string extData_;
};

} // namespace tolv
