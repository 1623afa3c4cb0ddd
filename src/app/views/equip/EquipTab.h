#pragma once
// What the forging window knows of the widget of a tab: created with no arguments,
// added as the only child of the window's content area, then told its window.
#include "engine/scene/Scene.h"

class View_Equip;

class EquipTab : public engine::Layer {
public:
    // Set after the widget entered: a tab reads it only in later handlers.
    View_Equip* view_equip = nullptr;
};
