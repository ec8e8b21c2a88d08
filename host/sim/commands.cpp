// Commands: creation and look-up by name, handlers before and after the simulator's own
// processing, executions counted per command, and commands held down across frames.
#include <algorithm>

#include "world.h"

namespace {

using sim::internal::Command;
using sim::internal::CommandHandler;
using sim::internal::LogAndContinue;
using sim::internal::RunCommandPhase;
using sim::internal::TheWorld;

}  // namespace

namespace sim::internal {

// Runs one phase: the handlers registered before the simulator's own processing, that
// processing (nothing to do here), then those registered after. A handler returning 0
// consumes the phase, so no later handler sees it.
void RunCommandPhase(XPLMCommandRef ref, XPLMCommandPhase phase) {
    const Command* command = TheWorld().commands.Resolve(ref);
    if (!command) return;
    // A copy: a handler may register further handlers while it runs.
    const std::vector<CommandHandler> handlers = command->handlers;
    for (bool before : {true, false})
        for (const CommandHandler& handler : handlers)
            if (handler.before == before && handler.callback(ref, phase, handler.refcon) == 0)
                return;
}

void ContinueHeldCommands() {
    // A copy: a handler may press or release commands while it runs.
    const std::vector<XPLMCommandRef> held = TheWorld().held_commands;
    for (XPLMCommandRef ref : held) {
        const auto& now_held = TheWorld().held_commands;
        if (std::find(now_held.begin(), now_held.end(), ref) != now_held.end())
            RunCommandPhase(ref, xplm_CommandContinue);
    }
}

void AddSimulatorCommands(World& world) {
    world.commands.Obtain("sim/ground_ops/jetway").description = "Jetway: attach or detach";
}

}  // namespace sim::internal

namespace sim {

int CommandCount(const std::string& name) {
    const internal::Command* command = internal::TheWorld().commands.Find(name);
    return command ? command->executions : 0;
}

std::string CommandDescription(const std::string& name) {
    const internal::Command* command = internal::TheWorld().commands.Find(name);
    return command ? command->description : "";
}

void RemoveCommand(const std::string& name) { internal::TheWorld().commands.Remove(name); }

void PressCommand(const std::string& name) {
    auto& world = internal::TheWorld();
    internal::Command* command = world.commands.Find(name);
    if (!command) return;
    XPLMCommandRef ref = command;
    if (std::find(world.held_commands.begin(), world.held_commands.end(), ref) !=
        world.held_commands.end())
        return;  // a key that is down already
    ++command->executions;
    RunCommandPhase(ref, xplm_CommandBegin);
    internal::TheWorld().held_commands.push_back(ref);
}

void ReleaseCommand(const std::string& name) {
    auto& world = internal::TheWorld();
    XPLMCommandRef ref = world.commands.Find(name);
    auto it = std::find(world.held_commands.begin(), world.held_commands.end(), ref);
    if (!ref || it == world.held_commands.end()) return;
    world.held_commands.erase(it);
    RunCommandPhase(ref, xplm_CommandEnd);
}

}  // namespace sim

XPLMCommandRef XPLMCreateCommand(const char* inName, const char* inDescription) {
    return LogAndContinue("XPLMCreateCommand", [&]() -> XPLMCommandRef {
        if (!inName || !*inName) return nullptr;
        auto& commands = TheWorld().commands;
        if (Command* existing = commands.Find(inName)) return existing;
        Command& created = commands.Obtain(inName);
        created.description = inDescription ? inDescription : "";
        return &created;
    });
}

XPLMCommandRef XPLMFindCommand(const char* inName) {
    return LogAndContinue("XPLMFindCommand", [&]() -> XPLMCommandRef {
        return inName ? TheWorld().commands.Find(inName) : nullptr;
    });
}

void XPLMRegisterCommandHandler(XPLMCommandRef inCommand, XPLMCommandCallback_f inHandler,
                                int inBefore, void* inRefcon) {
    LogAndContinue("XPLMRegisterCommandHandler", [&] {
        Command* command = TheWorld().commands.Resolve(inCommand);
        if (command && inHandler) command->handlers.push_back({inHandler, inBefore != 0, inRefcon});
    });
}

// Removes the first handler registered with the same function, phase order and refcon.
void XPLMUnregisterCommandHandler(XPLMCommandRef inComand, XPLMCommandCallback_f inHandler,
                                  int inBefore, void* inRefcon) {
    LogAndContinue("XPLMUnregisterCommandHandler", [&] {
        Command* command = TheWorld().commands.Resolve(inComand);
        if (!command) return;
        auto& handlers = command->handlers;
        auto it = std::find_if(handlers.begin(), handlers.end(), [&](const CommandHandler& h) {
            return h.callback == inHandler && h.before == (inBefore != 0) && h.refcon == inRefcon;
        });
        if (it != handlers.end()) handlers.erase(it);
    });
}

void XPLMCommandOnce(XPLMCommandRef inCommand) {
    LogAndContinue("XPLMCommandOnce", [&] {
        Command* command = TheWorld().commands.Resolve(inCommand);
        if (!command) return;
        // Counted when issued, whatever its handlers do with it.
        ++command->executions;
        RunCommandPhase(inCommand, xplm_CommandBegin);
        RunCommandPhase(inCommand, xplm_CommandEnd);
    });
}
