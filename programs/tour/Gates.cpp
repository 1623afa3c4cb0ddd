#include "programs/tour/Gates.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

#include <cstdio>
#include <ostream>
#include <string_view>

namespace tour {

// A run names only so many pictures; server data cannot grow the set past this.
constexpr size_t kMissingNamesKept = 256;

MissingPictures::MissingPictures()
{
    previous_ = engine::logging::setSink([this](engine::LogLevel level, const std::string& text) {
        note(level, text);
        if (previous_)
            previous_(level, text);
        else
            std::fprintf(stderr, "[%c] %s\n", "DIWE"[static_cast<int>(level)], text.c_str());
    });
}

MissingPictures::~MissingPictures()
{
    engine::logging::setSink(std::move(previous_));
}

void MissingPictures::note(engine::LogLevel level, const std::string& text)
{
    if (level < engine::LogLevel::Warn || names_.size() >= kMissingNamesKept) return;
    for (std::string_view head : {"picture missing: ", "no sprite frame: "}) {
        if (!text.starts_with(head)) continue;
        std::string name = text.substr(head.size());
        // The renderer's last line before it stops naming says so after the name.
        if (auto cut = name.find(" (further"); cut != std::string::npos) name.resize(cut);
        names_.insert(name);
    }
}

namespace {

struct Placed {
    engine::Node* node;
    engine::Node* view; // the view it belongs to (see inDrawOrder)
};

// Every node in drawing order, with the view it belongs to: the scene's children, the
// UI root's, and any node of a view class (named "...View") start a view of their own.
void inDrawOrder(engine::Node* n, engine::Node* view, bool holdsViews, std::vector<Placed>& out)
{
    const auto& kids = n->getChildren();
    auto visitChild = [&](engine::Node* child) {
        const bool ownView = holdsViews || child->getName().ends_with("View");
        inDrawOrder(child, ownView ? child : view, child->getName() == "UIRootView", out);
    };
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visitChild(kids[i].get());
    out.push_back({n, view});
    for (; i < kids.size(); ++i) visitChild(kids[i].get());
}

bool takesTouches(const engine::ui::Widget& w)
{
    return w.isTouchEnabled() && w.isEnabled() && w.isVisibleInTree() && w.isRunning();
}

bool claimsTaps(const engine::ui::Widget& w)
{
    return takesTouches(w) && w.isSwallowTouches();
}

bool isControl(const engine::Node* n)
{
    return dynamic_cast<const engine::ui::Button*>(n) || dynamic_cast<const engine::ui::CheckBox*>(n);
}

bool isAncestor(const engine::Node* a, const engine::Node* of)
{
    for (const engine::Node* p = of->getParent(); p; p = p->getParent())
        if (p == a) return true;
    return false;
}

// A widget over the whole screen is a veil that shuts what lies under it on purpose
// (a menu that closes on a tap beside it, a modal dialog).
bool isVeil(const engine::ui::Widget& w)
{
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return w.hitTest(origin + engine::Vec2(1, 1)) &&
           w.hitTest(origin + engine::Vec2(size.width - 1, size.height - 1));
}

std::string nameOf(const engine::Node* n)
{
    return n->getName().empty() ? n->typeName() : n->getName();
}

} // namespace

std::vector<std::string> coveredControls(engine::Node* root)
{
    std::vector<std::string> found;
    if (!root) return found;
    std::vector<Placed> order;
    inDrawOrder(root, root, true, order);
    for (size_t i = 0; i < order.size(); ++i) {
        auto* control = dynamic_cast<engine::ui::Widget*>(order[i].node);
        if (!control || !isControl(control) || !takesTouches(*control)) continue;
        const engine::Size& s = control->getContentSize();
        if (s.width <= 0 || s.height <= 0) continue;
        const engine::Vec2 centre = control->convertToWorldSpace({s.width / 2, s.height / 2});
        if (!control->hitTest(centre)) continue; // scrolled out of its clipping
        // The front-most widget in front of it that would take a tap at its centre.
        for (size_t j = order.size(); j-- > i + 1;) {
            if (order[j].view != order[i].view) continue;
            auto* cover = dynamic_cast<engine::ui::Widget*>(order[j].node);
            if (!cover || !claimsTaps(*cover) || isAncestor(control, cover) || !cover->hitTest(centre) ||
                isVeil(*cover))
                continue;
            found.push_back(nameOf(control) + " under " + nameOf(cover));
            break;
        }
    }
    return found;
}

void Gates::afterStep(int number, const std::string& step, engine::Node* root, std::ostream& out)
{
    for (const std::string& pair : coveredControls(root)) {
        out << "tour: step " << number << " " << step << ": covered control: " << pair << "\n";
        covered_.insert(pair);
    }
}

std::string Gates::verdict(std::ostream& out) const
{
    std::string why;
    if (!covered_.empty()) why = std::to_string(covered_.size()) + " covered controls";
    if (!missing_.names().empty()) {
        out << "tour: pictures missing:";
        for (const std::string& name : missing_.names()) out << " " << name;
        out << "\n";
        why += (why.empty() ? "" : " and ") + std::to_string(missing_.names().size()) + " missing pictures";
    }
    return why;
}

} // namespace tour
