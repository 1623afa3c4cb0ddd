#pragma once
// The records of a beginner guide, on a floor below the guide's model, node and
// catalogue, which all pass them around.
#include "engine/ui/ImageSource.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class View_Guide;

// What the unlock notice of a quick guide shows and where its go button leads.
struct GuideDialogInfo {
    struct Icon {
        std::string name; // the feature's name in the dialog's line
        std::string path; // the icon, an atlas frame name
        engine::ui::TextureResType resType = engine::ui::TextureResType::Plist;
    } icon;
    std::optional<int> openPanelID;
    nlohmann::json openFrameID; // null when the panel's default is wanted
};

// One action of a step. func is one of "openCsb", "talk", "moveHitPos", "nextStep",
// "callFunc", "wait", "gainModule".
struct GuideAction {
    std::string func;
    std::string data;      // openCsb: the layout; talk: the text
    std::string hitWidget; // openCsb: a child of the layout; else a registry name
    std::string hitDir;    // "up", "down", "left", "right" or "" (centred)
    std::string pos;       // talk: "right", else the left side
    std::string icon;      // gainModule
    bool iconType = false; // gainModule: true for an atlas frame, else an image file
    // callFunc: called, result ignored; wait: true when the step may go on.
    std::function<bool(View_Guide& view)> action;
};
using GuideStep = std::vector<GuideAction>;

struct GuideInfo {
    using QuickAction =
        std::function<std::optional<GuideDialogInfo>(View_Guide& view, const GuideInfo& info)>;

    int id = 0;
    std::string tag;
    bool isForce = false;
    // 0 not started, 1 started in this stay, -1 finished.
    int guideStep = 0;
    std::vector<GuideStep> steps;
    // Quick guides: prepares the in-game screen and gives the notice's record.
    QuickAction action;
};
