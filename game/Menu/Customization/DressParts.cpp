/*
 * Looks up model parts by path or name and switches them so that one item of a category is
 * visible. ShowDress uses FindDressPart for both hiding and showing, so an item without a part is
 * skipped.
 */
#include "game/Menu/Customization/DressParts.h"

namespace Quorvale::Menu::Customization {

namespace {

// Searches depth first: a child, then everything below it, then its next sibling. The first match
// wins, and the starting transform itself is not compared.
Engine::Transform* FindByName(Engine::Transform* t, const std::string& name) {
    for (Engine::Transform* child : t->children()) {
        if (child->gameObject()->name() == name) {
            return child;
        }
        if (Engine::Transform* deeper = FindByName(child, name)) {
            return deeper;
        }
    }
    return nullptr;
}

}  // namespace

Engine::Transform* FindDressPart(Engine::Transform* model, const std::string& dressName) {
    if (model == nullptr || dressName.empty()) {
        return nullptr;
    }
    // The direct lookup goes first because the recursive search compares single object names and
    // cannot follow a path.
    Engine::Transform* part = model->Find(dressName);
    if (part == nullptr) {
        part = FindByName(model, dressName);
    }
    if (part == nullptr) {
        Engine::Log::Error("Customization: the model '" + model->gameObject()->name() +
                           "' has no part named '" + dressName + "'");
    }
    return part;
}

void ShowDress(Engine::Transform* model, const std::vector<Dress>& items, int shown) {
    for (const Dress& item : items) {
        if (Engine::Transform* part = FindDressPart(model, item.dressName)) {
            part->gameObject()->SetActive(false);
        }
    }
    // An index such as -1 leaves the whole category hidden.
    if (shown < 0 || static_cast<std::size_t>(shown) >= items.size()) {
        return;
    }
    // Showing comes after all the hiding, because two items may name the same part and a later one
    // would hide it again.
    if (Engine::Transform* part =
            FindDressPart(model, items[static_cast<std::size_t>(shown)].dressName)) {
        part->gameObject()->SetActive(true);
    }
}

}  // namespace Quorvale::Menu::Customization
