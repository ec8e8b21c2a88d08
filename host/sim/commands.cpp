// Commands: creation and look-up by name, handlers before and after the simulator's own
// processing, and executions counted per command.
#include "world.h"

namespace {

using sim::internal::Command;
using sim::internal::CommandHandler;
using sim::internal::Guarded;
using sim::internal::TheWorld;

// Runs one phase: the handlers registered before the simulator's own processing, that
// processing (nothing to do here), then those registered after. A handler returning 0
// consumes the phase, so no later handler sees it.
void RunPhase(XPLMCommandRef ref, XPLMCommandPhase phase) {
    const Command* command = TheWorld().commands.Resolve(ref);
    if (!command) return;
    // A copy: a handler may register further handlers while it runs.
    const std::vector<CommandHandler> handlers = command->handlers;
    for (bool before : {true, false})
        for (const CommandHandler& handler : handlers)
            if (handler.before == before && handler.callback(ref, phase, handler.refcon) == 0)
                return;
}

}  // namespace

namespace sim::internal {

void AddSimulatorCommands(World& world) {
    world.commands.Obtain("sim/ground_ops/jetway").description = "Jetway: attach or detach";
}

}  // namespace sim::internal

namespace sim {

int CommandCount(const std::string& name) {
    const internal::Command* command = internal::TheWorld().commands.Find(name);
    return command ? command->executions : 0;
}

}  // namespace sim

XPLMCommandRef XPLMCreateCommand(const char* inName, const char* inDescription) {
    return Guarded("XPLMCreateCommand", [&]() -> XPLMCommandRef {
        if (!inName || !*inName) return nullptr;
        auto& commands = TheWorld().commands;
        if (Command* existing = commands.Find(inName)) return existing;
        Command& created = commands.Obtain(inName);
        created.description = inDescription ? inDescription : "";
        return &created;
    });
}

XPLMCommandRef XPLMFindCommand(const char* inName) {
    return Guarded("XPLMFindCommand", [&]() -> XPLMCommandRef {
        return inName ? TheWorld().commands.Find(inName) : nullptr;
    });
}

void XPLMRegisterCommandHandler(XPLMCommandRef inCommand, XPLMCommandCallback_f inHandler,
                                int inBefore, void* inRefcon) {
    Guarded("XPLMRegisterCommandHandler", [&] {
        Command* command = TheWorld().commands.Resolve(inCommand);
        if (command && inHandler) command->handlers.push_back({inHandler, inBefore != 0, inRefcon});
    });
}

void XPLMCommandOnce(XPLMCommandRef inCommand) {
    Guarded("XPLMCommandOnce", [&] {
        Command* command = TheWorld().commands.Resolve(inCommand);
        if (!command) return;
        // Counted when issued, whatever its handlers do with it.
        ++command->executions;
        RunPhase(inCommand, xplm_CommandBegin);
        RunPhase(inCommand, xplm_CommandEnd);
    });
}
