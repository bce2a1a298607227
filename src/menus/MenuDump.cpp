/*
 * Walks the running scene twice and writes the kinds of its popups and notices as two arrays of
 * integers, both present even when empty.
 */
#include "menus/MenuDump.h"

#include "engine/Engine.h"
#include "menus/GameNotification.h"
#include "menus/PopupGame.h"

namespace {

// Visits a parent before its children, so the arrays follow tree order. A null scene visits
// nothing.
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
        // The tag filters cheaply; the cast then confirms the type before getType() is called.
        if (n->getTag() != PopupGame::kTag) return;
        if (auto* popup = dynamic_cast<PopupGame*>(n)) w.Int(static_cast<int>(popup->getType()));
    });
    w.EndArray();
    w.Key("notices");
    w.StartArray();
    forEachNode(scene, [&](eng::Node* n) {
        if (n->getTag() != GameNotification::kTag) return;
        if (auto* notice = dynamic_cast<GameNotification*>(n)) w.Int(static_cast<int>(notice->getType()));
    });
    w.EndArray();
}
