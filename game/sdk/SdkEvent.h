#pragma once
// An event without arguments that screens listen to (for example "a rewarded video was
// watched"). Listeners are kept in the order added; raising calls a copy of the list, so a
// listener may add or remove listeners, itself included, while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace game {

class SdkEvent {
public:
    using Listener = std::function<void()>;
    using Token = int;

    Token Add(Listener listener) {
        const Token token = ++lastToken_;
        listeners_.emplace_back(token, std::move(listener));
        return token;
    }

    void Remove(Token token) {
        std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
    }

    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }

    void Raise() const {
        if (listeners_.empty()) return;
        const auto snapshot = listeners_;
        for (const auto& [token, listener] : snapshot)
            if (listener) listener();
    }

private:
    std::vector<std::pair<Token, Listener>> listeners_;
    Token lastToken_ = 0;
};

}  // namespace game
