#pragma once
// In the game for the gem window and dialog tests: the real main scene and UI root, a
// bag of 40 cells, and the floating tips posted meanwhile.
#include "../TitleWingFixture.h"
#include "core/msg/LocalMessages.h"
#include "src/app/LocalMsgID.h"

namespace gemtest {

class GemFixture : public mainscenetest::TitleWingTest {
protected:
    void SetUp() override
    {
        TitleWingTest::SetUp();
        playIn();
        player()->setBagCapacity(40);
        tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, &probe_,
                                                            [this](int, tolv::MsgObject* m) {
                                                                if (auto* t = tolv::msgCast<tolv::LM_TipInfo>(m))
                                                                    tips.push_back(t->getText());
                                                            });
    }
    void TearDown() override
    {
        tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_TIP_NORMAL, &probe_);
        TitleWingTest::TearDown();
    }

    std::vector<std::string> tips;

private:
    struct Probe : engine::Ref {};
    Probe probe_;
};

} // namespace gemtest
