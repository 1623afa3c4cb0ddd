// The in-game screen's chat mini box, and the chat window it opens, hidden until then.
#include "src/app/views/MainUIView.h"
#include "src/app/views/UIRootView.h"
#include "src/app/views/roleChat/ChatMsgView.h"
#include "src/app/views/roleChat/ChatView.h"

void MainUIView::buildChatBox()
{
    auto chat = ChatMsgView::create();
    chatMagView = chat.get();
    addChild(chat.get());
    if (UIRootView* uiRoot = UIRootView::getInstance()) {
        auto chatWindow = ChatView::create();
        uiRoot->addChatView(chatWindow.get());
        chatWindow->setVisible(false);
    }
}
