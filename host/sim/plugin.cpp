// Plugins: the features they enable, and plugin binaries loaded and driven through their entry
// points as the simulator does it.
#include <dlfcn.h>

#include <cstring>

#include "XPLMPlugin.h"
#include "world.h"

namespace {

// The text of the last dl* error, or `fallback` when there is none.
std::string DlError(const char* fallback) {
    const char* text = dlerror();
    return text ? text : fallback;
}

// The three buffers of XPluginStart hold 256 characters each.
constexpr std::size_t kStartBuffer = 256;

std::string Written(const char* buffer) {
    return std::string(buffer, strnlen(buffer, kStartBuffer));
}

}  // namespace

namespace sim {

bool FeatureEnabled(const std::string& feature) {
    const auto& features = internal::TheWorld().features;
    auto it = features.find(feature);
    return it != features.end() && it->second;
}

PluginBinary::PluginBinary(const std::string& path) {
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error_ = DlError("dlopen failed");
        return;
    }
    // Each entry point is a function in the binary; a missing one leaves the binary unloaded.
    auto entry = [&](const char* name) -> void* {
        if (!error_.empty()) return nullptr;
        dlerror();
        void* symbol = dlsym(handle, name);
        if (!symbol) error_ = DlError((std::string("no entry point ") + name).c_str());
        return symbol;
    };
    start_ = reinterpret_cast<int (*)(char*, char*, char*)>(entry("XPluginStart"));
    stop_ = reinterpret_cast<void (*)()>(entry("XPluginStop"));
    enable_ = reinterpret_cast<int (*)()>(entry("XPluginEnable"));
    disable_ = reinterpret_cast<void (*)()>(entry("XPluginDisable"));
    receive_ = reinterpret_cast<void (*)(int, int, void*)>(entry("XPluginReceiveMessage"));
    if (!error_.empty()) {
        start_ = nullptr;
        stop_ = nullptr;
        enable_ = nullptr;
        disable_ = nullptr;
        receive_ = nullptr;
        dlclose(handle);
        return;
    }
    handle_ = handle;
}

PluginBinary::~PluginBinary() {
    if (handle_) dlclose(handle_);
}

int PluginBinary::Start() {
    if (!start_) return 0;
    char name[kStartBuffer] = {}, signature[kStartBuffer] = {}, description[kStartBuffer] = {};
    int result = start_(name, signature, description);
    name_ = Written(name);
    signature_ = Written(signature);
    description_ = Written(description);
    return result;
}

int PluginBinary::Enable() { return enable_ ? enable_() : 0; }

void PluginBinary::Disable() {
    if (disable_) disable_();
}

void PluginBinary::Stop() {
    if (stop_) stop_();
}

void PluginBinary::ReceiveMessage(int message, std::intptr_t param, int from) {
    if (receive_) receive_(from, message, reinterpret_cast<void*>(param));
}

}  // namespace sim

void XPLMEnableFeature(const char* inFeature, int inEnable) {
    sim::internal::Guarded("XPLMEnableFeature", [&] {
        if (inFeature) sim::internal::TheWorld().features[inFeature] = inEnable != 0;
    });
}
