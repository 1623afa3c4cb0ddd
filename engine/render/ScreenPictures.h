#pragma once
// A screen of the game left (the login, the loading, character creation): the
// pictures only it showed are released once the next frame is drawn.
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

inline void releaseScreenPictures()
{
    if (Renderer* r = Director::getInstance()->getRenderer()) r->screenReplaced();
}

} // namespace engine
