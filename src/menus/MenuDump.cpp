#include "menus/MenuDump.h"

#include "engine/Engine.h"
#if __has_include("menus/PopupGame.h")
#include "menus/PopupGame.h"
#define DELVER_HAS_POPUPS 1
#endif

namespace {

constexpr int kPopupTag = 6000;
constexpr int kNoticeTag = 7000;

template <class Fn>
void forEachNode(eng::Node* node, const Fn& fn) {
    if (!node) return;
    fn(node);
    for (eng::Node* child : node->getChildren()) forEachNode(child, fn);
}

}  // namespace

void writeMenuDump(app::JsonWriter& w) {
    auto* scene = eng::Director::getInstance()->getRunningScene();
    w.Key("popups");
    w.StartArray();
    forEachNode(scene, [&](eng::Node* n) {
        if (n->getTag() != kPopupTag) return;
#ifdef DELVER_HAS_POPUPS
        if (auto* popup = dynamic_cast<PopupGame*>(n)) w.Int(static_cast<int>(popup->getType()));
#endif
    });
    w.EndArray();
    w.Key("notices");
    w.StartArray();
    forEachNode(scene, [&](eng::Node* n) {
        if (n->getTag() == kNoticeTag) w.Int(n->getName().empty() ? -1 : std::atoi(n->getName().c_str()));
    });
    w.EndArray();
}
