// The in-game screen's chat mini box, and the chat window it opens, hidden until then.
#include "src/app/views/MainUIView.h"
#include "src/app/views/MainUIView_Parts.h"

void MainUIView::buildChatBox()
{
    chatMagView = mainui::addChatBox(this);
}
