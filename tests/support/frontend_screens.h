// Shared by the front-end screen tests: resources loaded by name, a main
// menu that only counts its showings, and the last listed widget of a type.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"

// Loads every resource whose name (lower case) starts with one of the prefixes.
inline void LoadResourcesStartingWith(std::initializer_list<const char*> prefixes) {
    for (const auto& res : gResManager->Resources)
        for (const char* p : prefixes)
            if (res->Name.rfind(p, 0) == 0) {
                res->Load();
                break;
            }
}

// The main menu as the screens that lead back to it see it: shown or not.
class TMenuStub : public TMainMenu {
public:
    int shown = 0;
    int SetHided(int hided) override {
        if (!hided) ++shown;
        return TWidget::SetHided(hided);
    }
};

// The last widget of type T in the widget manager's list, or null.
template <class T>
std::shared_ptr<T> FindListed() {
    std::shared_ptr<T> found;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto t = std::dynamic_pointer_cast<T>(w)) found = t;
    return found;
}
