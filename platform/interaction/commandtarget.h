// Command routing, in place of the window class library's command targets; used by both
// editors. Menus, tool bars, accelerators, tool keys and dialog buttons whose control id is a
// command id all send one command id. The schematic editor's shell offers each id to its
// targets in turn (active view, its document, the child frame, the main frame, the application)
// until one handles it; before a menu opens or the tool bar is refreshed it asks the same chain
// for the item's state. Qt-free: targets are plain C++ classes, the Qt layer only forwards.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The state of one menu item, tool bar button or status pane as an update rule leaves it.
// Starts enabled, unchecked and with no text change.
struct CCmdUI {
    int m_nID = 0;
    bool m_bEnabled = true;
    // 0 unchecked, 1 checked (radio items use 1 too).
    int m_nCheck = 0;
    // Set when the rule replaces the item's text (status panes, the recent-file items); CP932.
    std::optional<std::string> m_strText;

    void Enable(bool enable = true) { m_bEnabled = enable; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(std::string text) { m_strText = std::move(text); }
};

class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    // Runs the command when this target handles `id`; true when it did.
    virtual bool OnCommand(int id) = 0;
    // Applies this target's update rule for ui.m_nID; true when it has one (the chain then
    // stops). A command that some target handles but none updates stays enabled.
    virtual bool OnUpdateCommand(CCmdUI& ui) = 0;
    // True when this target would run `id` (asked without running it). A menu item or button
    // whose command no target of the chain handles is shown disabled.
    virtual bool HasHandler(int id) const {
        (void)id;
        return false;
    }
};

// A target's command table as data: command id (or an inclusive id range) -> handler and
// optional update rule. `T` is the target class; handlers take the command id so one handler
// can serve a range.
template <class T>
class CCommandTable {
public:
    using Handler = void (T::*)(int id);
    using Updater = void (T::*)(CCmdUI& ui);
    struct Entry {
        int m_nFirst;
        int m_nLast;
        Handler m_pfnCommand;  // may be null: update rule only
        Updater m_pfnUpdate;   // may be null: always enabled
    };

    CCommandTable(std::initializer_list<Entry> entries) : m_entries(entries) {}

    const Entry* Find(int id) const {
        for (const Entry& e : m_entries)
            if (id >= e.m_nFirst && id <= e.m_nLast) return &e;
        return nullptr;
    }
    bool Dispatch(T& target, int id) const {
        const Entry* e = Find(id);
        if (!e || !e->m_pfnCommand) return false;
        (target.*(e->m_pfnCommand))(id);
        return true;
    }
    bool Has(int id) const {
        const Entry* e = Find(id);
        return e && e->m_pfnCommand;
    }
    bool Update(T& target, CCmdUI& ui) const {
        const Entry* e = Find(ui.m_nID);
        if (!e || !e->m_pfnUpdate) return false;
        (target.*(e->m_pfnUpdate))(ui);
        return true;
    }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// Offers a command to each target in order; true when one handled it.
inline bool RouteCommand(std::initializer_list<CCommandTarget*> chain, int id) {
    for (CCommandTarget* t : chain)
        if (t && t->OnCommand(id)) return true;
    return false;
}
// Asks each target in order for its update rule; the first rule found decides.
inline void RouteUpdate(std::initializer_list<CCommandTarget*> chain, CCmdUI& ui) {
    for (CCommandTarget* t : chain)
        if (t && t->OnUpdateCommand(ui)) return;
}
// True when some target of the chain handles `id`.
inline bool RouteHasHandler(std::initializer_list<CCommandTarget*> chain, int id) {
    for (CCommandTarget* t : chain)
        if (t && t->HasHandler(id)) return true;
    return false;
}
