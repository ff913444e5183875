/*
 * Keeps one factory per command in a map and calls it anew for each window requested.
 */
#include "shell/ui/commandwindows.h"

void CommandWindows::add(MainCommand command, Factory factory) {
    m_factories[command] = std::move(factory);
}

bool CommandWindows::has(MainCommand command) const {
    return m_factories.count(command) != 0;
}

std::vector<MainCommand> CommandWindows::commands() const {
    std::vector<MainCommand> list;
    for (const auto& [command, factory] : m_factories)
        if (factory)
            list.push_back(command);
    return list;
}

std::unique_ptr<QDialog> CommandWindows::create(MainCommand command, AppContext& context,
                                                const LoggedUser& user) const {
    const auto found = m_factories.find(command);
    // An empty factory counts as no window, just like a missing entry, because calling an empty
    // std::function throws std::bad_function_call.
    if (found == m_factories.end() || !found->second)
        return nullptr;
    return found->second(context, user);
}
