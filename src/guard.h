// The one guard for every function the simulator calls: nothing thrown inside the plugin
// may reach the simulator. A caught exception is the plugin's fatal error: it is logged,
// and the plugin stays inert until it is unloaded.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

// Logs "fatal error: '<what>'" and sets error_disabled.
void FatalError(const char* what) noexcept;

// Runs `fn`; after a fatal error inside it returns `fallback`.
template <typename Fn, typename Result = std::invoke_result_t<Fn>>
Result Guarded(Result fallback, Fn&& fn) noexcept {
    try {
        return std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        FatalError(e.what());
    } catch (...) {
        FatalError("unknown exception");
    }
    return fallback;
}

// Runs `fn`, which returns nothing, under the same guard.
template <typename Fn>
void Guarded(Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        FatalError(e.what());
    } catch (...) {
        FatalError("unknown exception");
    }
}
