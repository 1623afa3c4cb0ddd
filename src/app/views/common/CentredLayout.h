#pragma once
// Placing a layout at the centre of a view or of the screen.
#include "engine/scene/Node.h"

#include <string>

// The layout by name with its anchor at its middle, at the view's origin; none when missing.
engine::RefPtr<engine::Node> loadCentredLayout(engine::Node* view, const std::string& layoutName);
// The centre of the visible screen.
engine::Vec2 screenCentre();
