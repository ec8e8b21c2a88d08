// Menus: the simulator's Plugins menu, the menus and items that plugins add, and the choice
// of an item as the user makes it.
#include "world.h"

namespace {

using sim::internal::LogAndContinue;
using sim::internal::Menu;
using sim::internal::TheWorld;

// The first menu called `name`, in the order of creation.
Menu* FindMenu(const std::string& name) {
    for (auto& [number, menu] : TheWorld().menus)
        if (menu.name == name) return &menu;
    return nullptr;
}

}  // namespace

namespace sim::internal {

void AddSimulatorMenus(World& world) {
    world.plugins_menu = world.menus.Add({"Plugins", nullptr, nullptr, {}});
}

}  // namespace sim::internal

namespace sim {

std::vector<std::string> MenuItems(const std::string& menu) {
    std::vector<std::string> names;
    if (const Menu* found = FindMenu(menu))
        for (const auto& item : found->items) names.push_back(item.name);
    return names;
}

bool ChooseMenuItem(const std::string& menu, const std::string& item) {
    const Menu* found = FindMenu(menu);
    if (!found) return false;
    for (const auto& candidate : found->items) {
        if (candidate.name != item) continue;
        // Copies: the handler may add menus or items while it runs.
        XPLMMenuHandler_f handler = found->handler;
        void* menu_ref = found->ref;
        void* item_ref = candidate.ref;
        if (handler) handler(menu_ref, item_ref);
        return true;
    }
    return false;
}

}  // namespace sim

XPLMMenuID XPLMFindPluginsMenu(void) {
    return LogAndContinue("XPLMFindPluginsMenu", [] { return TheWorld().plugins_menu; });
}

XPLMMenuID XPLMCreateMenu(const char* inName, XPLMMenuID inParentMenu, int inParentItem,
                          XPLMMenuHandler_f inHandler, void* inMenuRef) {
    return LogAndContinue("XPLMCreateMenu", [&]() -> XPLMMenuID {
        if (!inName) return nullptr;
        auto& menus = TheWorld().menus;
        // Without a parent the menu goes into the menu bar; with one, it opens from one of
        // the parent's items.
        if (inParentMenu) {
            const Menu* parent = menus.Resolve(inParentMenu);
            if (!parent || inParentItem < 0 ||
                inParentItem >= static_cast<int>(parent->items.size()))
                return nullptr;
        }
        return menus.Add({inName, inHandler, inMenuRef, {}});
    });
}

void XPLMClearAllMenuItems(XPLMMenuID inMenuID) {
    LogAndContinue("XPLMClearAllMenuItems", [&] {
        if (Menu* menu = TheWorld().menus.Resolve(inMenuID)) menu->items.clear();
    });
}

void XPLMRemoveMenuItem(XPLMMenuID inMenu, int inIndex) {
    LogAndContinue("XPLMRemoveMenuItem", [&] {
        Menu* menu = TheWorld().menus.Resolve(inMenu);
        if (menu && inIndex >= 0 && inIndex < static_cast<int>(menu->items.size()))
            menu->items.erase(menu->items.begin() + inIndex);
    });
}

// The simulator's own Plugins menu stays whatever a plugin asks.
void XPLMDestroyMenu(XPLMMenuID inMenuID) {
    LogAndContinue("XPLMDestroyMenu", [&] {
        if (inMenuID != TheWorld().plugins_menu) TheWorld().menus.Remove(inMenuID);
    });
}

int XPLMAppendMenuItem(XPLMMenuID inMenu, const char* inItemName, void* inItemRef,
                       int /*inDeprecatedAndIgnored*/) {
    return LogAndContinue("XPLMAppendMenuItem", [&]() -> int {
        Menu* menu = TheWorld().menus.Resolve(inMenu);
        if (!menu || !inItemName) return -1;
        menu->items.push_back({inItemName, inItemRef});
        return static_cast<int>(menu->items.size()) - 1;
    });
}
